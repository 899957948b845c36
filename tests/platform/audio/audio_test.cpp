/*
 * Checks game sound from synthesis to output. Clips are synthesised and measured directly; Audio
 * is then driven without a device, where Play asks for a sound and MixInto pulls the samples that
 * move its voices forward, so a test sets the pace of time itself. EndFrame, or a world's Step,
 * closes the frame over which repeated asks for one effect are capped. Mixer and Limiter are also
 * tested alone, on samples whose result can be worked out by hand. The device test uses SDL's
 * dummy driver, whose own thread does the pulling.
 */
#include "platform/audio/Audio.h"
#include "platform/audio/Limiter.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <iterator>
#include <thread>

namespace {

// Listed by hand, so a new effect has to be added here too. The assertion below catches a wrong
// count, but not one effect listed twice in place of another.
constexpr SoundEffect kAll[] = {
    SoundEffect::BowDraw,    SoundEffect::Release,     SoundEffect::GatePass, SoundEffect::EnemyHit,
    SoundEffect::EnemyDeath, SoundEffect::Coin,        SoundEffect::Win,      SoundEffect::Lose,
    SoundEffect::EnemyBurn,  SoundEffect::EnemyFreeze, SoundEffect::BossHit,  SoundEffect::BossFall,
    SoundEffect::Praise,     SoundEffect::Tap};
static_assert(std::size(kAll) == kSoundEffectCount);

// Root mean square, used as the measure of loudness. The sum is kept in double so that many small
// squares do not lose precision; an empty range gives 0 instead of a division by zero.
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
        for (float s : clip.samples)
            ASSERT_TRUE(std::isfinite(s) && s >= -1 && s <= 1) << s;
        EXPECT_GT(Rms(clip.samples.data(), clip.samples.size()), 0.05f);
        // Starts and ends near silence, so it does not click.
        EXPECT_LT(std::abs(clip.samples.front()), 0.05f);
        EXPECT_LT(std::abs(clip.samples.back()), 0.05f);
        // Exact equality: synthesis may not depend on unseeded randomness or on state left by an
        // earlier call.
        EXPECT_EQ(SynthesizeSound(e, 48000).samples, clip.samples);
    }
}

// The music loops without a seam: its end runs into its start.
TEST(SoundEffect, TheMusicLoopIsSeamless) {
    const SoundClip music = SynthesizeMusic(48000);
    EXPECT_NEAR(music.seconds(), 10, 0.01f);
    EXPECT_EQ(SynthesizeMusic(48000).samples, music.samples);
    float largestStep = 0;
    for (size_t i = 1; i < music.samples.size(); ++i)
        largestStep = std::max(largestStep, std::abs(music.samples[i] - music.samples[i - 1]));
    // Going from the last sample back to the first is one more step of the waveform, and it may be
    // as big as the largest step inside. The small margin is needed because the comparison is
    // strict.
    EXPECT_LT(std::abs(music.samples.front() - music.samples.back()), largestStep + 1e-6f)
        << "the wrap is no bigger a step than any inside the loop";
}

// The draw is the wood creaking, not a hiss: little of it lies above 3 kHz.
TEST(SoundEffect, TheDrawCreaksRatherThanHisses) {
    const SoundClip draw = SynthesizeSound(SoundEffect::BowDraw, 48000);
    // A one-pole high-pass at 3 kHz.
    const float a = std::exp(-6.2831853f * 3000 / 48000);
    double all = 0, high = 0;
    float previous = 0, y = 0;
    for (float s : draw.samples) {
        // Keeps fast changes and lets slow ones decay: a steady input makes s - previous zero, and
        // y then shrinks by the factor a each sample, here exp(-0.393) or about 0.675.
        y = a * (y + s - previous);
        previous = s;
        all += double(s) * s;
        high += double(y) * y;
    }
    // Energies are compared, not amplitudes: a tenth of the energy is about 0.32 of the RMS level.
    EXPECT_LT(high / all, 0.1);
}

TEST(SoundEffect, EffectsDifferFromEachOther) {
    for (SoundEffect a : kAll)
        for (SoundEffect b : kAll) {
            // Takes each pair once and skips an effect against itself: 14 effects give 91 pairs.
            if (a >= b) continue;
            SoundClip ca = SynthesizeSound(a, 22050), cb = SynthesizeSound(b, 22050);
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
    // The static call finds the Audio of the current world, while the next line asks the object
    // itself; both end up in the same record, in order.
    Audio::PlayEffect(SoundEffect::Coin);
    audio.Play(SoundEffect::Win);
    EXPECT_EQ(audio.played(), (std::vector{SoundEffect::Coin, SoundEffect::Win}));
    EXPECT_EQ(audio.activeVoices(), 2);

    std::vector<float> out(1024);
    audio.MixInto(out.data(), 1024);
    EXPECT_GT(Rms(out.data(), out.size()), 0.05f);
    // Once both clips have run out, the mix is silent.
    std::vector<float> rest(audio.sampleRate() * 2);
    // Two seconds are enough, since the first test holds each clip under 2 s and both play here at
    // their own pitch.
    audio.MixInto(rest.data(), static_cast<int>(rest.size()));
    EXPECT_EQ(audio.activeVoices(), 0);
    audio.MixInto(out.data(), 1024);
    EXPECT_EQ(Rms(out.data(), out.size()), 0);
}

TEST(Audio, MuteSilencesAndVolumeScales) {
    auto audio = Audio::CreateNull();
    std::vector<float> loud(512), quiet(512);
    audio->Play(SoundEffect::Release);
    audio->MixInto(loud.data(), 512);

    audio->EndFrame();
    audio->SetMuted(true);
    EXPECT_EQ(audio->activeVoices(), 0); // what was sounding stops too
    audio->Play(SoundEffect::Release);
    EXPECT_EQ(audio->played().size(), 1u);
    audio->MixInto(quiet.data(), 512);
    EXPECT_EQ(Rms(quiet.data(), 512), 0);

    audio->SetMuted(false);
    audio->SetVolume(0.5f);
    // A new frame makes the next Release the first of its kind, so it starts at plain pitch and
    // gain. A second voice in one frame is detuned and softer, which would break the
    // sample-by-sample match with loud.
    audio->EndFrame();
    audio->Play(SoundEffect::Release);
    audio->MixInto(quiet.data(), 512);
    for (int i = 0; i < 512; ++i)
        ASSERT_FLOAT_EQ(quiet[i], loud[i] * 0.5f);
    audio->SetVolume(7);
    EXPECT_EQ(audio->volume(), 1);
}

TEST(SoundEffect, NamesAreTheEnumeratorsAndGatePitchRisesWithTheMultiplier) {
    EXPECT_EQ(SoundEffectName(SoundEffect::EnemyFreeze), "EnemyFreeze");
    EXPECT_EQ(SoundEffectName(SoundEffect::Tap), "Tap");
    EXPECT_EQ(SoundEffectName(static_cast<SoundEffect>(kSoundEffectCount)), "?");
    EXPECT_FLOAT_EQ(GatePassPitch(2), 1);
    EXPECT_FLOAT_EQ(GatePassPitch(1), 1);
    for (int m = 3; m <= 12; ++m)
        EXPECT_GT(GatePassPitch(m), GatePassPitch(m - 1)) << "x" << m;
    // x10 lies 8 * 1.5 = 12 semitones above x2, a full octave, so the pitch is 2. The climb ends
    // at x12, and x50 sounds the same.
    EXPECT_FLOAT_EQ(GatePassPitch(10), std::pow(2.0f, 1.0f)); // eight steps of 1.5 semitones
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
    // Two asks for one effect share a clip, so the mix below raises the counter to 1, not 2.
    audio->Play(SoundEffect::Coin);
    EXPECT_EQ(audio->synthesizedClips(), 0) << "the null backend waits until a mix pulls";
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
    // Plays one gate sound to its end and counts the frames in blocks of 64. The count is
    // therefore rounded up to a multiple of 64, which is why the checks below allow a difference
    // of 64.
    auto framesUntilSilent = [&](float pitch) {
        audio->EndFrame(); // one start a frame: no pile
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
    // Pitch 2 moves two clip samples per output frame, so half the frames are left. The x10 gate
    // pitch is also 2, hence the same length.
    EXPECT_NEAR(framesUntilSilent(2), length / 2, 64);
    EXPECT_NEAR(framesUntilSilent(GatePassPitch(10)), length / 2, 64);

    for (int i = 0; i < 50; ++i)
        audio->Play(SoundEffect::EnemyHit, 1.5f, 0.1f);
    // The fifty asks fall in one frame and most start no voice, yet each records its pitch, so the
    // last fifty entries are theirs.
    std::vector<float> varied(audio->pitches().end() - 50, audio->pitches().end());
    EXPECT_EQ(audio->pitches().size(), audio->played().size());
    const auto [low, high] = std::minmax_element(varied.begin(), varied.end());
    // A variation of 0.1 means ten percent either way: 1.35 to 1.65 around 1.5.
    EXPECT_GE(*low, 1.5f * 0.9f);
    EXPECT_LE(*high, 1.5f * 1.1f);
    EXPECT_GT(*high - *low, 0.1f) << "repeats differ";
}

TEST(Mixer, APitchedVoiceReadsBetweenSamples) {
    SoundClip ramp{{0.0f, 0.1f, 0.2f, 0.3f, 0.4f, 0.5f}, 100};
    Mixer mixer;
    // At pitch 1.5 the read positions are 0, 1.5, 3, 4.5 and 6. Position 1.5 gives the midpoint of
    // 0.1 and 0.2, which is 0.15; position 6 is past the six samples, so the output is 0 and the
    // voice is freed.
    mixer.Start(ramp, 1, 1.5f);
    float out[5];
    mixer.Mix(out, 5);
    const float expected[5] = {0.0f, 0.15f, 0.3f, 0.45f, 0.0f};
    for (int i = 0; i < 5; ++i)
        EXPECT_NEAR(out[i], expected[i], 1e-6f) << i;
    EXPECT_EQ(mixer.activeVoices(), 0);
}

// A volley asks for a chime per arrow in one frame: two voices start, the
// second a little off in pitch and softer; the next frame starts again.
TEST(Audio, APileOfOneEffectInAFrameStartsTwoVoices) {
    auto audio = Audio::CreateNull();
    for (int i = 0; i < 300; ++i)
        audio->Play(SoundEffect::GatePass);
    audio->Play(SoundEffect::EnemyDeath);
    EXPECT_EQ(audio->played().size(), Audio::kKeptPlays) << "every ask is recorded";
    // Of 300 chimes two start, plus the one death. The cap counts each effect separately, so a
    // pile of chimes does not use up the death's start.
    EXPECT_EQ(audio->voicesStarted(), 3u);
    EXPECT_EQ(audio->activeVoices(), 3);
    audio->EndFrame();
    audio->Play(SoundEffect::GatePass);
    EXPECT_EQ(audio->voicesStarted(), 4u);
    // Frame by frame in a world: the cap is per frame.
    TestWorld w;
    Audio& inWorld = w->AddSystem(Audio::CreateNull());
    for (int frame = 1; frame <= 3; ++frame) {
        for (int i = 0; i < 5; ++i)
            Audio::PlayEffect(SoundEffect::Coin);
        // A running total, not the voices now sounding: five asks give two starts a frame, so 2,
        // 4, 6. Step has to close the frame, or the total would stay at 2.
        EXPECT_EQ(inWorld.voicesStarted(), uint64_t(2 * frame)) << "frame " << frame;
        w.Step();
    }
}

// Stopping an effect fades its voices and leaves the others sounding.
TEST(Audio, StopEffectFadesOnlyThatEffect) {
    auto audio = Audio::CreateNull();
    audio->Play(SoundEffect::BowDraw);
    audio->Play(SoundEffect::Release);
    std::vector<float> out(64);
    audio->MixInto(out.data(), 64);
    audio->StopEffect(SoundEffect::BowDraw);
    // A stopped voice leaves the active count at once, although its tail is still being mixed.
    EXPECT_EQ(audio->activeVoices(), 1);
    std::vector<float> rest(2000), alone(2000);
    audio->MixInto(rest.data(), 2000);
    // A second Audio plays the release alone, pulled in the same portions of 64 and 2000 samples,
    // so index i is the same moment in both buffers.
    auto release = Audio::CreateNull();
    release->Play(SoundEffect::Release);
    release->MixInto(out.data(), 64);
    release->MixInto(alone.data(), 2000);
    for (int i = 480; i < 2000; ++i)
        ASSERT_FLOAT_EQ(rest[i], alone[i])
            << "after the fade only the release sounds, sample " << i;
    EXPECT_GT(std::abs(rest[100] - alone[100]), 0) << "the draw is still fading at sample 100";
}

// The music has its own switch: off at first, it fades in over a quarter of a
// second when switched on, plays on under muted effects, and fades out again.
TEST(Audio, MusicFadesInAndOutOnItsOwnSwitch) {
    auto audio = Audio::CreateNull();
    std::vector<float> out(12000); // a quarter of a second
    audio->MixInto(out.data(), int(out.size()));
    EXPECT_EQ(Rms(out.data(), out.size()), 0);
    audio->SetMusicOn(true);
    audio->SetMuted(true);
    audio->MixInto(out.data(), int(out.size()));
    // Compares the first and last 1200 of the 12000 samples, the two ends of the fade.
    const float firstTenth = Rms(out.data(), 1200), lastTenth = Rms(out.data() + 10800, 1200);
    EXPECT_GT(lastTenth, 0.02f) << "music plays while the effects are muted";
    EXPECT_LT(firstTenth, lastTenth / 3) << "it fades in";
    audio->SetMusicOn(false);
    audio->MixInto(out.data(), int(out.size()));
    EXPECT_GT(Rms(out.data(), 1200), 0.01f) << "it fades out, not off";
    // The fade-out fitted into the previous buffer, so this one has to be exactly zero.
    audio->MixInto(out.data(), int(out.size()));
    EXPECT_EQ(Rms(out.data(), out.size()), 0);
}

TEST(Audio, PlayEffectWithoutAudioInTheWorldDoesNothing) {
    TestWorld w;
    Audio::PlayEffect(SoundEffect::Lose);
    EXPECT_EQ(Audio::Current(), nullptr);
}

// With every voice busy the oldest makes room, but it is not cut: it fades
// out over the fade's samples beside the new voice, linearly to silence.
TEST(Mixer, AStolenVoiceFadesOutOverTenMilliseconds) {
    Mixer mixer(48000);
    ASSERT_EQ(mixer.fadeSamples(), 480);
    std::vector<SoundClip> clips;
    // Clip i holds the constant level 0.01 * (i + 1), so the level of the mix tells which voices
    // are sounding. The vector is complete before the first Start, so no later push_back can move
    // a clip the mixer was given.
    for (int i = 0; i < Mixer::kVoices; ++i)
        clips.push_back({std::vector<float>(4000, 0.01f * float(i + 1)), 48000});
    for (const SoundClip& c : clips)
        mixer.Start(c, 1);
    float out[64];
    mixer.Mix(out, 64);                                     // every voice a while in
    SoundClip fresh{std::vector<float>(4000, 0.0f), 48000}; // silent, so the tail shows alone
    mixer.Start(fresh, 1);
    EXPECT_EQ(mixer.activeVoices(), Mixer::kVoices);
    EXPECT_EQ(mixer.fadingVoices(), 1);
    std::vector<float> mix(600);
    mixer.Mix(mix.data(), 600);
    // The other seven sum to 0.02 + ... + 0.08; the first voice's 0.01 fades.
    const float rest = 0.35f;
    for (int n = 0; n < 600; ++n) {
        // The gain falls by 1/480 a sample: the tail is 0.01 at n = 0, 0.005 at n = 240, and gone
        // from n = 480.
        const float tail = n < 480 ? 0.01f * float(480 - n) / 480 : 0.0f;
        ASSERT_NEAR(mix[n], rest + tail, 1e-5f) << "sample " << n;
    }
    EXPECT_EQ(mixer.fadingVoices(), 0);
    // Stopping a clip fades it the same way.
    mixer.Stop(clips[7]);
    mixer.Mix(mix.data(), 2);
    // The first faded sample still has full gain. The next loses 0.08 / 480, about 0.00017, which
    // is well above the tolerance of 0.00001.
    EXPECT_NEAR(mix[0], rest, 1e-5f);
    EXPECT_NEAR(mix[1], rest - 0.08f / 480, 1e-5f);
}

TEST(Mixer, OneClipHoldsAtMostThreeVoicesSoOthersKeepTheirs) {
    Mixer mixer;
    // Quiet enough that even the first sample, with every fading tail, stays under the limiter.
    SoundClip chime{std::vector<float>(2000, 0.02f), 48000},
        death{std::vector<float>(2000, 0.05f), 48000};
    mixer.Start(death, 1);
    for (int i = 0; i < 20; ++i)
        mixer.Start(chime, 1);
    EXPECT_EQ(mixer.activeVoices(), 1 + Mixer::kVoicesPerClip);
    std::vector<float> out(600);
    mixer.Mix(out.data(), 600); // past the fades of the chimes that made way
    // Of twenty chimes three stay and seventeen made way, but only sixteen tails are kept: 0.05 +
    // 0.06 + 0.32 = 0.43. By sample 599 the 480-sample fades are over and 0.11 remains.
    EXPECT_NEAR(out[0], 0.05f + 3 * 0.02f + 16 * 0.02f, 1e-5f)
        << "the tails (sixteen at most) start at full gain";
    EXPECT_NEAR(out[599], 0.05f + 3 * 0.02f, 1e-5f) << "the death and three chimes";
}

// However many voices pile up, the output stays within the limiter's ceiling;
// a quiet mix passes unchanged.
TEST(Mixer, TheLimiterKeepsAPileOfVoicesWithinFullScale) {
    const SoundClip loud = SynthesizeSound(SoundEffect::EnemyDeath, 48000);
    const SoundClip coin = SynthesizeSound(SoundEffect::Coin, 48000);
    Mixer mixer;
    // Alternates two clips and gives each voice a slightly different pitch. The limit of three
    // voices per clip applies here too, so some of the starts make earlier voices fade.
    for (int i = 0; i < Mixer::kVoices; ++i)
        mixer.Start(i % 2 ? loud : coin, 1, 1 + 0.01f * float(i));
    std::vector<float> out(48000);
    mixer.Mix(out.data(), int(out.size()));
    float peak = 0;
    for (float s : out)
        peak = std::max(peak, std::abs(s));
    EXPECT_LE(peak, Limiter::kCeiling + 1e-6f);
    // A lower bound as well, because a limiter that cut far too much would pass the check above.
    EXPECT_GT(peak, Limiter::kCeiling * 0.99f)
        << "the pile is loud: the limiter works at the ceiling";

    Mixer quiet;
    quiet.Start(coin, 0.5f);
    std::vector<float> soft(4000);
    quiet.Mix(soft.data(), 4000);
    for (size_t i = 0; i < soft.size(); ++i)
        ASSERT_FLOAT_EQ(soft[i], coin.samples[i] * 0.5f) << i;
}

TEST(Limiter, DropsAtOnceHoldsThenReleases) {
    Limiter limiter(1000); // 5 samples of hold, a 120-sample release
    float s[12] = {0.5f, 2, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f, 0.5f};
    limiter.Process(s, 12);
    EXPECT_FLOAT_EQ(s[0], 0.5f);
    EXPECT_FLOAT_EQ(s[1], Limiter::kCeiling);
    // The peak of 2 set the gain to ceiling / 2 on its own sample, with no effect on s[0] before
    // it. That gain holds for the five samples 2 to 6 and starts to rise at 7; four samples later
    // it is still below 1, as the release takes 120.
    for (int i = 2; i <= 6; ++i)
        EXPECT_FLOAT_EQ(s[i], 0.5f * Limiter::kCeiling / 2) << "held, sample " << i;
    EXPECT_GT(s[7], s[6]) << "released";
    EXPECT_LT(s[11], 0.5f);
}

TEST(Audio, DevicePathPlaysThroughTheDummyDriver) {
#ifdef __EMSCRIPTEN__
    GTEST_SKIP() << "SDL's dummy driver needs a thread; the browser build plays through the page";
#endif
    // Has to be set before the device is opened, since SDL reads the variable when it picks a
    // driver. The last argument replaces a value already in the environment.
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
    // Another thread does the mixing, so the test polls. The deadline turns a device that pulls
    // nothing into a failed check below instead of a hang.
    while (audio->mixedFrames() == 0 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_GT(audio->mixedFrames(), 0u);
}

} // namespace
