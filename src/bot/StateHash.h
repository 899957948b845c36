// One hash of the world's state, for telling two runs apart frame by frame:
// every live object's transform and active flag, the velocities of rigid
// bodies, and the saved level number, coins and arrows. What only a
// development build shows (objects with DevelopmentOnly) is left out.
#pragma once

#include "platform/core/WorldSystem.h"

#include <cstdint>
#include <cstdio>
#include <string>

class World;

// FNV-1a over the state, walking loaded scenes in load order and each
// object's children in order.
uint64_t HashWorldState(World& world);

// "hash <frame> <16 hex digits>"
std::string StateHashLine(int64_t frame, uint64_t hash);

// Prints the hash line to `out` after every `every`-th frame, and once more
// at the end of the run (Finish) unless that frame was just printed.
class StateHashPrinter : public WorldSystem {
public:
    StateHashPrinter(int every, std::FILE* out) : every_(every), out_(out) {}
    void AfterRender(World& world) override;
    void Finish(World& world);

private:
    void Print(World& world);
    int every_;
    std::FILE* out_;
    int64_t lastPrinted_ = -1;
};
