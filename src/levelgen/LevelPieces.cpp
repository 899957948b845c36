/*
 * Turns the pieces JSON into a LevelPieces and answers which piece kinds a level may use.
 * ReadLevelPieces walks the four lists in turn, hands each entry of the last to ReadPiece, and
 * stops at the first fault, which the DataFields reader holds until it is copied to the caller's
 * error. Everything gathers in a local value, so the caller's lists change only when the whole
 * text has passed. Find and Open then query the finished list.
 */
#include "levelgen/LevelPieces.h"

#include "levelgen/DataFields.h"

#include <iterator>

namespace {

using Json = DataFields::Json;

struct KindName {
    PieceKind kind;
    const char* name;
};
// The file's spelling of each kind. A kind without a row here can't be read, and the error for an
// unknown kind lists the names in this order.
constexpr KindName kKinds[] = {
    {PieceKind::Multiplier, "multiplier"},
    {PieceKind::Fire, "fire"},
    {PieceKind::Ice, "ice"},
    {PieceKind::Wall, "wall"},
    {PieceKind::Moving, "moving"},
    {PieceKind::Chain, "chain"},
    {PieceKind::Twin, "twin"},
    {PieceKind::Split, "split"},
    {PieceKind::Rising, "rising"},
    {PieceKind::SplitChain, "splitChain"},
};

bool ReadPiece(DataFields& f, const Json& j, const std::string& p, Piece& piece) {
    const Json* v = nullptr;
    std::string kind;
    if (!f.Object(j, p, {"kind", "from", "hint"}) || !f.Member(j, p, "kind", v) ||
        !f.String(*v, PointerChild(p, "kind"), kind) || !f.Member(j, p, "from", v) ||
        !f.Int(*v, PointerChild(p, "from"), 1, 10000, piece.from))
        return false;
    // The loop runs on after a match because it also builds the list of names for the error below.
    bool known = false;
    std::string names;
    for (const KindName& k : kKinds) {
        names += std::string(names.empty() ? "" : ", ") + k.name;
        if (kind == k.name) {
            piece.kind = k.kind;
            known = true;
        }
    }
    if (!known)
        return f.Fail(PointerChild(p, "kind"),
                      "unknown kind \"" + kind + "\" (the kinds are " + names + ")");
    // The hint is optional: without the key piece.hint stays empty, but a hint that is present
    // must read as a string.
    if (auto h = j.find("hint"); h != j.end() && !f.String(*h, PointerChild(p, "hint"), piece.hint))
        return false;
    return true;
}

} // namespace

// The result points into `pieces`, so it is good only until that vector changes.
const Piece* LevelPieces::Find(PieceKind kind) const {
    for (const Piece& p : pieces)
        if (p.kind == kind) return &p;
    return nullptr;
}

// A kind missing from the list is closed at every level. With from = 12, level 11 gives false and
// level 12 gives true.
bool LevelPieces::Open(PieceKind kind, int number) const {
    const Piece* p = Find(kind);
    return p && p->from <= number;
}

bool ReadLevelPieces(std::string_view text, const std::string& file, LevelPieces& out,
                     LoadError& error) {
    DataFields f(file);
    Json j;
    LevelPieces lp;
    const Json* v = nullptr;
    auto at = [](const char* key) { return PointerChild("", key); };
    // Hands the reader's fault to the caller. Below, `f.Fail(...), fail()` records the fault first
    // and then returns the false of fail().
    auto fail = [&] {
        error = f.error();
        return false;
    };
    if (!f.Parse(text, j) || !f.Object(j, "", {"themes", "grids", "multipliers", "pieces"}) ||
        !f.Member(j, "", "themes", v) || !f.Array(*v, at("themes")))
        return fail();
    for (size_t i = 0; i < v->size(); ++i) {
        std::string theme;
        if (!f.String((*v)[i], PointerChild(at("themes"), i), theme)) return fail();
        lp.themes.push_back(theme);
    }
    if (!f.Member(j, "", "grids", v) || !f.Array(*v, at("grids"))) return fail();
    for (size_t i = 0; i < v->size(); ++i) {
        const std::string p = PointerChild(at("grids"), i);
        LevelPieces::Grid g;
        if (!f.Array((*v)[i], p, 2) || !f.Int((*v)[i][0], PointerChild(p, 0), 1, 7, g.rows) ||
            !f.Int((*v)[i][1], PointerChild(p, 1), 1, 7, g.lines))
            return fail();
        // Size is rows times lines, and equal sizes may follow each other: 2 by 3 then 3 by 2
        // passes (6 and 6), while 3 by 3 then 2 by 4 fails (8 after 9).
        if (!lp.grids.empty() && g.rows * g.lines < lp.grids.back().rows * lp.grids.back().lines)
            return f.Fail(p, "grids go from the smallest to the largest"), fail();
        lp.grids.push_back(g);
    }
    if (!f.Member(j, "", "multipliers", v) || !f.Array(*v, at("multipliers"))) return fail();
    for (size_t i = 0; i < v->size(); ++i) {
        int m = 0;
        if (!f.Int((*v)[i], PointerChild(at("multipliers"), i), 2, 10, m)) return fail();
        lp.multipliers.push_back(m);
    }
    if (!f.Member(j, "", "pieces", v) || !f.Array(*v, at("pieces"))) return fail();
    for (size_t i = 0; i < v->size(); ++i) {
        const std::string p = PointerChild(at("pieces"), i);
        Piece piece;
        if (!ReadPiece(f, (*v)[i], p, piece)) return fail();
        for (const Piece& before : lp.pieces) {
            if (before.kind == piece.kind) return f.Fail(p, "a second piece of this kind"), fail();
            // Two pieces may share a level only when neither has a hint; one hint on either side
            // is enough to refuse the pair.
            if ((!piece.hint.empty() || !before.hint.empty()) && before.from == piece.from)
                return f.Fail(PointerChild(p, "from"), "another piece enters at level " +
                                                           std::to_string(piece.from) +
                                                           ": new pieces come one at a time"),
                       fail();
            if (before.from > piece.from)
                return f.Fail(PointerChild(p, "from"), "pieces go by the level they enter"), fail();
        }
        lp.pieces.push_back(piece);
    }
    if (!lp.Find(PieceKind::Multiplier))
        return f.Fail(at("pieces"), "a \"multiplier\" piece is needed"), fail();
    out = std::move(lp);
    return true;
}
