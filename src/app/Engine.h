// Puts the engine together for one run: the behaviour types scene files may
// name, and the systems of the frame in their order.
#pragma once

#include "app/CommandLine.h"

#include <nlohmann/json.hpp>

#include <string>

class World;

// Makes every engine and game behaviour loadable from scene files.
void RegisterAllTypes();

// Adds the systems every run has: input script, store, log window,
// analytics, social client, haptics, audio, physics, animators, tweens and
// particles. Returns false with `error` set when a run cannot start (an
// unreadable input script).
bool InstallSystems(World& world, const Options& options, const nlohmann::ordered_json& project,
                    std::string& error);
