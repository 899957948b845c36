/*
 * Draws small scenes offscreen and checks the pixels and draw statistics that come back. A test
 * typically writes its scene as JSON with SceneJson and Cube, loads it, steps the world so that a
 * frame is drawn, then samples pixels with At or reads the renderer's stats. The world and
 * renderer come from the fixture; tests that need a second scene or other options replace the
 * world first and then make a new renderer. Scene objects are found by their position among the
 * roots, so the order in the JSON matters.
 */
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/particles/ParticleSystem.h"
#include "platform/particles/ParticleSystemSimulator.h"
#include "platform/render/DrawBudget.h"
#include "platform/render/Render.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"
#include "platform/render/Window.h"
#include "support/TestWorld.h"

#include <stb/stb_image.h>

#include "support/GlTest.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>

namespace {

// A portrait frame whose centre pixel is (45, 80). The 60 degree field of view spans the height,
// so one unit at distance d covers about 139 / d pixels: 40 at 3.5 units.
constexpr int kW = 90, kH = 160;

// Frames are drawn offscreen at kW x kH.
class RendererTest : public GlTest<kW, kH> {
protected:
    // A camera at the origin looking along +z and a sky that is not any test colour.
    static std::string SceneJson(const std::string& objects) {
        // The camera is root 0 and Env root 1, so the objects passed in start at index 2. The sky
        // is the same green at top and bottom, which lets a test expect one colour wherever
        // nothing covers it. The comma is left out for an empty list to keep the JSON valid.
        return R"({"objects": [
          {"name": "Camera", "tag": "MainCamera", "behaviours": [
            {"type": "Camera", "fieldOfView": 60}]},
          {"name": "Env", "behaviours": [
            {"type": "RenderSettings", "skyTop": [0, 1, 0, 1], "skyBottom": [0, 1, 0, 1]}]})" +
               std::string(objects.empty() ? "" : ",") + objects + "]}";
    }
};

// Makes an object with any mesh, not just a cube; material is JSON text pasted in as it stands.
std::string Cube(Vector3 p, const std::string& material, const std::string& mesh = "Cube") {
    // Holds only the opening with the position; the mesh and material, which can be of any length,
    // are appended to a std::string.
    char buf[256];
    std::snprintf(buf, sizeof buf, R"({"name": "M", "position": [%g, %g, %g], "behaviours": [)",
                  p.x, p.y, p.z);
    return std::string(buf) + R"({"type": "MeshRenderer", "mesh": ")" + mesh +
           R"(", "material": )" + material + "}]}";
}

TEST_F(RendererTest, SkyAndAnUnlitRedCubeShowTheirColours) {
    LoadJson(SceneJson(Cube({0, 0, 4}, R"({"color": [1, 0, 0, 1], "lit": false})")));
    world->Step();
    ExpectColour(At(2, 2), {0, 255, 0});
    ExpectColour(At(kW / 2, kH / 2), {255, 0, 0}, 10);
    EXPECT_EQ(renderer->width(), kW);
    // The sky is not counted as an instance, though it does add to the draw calls and triangles.
    EXPECT_EQ(renderer->stats().instances, 1);
}

TEST_F(RendererTest, FramesAreDrawnFromTheHandedCameraWhileItIsThere) {
    // The tagged camera looks at a red cube; a second one, turned round, at a blue one.
    Scene* scene = LoadJson(SceneJson(
        Cube({0, 0, 4}, R"({"color": [1, 0, 0, 1], "lit": false})") + "," +
        Cube({0, 0, -4}, R"({"color": [0, 0, 1, 1], "lit": false})") + "," +
        R"({"name": "Back", "rotation": [0, 180, 0], "behaviours": [{"type": "Camera"}]})"));
    ASSERT_TRUE(scene);
    Camera* tagged = scene->GetRootObjects()[0]->GetBehaviour<Camera>();
    Camera* back = scene->GetRootObjects()[4]->GetBehaviour<Camera>();
    ASSERT_EQ(renderer->camera(), tagged);
    Camera* during = nullptr;
    // Adds no billboards: the callback is there to record which camera is current while a frame is
    // being drawn.
    renderer->AddBillboards([&](World&, std::vector<Billboard>&) { during = Camera::current(); });

    world->Step();
    ExpectColour(At(kW / 2, kH / 2), {255, 0, 0}, 10);
    EXPECT_EQ(during, tagged);
    EXPECT_EQ(Camera::current(), nullptr) << "only while the frame is drawn";

    // The handed camera wins over the tagged one, which is still in the scene and enabled.
    renderer->SetCamera(back);
    world->Step();
    ExpectColour(At(kW / 2, kH / 2), {0, 0, 255}, 10);
    EXPECT_EQ(during, back);

    // Without its camera a frame is only cleared, to the sky's lower colour.
    for (bool destroyed : {false, true}) {
        // Disabling comes first because destroying is final: the camera is enabled again at the
        // end of the first pass, while it still exists. The tagged camera does not step in, or the
        // red cube would show.
        SCOPED_TRACE(destroyed ? "destroyed" : "disabled");
        during = nullptr;
        if (destroyed)
            Destroy(back->object());
        else
            back->SetEnabled(false);
        world->Step();
        ExpectColour(At(kW / 2, kH / 2), {0, 255, 0}, 10);
        EXPECT_EQ(renderer->stats().instances, 0);
        // Still null from the reset above, so the billboard callback was not run with a current
        // camera.
        EXPECT_EQ(during, nullptr);
        if (!destroyed) back->SetEnabled(true);
    }
    // The renderer reports no camera once the one it was handed has been destroyed.
    EXPECT_EQ(renderer->camera(), nullptr);
}

TEST_F(RendererTest, LightShadesLitSurfacesAndEmissionAddsToThem) {
    Scene* scene = LoadJson(SceneJson(R"({"name": "Sun", "behaviours": [
        {"type": "Light", "intensity": 0.8}]},)" +
                                      Cube({0, 0, 4}, R"({"color": [0.5, 0.5, 0.5, 1]})")));
    ASSERT_TRUE(scene);
    world->Step();
    const Pixel facing = At(kW / 2, kH / 2); // the light shines along +z onto the near face
    // The grey alone would give about 128, so passing 140 takes light that adds up to more than 1.
    EXPECT_GT(facing.r, 140);

    SceneObject* sun = scene->GetRootObjects()[2];
    sun->SetEulerAngles({0, 180, 0}); // now from behind the cube: ambient light only
    world->Step();
    const Pixel away = At(kW / 2, kH / 2);
    EXPECT_LT(away.r, facing.r - 60);

    MeshRenderer* cube = scene->GetRootObjects()[3]->GetBehaviour<MeshRenderer>();
    // 0.8 is 204 of 255. Asking for a rise of only 150 leaves room for the channel to reach its
    // limit, and red must stay where it was.
    cube->material().emissive = Color(0, 0, 0.8f);
    world->Step();
    const Pixel glowing = At(kW / 2, kH / 2);
    EXPECT_NEAR(glowing.r, away.r, 3);
    EXPECT_GT(glowing.b, away.b + 150);
}

TEST_F(RendererTest, FogFadesMeshesAndATextureTintsBeforeTheEmissionIsAdded) {
    // Fog from 0 to 8 units: the near face, 3.5 away, is 44% fog.
    Scene* scene = LoadJson(R"({"objects": [
          {"name": "Camera", "tag": "MainCamera", "behaviours": [{"type": "Camera"}]},
          {"name": "Env", "behaviours": [{"type": "RenderSettings", "fog": true,
            "fogColor": [0, 0, 1, 1], "fogStart": 0, "fogEnd": 8}]},)" +
                            Cube({0, 0, 4}, R"({"color": [1, 0, 0, 1], "lit": false})") + "]}");
    ASSERT_TRUE(scene);
    world->Step();
    // 3.5 / 8 = 0.4375 fog leaves red at 255 * 0.5625 = 143 and brings in blue at 255 * 0.4375 =
    // 112.
    ExpectColour(At(kW / 2, kH / 2), {143, 0, 112}, 8);

    // Fog goes off first, so that the next colour depends only on the material.
    scene->GetRootObjects()[1]->GetBehaviour<RenderSettings>()->fog = false;
    Material& m = scene->GetRootObjects()[2]->GetBehaviour<MeshRenderer>()->material();
    m.color = Color(1, 0.5f, 1, 1);
    m.emissive = Color(0, 0, 0.25f, 1);
    m.mainTexture = std::make_shared<Texture>(2, 2, Color(0.5f, 1, 0.5f, 1));
    world->Step();
    // Colour times texture is (0.5, 0.5, 0.5), and the emission lifts blue to 0.75, or 191. If the
    // texture tinted the emission as well, blue would be 0.625, or 159, well outside the
    // tolerance.
    ExpectColour(At(kW / 2, kH / 2), {128, 128, 191}, 8);
}

TEST_F(RendererTest, ATransparentQuadBlendsWithWhatIsBehindIt) {
    LoadJson(SceneJson(Cube({0, 0, 6}, R"({"color": [0, 0, 1, 1], "lit": false})") + "," +
                       Cube({0, 0, 3}, R"({"color": [1, 0, 0, 0.5], "lit": false,
                                              "transparent": true})",
                            "Quad")));
    world->Step();
    // Half red over full blue. Without blending the quad would hide the cube and blue would be 0.
    ExpectColour(At(kW / 2, kH / 2), {128, 0, 128}, 20);
}

TEST_F(RendererTest, TransparentNeighboursShareOneDrawAndStillBlendFarToNear) {
    auto quad = [](float z, const char* colour) {
        return Cube({0, 0, z},
                    std::string(R"({"color": )") + colour +
                        R"(, "lit": false, "transparent": true})",
                    "Quad");
    };
    LoadJson(SceneJson(quad(3, "[1, 0, 0, 0.5]")));
    world->Step();
    // The count for a single quad, sky included, is the yardstick for the three quads below.
    const int one = renderer->stats().drawCalls;

    world = std::make_unique<TestWorld>();
    renderer = MakeRenderer({kW, kH, false});
    // Listed near first: drawn far first all the same. Lit and unlit go together.
    LoadJson(
        SceneJson(quad(3, "[1, 0, 0, 0.5]") + "," + quad(6, "[0, 0, 1, 0.5]") + "," +
                  Cube({0, 0, 9}, R"({"color": [1, 1, 1, 0.5], "transparent": true})", "Quad")));
    world->Step();
    // Each layer halves what lies beneath it, so red keeps 127.5, blue 63.75 and the sky 31.9, and
    // the white quad adds an eighth of its lit value to each channel. Drawn near to far, blue
    // would outweigh red.
    EXPECT_EQ(renderer->stats().drawCalls, one);
    // Over the green sky: half the ambient-lit white, then half blue, then half red.
    ExpectColour(At(kW / 2, kH / 2), {141, 46, 79}, 12);
}

TEST_F(RendererTest, FiguresSmallOnScreenAreDrawnWithCoarseMeshes) {
    // Each call makes a new world and renderer, so the count belongs to this one capsule and the
    // sky. Checking for one instance rules out a low count that comes from the figure being left
    // out.
    auto triangles = [&](float z) {
        world = std::make_unique<TestWorld>();
        renderer = MakeRenderer({kW, kH, false});
        LoadJson(SceneJson(Cube({0, 0, z}, R"({"color": [1, 0, 0, 1], "lit": false})", "Capsule")));
        world->Step();
        EXPECT_EQ(renderer->stats().instances, 1);
        return renderer->stats().triangles;
    };
    // 2 units tall: about 90 pixels of the 160 at 3 units away, 9 at 30.
    const int near = triangles(3), far = triangles(30);
    EXPECT_LT(far * 2, near);
    ExpectColour(At(kW / 2, kH / 2), {255, 0, 0}, 10); // the far figure is still drawn
}

TEST_F(RendererTest, AFrameDrawnStraightToTheWindowIsNotKept) {
    world = std::make_unique<TestWorld>();
    RendererOptions direct;
    direct.keepFrame = false;
    renderer = MakeRenderer(direct);
    LoadJson(SceneJson(Cube({0, 0, 4}, R"({"color": [1, 0, 0, 1], "lit": false})")));
    world->Step();
    EXPECT_EQ(renderer->stats().instances, 1);
    // The frame takes the window's width here, not a size given in the options.
    EXPECT_EQ(renderer->width(), window->width());
    std::vector<uint8_t> rgba;
    // With no kept frame both ways of reading it back must report failure, and Screenshot must
    // also say why.
    EXPECT_FALSE(renderer->ReadPixels(rgba));
    std::string error;
    EXPECT_FALSE(renderer->Screenshot("/tmp/volley_direct_frame.png", &error));
    EXPECT_FALSE(error.empty());
}

TEST_F(RendererTest, OneOrFiveHundredInstancesCostTheSameDrawCalls) {
    auto drawCalls = [&](int n) {
        std::string objects;
        for (int i = 0; i < n; ++i) {
            if (i) objects += ",";
            // Rows of 20 cubes: 500 of them span x from -10 to 9 and y from -12 to 12. At 30 units
            // the view reaches about 9.7 to each side, and the outermost cubes, whose inner faces
            // are at -9.5, still reach into it. Wider rows would have cubes left out and break the
            // instance count.
            objects +=
                Cube({float(i % 20) - 10, float(i / 20) - 12, 30}, R"({"color": [1, 1, 1, 1]})");
        }
        world = std::make_unique<TestWorld>();
        renderer = MakeRenderer({kW, kH, false});
        LoadJson(SceneJson(objects));
        world->Step();
        EXPECT_EQ(renderer->stats().instances, n);
        return renderer->stats().drawCalls;
    };
    int one = drawCalls(1);
    EXPECT_EQ(drawCalls(500), one);
    // 500 * 12 + 1 = 6001: the sky is a single triangle, and cubes keep all 12 even at under 5
    // pixels across.
    EXPECT_EQ(renderer->stats().triangles, 500 * 12 + 1) << "500 cubes and the sky";

    // Recolouring one renderer keeps it in the same instanced draw.
    auto roots = world->world().scenes().GetActiveScene()->GetRootObjects();
    roots.back()->GetBehaviour<MeshRenderer>()->SetColor(Color::red());
    world->Step();
    EXPECT_EQ(renderer->stats().drawCalls, one);
}

TEST_F(RendererTest, OnlyMeshesOutsideTheViewAreLeftOut) {
    const std::string unlit = R"({"color": [1, 0, 0, 1], "lit": false})";
    Scene* scene = LoadJson(SceneJson(Cube({0, 0, 4}, unlit) + "," + Cube({0, 0, -5}, unlit) + "," +
                                      Cube({30, 0, 4}, unlit) + "," + Cube({0, -0.8f, -3}, unlit)));
    ASSERT_TRUE(scene);
    // The last one, a long bar under the camera, has its centre behind it but
    // reaches into the bottom of the view.
    scene->GetRootObjects()[5]->SetLocalScale({1, 1, 8});
    world->Step();
    EXPECT_EQ(renderer->stats().instances, 2) << "behind the camera and far to the side: left out";
    ExpectColour(At(kW / 2, kH - 2), {255, 0, 0}, 10);
}

TEST_F(RendererTest, PerObjectColourChangesOnlyThatObject) {
    Scene* scene =
        LoadJson(SceneJson(Cube({-0.8f, 0, 4}, R"({"color": [1, 1, 1, 1], "lit": false})") + "," +
                           Cube({0.8f, 0, 4}, R"({"color": [1, 1, 1, 1], "lit": false})")));
    ASSERT_TRUE(scene);
    // Both cubes start with equal materials, so this shows that changing one does not reach the
    // other.
    scene->GetRootObjects()[2]->GetBehaviour<MeshRenderer>()->material().color = Color::red();
    world->Step();
    const int y = kH / 2;
    // At the near faces each cube runs from 0.3 to 1.3 units off centre, starting about 12 pixels
    // out, so 20 pixels lands on it.
    ExpectColour(At(kW / 2 - 20, y), {255, 0, 0}, 10);
    ExpectColour(At(kW / 2 + 20, y), {255, 255, 255}, 10);
}

TEST_F(RendererTest, LinesTrailsTextAndShadowsDrawOverTheSky) {
    Scene* scene = LoadJson(SceneJson(R"(
        {"name": "Line", "behaviours": [{"type": "LineRenderer", "width": 0.3,
          "color": [1, 0, 0, 1], "positions": [[-3, -1.5, 8], [3, -1.5, 8]]}]},
        {"name": "Label", "position": [0, 1.5, 8], "behaviours": [{"type": "TextLabel",
          "text": "MMM", "fontSize": 1.5, "color": [0, 0, 1, 1]}]},
        {"name": "Runner", "position": [0, -3, 8], "behaviours": [
          {"type": "TrailRenderer", "time": 5, "startWidth": 0.5, "endWidth": 0.5,
           "startColor": [1, 1, 0, 1], "endColor": [1, 1, 0, 1]}]})"));
    ASSERT_TRUE(scene);
    SceneObject* runner = scene->GetRootObjects()[4];
    // A trail needs movement over several frames: the runner goes from x = -3 to 2.7, passing the
    // point sampled at x = -1.
    for (int i = 0; i < 20; ++i) {
        runner->SetPosition({-3 + 0.3f * i, -3, 8});
        world->Step();
    }
    auto camera = Camera::main();
    ASSERT_TRUE(camera);
    auto pixelOf = [&](Vector3 p) {
        Vector3 s = camera->WorldToScreenPoint(p);
        // WorldToScreenPoint counts y from the bottom and At from the top, so the row is flipped:
        // 0 becomes 159.
        return At(int(s.x), kH - 1 - int(s.y));
    };
    ExpectColour(pixelOf({0, -1.5f, 8}), {255, 0, 0}, 10);
    ExpectColour(pixelOf({-1, -3, 8}), {255, 255, 0}, 10);
    int blue = 0;
    // Letters leave gaps, so hits are counted along a line instead of testing one point. At 8
    // units a step of 0.05 is a little under one pixel, so hardly a column is missed.
    for (float x = -1.5f; x <= 1.5f; x += 0.05f)
        if (pixelOf({x, 1.5f, 8}).b > 200) ++blue;
    EXPECT_GT(blue, 5) << "the label's letters cross its middle line";
}

TEST_F(RendererTest, BillboardsHandedToTheRendererAreDrawnFacingTheCamera) {
    LoadJson(SceneJson(""));
    int asked = 0;
    renderer->AddBillboards([&](World& w, std::vector<Billboard>& out) {
        EXPECT_EQ(&w, &world->world());
        ++asked;
        out.push_back({{-1, 0, 6}, 1.5f, Color::red()});
    });
    // A second callback adds to the same list; the checks below need the discs of both.
    renderer->AddBillboards([](World&, std::vector<Billboard>& out) {
        out.push_back({{1, 0, 6}, 1.5f, Color::blue()});
    });
    world->Step();
    // One frame asks each callback once.
    EXPECT_EQ(asked, 1);
    Camera* camera = Camera::main();
    ASSERT_TRUE(camera);
    auto pixelOf = [&](Vector3 p) {
        Vector3 s = camera->WorldToScreenPoint(p);
        return At(int(s.x), kH - 1 - int(s.y));
    };
    ExpectColour(pixelOf({-1, 0, 6}), {255, 0, 0}, 20);
    ExpectColour(pixelOf({1, 0, 6}), {0, 0, 255}, 20);
    ExpectColour(pixelOf({-1, 1.2f, 6}), {0, 255, 0}); // the disc's radius is 0.75
}

TEST_F(RendererTest, BillboardsPastTheBudgetAreTheFarthestLeftOut) {
    // A blue disc behind a crowd of specks: drawn while the crowd leaves room
    // in the budget, left out once the crowd fills it.
    LoadJson(SceneJson(""));
    size_t crowd = 0;
    // crowd is captured by reference, so the loop below can change the number of specks between
    // frames.
    renderer->AddBillboards([&crowd](World&, std::vector<Billboard>& out) {
        out.push_back({{0, 0, 6}, 1.5f, Color::blue()});
        for (size_t i = 0; i < crowd; ++i)
            out.push_back({{-1, -1, 3}, 0.01f, Color::red()});
    });
    // With the blue disc added, the first pass fills the budget exactly and the second is one
    // over. The disc is first in the list but farthest away, 6 units against 3, so it goes missing
    // only if distance decides, not list order.
    for (size_t n : {kBillboardBudget - 1, kBillboardBudget}) {
        SCOPED_TRACE(n);
        crowd = n;
        world->Step();
        Camera* camera = Camera::main();
        ASSERT_TRUE(camera);
        const Vector3 s = camera->WorldToScreenPoint({0, 0, 6});
        const auto pixel = At(int(s.x), kH - 1 - int(s.y));
        if (n < kBillboardBudget)
            ExpectColour(pixel, {0, 0, 255}, 20);
        else
            ExpectColour(pixel, {0, 255, 0}, 20); // the sky
    }
}

TEST_F(RendererTest, ScreenshotWritesThePngOfTheLastFrame) {
    LoadJson(SceneJson(Cube({0, 0, 4}, R"({"color": [1, 0, 0, 1], "lit": false})")));
    std::string error;
    const std::string path = testing::TempDir() + "render_shot.png";
    EXPECT_FALSE(renderer->Screenshot(path, &error)) << "nothing drawn yet";
    world->Step();
    ASSERT_TRUE(renderer->Screenshot(path, &error)) << error;
    int w = 0, h = 0, n = 0;
    // Asking for 3 channels makes stb return RGB whatever the file holds, which is why the offset
    // below multiplies by 3.
    stbi_uc* png = stbi_load(path.c_str(), &w, &h, &n, 3);
    ASSERT_TRUE(png);
    EXPECT_EQ(w, kW);
    EXPECT_EQ(h, kH);
    const stbi_uc* centre = png + ((kH / 2) * kW + kW / 2) * 3;
    EXPECT_GT(centre[0], 240);
    EXPECT_LT(centre[1], 20);
    stbi_image_free(png);
    std::filesystem::remove(path);
    EXPECT_FALSE(renderer->Screenshot("/nonexistent-dir/x.png", &error));
    // The message must name the path that could not be written.
    EXPECT_NE(error.find("/nonexistent-dir/x.png"), std::string::npos);
}

TEST_F(RendererTest, AMissingFontIsOneClearErrorAndTextIsSkipped) {
    world = std::make_unique<TestWorld>();
    // Cleared before the renderer is made, so the count at the end covers both its creation and
    // the frames.
    Log::ClearLines();
    renderer = MakeRenderer({kW, kH, false, "/no/such/font.ttf"});
    ASSERT_TRUE(renderer);
    EXPECT_TRUE(world->LogContains(LogLevel::Error, "cannot open the font /no/such/font.ttf"));
    LoadJson(SceneJson(R"({"name": "Label", "position": [0, 0, 5], "behaviours": [
        {"type": "TextLabel", "text": "hello"}]})"));
    // Three frames with a label in view must add no further error to the one from creation.
    world->Step(3);
    int errors = 0;
    for (const LogLine& line : Log::Lines())
        if (line.level == LogLevel::Error) ++errors;
    EXPECT_EQ(errors, 1);
    ExpectColour(At(kW / 2, kH / 2), {0, 255, 0});
}

} // namespace

namespace {

TEST_F(RendererTest, TheShowcaseSceneDrawsEveryKindOfThing) {
    world = std::make_unique<TestWorld>();
    (*world)->AddSystem(std::make_unique<ParticleSystemSimulator>());
    // Made after the particle system has been added to the same world, and with a larger frame
    // than the other tests use.
    renderer = MakeRenderer({360, 640, false});
    Log::ClearLines();
    Scene* scene = LoadFile("scenes/showcase.json");
    ASSERT_TRUE(scene);
    SceneObject* arrow = nullptr;
    int meshRenderers = 0;
    for (SceneObject* o : scene->GetRootObjects()) {
        if (o->name == "Arrow") arrow = o;
        // Children count too, since the stats count every mesh drawn, wherever it sits in the
        // hierarchy. The later comparison also means that no mesh may be out of view.
        meshRenderers += int(o->GetBehavioursInChildren<MeshRenderer>().size());
    }
    ASSERT_TRUE(arrow);
    // Forty steps carry the arrow from x = 2.5 to -1.4, so its trail has a length to draw.
    for (int i = 0; i < 40; ++i) {
        arrow->SetPosition({2.5f - 0.1f * i, 2.5f + 0.02f * i, -1});
        world->Step();
    }
    const RenderStats& s = renderer->stats();
    EXPECT_EQ(s.instances, meshRenderers);
    // The sky; 7 opaque batches (the two opaque spheres share one, the lit and
    // the unlit cube one, the cylinder, under 64 pixels across, the arrow's two
    // thin ones a coarse one); the 2 transparent meshes, of different shapes,
    // one by one; shadows, lines with the trail, particles and text.
    EXPECT_EQ(s.drawCalls, 1 + 7 + 2 + 4);
    for (const LogLine& line : Log::Lines())
        EXPECT_NE(line.level, LogLevel::Error) << line.message;
    std::string error;
    // Set this variable to a file path to keep the picture; otherwise nothing is written.
    const char* out = std::getenv("VOLLEY_SHOWCASE_PNG");
    if (out) EXPECT_TRUE(renderer->Screenshot(out, &error)) << error;
}

} // namespace
