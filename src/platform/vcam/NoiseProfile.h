// Noise profiles: layered smooth noise for the noise stage of virtual cameras.
// A profile is data, read from a JSON file under the assets folder:
//
//   { "position": { "x": [ { "amplitude": 0.05, "frequency": 1.3, "phase": 40 } ],
//                   "y": [ ... ], "z": [ ... ] },
//     "rotation": { "x": [ ... ], "y": [ ... ], "z": [ ... ] } }
//
// Each channel is a sum of sines, amplitude * sin(2 pi frequency t + phase):
// position amplitudes in world units along the camera's own axes, rotation
// amplitudes in degrees about them, frequencies in cycles per second, phases in
// degrees (optional; by default each layer gets its own fixed phase so the
// channels do not move in step). Missing channels and axes stay still.
#pragma once

#include "platform/core/Vector3.h"
#include "platform/data/LoadError.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

struct NoiseLayer {
    float amplitude = 0;
    float frequency = 1;
    float phase = 0; // degrees
};

struct NoiseProfile {
    std::array<std::vector<NoiseLayer>, 3> position; // x, y, z
    std::array<std::vector<NoiseLayer>, 3> rotation; // x, y, z

    // Offsets at noise time `t` (seconds), before any gain.
    Vector3 SamplePosition(double t) const;
    Vector3 SampleRotation(double t) const;
};

// Parses a profile; on a fault returns none and fills `error` (file, JSON pointer, message).
std::shared_ptr<const NoiseProfile> ParseNoiseProfile(const std::string& json,
                                                      const std::string& file, LoadError& error);
// Reads `path` under `assetsDir`; each file is read once and shared afterwards.
std::shared_ptr<const NoiseProfile>
LoadNoiseProfile(const std::string& path, const std::string& assetsDir, LoadError& error);
