// The pieces the generator builds levels from (assets/levelgen/pieces.json):
// the themes, the enemy grids of platforms, the multipliers of gates, and the
// kinds of piece, each entering at its own level with a hint shown there.
#pragma once

#include "platform/data/LoadError.h"

#include <string>
#include <string_view>
#include <vector>

enum class PieceKind {
    Multiplier,
    Fire,
    Ice,
    Wall,
    Moving,
    Chain,
    Twin,
    Split,
    Rising,
    SplitChain
};

struct Piece {
    PieceKind kind = PieceKind::Multiplier;
    int from = 1;     // the first level that may use it, and the one that must
    std::string hint; // shown in level `from`; "" for none
};

struct LevelPieces {
    std::vector<std::string> themes; // template paths
    struct Grid {
        int rows = 3, lines = 2;
    };
    std::vector<Grid> grids; // by size, smallest first
    std::vector<int> multipliers;
    std::vector<Piece> pieces; // by the level they enter

    // The piece of `kind`, or nullptr when the list has none.
    const Piece* Find(PieceKind kind) const;
    // Whether level `number` may use the piece of `kind`.
    bool Open(PieceKind kind, int number) const;
};

// Reads the lists; false with `error` naming the file, the pointer and the fault.
// Two pieces entering at one level are refused: they come one at a time.
bool ReadLevelPieces(std::string_view text, const std::string& file, LevelPieces& out,
                     LoadError& error);
