// A windowed run's sound device: not opened before the first frame is shown,
// then opened off the game's thread and handed to the world's Audio.
#include "app/DeferredDevices.h"
#include "platform/audio/Audio.h"
#include "platform/services/Haptics.h"
#include "support/TestWorld.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

struct Fixture {
    TestWorld tw;
    Audio& audio = tw->AddSystem(Audio::CreateNull());
    Haptics& haptics = tw->AddSystem(Haptics::CreateRecording());
};

// Calls AfterFrame as the frame loop would until the device is settled.
void FramesUntilOpened(DeferredDevices& devices, Audio& audio, bool expectDevice) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    do {
        devices.AfterFrame();
        if (audio.hasDevice() == expectDevice && (expectDevice || Log::Contains("no sound: ")))
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    } while (std::chrono::steady_clock::now() < until);
}

TEST(DeferredDevices, SoundStartsOnlyAfterTheFirstFrameAndKeepsTheSettings) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "SDL's dummy driver needs a thread";
#endif
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Fixture f;
    f.audio.SetMuted(true);
    f.audio.SetVolume(0.5f);
    {
        DeferredDevices devices(f.tw.world());
        EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "nothing is opened before a frame is shown";
        EXPECT_FALSE(f.audio.hasDevice());

        // An effect started before the device has no samples made for it.
        f.audio.SetMuted(false);
        f.audio.Play(SoundEffect::Coin);
        EXPECT_EQ(f.audio.activeVoices(), 1);
        EXPECT_EQ(f.audio.synthesizedClips(), 0);

        FramesUntilOpened(devices, f.audio, true);
        ASSERT_TRUE(f.audio.hasDevice());
        EXPECT_EQ(f.audio.activeVoices(), 0) << "what sounded without the device stops";
        EXPECT_FALSE(f.audio.muted());
        EXPECT_FLOAT_EQ(f.audio.volume(), 0.5f);
        EXPECT_EQ(f.audio.played().size(), 1u);

        // From now on effects are made before the device's thread reads them.
        f.audio.Play(SoundEffect::GatePass);
        EXPECT_EQ(f.audio.synthesizedClips(), 1);
        EXPECT_EQ(f.audio.activeVoices(), 1);
    }
    EXPECT_TRUE(f.audio.hasDevice());
}

TEST(DeferredDevices, ARunThatEndsWhileTheDeviceOpensWaitsForIt) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "SDL's dummy driver needs a thread";
#endif
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    Fixture f;
    {
        DeferredDevices devices(f.tw.world());
        devices.AfterFrame(); // the opening thread starts and the run ends at once
    }
    // The device was not left to a thread SDL's stop would pull it from under.
    EXPECT_TRUE(f.audio.hasDevice());
}

TEST(DeferredDevices, NoDeviceIsOneWarningAndEffectsAreStillRecorded) {
    setenv("SDL_AUDIODRIVER", "alsa", 1);
    setenv("AUDIODEV", "volley_no_such_pcm", 1);
    Fixture f;
    Log::ClearLines();
    {
        DeferredDevices devices(f.tw.world());
        FramesUntilOpened(devices, f.audio, false);
    }
    unsetenv("AUDIODEV");
    EXPECT_FALSE(f.audio.hasDevice());
    int warnings = 0;
    for (const LogLine& line : Log::Lines())
        warnings += line.message.rfind("no sound: ", 0) == 0;
    EXPECT_EQ(warnings, 1);
    EXPECT_EQ(SDL_WasInit(SDL_INIT_AUDIO), 0u) << "SDL audio is stopped again";
    f.audio.Play(SoundEffect::Tap);
    EXPECT_EQ(f.audio.played().size(), 1u);
}

} // namespace
