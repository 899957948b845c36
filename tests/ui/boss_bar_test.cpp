/*
 * Plays a boss fight in a small JSON scene and reads the HUD's boss bar, its text and the banner
 * back from the scene objects. Open() finishes the level load, then StartFight() raises the flag
 * that the fight follows from; health is written straight into the boss. The world steps 60 frames
 * a second, so the times in the JSON turn into exact frame numbers.
 */
#include "ScreensWorld.h"

#include "arena/Boss.h"
#include "arena/PlatformManager.h"
#include "platform/ui/Ui.h"
#include "ui/BossBarUI.h"

namespace {

// A boss level's platforms and boss, and the HUD's boss bar and banner.
std::string Scene(bool bossLevel) {
    return std::string(
               R"({"name": "Platforms", "behaviours": [{"type": "PlatformManager", "isBossLevel": )") +
           (bossLevel ? "true" : "false") + R"(}]},
  {"name": "Boss", "behaviours": [{"type": "Boss", "maxHealth": 30}],
   "children": [{"name": "Body", "behaviours": [{"type": "MeshRenderer", "mesh": "Sphere"}]}]},
  {"name": "Canvas", "behaviours": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": [
    {"id": "boss", "name": "BossUI", "behaviours": [{"type": "RectTransform"},
      {"type": "BossBarUI", "content": {"ref": "boss/Bar"}, "bar": {"ref": "boss/Bar", "component": "ProgressBar"},
       "announce": {"ref": "boss/Banner"}, "announceTime": 1.8, "popTime": 0.25}],
     "children": [
      {"name": "Bar", "active": false, "behaviours": [{"type": "RectTransform"},
        {"type": "ProgressBar", "bar": {"ref": "boss/Bar/Fill", "component": "Image"},
         "text": {"ref": "boss/Bar/Value", "component": "Text"}, "format": "{0} / {1}", "fillDuration": 0.25}],
       "children": [
        {"name": "Fill", "behaviours": [{"type": "RectTransform"}, {"type": "Image", "imageType": "Filled"}]},
        {"name": "Value", "behaviours": [{"type": "RectTransform"}, {"type": "Text"}]}]},
      {"name": "Banner", "active": false, "behaviours": [{"type": "RectTransform"}]}]}]})";
}

class BossBarTest : public ScreensTest {
protected:
    // The load is completed after two frames and one more frame follows, so a test begins in a
    // loaded level whose fight has not begun.
    void Open(bool bossLevel) {
        StartScene(Scene(bossLevel));
        world->Step(2);
        FinishLoad();
        world->Step();
    }
    bool BarShown() { return Find("Canvas/BossUI/Bar")->activeSelf(); }
    bool BannerShown() { return Find("Canvas/BossUI/Banner")->activeSelf(); }
    float BannerScale() { return Find("Canvas/BossUI/Banner")->localScale().x; }
    std::string Value() { return Get<Text>("Canvas/BossUI/Bar/Value")->text; }
    float Fill() { return Get<Image>("Canvas/BossUI/Bar/Fill")->fillAmount; }
    Boss& TheBoss() { return *Get<Boss>("Boss"); }
    // A fight is isFinish on a manager whose isBossLevel is true. The bar picks it up in the next
    // frame, so a Step() has to come before the checks.
    void StartFight() { Get<PlatformManager>("Platforms")->isFinish = true; }
};

TEST_F(BossBarTest, TheFightIsAnnouncedForItsTimeAndTheBarFollowsTheBossHealth) {
    Open(true);
    world->Step(10);
    EXPECT_FALSE(BarShown()) << "no bar before the fight";
    EXPECT_FALSE(BannerShown());
    TheBoss().health = 27; // early hits count
    StartFight();
    world->Step();
    EXPECT_TRUE(BarShown());
    EXPECT_TRUE(BannerShown()) << "announced in the first frame of the fight";
    EXPECT_EQ(Value(), "27 / 30");
    // 0.25 s is 15 frames and covers both fillDuration and popTime, so the fill has come to rest
    // at 27 / 30 = 0.9.
    world->StepSeconds(0.25);
    EXPECT_NEAR(Fill(), 0.9f, 1e-3f);
    EXPECT_FLOAT_EQ(BannerScale(), 1) << "popped in after 0.25 s";

    TheBoss().health = 26;
    world->Step();
    EXPECT_EQ(Value(), "26 / 30") << "in the frame after the hit";

    // The fight began in frame 1 and this is frame 17: the banner stays 1.8 s,
    // 108 frames, and is gone in frame 109.
    for (int frame = 18; frame <= 108; ++frame) {
        world->Step();
        ASSERT_TRUE(BannerShown()) << "frame " << frame;
    }
    EXPECT_LT(BannerScale(), 0.1f) << "shrunk away at the end";
    world->Step();
    EXPECT_FALSE(BannerShown());
    EXPECT_TRUE(BarShown());

    TheBoss().health = -3;
    world->Step();
    EXPECT_EQ(Value(), "0 / 30") << "never below 0";
    // No step lies between this call and the check, so the bar has to go within LevelEnd() itself.
    // The test leaves isFinish set, and the five frames after it show that the bar does not come
    // back.
    GameC::Instance()->LevelEnd(true);
    EXPECT_FALSE(BarShown()) << "gone with the end of the level";
    world->Step(5);
    EXPECT_FALSE(BarShown());
}

// The same flag is raised as in the fight above, with isBossLevel false as the difference.
TEST_F(BossBarTest, OnlyABossLevelsFinishIsAFight) {
    Open(false);
    StartFight();
    world->Step(5);
    EXPECT_FALSE(BarShown());
    EXPECT_FALSE(BannerShown());
}

} // namespace
