// The synthesiser under the game's sounds and its music: tones that slide in
// pitch, with a linear attack and an exponential decay, added into a buffer of
// mono samples. The same samples on every run.
#pragma once

#include <cstdint>
#include <vector>

enum class Wave {
    Sine,
    Square,
    Saw,
    Triangle,
    Noise,  // the pitches are the cut-off of its low-pass, so a slide is a whoosh
    Clicks, // one click of random height per period: friction, a creak
};

struct Tone {
    float start, length; // seconds
    float fromHz, toHz;  // the pitch slides between these, exponentially
    Wave wave;
    float gain;
    float attack = 0.005f; // seconds to full level
    float decay = 6;       // the level falls by e^-decay over the tone
    float lowpass = 0;     // Hz; softens bright waves (0: no filter)
    float resonance = 0;   // Hz; a band-pass ringing there instead of the low-pass (0: none)
    float q = 8;           // the band-pass's sharpness
};

// Adds `tone` into `out` (grown as needed) at `rate` samples a second; `seed`
// fixes its noise and click heights.
void RenderTone(std::vector<float>& out, int rate, const Tone& tone, uint32_t seed);
// Scales `samples` so that their peak is `peak` (silence stays silent).
void NormalizePeak(std::vector<float>& samples, float peak);
