/*
 * Tests the sound code from synthesis up to the device. SynthesizeSound turns an effect into
 * samples, Mixer sums the playing voices into a buffer, and Audio ties both together behind Play.
 * Most tests use the null backend, where nothing advances until the test itself calls MixInto, so
 * frame counts and sample values are exact. The last test lets SDL's dummy driver do the pulling
 * from another thread.
 */
#include "platform/audio/Audio.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <thread>

namespace {

// Every loop over the effects uses this list. The assertion below stops the build when its length
// and the enumeration's count part, so a new effect has to be added here as well.
constexpr SoundEffect kAll[] = {
    SoundEffect::BowDraw,    SoundEffect::Release,     SoundEffect::GatePass, SoundEffect::EnemyHit,
    SoundEffect::EnemyDeath, SoundEffect::Coin,        SoundEffect::Win,      SoundEffect::Lose,
    SoundEffect::EnemyBurn,  SoundEffect::EnemyFreeze, SoundEffect::BossHit,  SoundEffect::BossFall,
    SoundEffect::Praise,     SoundEffect::Tap};
static_assert(std::size(kAll) == kSoundEffectCount);

// Root mean square, used as a measure of loudness: samples 0.3 and -0.3 give 0.3, where a plain
// mean would give 0. An empty buffer gives 0 instead of dividing by zero.
float Rms(const float* s, size_t n) {
    double sum = 0;
    for (size_t i = 0; i < n; ++i)
        sum += double(s[i]) * s[i];
    return n ? static_cast<float>(std::sqrt(sum / n)) : 0;
}

TEST(SoundEffect, EveryEffectIsAudibleFiniteShortAndTheSameEachTime) {
    for (SoundEffect e : kAll) {
        SoundClip clip = SynthesizeSound(e, 48000);
        SCOPED_TRACE(std::string(SoundEffectName(e)));
        EXPECT_GT(clip.seconds(), 0.05f);
        EXPECT_LT(clip.seconds(), 2.0f);
        // ASSERT leaves at the first bad sample; a clip holds thousands.
        for (float s : clip.samples)
            ASSERT_TRUE(std::isfinite(s) && s >= -1 && s <= 1) << s;
        EXPECT_GT(Rms(clip.samples.data(), clip.samples.size()), 0.05f);
        // Starts and ends near silence, so it does not click.
        EXPECT_LT(std::abs(clip.samples.front()), 0.05f);
        EXPECT_LT(std::abs(clip.samples.back()), 0.05f);
        // A second synthesis must match sample for sample, so the result may not depend on the
        // clock or on random state carried between calls.
        EXPECT_EQ(SynthesizeSound(e, 48000).samples, clip.samples);
    }
}

TEST(SoundEffect, EffectsDifferFromEachOther) {
    for (SoundEffect a : kAll)
        for (SoundEffect b : kAll) {
            // Skips an effect against itself and the mirrored pairs, which leaves 14 x 13 / 2 = 91
            // comparisons.
            if (a >= b) continue;
            SoundClip ca = SynthesizeSound(a, 22050), cb = SynthesizeSound(b, 22050);
            // Clips differ in length, so only the part both have is compared.
            size_t n = std::min(ca.samples.size(), cb.samples.size());
            std::vector<float> diff(n);
            for (size_t i = 0; i < n; ++i)
                diff[i] = ca.samples[i] - cb.samples[i];
            EXPECT_GT(Rms(diff.data(), n), 0.05f)
                << SoundEffectName(a) << " sounds like " << SoundEffectName(b);
        }
}

TEST(Audio, NullBackendRecordsAndMixesWhatPlays) {
    TestWorld w;
    Audio& audio = w->AddSystem(Audio::CreateNull());
    EXPECT_FALSE(audio.hasDevice());
    // The static call reaches the Audio system of the current world; the next line calls the same
    // object directly. Both must land in one list, in order.
    Audio::PlayEffect(SoundEffect::Coin);
    audio.Play(SoundEffect::Win);
    EXPECT_EQ(audio.played(), (std::vector{SoundEffect::Coin, SoundEffect::Win}));
    EXPECT_EQ(audio.activeVoices(), 2);

    std::vector<float> out(1024);
    audio.MixInto(out.data(), 1024);
    EXPECT_GT(Rms(out.data(), out.size()), 0.05f);
    // Once both clips have run out, the mix is silent.
    std::vector<float> rest(audio.sampleRate() * 2);
    // Two seconds of samples are enough, because every effect is checked above to be shorter than
    // 2 s.
    audio.MixInto(rest.data(), static_cast<int>(rest.size()));
    EXPECT_EQ(audio.activeVoices(), 0);
    audio.MixInto(out.data(), 1024);
    // `out` still held the loud mix from before, so a zero here also proves that MixInto
    // overwrites the buffer and does not add to it.
    EXPECT_EQ(Rms(out.data(), out.size()), 0);
}

TEST(Audio, MuteSilencesAndVolumeScales) {
    auto audio = Audio::CreateNull();
    std::vector<float> loud(512), quiet(512);
    audio->Play(SoundEffect::Release);
    audio->MixInto(loud.data(), 512);

    audio->SetMuted(true);
    EXPECT_EQ(audio->activeVoices(), 0); // what was sounding stops too
    audio->Play(SoundEffect::Release);
    // Still 1: a Play while muted is not recorded.
    EXPECT_EQ(audio->played().size(), 1u);
    audio->MixInto(quiet.data(), 512);
    EXPECT_EQ(Rms(quiet.data(), 512), 0);

    audio->SetMuted(false);
    audio->SetVolume(0.5f);
    // A new voice starts at the clip's first sample, so these 512 samples line up one to one with
    // `loud` and differ by the volume alone.
    audio->Play(SoundEffect::Release);
    audio->MixInto(quiet.data(), 512);
    for (int i = 0; i < 512; ++i)
        ASSERT_FLOAT_EQ(quiet[i], loud[i] * 0.5f);
    audio->SetVolume(7);
    // Volumes above 1 are held at 1.
    EXPECT_EQ(audio->volume(), 1);
}

TEST(SoundEffect, NamesAreTheEnumeratorsAndGatePitchRisesWithTheMultiplier) {
    EXPECT_EQ(SoundEffectName(SoundEffect::EnemyFreeze), "EnemyFreeze");
    EXPECT_EQ(SoundEffectName(SoundEffect::Tap), "Tap");
    // One past the last enumerator: a value outside the enumeration gets a placeholder name.
    EXPECT_EQ(SoundEffectName(static_cast<SoundEffect>(kSoundEffectCount)), "?");
    EXPECT_FLOAT_EQ(GatePassPitch(2), 1);
    // A multiplier of 1 gets the same pitch as 2, not a lower one.
    EXPECT_FLOAT_EQ(GatePassPitch(1), 1);
    for (int m = 3; m <= 12; ++m)
        EXPECT_GT(GatePassPitch(m), GatePassPitch(m - 1)) << "x" << m;
    EXPECT_FLOAT_EQ(GatePassPitch(10), std::pow(2.0f, 1.0f)); // eight steps of 1.5 semitones
    // The rise stops at 12; larger multipliers keep that pitch.
    EXPECT_FLOAT_EQ(GatePassPitch(50), GatePassPitch(12));
}

TEST(Audio, ClipsAreMadeOnlyWhenHeardAndOnlyOnce) {
    auto audio = Audio::CreateNull();
    EXPECT_EQ(audio->synthesizedClips(), 0) << "nothing at start-up";
    audio->SetMuted(true);
    audio->Play(SoundEffect::Win);
    std::vector<float> out(256);
    audio->MixInto(out.data(), 256);
    EXPECT_EQ(audio->synthesizedClips(), 0) << "nothing while muted";

    audio->SetMuted(false);
    audio->Play(SoundEffect::Coin);
    audio->Play(SoundEffect::Coin);
    EXPECT_EQ(audio->synthesizedClips(), 0) << "the null backend waits until a mix pulls";
    // Two voices of the same effect are waiting, yet one clip is made and serves both.
    audio->MixInto(out.data(), 256);
    EXPECT_EQ(audio->synthesizedClips(), 1);
    EXPECT_GT(Rms(out.data(), out.size()), 0.05f);
    audio->Play(SoundEffect::Coin);
    audio->MixInto(out.data(), 256);
    EXPECT_EQ(audio->synthesizedClips(), 1) << "kept, not made again";
}

TEST(Audio, PitchPlaysFasterAndVariationStaysInItsRange) {
    auto audio = Audio::CreateNull();
    const size_t length =
        SynthesizeSound(SoundEffect::GatePass, audio->sampleRate()).samples.size();
    // Plays one clip and counts frames until its voice ends. It counts whole blocks of 64, so the
    // result can exceed the true length by up to 63, which the tolerance of 64 below covers. No
    // other voice may be sounding at the start; each call leaves silence behind for the next.
    auto framesUntilSilent = [&](float pitch) {
        audio->Play(SoundEffect::GatePass, pitch);
        std::vector<float> out(64);
        size_t frames = 0;
        while (audio->activeVoices() > 0) {
            audio->MixInto(out.data(), 64);
            frames += 64;
        }
        return frames;
    };
    EXPECT_NEAR(framesUntilSilent(1), length, 64);
    EXPECT_NEAR(framesUntilSilent(2), length / 2, 64);
    EXPECT_NEAR(framesUntilSilent(GatePassPitch(10)), length / 2, 64);

    // A base pitch of 1.5 with variation 0.1 must stay within 1.5 x 0.9 = 1.35 and 1.5 x 1.1 =
    // 1.65.
    for (int i = 0; i < 50; ++i)
        audio->Play(SoundEffect::EnemyHit, 1.5f, 0.1f);
    // Takes the last 50 entries, leaving out the three plays made by the lambda.
    std::vector<float> varied(audio->pitches().end() - 50, audio->pitches().end());
    EXPECT_EQ(audio->pitches().size(), audio->played().size());
    const auto [low, high] = std::minmax_element(varied.begin(), varied.end());
    EXPECT_GE(*low, 1.5f * 0.9f);
    EXPECT_LE(*high, 1.5f * 1.1f);
    // The allowed range is 0.3 wide. A variation that was ignored would give a spread of 0 and
    // still pass the two bounds above.
    EXPECT_GT(*high - *low, 0.1f) << "repeats differ";
}

TEST(Mixer, APitchedVoiceReadsBetweenSamples) {
    // At pitch 1.5 the voice reads positions 0, 1.5, 3, 4.5 and 6. Position 1.5 lies between 0.1
    // and 0.2 and gives 0.15; 4.5 gives 0.45; 6 is past the last sample, so the output is 0 and
    // the voice ends.
    SoundClip ramp{{0.0f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f}, 100};
    Mixer mixer;
    mixer.Start(ramp, 1, 1.5f);
    float out[5];
    mixer.Mix(out, 5);
    const float expected[5] = {0.0f, 0.15f, 0.3f, 0.45f, 0.0f};
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR(out[i], expected[i], 1e-6f) << i;
    EXPECT_EQ(mixer.activeVoices(), 0);
}

TEST(Audio, PlayEffectWithoutAudioInTheWorldDoesNothing) {
    TestWorld w;
    Audio::PlayEffect(SoundEffect::Lose);
    EXPECT_EQ(Audio::Current(), nullptr);
}

TEST(Mixer, ABusyMixerGivesTheOldestVoiceToTheNewClip) {
    SoundClip a{std::vector<float>(100, 0.1f), 100}, b{std::vector<float>(100, 0.2f), 100};
    Mixer mixer;
    mixer.Start(a, 1);
    // Starts at 1 because `a` already holds one voice; after the loop all of them are taken.
    for (int i = 1; i < Mixer::kVoices; ++i)
        mixer.Start(b, 1);
    mixer.Start(b, 1); // takes the voice of `a`
    EXPECT_EQ(mixer.activeVoices(), Mixer::kVoices);
    float out[4];
    mixer.Mix(out, 4);
    EXPECT_FLOAT_EQ(out[0], 1.0f); // 8 x 0.2 clamped to 1
    mixer.SetMasterGain(0.25f);
    mixer.Mix(out, 4);
    // The gain is applied before the clamp: 1.6 x 0.25 = 0.4, while clamping first would give
    // 0.25. It also shows that `a` is gone, as seven voices of 0.2 and one of 0.1 would give
    // 0.375.
    EXPECT_FLOAT_EQ(out[0], 0.4f);
}

TEST(Audio, DevicePathPlaysThroughTheDummyDriver) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "SDL's dummy driver needs a thread; the browser build plays through the page";
#endif
    // Must be set before CreateDevice, since SDL reads the driver's name when audio is
    // initialised.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string error;
    auto audio = Audio::CreateDevice(&error);
    ASSERT_TRUE(audio->hasDevice()) << error;
    EXPECT_EQ(audio->synthesizedClips(), 0);
    audio->Play(SoundEffect::GatePass);
    EXPECT_EQ(audio->played().size(), 1u);
    EXPECT_EQ(audio->synthesizedClips(), 1) << "a device gets the samples before it plays them";
    // The dummy device pulls samples on its own thread at the playing rate.
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Polls until the device's thread has mixed something and gives up after 5 s, so a quick
    // machine does not wait and a stuck device fails instead of hanging.
    while (audio->mixedFrames() == 0 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_GT(audio->mixedFrames(), 0u);
}

} // namespace
