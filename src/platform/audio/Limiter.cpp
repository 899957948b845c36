/*
 * Hold and release run before the ceiling check, and both carry over between calls, so a stream
 * may be processed in blocks of any size.
 */
#include "platform/audio/Limiter.h"

#include <cmath>

Limiter::Limiter(int sampleRate)
    : release_(1 - std::exp(-1 / (kReleaseSeconds * static_cast<float>(sampleRate)))),
      hold_(static_cast<int>(kHoldSeconds * static_cast<float>(sampleRate))) {}

void Limiter::Process(float* samples, int count) {
    for (int i = 0; i < count; ++i) {
        const float level = std::abs(samples[i]);
        if (held_ > 0)
            --held_;
        else
            gain_ += (1 - gain_) * release_;
        if (level * gain_ > kCeiling) {
            // A level of 1.782 gives a gain of 0.5.
            gain_ = kCeiling / level;
            held_ = hold_;
        }
        samples[i] *= gain_;
    }
}
