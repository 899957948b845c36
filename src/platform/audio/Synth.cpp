/*
 * Builds a sound by summing tones into one buffer: each sample goes from the oscillator through a
 * filter, then is scaled by envelope and gain. Overlapping tones can add up beyond full scale, so
 * peak scaling belongs after the last tone.
 */
#include "platform/audio/Synth.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kTau = 6.28318530718f;

// A fixed-seed generator, so noise is the same on every run.
struct Lcg {
    uint32_t state;
    float Next() { // -1..1
        state = state * 1664525u + 1013904223u;
        // Drops the low 8 bits, the least random in such a generator; the 24 left, over 2^23, give
        // 0 to just under 2 before the shift.
        return static_cast<float>(state >> 8) / static_cast<float>(1u << 23) - 1;
    }
};

float Oscillator(Wave wave, float phase, bool wrapped, Lcg& noise) {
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
    case Wave::Clicks:
        // A click lasts a single sample, 0.5 to 1 high; the filter after it gives it body.
        return wrapped ? 0.75f + 0.25f * noise.Next() : 0.0f;
    }
    return 0;
}

// The coefficient of a one-pole low-pass filter at `hz`.
float LowpassCoefficient(float hz, int rate) {
    return 1 - std::exp(-kTau * hz / static_cast<float>(rate));
}

// A two-pole band-pass with 0 dB at its centre (the common biquad design).
struct BandPass {
    float b0 = 0, a1 = 0, a2 = 0, x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    BandPass(float hz, float q, int rate) {
        const float w = kTau * hz / static_cast<float>(rate);
        const float alpha = std::sin(w) / (2 * q), a0 = 1 + alpha;
        b0 = alpha / a0;
        a1 = -2 * std::cos(w) / a0;
        a2 = (1 - alpha) / a0;
    }
    float Step(float x) {
        // The middle input coefficient is zero and the last is -b0, hence x - x2.
        const float y = b0 * (x - x2) - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }
};

} // namespace

void RenderTone(std::vector<float>& out, int rate, const Tone& t, uint32_t seed) {
    size_t first = static_cast<size_t>(t.start * rate);
    size_t count = static_cast<size_t>(t.length * rate);
    // Only ever grows, so tones already rendered keep their samples.
    if (out.size() < first + count) out.resize(first + count, 0);
    Lcg noise{seed};
    const bool isNoise = t.wave == Wave::Noise;
    float phase = 0, filtered = 0;
    bool wrapped = true; // a click train starts with a click
    const float fixedCut = t.lowpass > 0 ? LowpassCoefficient(t.lowpass, rate) : 1;
    BandPass ring(t.resonance > 0 ? t.resonance : 1000, t.q, rate);
    for (size_t i = 0; i < count; ++i) {
        float u = static_cast<float>(i) / static_cast<float>(count);
        float time = static_cast<float>(i) / static_cast<float>(rate);
        // Equal ratios in equal times: 100 to 400 Hz passes 200 halfway. Both pitches must be
        // above zero.
        float hz = t.fromHz * std::pow(t.toHz / t.fromHz, u);
        // Attack runs in seconds but decay over the tone's fraction, so longer tones decay more
        // slowly.
        float envelope = std::min(1.0f, time / t.attack) * std::exp(-t.decay * u);
        // A short fade at the very end keeps the cut from clicking.
        envelope *= std::min(1.0f, (1 - u) * 50);
        float raw = Oscillator(t.wave, phase, wrapped, noise);
        if (t.resonance > 0) {
            filtered = ring.Step(raw);
        } else {
            // Noise needs a new coefficient per sample because its cut-off slides; a fixed cut of
            // 1 passes the wave unchanged.
            float cut = isNoise ? LowpassCoefficient(hz, rate) : fixedCut;
            filtered += cut * (raw - filtered);
        }
        out[first + i] += t.gain * envelope * filtered;
        if (!isNoise) {
            phase += hz / static_cast<float>(rate);
            wrapped = phase >= 1;
            // Keeps the overshoot past 1, so the pitch does not drift.
            phase -= std::floor(phase);
        }
    }
}

void NormalizePeak(std::vector<float>& samples, float peak) {
    float top = 0;
    for (float s : samples)
        top = std::max(top, std::abs(s));
    // Silence would divide by zero.
    if (top > 0)
        for (float& s : samples)
            s *= peak / top;
}
