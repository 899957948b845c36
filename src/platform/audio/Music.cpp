#include "platform/audio/Music.h"

#include "platform/audio/Synth.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kBeat = 0.625f; // seconds: 96 beats a minute
constexpr int kBars = 4, kBeatsPerBar = 4;

float Hz(int midiNote) {
    return 440.0f * std::pow(2.0f, static_cast<float>(midiNote - 69) / 12);
}

// One bar's harmony: the pad's three notes and the bass's root.
struct Chord {
    int pad[3];
    int bass;
};

// C, A minor, F, G: bright and unhurried.
constexpr Chord kChords[kBars] = {
    {{60, 64, 67}, 48}, {{57, 60, 64}, 45}, {{57, 60, 65}, 41}, {{55, 59, 62}, 43}};

// The arpeggio's steps over a chord, in eighths: indices into the pad's notes
// an octave up (3: the lowest note two octaves up).
constexpr int kArpeggio[8] = {0, 1, 2, 3, 2, 1, 0, 1};

std::vector<Tone> Score() {
    std::vector<Tone> tones;
    const float bar = kBeat * kBeatsPerBar;
    for (int b = 0; b < kBars; ++b) {
        const Chord& c = kChords[b];
        const float at = bar * static_cast<float>(b);
        for (int n : c.pad)
            tones.push_back({at, bar * 1.15f, Hz(n), Hz(n), Wave::Triangle, 0.1f, 0.4f, 1.2f, 900});
        for (int beat : {0, 2})
            tones.push_back({at + kBeat * static_cast<float>(beat), kBeat * 1.4f, Hz(c.bass),
                             Hz(c.bass), Wave::Triangle, 0.3f, 0.01f, 3, 1200});
        for (int i = 0; i < 8; ++i) {
            const int step = kArpeggio[i];
            const int note = step == 3 ? c.pad[0] + 24 : c.pad[step] + 12;
            tones.push_back({at + kBeat / 2 * static_cast<float>(i), 0.35f, Hz(note), Hz(note),
                             Wave::Triangle, 0.12f, 0.003f, 6, 3000});
        }
        for (int beat = 0; beat < kBeatsPerBar; ++beat) {
            const float t = at + kBeat * static_cast<float>(beat);
            if (beat % 2 == 0) // a soft kick on the first and third beats
                tones.push_back({t, 0.18f, 120, 45, Wave::Sine, 0.35f, 0.002f, 5});
            // a light tick between the beats
            tones.push_back({t + kBeat / 2, 0.04f, 9000, 7000, Wave::Noise, 0.06f, 0.001f, 4});
        }
    }
    return tones;
}

} // namespace

SoundClip SynthesizeMusic(int sampleRate) {
    SoundClip clip;
    clip.sampleRate = sampleRate;
    uint32_t seed = 0x85EBCA6Bu;
    for (const Tone& tone : Score())
        RenderTone(clip.samples, sampleRate, tone, seed++);
    // What rings past the last bar sounds over the first one, as it will when looping.
    const size_t loop = static_cast<size_t>(kBeat * kBeatsPerBar * kBars * sampleRate);
    clip.samples.resize(std::max(clip.samples.size(), loop), 0);
    for (size_t i = loop; i < clip.samples.size(); ++i)
        clip.samples[i - loop] += clip.samples[i];
    clip.samples.resize(loop);
    NormalizePeak(clip.samples, 0.7f);
    return clip;
}
