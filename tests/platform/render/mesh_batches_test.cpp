#include "platform/render/MeshBatches.h"
#include "platform/render/Render.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

constexpr int kFrameHeight = 1280;

// A camera at the origin looking along +z (60 degrees high, 720 x 1280).
class MeshBatchesTest : public ::testing::Test {
protected:
    void SetUp() override { camera = w->CreateObject("camera")->AddBehaviour<Camera>(); }

    MeshRenderer* Mesh(MeshKind kind, Vector3 at, Vector3 scale = Vector3::one(),
                       bool transparent = false) {
        SceneObject* o = w->CreateObject("mesh");
        o->SetPosition(at);
        o->SetLocalScale(scale);
        auto* r = o->AddBehaviour<MeshRenderer>();
        r->mesh = kind;
        r->material().transparent = transparent;
        return r;
    }
    void Begin() {
        batches.Begin(*camera, camera->projectionMatrix() * camera->worldToCameraMatrix(),
                      kFrameHeight);
    }
    // The z of each instance's position, in draw order.
    std::vector<float> DepthsDrawn() const {
        std::vector<float> z;
        for (const MeshInstance& i : batches.instances())
            z.push_back(i.model[14]);
        return z;
    }

    TestWorld w;
    Camera* camera = nullptr;
    MeshBatches batches;
};

TEST_F(MeshBatchesTest, OnlyMeshesWhollyOutsideTheViewAreLeftOut) {
    struct Case {
        const char* what;
        Vector3 at;
        bool drawn;
    };
    const Case cases[] = {
        {"ahead", {0, 0, 10}, true},
        {"behind the eye", {0, 0, -3}, false},
        {"far to the side", {40, 0, 10}, false},
        {"past the far plane", {0, 0, 1002}, false},
        // A portrait view is 3.25 wide either side at 10 away: a cube 0.75
        // past the edge still reaches in with its corners; 1.25 past, not.
        {"straddling the left edge", {-4, 0, 10}, true},
        {"just past the left edge", {-4.5f, 0, 10}, false},
    };
    Begin();
    for (const Case& c : cases)
        EXPECT_EQ(batches.Add(*Mesh(MeshKind::Cube, c.at), 1), c.drawn) << c.what;
}

TEST_F(MeshBatchesTest, RoundMeshesGetCoarserAsTheyShrinkOnScreen) {
    // 1280 pixels over 2 tan(30 degrees) = 1.155 units at distance 1: a unit
    // across is 1108 pixels divided by the distance.
    struct Case {
        MeshKind kind;
        Vector3 scale;
        float distance;
        MeshDetail detail;
    };
    const Case cases[] = {
        {MeshKind::Capsule, Vector3::one(), 10, MeshDetail::Fine},      // 111 pixels
        {MeshKind::Capsule, Vector3::one(), 30, MeshDetail::Coarse},    // 37
        {MeshKind::Capsule, Vector3::one(), 100, MeshDetail::Tiny},     // 11
        {MeshKind::Capsule, Vector3::one(), 200, MeshDetail::Micro},    // 5.5
        {MeshKind::Cube, Vector3::one(), 200, MeshDetail::Fine},        // one form only
        {MeshKind::Cylinder, {0.05f, 3, 0.05f}, 10, MeshDetail::Micro}, // a shaft, by its width
        {MeshKind::Torus, Vector3::one(), 20, MeshDetail::Fine},        // 1.3 across: 72
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        Begin();
        MeshRenderer* r = Mesh(c.kind, {0, 0, c.distance}, c.scale);
        ASSERT_TRUE(batches.Add(*r, 1));
        batches.Order();
        ASSERT_EQ(batches.opaqueRuns().size(), 1u);
        EXPECT_EQ(batches.opaqueRuns()[0].key.detail, c.detail);
        EXPECT_EQ(
            batches.opaqueRuns()[0].key.detail,
            DetailFor(c.kind, r->object().localToWorldMatrix(), *camera, kFrameHeight, c.distance));
    }
}

TEST_F(MeshBatchesTest, OpaqueBatchesGoNearToFarAndTransparentMeshesFarToNear) {
    Begin();
    // Listed in no order: two textures of cubes, and transparent quads.
    const struct {
        float z;
        uint32_t texture;
        bool transparent;
    } meshes[] = {{9, 2, false}, {4, 1, false}, {6, 2, false}, {12, 1, false},
                  {3, 7, true},  {8, 7, true},  {5, 8, true},  {7, 7, true}};
    for (const auto& m : meshes)
        ASSERT_TRUE(batches.Add(*Mesh(m.transparent ? MeshKind::Quad : MeshKind::Cube, {0, 0, m.z},
                                      Vector3::one(), m.transparent),
                                m.texture));
    batches.Order();

    // Texture 1's batch holds the nearest cube (4), so it goes first; each
    // batch near to far. Then the quads far to near: 8 and 7 share one draw,
    // the quad of another texture at 5 parts them from the one at 3.
    EXPECT_EQ(DepthsDrawn(), (std::vector<float>{4, 12, 6, 9, 8, 7, 5, 3}));
    const auto& opaque = batches.opaqueRuns();
    ASSERT_EQ(opaque.size(), 2u);
    EXPECT_EQ(opaque[0].key.texture, 1u);
    EXPECT_EQ(opaque[0].first, 0u);
    EXPECT_EQ(opaque[0].count, 2u);
    EXPECT_EQ(opaque[1].key.texture, 2u);
    EXPECT_EQ(opaque[1].first, 2u);
    const auto& transparent = batches.transparentRuns();
    ASSERT_EQ(transparent.size(), 3u);
    const size_t counts[] = {2, 1, 1}, firsts[] = {4, 6, 7};
    const uint32_t textures[] = {7, 8, 7};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(transparent[i].count, counts[i]) << i;
        EXPECT_EQ(transparent[i].first, firsts[i]) << i;
        EXPECT_EQ(transparent[i].key.texture, textures[i]) << i;
    }

    // The next frame starts empty.
    Begin();
    batches.Order();
    EXPECT_TRUE(batches.instances().empty());
    EXPECT_TRUE(batches.opaqueRuns().empty());
    EXPECT_TRUE(batches.transparentRuns().empty());
}

} // namespace
