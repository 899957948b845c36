// The level generator: from a level number and a seed it lays out an ordinary
// level document (a scene file's text) from the shipped templates, as the
// curve sets for that number: clusters of platforms with their gates, walls,
// and a finish crowd or, every tenth level, a boss. The same number, seed and
// data give the same text on every build.
#pragma once

#include "levelgen/LevelCurve.h"
#include "levelgen/LevelPieces.h"

#include <cstdint>
#include <string>

struct LevelGenData {
    LevelCurve curve;
    LevelPieces pieces;
};

inline constexpr const char* kCurveFile = "levelgen/curve.json";
inline constexpr const char* kPiecesFile = "levelgen/pieces.json";

// Reads the curve and the pieces of the assets folder; false with `error`
// ("file: /pointer: what") when either is broken.
bool LoadLevelGenData(const std::string& assetsDir, LevelGenData& out, std::string& error);

// The level document of `number` for candidate `candidate` (admission tries
// 0, 1, 2, ... in turn), seeded from the curve's seed.
std::string GenerateLevel(const LevelGenData& data, int number, uint64_t candidate);

// The same from the assets folder's data: false with `error` when it is broken.
bool GenerateLevelDocument(const std::string& assetsDir, int number, uint64_t candidate,
                           std::string& text, std::string& error);

// A 64-bit FNV-1a hash of a document's text, as 16 hex digits.
std::string DocumentHash(const std::string& text);
