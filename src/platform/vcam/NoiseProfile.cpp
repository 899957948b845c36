/*
 * Turns the JSON text of a noise profile into layers of sines and samples them at a given time.
 * Parsing goes from root to group to axis to layer, and the JSON pointer grows on the way down, so
 * an error names the exact spot. The first fault ends the parse, and a half-read profile is never
 * returned. Loading puts a cache in front of the parser, so cameras that name the same file share
 * one constant profile. Sampling keeps no state: the caller owns the noise time and applies the
 * gain.
 */
#include "platform/vcam/NoiseProfile.h"
#include "platform/core/PortableMath.h"

#include "platform/data/AssetPath.h"

#include <cmath>
#include <map>

namespace {

using Json = nlohmann::ordered_json;

// The sum runs in double so that a large t keeps its precision; the result is narrowed at the end.
// A layer of amplitude 0.05 and phase 40 gives 0.05 * sin(40 degrees), about 0.032, at t = 0. An
// empty list sums to 0, which is how an axis left out of the file stays still.
float Channel(const std::vector<NoiseLayer>& layers, double t) {
    double sum = 0;
    for (const NoiseLayer& l : layers)
        sum += l.amplitude *
               PortableMath::Sin(2.0 * M_PI * l.frequency * t + double(l.phase) * M_PI / 180.0);
    return float(sum);
}

// A phase of its own for every layer of every channel (golden-ratio spread).
float DefaultPhase(int channel, size_t layer) {
    // The fractional part becomes the angle: channel 0, layer 0 gives 0.618, about 222 degrees;
    // channel 1, layer 0 gives 6 * 0.618 = 3.708, so 0.708, about 255 degrees. Being computed and
    // not random, the phases are the same on each load.
    double f = std::fmod(0.6180339887 * double(channel * 5 + int(layer) * 3 + 1), 1.0);
    return float(f * 360.0);
}

// Returns false in all cases, so a reader can report and leave in one statement.
bool Fail(LoadError& error, const std::string& file, const std::string& pointer,
          const std::string& message) {
    error = {file, pointer, message};
    return false;
}

bool ReadNumber(const Json& j, const char* key, float& out, const std::string& file,
                const std::string& pointer, LoadError& error) {
    auto it = j.find(key);
    // A missing key is a success that leaves `out` alone, so the default already in it stands.
    if (it == j.end()) return true;
    if (!it->is_number())
        return Fail(error, file, PointerChild(pointer, key),
                    std::string("expected a number, got ") + JsonTypeName(*it));
    out = it->get<float>();
    return true;
}

bool ReadLayer(const Json& j, int channel, size_t index, NoiseLayer& layer, const std::string& file,
               const std::string& pointer, LoadError& error) {
    if (!j.is_object())
        return Fail(error, file, pointer,
                    std::string("expected an object, got ") + JsonTypeName(j));
    // Keys are checked before any value is read, so a misspelt one is reported and does not
    // quietly leave its default in place.
    for (auto& [key, value] : j.items()) {
        (void)value;
        if (key != "amplitude" && key != "frequency" && key != "phase")
            return Fail(error, file, PointerChild(pointer, key),
                        "unknown key (expected amplitude, frequency or phase)");
    }
    // Set before the reads below, so a phase given in the file replaces it.
    layer.phase = DefaultPhase(channel, index);
    return ReadNumber(j, "amplitude", layer.amplitude, file, pointer, error) &&
           ReadNumber(j, "frequency", layer.frequency, file, pointer, error) &&
           ReadNumber(j, "phase", layer.phase, file, pointer, error);
}

bool ReadGroup(const Json& root, const char* name, int firstChannel,
               std::array<std::vector<NoiseLayer>, 3>& out, const std::string& file,
               LoadError& error) {
    auto it = root.find(name);
    if (it == root.end()) return true;
    std::string pointer = PointerChild("", name);
    if (!it->is_object())
        return Fail(error, file, pointer,
                    std::string("expected an object, got ") + JsonTypeName(*it));
    for (auto& [key, value] : it->items()) {
        int axis = key == "x" ? 0 : key == "y" ? 1 : key == "z" ? 2 : -1;
        std::string at = PointerChild(pointer, key);
        if (axis < 0) return Fail(error, file, at, "unknown axis (expected x, y or z)");
        if (!value.is_array())
            return Fail(error, file, at,
                        std::string("expected an array of layers, got ") + JsonTypeName(value));
        // New layers start from the defaults in NoiseLayer; an empty array is accepted and gives a
        // still axis.
        out[axis].resize(value.size());
        for (size_t i = 0; i < value.size(); ++i)
            if (!ReadLayer(value[i], firstChannel + axis, i, out[axis][i], file,
                           PointerChild(at, std::to_string(i)), error))
                return false;
    }
    return true;
}

} // namespace

Vector3 NoiseProfile::SamplePosition(double t) const {
    return {Channel(position[0], t), Channel(position[1], t), Channel(position[2], t)};
}

Vector3 NoiseProfile::SampleRotation(double t) const {
    return {Channel(rotation[0], t), Channel(rotation[1], t), Channel(rotation[2], t)};
}

std::shared_ptr<const NoiseProfile> ParseNoiseProfile(const std::string& json,
                                                      const std::string& file, LoadError& error) {
    // With exceptions turned off, malformed text comes back as a discarded value, tested next.
    Json root = Json::parse(json, nullptr, false);
    if (root.is_discarded()) {
        Fail(error, file, "", "not valid JSON");
        return nullptr;
    }
    if (!root.is_object()) {
        Fail(error, file, "", std::string("expected an object, got ") + JsonTypeName(root));
        return nullptr;
    }
    for (auto& [key, value] : root.items()) {
        (void)value;
        if (key != "position" && key != "rotation") {
            Fail(error, file, PointerChild("", key), "unknown key (expected position or rotation)");
            return nullptr;
        }
    }
    auto profile = std::make_shared<NoiseProfile>();
    if (!ReadGroup(root, "position", 0, profile->position, file, error) ||
        !ReadGroup(root, "rotation", 3, profile->rotation, file, error))
        return nullptr;
    return profile;
}

std::shared_ptr<const NoiseProfile>
LoadNoiseProfile(const std::string& path, const std::string& assetsDir, LoadError& error) {
    // Keyed by the full path and kept until the process ends, so later edits of a file are not
    // picked up. The map has no lock: calls must not overlap between threads.
    static std::map<std::string, std::shared_ptr<const NoiseProfile>> cache;
    std::string full = assetsDir + "/" + path;
    if (auto it = cache.find(full); it != cache.end()) return it->second;
    std::string text, why;
    if (!ReadAssetText(assetsDir, path, text, why)) {
        Fail(error, path, "", "cannot read the noise profile: " + why);
        return nullptr;
    }
    auto profile = ParseNoiseProfile(text, path, error);
    // Failures are not stored, so the next call reads the file again.
    if (profile) cache[full] = profile;
    return profile;
}
