#include "platform/audio/SoundEffect.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

constexpr float kTau = 6.28318530718f;

enum class Wave { Sine, Square, Saw, Triangle, Noise };

// One sounding part of an effect: a tone sliding from one pitch to another,
// with a linear attack and an exponential decay. For noise the two pitches
// are the cut-off of its low-pass filter, so a slide is a whoosh.
struct Tone {
    float start, length; // seconds
    float fromHz, toHz;  // the pitch slides between these, exponentially
    Wave wave;
    float gain;
    float attack = 0.005f; // seconds to full level
    float decay = 6;       // the level falls by e^-decay over the tone
    float lowpass = 0;     // Hz; softens bright waves (0: no filter)
};

// A fixed-seed generator, so noise is the same on every run.
struct Lcg {
    uint32_t state;
    float Next() {
        state = state * 1664525u + 1013904223u;
        return static_cast<float>(state >> 8) / static_cast<float>(1u << 23) - 1;
    }
};

float Oscillator(Wave wave, float phase, Lcg& noise) {
    switch (wave) {
    case Wave::Sine:
        return std::sin(kTau * phase);
    case Wave::Square:
        return phase < 0.5f ? 0.7f : -0.7f;
    case Wave::Saw:
        return 2 * phase - 1;
    case Wave::Triangle:
        return 4 * std::abs(phase - 0.5f) - 1;
    case Wave::Noise:
        return noise.Next();
    }
    return 0;
}

// The coefficient of a one-pole low-pass filter at `hz`.
float LowpassCoefficient(float hz, int rate) {
    return 1 - std::exp(-kTau * hz / static_cast<float>(rate));
}

void Render(std::vector<float>& out, int rate, const Tone& t, uint32_t seed) {
    size_t first = static_cast<size_t>(t.start * rate);
    size_t count = static_cast<size_t>(t.length * rate);
    if (out.size() < first + count) out.resize(first + count, 0);
    Lcg noise{seed};
    const bool isNoise = t.wave == Wave::Noise;
    float phase = 0, filtered = 0;
    const float fixedCut = t.lowpass > 0 ? LowpassCoefficient(t.lowpass, rate) : 1;
    for (size_t i = 0; i < count; ++i) {
        float u = static_cast<float>(i) / static_cast<float>(count);
        float time = static_cast<float>(i) / static_cast<float>(rate);
        float hz = t.fromHz * std::pow(t.toHz / t.fromHz, u);
        float envelope = std::min(1.0f, time / t.attack) * std::exp(-t.decay * u);
        // A short fade at the very end keeps the cut from clicking.
        envelope *= std::min(1.0f, (1 - u) * 50);
        float raw = Oscillator(t.wave, phase, noise);
        float cut = isNoise ? LowpassCoefficient(hz, rate) : fixedCut;
        filtered += cut * (raw - filtered);
        out[first + i] += t.gain * envelope * filtered;
        if (!isNoise) {
            phase += hz / static_cast<float>(rate);
            phase -= std::floor(phase);
        }
    }
}

std::vector<Tone> Recipe(SoundEffect effect) {
    switch (effect) {
    case SoundEffect::BowDraw: // a creaking string pulled back
        return {{0, 0.35f, 140, 260, Wave::Saw, 0.35f, 0.08f, 1.5f, 1400},
                {0, 0.35f, 2500, 3500, Wave::Noise, 0.15f, 0.1f, 2}};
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

float GatePassPitch(int multiplier) {
    const int step = std::clamp(multiplier, 2, 12) - 2;
    return std::pow(2.0f, 1.5f * static_cast<float>(step) / 12);
}

SoundClip SynthesizeSound(SoundEffect effect, int sampleRate) {
    SoundClip clip;
    clip.sampleRate = sampleRate;
    uint32_t seed = 0x9E3779B9u + static_cast<uint32_t>(effect);
    for (const Tone& tone : Recipe(effect))
        Render(clip.samples, sampleRate, tone, seed++);
    // Every effect peaks at the same level, whatever its recipe adds up to.
    float peak = 0;
    for (float s : clip.samples)
        peak = std::max(peak, std::abs(s));
    if (peak > 0)
        for (float& s : clip.samples)
            s *= 0.7f / peak;
    return clip;
}
