// The mix's last stage: a peak limiter that keeps every sample within its
// ceiling with no delay. Where a sample would go over, the gain drops at once
// to just what brings it to the ceiling; it holds there a few milliseconds and
// then comes back to 1 over the release time. Below the ceiling with the gain
// at rest, samples pass unchanged.
#pragma once

class Limiter {
public:
    static constexpr float kCeiling = 0.891f; // -1 dBFS
    static constexpr float kHoldSeconds = 0.005f, kReleaseSeconds = 0.12f;

    explicit Limiter(int sampleRate);
    void Process(float* samples, int count);
    // The gain the last sample went out with.
    float gain() const { return gain_; }

private:
    float gain_ = 1;
    float release_; // the share of the way back to 1 covered each sample
    int hold_, held_ = 0;
};
