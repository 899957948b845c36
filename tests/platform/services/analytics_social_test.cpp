/*
 * Checks that Init runs its callback once, on the next step and not inside the call.
 */
#include "platform/services/SocialClient.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

TEST(SocialClientTest, InitCompletesOnTheNextFrame) {
    TestWorld world;
    SocialClient& social = world->AddSystem(std::make_unique<SocialClient>());
    int completions = 0;
    social.Init([&] {
        ++completions;
        social.ActivateApp();
    });
    EXPECT_FALSE(social.IsInitialized());
    EXPECT_EQ(completions, 0);
    world.Step();
    EXPECT_TRUE(social.IsInitialized());
    EXPECT_EQ(completions, 1);
    // The count of 1 comes from the ActivateApp call inside the callback, so activation already
    // works there.
    EXPECT_EQ(social.activations(), 1);
    world.Step(3);
    EXPECT_EQ(completions, 1);

    social.ActivateApp();
    EXPECT_EQ(social.activations(), 2);
}

} // namespace
