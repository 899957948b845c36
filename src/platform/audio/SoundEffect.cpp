#include "platform/audio/SoundEffect.h"

#include "platform/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

std::vector<Tone> Recipe(SoundEffect effect) {
    switch (effect) {
    case SoundEffect::BowDraw: // the wood creaking as the string comes back, quickening
        return {{0, 0.5f, 20, 46, Wave::Clicks, 1.0f, 0.06f, 1.2f, 0, 420, 6},
                {0, 0.5f, 20, 46, Wave::Clicks, 0.45f, 0.06f, 1.6f, 0, 1050, 9},
                {0, 0.5f, 98, 117, Wave::Triangle, 0.05f, 0.12f, 1.5f, 400}};
    case SoundEffect::Release: // the twang of the string and a whoosh
        return {{0, 0.3f, 220, 200, Wave::Triangle, 0.8f, 0.002f, 7},
                {0, 0.3f, 440, 400, Wave::Sine, 0.3f, 0.002f, 9},
                {0, 0.22f, 5000, 900, Wave::Noise, 0.45f, 0.02f, 5}};
    case SoundEffect::GatePass: // a bright two-tone chime
        return {{0, 0.25f, 880, 880, Wave::Sine, 0.6f, 0.003f, 5},
                {0.04f, 0.25f, 1320, 1320, Wave::Sine, 0.45f, 0.003f, 5},
                {0.04f, 0.18f, 2640, 2640, Wave::Sine, 0.12f, 0.003f, 7}};
    case SoundEffect::EnemyHit: // a dull thud
        return {{0, 0.15f, 120, 55, Wave::Sine, 0.9f, 0.002f, 5},
                {0, 0.06f, 1800, 600, Wave::Noise, 0.6f, 0.001f, 6}};
    case SoundEffect::EnemyDeath: // a falling groan
        return {{0, 0.45f, 420, 90, Wave::Square, 0.5f, 0.01f, 3, 1800},
                {0, 0.45f, 210, 45, Wave::Sine, 0.4f, 0.01f, 3}};
    case SoundEffect::Coin: // two quick high blips
        return {{0, 0.07f, 988, 988, Wave::Square, 0.45f, 0.002f, 1, 5000},
                {0.07f, 0.22f, 1319, 1319, Wave::Square, 0.45f, 0.002f, 5, 5000}};
    case SoundEffect::Win: // a rising major arpeggio
        return {{0, 0.14f, 523, 523, Wave::Triangle, 0.6f, 0.005f, 2},
                {0.12f, 0.14f, 659, 659, Wave::Triangle, 0.6f, 0.005f, 2},
                {0.24f, 0.14f, 784, 784, Wave::Triangle, 0.6f, 0.005f, 2},
                {0.36f, 0.5f, 1047, 1047, Wave::Triangle, 0.7f, 0.005f, 4}};
    case SoundEffect::Lose: // a falling line of flattened notes
        return {{0, 0.22f, 392, 392, Wave::Saw, 0.4f, 0.01f, 2, 2000},
                {0.2f, 0.22f, 370, 370, Wave::Saw, 0.4f, 0.01f, 2, 2000},
                {0.4f, 0.22f, 349, 349, Wave::Saw, 0.4f, 0.01f, 2, 2000},
                {0.6f, 0.6f, 330, 300, Wave::Saw, 0.45f, 0.01f, 3, 1600}};
    case SoundEffect::EnemyBurn: // a flame catching: a rising roar over a low growl
        return {{0, 0.5f, 500, 3500, Wave::Noise, 0.8f, 0.04f, 3},
                {0, 0.45f, 160, 80, Wave::Saw, 0.3f, 0.02f, 3, 700},
                {0.05f, 0.3f, 7000, 4000, Wave::Noise, 0.15f, 0.01f, 6}};
    case SoundEffect::EnemyFreeze: // a glassy crack and ringing ice
        return {{0, 0.05f, 7000, 3000, Wave::Noise, 0.5f, 0.001f, 4},
                {0.01f, 0.4f, 2093, 2093, Wave::Sine, 0.35f, 0.002f, 5},
                {0.04f, 0.35f, 2637, 2637, Wave::Sine, 0.3f, 0.002f, 5},
                {0.07f, 0.3f, 3136, 3136, Wave::Triangle, 0.2f, 0.002f, 5}};
    case SoundEffect::BossHit: // a heavy blow on something big
        return {{0, 0.28f, 95, 40, Wave::Sine, 1.0f, 0.002f, 4},
                {0, 0.2f, 190, 110, Wave::Square, 0.3f, 0.002f, 6, 900},
                {0, 0.09f, 1200, 300, Wave::Noise, 0.6f, 0.001f, 5}};
    case SoundEffect::BossFall: // a long groan and the ground shaking
        return {{0, 0.7f, 300, 70, Wave::Saw, 0.45f, 0.02f, 2.5f, 900},
                {0.35f, 1.1f, 70, 28, Wave::Sine, 1.0f, 0.01f, 3},
                {0.35f, 1.1f, 500, 120, Wave::Noise, 0.7f, 0.01f, 3}};
    case SoundEffect::Praise: // a quick sparkling climb
        return {{0, 0.12f, 784, 784, Wave::Triangle, 0.5f, 0.003f, 3},
                {0.06f, 0.12f, 988, 988, Wave::Triangle, 0.5f, 0.003f, 3},
                {0.12f, 0.12f, 1175, 1175, Wave::Triangle, 0.5f, 0.003f, 3},
                {0.18f, 0.4f, 1568, 1568, Wave::Sine, 0.6f, 0.003f, 4},
                {0.18f, 0.3f, 3136, 3136, Wave::Sine, 0.15f, 0.003f, 6}};
    case SoundEffect::Tap: // a soft click of a button
        return {{0, 0.06f, 1100, 700, Wave::Sine, 0.8f, 0.001f, 6},
                {0, 0.02f, 4000, 2000, Wave::Noise, 0.3f, 0.0005f, 4}};
    }
    return {};
}

} // namespace

std::string_view SoundEffectName(SoundEffect effect) {
    static constexpr std::string_view names[kSoundEffectCount] = {
        "BowDraw", "Release",   "GatePass",    "EnemyHit", "EnemyDeath", "Coin",   "Win",
        "Lose",    "EnemyBurn", "EnemyFreeze", "BossHit",  "BossFall",   "Praise", "Tap"};
    int i = static_cast<int>(effect);
    return i >= 0 && i < kSoundEffectCount ? names[i] : "?";
}

float SoundEffectLevel(SoundEffect effect) {
    static constexpr float levels[kSoundEffectCount] = {
        0.4f,  // BowDraw
        0.85f, // Release
        0.5f,  // GatePass
        0.6f,  // EnemyHit
        0.55f, // EnemyDeath
        0.4f,  // Coin
        0.9f,  // Win
        0.9f,  // Lose
        0.55f, // EnemyBurn
        0.55f, // EnemyFreeze
        0.8f,  // BossHit
        0.9f,  // BossFall
        0.7f,  // Praise
        0.5f,  // Tap
    };
    int i = static_cast<int>(effect);
    return i >= 0 && i < kSoundEffectCount ? levels[i] : 0;
}

float GatePassPitch(int multiplier) {
    const int step = std::clamp(multiplier, 2, 12) - 2;
    return std::pow(2.0f, 1.5f * static_cast<float>(step) / 12);
}

SoundClip SynthesizeSound(SoundEffect effect, int sampleRate) {
    SoundClip clip;
    clip.sampleRate = sampleRate;
    uint32_t seed = 0x9E3779B9u + static_cast<uint32_t>(effect);
    for (const Tone& tone : Recipe(effect))
        RenderTone(clip.samples, sampleRate, tone, seed++);
    // Every effect peaks at the same level, whatever its recipe adds up to;
    // the mix sets each one's level (SoundEffectLevel).
    NormalizePeak(clip.samples, 0.7f);
    return clip;
}
