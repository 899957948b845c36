// The game's sound effects and their synthesis: short procedural waveforms,
// the same samples on every run.
#pragma once

#include <string_view>
#include <vector>

enum class SoundEffect {
    BowDraw,
    Release,
    GatePass,
    EnemyHit,
    EnemyDeath,
    Coin,
    Win,
    Lose,
    EnemyBurn,
    EnemyFreeze,
    BossHit,
    BossFall,
    Praise,
    Tap
};
inline constexpr int kSoundEffectCount = 14;

// "BowDraw", "Release", ... (the enumerator's name).
std::string_view SoundEffectName(SoundEffect effect);

// How loud the effect sits in the mix, 0..1: the gain its voices start at.
// Every clip peaks at 0.7; these keep the frequent ones (the draw, coins,
// chimes) under the ones that tell an outcome (the release, a win).
float SoundEffectLevel(SoundEffect effect);

// The playback pitch of a gate pass: 1 at x2, a semitone and a half higher for
// each step of the multiplier, held from x12 up.
float GatePassPitch(int multiplier);

// Mono samples in -1..1.
struct SoundClip {
    std::vector<float> samples;
    int sampleRate = 0;
    float seconds() const { return static_cast<float>(samples.size()) / sampleRate; }
};

SoundClip SynthesizeSound(SoundEffect effect, int sampleRate);
