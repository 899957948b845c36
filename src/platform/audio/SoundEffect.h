// The game's sound effects and their synthesis: short procedural waveforms
// made at start-up, the same samples on every run.
#pragma once

#include <string_view>
#include <vector>

enum class SoundEffect { BowDraw, Release, GatePass, EnemyHit, EnemyDeath, Coin, Win, Lose };
inline constexpr int kSoundEffectCount = 8;

// "BowDraw", "Release", ...
std::string_view SoundEffectName(SoundEffect effect);

// Mono samples in -1..1.
struct SoundClip {
    std::vector<float> samples;
    int sampleRate = 0;
    float seconds() const { return static_cast<float>(samples.size()) / sampleRate; }
};

SoundClip SynthesizeSound(SoundEffect effect, int sampleRate);
