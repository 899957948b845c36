/*
 * Turns the curve file into a LevelCurve and works out from it what a given level should be like.
 * ReadLevelCurve fills a local curve through one chain of checks and hands it over only when all
 * of them pass, so a failed read leaves the caller's curve as it was. PlaceOf then derives
 * difficulty, knobs and admission band from the level number alone, without any random draw. It
 * relies on limits the reader enforces, such as a tooth of at least 2 and a last band reaching 1.
 */
#include "levelgen/LevelCurve.h"

#include "levelgen/DataFields.h"

#include <algorithm>

namespace {

using Json = DataFields::Json;

// The six keys stand both in the list of known fields and in the table below. A new knob needs
// both, plus its place in the positional list in PlaceOf.
bool ReadKnobs(DataFields& f, const Json& j, const std::string& pointer, LevelKnobs& k) {
    if (!f.Object(
            j, pointer,
            {"clusters", "platformEnemies", "spareArrows", "crowd", "bossHealth", "gateSlide"}))
        return false;
    struct Field {
        const char* key;
        double least, most;
        double* out;
    };
    // Each row points at the knob it fills, so a failure midway leaves the earlier knobs written;
    // the caller then drops the whole curve.
    const Field fields[] = {
        {"clusters", 1, 4, &k.clusters},          {"platformEnemies", 1, 60, &k.platformEnemies},
        {"spareArrows", -10, 30, &k.spareArrows}, {"crowd", 1, 56, &k.crowd},
        {"bossHealth", 1, 400, &k.bossHealth},    {"gateSlide", 0.5, 5, &k.gateSlide},
    };
    for (const Field& d : fields) {
        const Json* v = nullptr;
        if (!f.Member(j, pointer, d.key, v) ||
            !f.Number(*v, PointerChild(pointer, d.key), d.least, d.most, *d.out))
            return false;
    }
    return true;
}

bool ReadBands(DataFields& f, const Json& j, const std::string& pointer,
               std::vector<CasualBand>& out) {
    if (!f.Array(j, pointer)) return false;
    // The previous band's upper end. 0.4, 0.7, 1 passes, while 0.4, 0.4, 1 fails at the second
    // band.
    double below = 0;
    for (size_t i = 0; i < j.size(); ++i) {
        const std::string p = PointerChild(pointer, i);
        const Json* v = nullptr;
        CasualBand b;
        if (!f.Object(j[i], p, {"upTo", "band"}) || !f.Member(j[i], p, "upTo", v) ||
            !f.Number(*v, PointerChild(p, "upTo"), 0, 1, b.upTo) || !f.Member(j[i], p, "band", v) ||
            !f.Range(*v, PointerChild(p, "band"), 0, 1, b.least, b.most))
            return false;
        // The first band is exempt, so it may end at 0 and hold for the easiest difficulty alone.
        if (b.upTo <= below && i > 0)
            return f.Fail(PointerChild(p, "upTo"), "bands go by rising \"upTo\"");
        below = b.upTo;
        out.push_back(b);
    }
    // Number already caps upTo at 1, so this demands exactly 1. Without it a high difficulty would
    // match no band in PlaceOf. The array is known to be non-empty, so size() - 1 is a real index.
    if (below < 1) return f.Fail(PointerChild(pointer, j.size() - 1), "the last band is up to 1");
    return true;
}

bool ReadAdmission(DataFields& f, const Json& j, const std::string& pointer, LevelCurve& c) {
    const Json* v = nullptr;
    if (!f.Object(j, pointer, {"expertSeeds", "casualRuns", "candidates"}) ||
        !f.Member(j, pointer, "expertSeeds", v) ||
        !f.Array(*v, PointerChild(pointer, "expertSeeds")))
        return false;
    // The loop has to finish before the return below, which points `v` at other members.
    for (size_t i = 0; i < v->size(); ++i) {
        int s = 0;
        if (!f.Int((*v)[i], PointerChild(PointerChild(pointer, "expertSeeds"), i), 0, 1 << 30, s))
            return false;
        c.expertSeeds.push_back(s);
    }
    return f.Member(j, pointer, "casualRuns", v) &&
           f.Int(*v, PointerChild(pointer, "casualRuns"), 1, 200, c.casualRuns) &&
           f.Member(j, pointer, "candidates", v) &&
           f.Int(*v, PointerChild(pointer, "candidates"), 1, 1000, c.candidates);
}

} // namespace

bool ReadLevelCurve(std::string_view text, const std::string& file, LevelCurve& out,
                    LoadError& error) {
    DataFields f(file);
    Json j;
    LevelCurve c;
    const Json* v = nullptr;
    int seed = 0;
    double lo = 0, hi = 0;
    // Each call moves the shared `v` to the named member, so the read that uses *v must follow
    // directly in the && chain.
    auto member = [&](const char* key) { return f.Member(j, "", key, v); };
    auto at = [](const char* key) { return PointerChild("", key); };
    bool ok =
        f.Parse(text, j) &&
        f.Object(j, "",
                 {"seed", "levels", "tooth", "restAt", "bossEvery", "rise", "toothRise", "restDrop",
                  "easy", "hard", "casualWin", "restCasualWin", "casualSeconds", "admission"}) &&
        member("seed") && f.Int(*v, at("seed"), 0, 1 << 30, seed) && member("levels") &&
        f.Range(*v, at("levels"), 2, 10000, lo, hi) && member("tooth") &&
        f.Int(*v, at("tooth"), 2, 50, c.tooth) && member("bossEvery") &&
        f.Int(*v, at("bossEvery"), 2, 100, c.bossEvery) && member("rise") &&
        f.Range(*v, at("rise"), 0, 1, c.riseFrom, c.riseTo) && member("toothRise") &&
        f.Number(*v, at("toothRise"), 0, 1, c.toothRise) && member("restDrop") &&
        f.Number(*v, at("restDrop"), 0, 1, c.restDrop) && member("easy") &&
        ReadKnobs(f, *v, at("easy"), c.easy) && member("hard") &&
        ReadKnobs(f, *v, at("hard"), c.hard) && member("casualWin") &&
        ReadBands(f, *v, at("casualWin"), c.casualWin) && member("restCasualWin") &&
        f.Range(*v, at("restCasualWin"), 0, 1, c.restLeast, c.restMost) &&
        member("casualSeconds") &&
        f.Range(*v, at("casualSeconds"), 1, 600, c.secondsLeast, c.secondsMost) &&
        member("admission") && ReadAdmission(f, *v, at("admission"), c) && member("restAt") &&
        f.Array(*v, at("restAt"));
    // "restAt" is the last member fetched, so `v` still points at it here, and c.tooth, the upper
    // limit for its places, is already known.
    if (ok) {
        // Range reads doubles, so a fraction such as [13.5, 200] gets this far and is refused
        // here.
        if (lo != int(lo) || hi != int(hi))
            ok = f.Fail(at("levels"), "expected [first, last] level numbers");
        c.first = int(lo);
        c.last = int(hi);
        // Testing `ok` in the loop condition keeps the first error from being overwritten by a
        // later one.
        for (size_t i = 0; ok && i < v->size(); ++i) {
            int place = 0;
            ok = f.Int((*v)[i], PointerChild(at("restAt"), i), 1, c.tooth, place);
            c.restAt.push_back(place);
        }
    }
    if (!ok) {
        error = f.error();
        return false;
    }
    c.seed = uint64_t(seed);
    out = std::move(c);
    return true;
}

LevelPlace PlaceOf(const LevelCurve& c, int number) {
    LevelPlace p;
    p.number = number;
    // The level keeps its real number, but all that follows uses the clamped one. With last 200
    // and bossEvery 10, level 205 is therefore a boss level too.
    const int n = std::clamp(number, c.first, c.last);
    // Runs from 0 at the first level to 1 at the last; a curve of a single level stays at 0
    // instead of dividing by zero.
    const double along = c.last > c.first ? double(n - c.first) / double(c.last - c.first) : 0;
    const double floor = c.riseFrom + (c.riseTo - c.riseFrom) * along;
    // Places count from level 1, not from c.first: with a tooth of 5, level 13 is at place 3 and
    // level 16 starts a new tooth.
    const int place = (n - 1) % c.tooth + 1;
    p.boss = n % c.bossEvery == 0;
    // A boss level is never a rest, even when its place is listed in restAt.
    p.rest = !p.boss && std::find(c.restAt.begin(), c.restAt.end(), place) != c.restAt.end();
    if (p.boss)
        p.difficulty = floor + c.toothRise;
    else if (p.rest)
        p.difficulty = floor - c.restDrop;
    else
        p.difficulty = floor + c.toothRise * double(place - 1) / double(c.tooth - 1);
    // The floor plus a tooth can pass 1, and a rest drop can go below 0. The mixing and the band
    // search below both expect 0 to 1.
    p.difficulty = std::clamp(p.difficulty, 0.0, 1.0);
    const double d = p.difficulty;
    auto mix = [d](double a, double b) { return a + (b - a) * d; };
    // Filled by position, so the order must match the fields of LevelKnobs.
    p.knobs = {mix(c.easy.clusters, c.hard.clusters),
               mix(c.easy.platformEnemies, c.hard.platformEnemies),
               mix(c.easy.spareArrows, c.hard.spareArrows),
               mix(c.easy.crowd, c.hard.crowd),
               mix(c.easy.bossHealth, c.hard.bossHealth),
               mix(c.easy.gateSlide, c.hard.gateSlide)};
    if (p.rest) {
        p.casualLeast = c.restLeast;
        p.casualMost = c.restMost;
    } else {
        // Bands rise, so the first one that reaches `d` is the right one: with ends 0.4, 0.7 and
        // 1, difficulty 0.5 takes the second.
        for (const CasualBand& b : c.casualWin)
            if (d <= b.upTo) {
                p.casualLeast = b.least;
                p.casualMost = b.most;
                break;
            }
    }
    return p;
}
