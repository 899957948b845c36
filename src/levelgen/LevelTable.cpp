/*
 * Reads the table of admitted levels from JSON and writes it back as text. ReadLevelTable passes
 * each array element to ReadEntry, then checks that its level comes after the one before, and
 * replaces the caller's vector only when all entries are good. LevelTableText writes the same keys
 * that ReadEntry accepts, so a key added to one must be added to the other.
 */
#include "levelgen/LevelTable.h"

#include "levelgen/DataFields.h"

#include <cstdio>

namespace {

using Json = DataFields::Json;

bool ReadEntry(DataFields& f, const Json& j, const std::string& p, AdmittedLevel& e) {
    const Json* v = nullptr;
    // Read as an int of at most 1 << 30 (1073741824), so the widening to uint64_t below can't
    // change it.
    int candidate = 0;
    auto at = [&](const char* key) { return PointerChild(p, key); };
    if (!f.Object(j, p,
                  {"level", "candidate", "hash", "expertWins", "expertRuns", "casualWin",
                   "casualSeconds", "casualArrowsLeft", "tried"}) ||
        !f.Member(j, p, "level", v) || !f.Int(*v, at("level"), 1, 10000, e.level) ||
        !f.Member(j, p, "candidate", v) || !f.Int(*v, at("candidate"), 0, 1 << 30, candidate) ||
        !f.Member(j, p, "hash", v) || !f.String(*v, at("hash"), e.hash))
        return false;
    e.candidate = uint64_t(candidate);
    // Only lower-case digits pass, so a hash can be compared as plain text.
    if (e.hash.size() != 16 || e.hash.find_first_not_of("0123456789abcdef") != std::string::npos)
        return f.Fail(at("hash"), "expected 16 hex digits");
    // The measured figures are for people to read; the game needs none of them.
    struct Figure {
        const char* key;
        double* out;
        // Set for counts, which are read into a local double and then stored here as an int; null
        // for figures that stay doubles.
        int* whole;
    };
    double wins = 0, runs = 0, left = 0, tried = 0;
    const Figure figures[] = {{"expertWins", &wins, &e.expertWins},
                              {"expertRuns", &runs, &e.expertRuns},
                              {"casualWin", &e.casualWin, nullptr},
                              {"casualSeconds", &e.casualSeconds, nullptr},
                              {"casualArrowsLeft", &left, &e.casualArrowsLeft},
                              {"tried", &tried, &e.tried}};
    // A figure that is absent keeps its default of 0, but one that is present must be a number in
    // range.
    for (const Figure& fig : figures)
        if (auto it = j.find(fig.key); it != j.end()) {
            if (!f.Number(*it, at(fig.key), 0, 1e6, *fig.out)) return false;
            // The cast drops any fraction, 7.9 becoming 7, and the limit of 1e6 keeps the value
            // within an int.
            if (fig.whole) *fig.whole = int(*fig.out);
        }
    return true;
}

} // namespace

bool ReadLevelTable(std::string_view text, const std::string& file, std::vector<AdmittedLevel>& out,
                    LoadError& error) {
    DataFields f(file);
    Json j;
    const Json* v = nullptr;
    std::vector<AdmittedLevel> levels;
    bool ok = f.Parse(text, j) && f.Object(j, "", {"levels"}) && f.Member(j, "", "levels", v);
    // `v` is set only once the chain above has succeeded, so `ok` guards each use of it.
    if (ok && !v->is_array()) ok = f.Fail("/levels", "expected an array of levels");
    for (size_t i = 0; ok && i < v->size(); ++i) {
        const std::string p = PointerChild("/levels", i);
        AdmittedLevel e;
        ok = ReadEntry(f, (*v)[i], p, e);
        // Levels must strictly rise: 3 then 5 passes and leaves 4 as a gap, while 5 then 5 fails.
        if (ok && !levels.empty() && e.level <= levels.back().level)
            ok = f.Fail(PointerChild(p, "level"),
                        "expected a level after " + std::to_string(levels.back().level));
        levels.push_back(e);
    }
    if (!ok) {
        error = f.error();
        return false;
    }
    out = std::move(levels);
    return true;
}

std::string LevelTableText(const std::vector<AdmittedLevel>& levels) {
    std::string text = "{\n  \"levels\": [";
    for (size_t i = 0; i < levels.size(); ++i) {
        const AdmittedLevel& e = levels[i];
        // snprintf cuts an entry at 599 characters, so longer fields need a larger buffer.
        char entry[600];
        // The doubles are rounded, so a casualWin of 0.667 is written, and later read back, as
        // 0.67.
        std::snprintf(entry, sizeof entry,
                      "%s\n    {\n      \"level\": %d,\n      \"candidate\": %llu,\n"
                      "      \"hash\": \"%s\",\n      \"expertWins\": %d,\n"
                      "      \"expertRuns\": %d,\n      \"casualWin\": %.2f,\n"
                      "      \"casualSeconds\": %.1f,\n      \"casualArrowsLeft\": %d,\n"
                      "      \"tried\": %d\n    }",
                      i ? "," : "", e.level, static_cast<unsigned long long>(e.candidate),
                      e.hash.c_str(), e.expertWins, e.expertRuns, e.casualWin, e.casualSeconds,
                      e.casualArrowsLeft, e.tried);
        text += entry;
    }
    // An empty table closes its bracket on the same line, as `[]`.
    return text + (levels.empty() ? "]\n}\n" : "\n  ]\n}\n");
}
