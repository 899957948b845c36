/*
 * Tests haptic taps through the record that each backend keeps, so no device is needed. The static
 * calls reach the Haptics object in the current world and do nothing without one, while Tap and
 * SetEnabled act on an object directly.
 */
#include "platform/services/Haptics.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

using Taps = std::vector<HapticTap>;

TEST(Haptics, TapsAreRecordedAndTheFlagSilencesThem) {
    TestWorld w;
    Haptics& haptics = w->AddSystem(Haptics::CreateRecording());
    EXPECT_TRUE(Haptics::IsOn());
    Haptics::Light();
    Haptics::Medium();
    EXPECT_EQ(haptics.taps(), (Taps{HapticTap::Light, HapticTap::Medium}));

    Haptics::SetOn(false);
    EXPECT_FALSE(haptics.enabled());
    Haptics::Light();
    // A direct Tap obeys the flag as well, so neither call adds to the two taps recorded.
    haptics.Tap(HapticTap::Medium);
    EXPECT_EQ(haptics.taps().size(), 2u);

    Haptics::SetOn(true);
    Haptics::Light();
    EXPECT_EQ(haptics.taps(), (Taps{HapticTap::Light, HapticTap::Medium, HapticTap::Light}));
}

TEST(Haptics, TheRecordKeepsTheLatestTaps) {
    auto haptics = Haptics::CreateRecording();
    for (size_t i = 0; i < Haptics::kKeptTaps; ++i)
        haptics->Tap(HapticTap::Light);
    // One tap more than the limit: the size stays the same and the newest is kept, so an older one
    // has to go.
    haptics->Tap(HapticTap::Medium);
    EXPECT_EQ(haptics->taps().size(), Haptics::kKeptTaps);
    EXPECT_EQ(haptics->taps().back(), HapticTap::Medium);
}

TEST(Haptics, FacadeWithoutHapticsInTheWorldDoesNothing) {
    TestWorld w;
    Haptics::Medium();
    Haptics::SetOn(false);
    EXPECT_EQ(Haptics::Current(), nullptr);
    // With no object to hold the flag, SetOn(false) is lost and IsOn still answers true.
    EXPECT_TRUE(Haptics::IsOn());
}

TEST(Haptics, DeviceBackendWithoutADeviceStillRecordsAndHonoursTheFlag) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "SDL's device layer needs a browser's navigator, which node lacks";
#endif
    // Test machines have no rumble device: the SDL path falls back to recording.
    auto haptics = Haptics::CreateDevice();
    haptics->Tap(HapticTap::Medium);
    haptics->SetEnabled(false);
    haptics->Tap(HapticTap::Light);
    EXPECT_EQ(haptics->taps(), Taps{HapticTap::Medium});
}

} // namespace
