// The lose screen's second chance in the main scene: a level lost with an
// empty quiver offers three more arrows for coins once per level; bought, the
// level goes on where it stood; with too few coins the offer shows but cannot
// be taken.
#include "GameMainScene.h"

#include "archery/ArrowManager.h"
#include "arena/ScoreManager.h"
#include "flow/GameC.h"
#include "flow/SecondChance.h"
#include "kit/SLS.h"
#include "ui/LoseUI.h"

#include <gtest/gtest.h>

namespace {

class SecondChanceTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene.Open(world, kPhone);
        if (HasFatalFailure()) return;
        ASSERT_TRUE(scene.StartLevel(2));
        world.StepSeconds(1.5);
        GameC::Instance()->OnLevelStartLoading += [this](int) { ++loads; };
    }
    // The quiver runs dry with enemies standing: the level is lost, the screen up.
    void LoseByEmptyQuiver() {
        ArrowManager::instance->arrowsAmount = 0;
        world.StepSeconds(1);
        ASSERT_TRUE(Shown("Lose Screen/Content")) << "the loss came";
    }
    bool Shown(const char* path) { return scene.Find(path)->activeInHierarchy(); }
    Button* Offer() { return scene.Find(kOffer)->GetBehaviour<Button>(); }
    GameData& Game() { return SLS::Data()->Game; }

    static constexpr const char* kOffer = "Lose Screen/Content/Card/Second Chance";
    GameMainScene scene;
    TestWorld world;
    int loads = 0;
};

TEST_F(SecondChanceTest, ThreeArrowsForCoinsOncePerLevelAndTheLevelGoesOnWhereItStood) {
    Game().Coins.SetValue(150);
    const Vector3 at = PlayerMove::instance->object().position();
    LoseByEmptyQuiver();
    ASSERT_TRUE(Shown(kOffer));
    EXPECT_TRUE(Offer()->interactable);
    EXPECT_EQ(scene.Find(kOffer)->Find("Face/Cost")->GetBehaviour<Text>()->text, "100");
    scene.Tap(kOffer);
    EXPECT_EQ(Game().Coins.Value(), 50);
    EXPECT_EQ(ArrowManager::instance->arrowsAmount, 3);
    EXPECT_EQ(Game().SecondChanceLevel.Value(), 2);
    EXPECT_FALSE(ScoreManager::instance->gameOver);
    world.StepSeconds(1);
    EXPECT_FALSE(Shown("Lose Screen/Content"));
    EXPECT_TRUE(Shown("Safe Area/HUD/Pause")) << "the level is played again";
    EXPECT_TRUE(ArrowManager::instance->isArrowCharged) << "an arrow on the bow";
    EXPECT_EQ(loads, 0) << "nothing reloaded";
    EXPECT_EQ(PlayerMove::instance->object().position(), at);

    LoseByEmptyQuiver();
    EXPECT_FALSE(Shown(kOffer)) << "one second chance a level";
    scene.Tap("Lose Screen/Content/Card/Retry");
    world.StepSeconds(2);
    EXPECT_EQ(loads, 1);
    LoseByEmptyQuiver();
    EXPECT_FALSE(Shown(kOffer)) << "a retry of the same level brings none back";
}

TEST_F(SecondChanceTest, TooFewCoinsShowTheOfferGreyedAndTakeNothing) {
    Game().Coins.SetValue(99);
    LoseByEmptyQuiver();
    ASSERT_TRUE(Shown(kOffer));
    EXPECT_FALSE(Offer()->interactable);
    scene.Tap(kOffer);
    EXPECT_EQ(Game().Coins.Value(), 99);
    EXPECT_EQ(ArrowManager::instance->arrowsAmount, 0);
    EXPECT_EQ(Game().SecondChanceLevel.Value(), 0) << "still to be had";
    EXPECT_TRUE(Shown("Lose Screen/Content"));
}

TEST_F(SecondChanceTest, ALossWithArrowsLeftOffersNone) {
    Game().Coins.SetValue(500);
    ScoreManager::instance->NowhereToGo(); // enemies stand and there is nowhere to shoot from
    world.StepSeconds(1);
    ASSERT_TRUE(Shown("Lose Screen/Content"));
    EXPECT_FALSE(Shown(kOffer));
    EXPECT_FALSE(SecondChance::Take(0, 3)) << "more arrows would change nothing";
    EXPECT_EQ(Game().Coins.Value(), 500);
}

} // namespace
