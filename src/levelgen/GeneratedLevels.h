// Generated levels in the game's level list: after the project's own scenes
// come the levels of the admitted table, named "generated/levelN", whose
// documents the generator makes each time one is read.
#pragma once

#include "levelgen/LevelTable.h"

#include <string>
#include <vector>

class World;
class JsonDocument;

// The path of generated level `number` in the scene list.
std::string GeneratedLevelPath(int number);
// The level number of a generated level's path, 0 for any other path.
int GeneratedLevelNumber(const std::string& path);

// Loads assets/project.json into the world (see LoadProject), then lists the
// admitted generated levels after its scenes, up to the first level the table
// lacks, and has the world's scene
// manager make them. A broken table or generator data fails the load, named.
bool LoadGameProject(World& world, std::string& error, JsonDocument* document = nullptr);

// For admission's trial runs: from now on level `number` is generated as
// `candidate` whatever the table says, and levels the table lacks below it
// as candidate 0.
void TryCandidate(int number, uint64_t candidate);

// Reads the table of the assets folder; a folder without one has no
// generated levels (true, empty).
bool LoadLevelTable(const std::string& assetsDir, std::vector<AdmittedLevel>& out,
                    std::string& error);
