// Puts the engine together for one run: the systems of the frame in their order.
#pragma once

#include "app/CommandLine.h"

#include <nlohmann/json.hpp>

#include <string>

class World;

// Adds the systems every run has: input script, store, log window,
// analytics, social client, haptics, audio, physics, animators, tweens and
// particles. Returns false with `error` set when a run cannot start (an
// unreadable input script).
bool InstallSystems(World& world, const Options& options, const nlohmann::ordered_json& project,
                    std::string& error);
