// The main scene's screens drawn over the first level on a phone and on a
// tall phone with a notch: the HUD with the aim panel and its drag hint, the
// booster panel, the win and lose screens, the open settings and the QA
// console, each checked where its plates and ribbons are. With
// VOLLEY_SCREENS_DIR set, each frame is also saved there as a PNG.
#include "GameMainScene.h"

#include "archery/ArrowManager.h"
#include "flow/GameC.h"
#include "kit/SLS.h"
#include "platform/particles/ParticleSystem.h"
#include "support/GlTest.h"
#include "ui/LevelRoadUI.h"
#include "ui/ShopUI.h"
#include "ui/TutorialUI.h"
#include "ui/WinUI.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

class MainScreens : public GlTest<180, 320> {
protected:
    void Open(const TestScreen& s) {
        screen = s;
        world = std::make_unique<TestWorld>();
        // Drawn only when a frame is looked at: software GL takes a while for
        // each frame of this size.
        std::string error;
        own = Renderer::Create(*window, {s.width, s.height, false}, &error);
        ASSERT_NE(own, nullptr) << error;
        renderer = own.get();
        InstallRenderPasses(*renderer, world->world());
        scene.Open(*world, s);
        HandViewCamera(*renderer, world->world());
        world->StepSeconds(1.5); // the first level loads and the fader uncovers it
    }
    void TearDown() override {
        own.reset();
        GlTest::TearDown();
    }
    // Draws the frame the last step left and, when asked for, keeps it as a PNG.
    void Look(const std::string& state) {
        renderer->Render(world->world());
        const char* dir = std::getenv("VOLLEY_SCREENS_DIR");
        if (!dir) return;
        std::string name = std::to_string(screen.width) + "x" + std::to_string(screen.height);
        if (screen.width == 720 && screen.safeTop > 0)
            name += "_safe" + std::to_string(int(screen.safeTop)) + "-" +
                    std::to_string(int(screen.safeBottom));
        std::string error;
        EXPECT_TRUE(
            renderer->Screenshot(std::string(dir) + "/" + name + "_" + state + ".png", &error))
            << error;
    }

    // The last frame's colour at `p`, in screen pixels from the bottom left.
    Pixel At(Vector2 p) {
        const int x = int(p.x), y = screen.height - 1 - int(p.y); // image rows run down
        std::vector<uint8_t> rgba;
        EXPECT_TRUE(renderer->ReadPixels(rgba));
        if (x < 0 || y < 0 || x >= screen.width || y >= screen.height ||
            rgba.size() < size_t(screen.width) * screen.height * 4)
            return {-1, -1, -1};
        const uint8_t* px = &rgba[(size_t(y) * screen.width + x) * 4];
        return {px[0], px[1], px[2]};
    }
    // The colour `inset` pixels in from the middle of the left edge of the object at `path`.
    Pixel LeftEnd(const std::string& path, float inset) {
        const UiRect r = scene.Rect(path);
        return At({r.x + inset, r.center().y});
    }

    void EveryScreenInTurn(const TestScreen& s) {
        Open(s);
        if (HasFatalFailure()) return;
        const float scale = scene.Find("Safe Area")->GetBehaviour<RectTransform>()->scaleFactor();
        const Pixel ink{27, 36, 51}; // the plates' dark blue

        ASSERT_TRUE(TutorialUI::instance) << "the first level teaches";
        EXPECT_TRUE(scene.Find("Safe Area/Tutorial/Aim Panel")->activeInHierarchy());
        EXPECT_TRUE(scene.Find("Safe Area/Hints/Drag Hint")->activeInHierarchy());
        Look("hud");
        ExpectColour(LeftEnd("Safe Area/HUD/Level/Pill", 12 * scale), ink, 50);
        ExpectColour(LeftEnd("Safe Area/Tutorial/Aim Panel", 8 * scale), ink, 70);

        TutorialUI::instance->DoStep(1);
        world->Step();
        EXPECT_TRUE(scene.Find("Safe Area/Tutorial/Booster Panel")->activeInHierarchy());
        Look("booster");

        GameC::Instance()->LevelEnd(true);
        world->StepSeconds(0.6);
        Look("win");
        auto* win = scene.Find("Win Screen")->GetBehaviour<Kestrel::UI::WinUI>();
        ASSERT_NE(win, nullptr);
        EXPECT_EQ(win->effects.size(), 3u);
        for (const Ref<ParticleSystem>& confetti : win->effects)
            EXPECT_GT(confetti ? confetti->particleCount() : 0, 0) << "the confetti flies";
        ExpectColour(LeftEnd("Win Screen/Content/Card/Ribbon", 16 * scale), {255, 201, 40});

        scene.Tap("Win Screen/Content/Card/Continue");
        world->StepSeconds(1.5);
        GameC::Instance()->LevelEnd(false);
        world->StepSeconds(0.6);
        Look("lose");
        ExpectColour(LeftEnd("Lose Screen/Content/Card/Ribbon", 16 * scale), {226, 52, 74});

        scene.Tap("Lose Screen/Content/Card/Retry");
        world->StepSeconds(1.5);
        scene.Tap("Safe Area/Settings/Gear");
        world->StepSeconds(0.3);
        Look("settings");
        // Between the sound and the vibration buttons the column's plate shows.
        const UiRect sound = scene.Rect("Safe Area/Settings/Vibration/Sound");
        const UiRect vibration = scene.Rect("Safe Area/Settings/Vibration");
        EXPECT_GT(sound.y, vibration.y + vibration.height) << "sound above vibration, apart";
        const UiRect plate = scene.Rect("Safe Area/Settings/Underlay");
        ExpectColour(At({plate.center().x, (sound.y + vibration.y + vibration.height) / 2}), ink,
                     50);

        scene.Tap("Safe Area/Settings/Gear");
        world->StepSeconds(0.3);
        scene.Tap("QA Console/Toggle");
        world->Step(2);
        Look("qa");
        ExpectColour(LeftEnd("QA Console/Panel/Card/Field", 10 * scale), {255, 255, 255}, 20);
    }

    // The level road over level 3, the shop, and the lose screen's second chance.
    void RoadShopAndSecondChance(const TestScreen& s) {
        Open(s);
        if (HasFatalFailure()) return;
        const float scale = scene.Find("Safe Area")->GetBehaviour<RectTransform>()->scaleFactor();
        SaveLoadData* data = SLS::Data();
        for (int level = 1; level <= 6; ++level)
            data->Game.Stars.Set(size_t(level - 1), 1 + level % 3);
        ASSERT_TRUE(scene.StartLevel(7));
        world->StepSeconds(1.5);
        data->Game.Coins.SetValue(480);

        scene.Tap("Safe Area/HUD/Road");
        world->Step();
        Look("road");
        const UiRect view = scene.Rect("Level Road/Content/Safe/Viewport");
        ExpectColour(At({view.x + 8 * scale, view.center().y + 40 * scale}), {95, 174, 90}, 30);
        auto* road = world->world().components().First<Kestrel::UI::LevelRoadUI>();
        ASSERT_NE(road, nullptr);
        const UiRect seven =
            road->CellOf(7)->face->object().GetBehaviour<RectTransform>()->screenRect();
        ExpectColour(At({seven.center().x, seven.y + 14 * scale}), {255, 201, 40},
                     40); // the level to play in gold
        ExpectColour(LeftEnd("Level Road/Content/Safe/Header", 8 * scale), {27, 36, 51}, 20);
        scene.Tap("Level Road/Content/Safe/Header/Close");

        scene.Tap("Safe Area/HUD/Coins/Tap");
        world->Step();
        Look("shop");
        auto* shop = world->world().components().First<Kestrel::UI::ShopUI>();
        ASSERT_NE(shop, nullptr);
        const UiRect inUse =
            shop->CardOf(0)->face->object().GetBehaviour<RectTransform>()->screenRect();
        ExpectColour(At({inUse.x + 10 * scale, inUse.center().y}), {56, 193, 114},
                     30); // the look in use lit up
        shop->Choose(7);  // 1500 coins: refused
        world->Step();
        Look("shop_refused");
        scene.Tap("Shop/Content/Safe/Header/Close");

        ArrowManager::instance->arrowsAmount = 0; // the quiver runs dry with enemies standing
        world->StepSeconds(1.2);
        Look("lose_second_chance");
        ASSERT_TRUE(scene.Find("Lose Screen/Content/Card/Second Chance")->activeInHierarchy());
        ExpectColour(LeftEnd("Lose Screen/Content/Card/Second Chance/Face", 16 * scale),
                     {56, 193, 114}, 30);
    }

    TestScreen screen = kPhone;
    GameMainScene scene;
    std::unique_ptr<Renderer> own;
};

TEST_F(MainScreens, OnAPhone) {
    EveryScreenInTurn(kPhone);
}

TEST_F(MainScreens, OnATallPhoneWithANotch) {
    EveryScreenInTurn(kTallPhone);
}

TEST_F(MainScreens, TheRoadTheShopAndTheSecondChanceOnAPhone) {
    RoadShopAndSecondChance(kPhone);
}

TEST_F(MainScreens, TheRoadTheShopAndTheSecondChanceOnATallPhone) {
    RoadShopAndSecondChance(kTallPhone);
}

TEST_F(MainScreens, TheRoadTheShopAndTheSecondChanceOnATablet) {
    RoadShopAndSecondChance(kTablet);
}

TEST_F(MainScreens, TheRoadTheShopAndTheSecondChanceOnAPhoneWithInsets) {
    RoadShopAndSecondChance({"phone with insets 80,60", 720, 1280, 80, 60});
}

} // namespace
