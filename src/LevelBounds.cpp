/*
 * Walks trees of scene objects depth first, compares the numbers on each object and its behaviours
 * with the bounds, and records one Breach for a value outside. Check runs a single Walk over all
 * roots, so the count of enemies carries over from one root to the next and the visiting order
 * decides which grids lose lines. With clamping on, the same pass also writes the corrected value
 * back into the object. Clamp is that pass followed by the log warnings.
 */
#include "LevelBounds.h"

#include "archery/ArrowManager.h"
#include "archery/Bow.h"
#include "archery/MultiplyArrow.h"
#include "arena/EnemyManager.h"
#include "arena/EnemySpawner.h"
#include "arena/FinishEnemySpawn.h"
#include "kit/PoolGenerator.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace LevelBounds {

namespace {

// Uses the stream's default format, so a bound prints as "10000" where std::to_string would give
// "10000.000000".
std::string Number(double v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

// Holds the state of one pass over one level. The enemy count is not reset, so a second level
// needs a new Walk.
class Walk {
public:
    explicit Walk(bool clamp) : clamp_(clamp) {}

    // Visits a parent before its children and siblings in index order; Grid relies on this order
    // when it shares out the level's enemies.
    void Object(SceneObject& o) {
        Transform(o);
        for (const std::unique_ptr<Behaviour>& b : o.behaviours())
            Behaviours(o, *b);
        for (int i = 0; i < o.childCount(); ++i)
            Object(*o.GetChild(i));
    }

    std::vector<Breach> breaches;

private:
    void Report(const SceneObject& o, const std::string& type, const std::string& field,
                const std::string& message) {
        breaches.push_back({&o, type, field, message});
    }

    // A whole number brought within [least, most].
    void Int(const SceneObject& o, const char* type, const char* field, int& value, int least,
             int most, const std::string& shown = "") {
        // Both ends belong to the range: with 0 to 40, the value 40 passes and 41 is reported.
        if (value >= least && value <= most) return;
        // The Breach keeps the plain field name, while the message can be more exact: field
        // "pools", but "PoolGenerator.pools[2].count is 900; at most 500".
        const std::string name = std::string(type) + "." + (shown.empty() ? field : shown);
        Report(o, type, field,
               name + " is " + std::to_string(value) +
                   (value < least ? "; at least " + std::to_string(least)
                                  : "; at most " + std::to_string(most)));
        if (clamp_) value = std::clamp(value, least, most);
    }

    void Transform(SceneObject& o) {
        Vector3 p = o.localPosition();
        bool far = false;
        // The test is negated so that NaN, which fails every comparison, counts as out of range.
        // NaN becomes 0; 12000 becomes 10000 and minus infinity -10000. However many axes are out,
        // the position gives one breach.
        for (float* c : {&p.x, &p.y, &p.z})
            if (!(std::fabs(*c) <= kMaxCoordinate)) {
                far = true;
                *c = std::isnan(*c) ? 0 : std::clamp(*c, -kMaxCoordinate, kMaxCoordinate);
            }
        if (far) {
            Report(o, "", "position",
                   "the position has a coordinate beyond " + Number(kMaxCoordinate) +
                       " units from its parent");
            // p is changed above even when only checking; the object itself moves only here.
            if (clamp_) o.SetLocalPosition(p);
        }
        Vector3 s = o.localScale();
        bool off = false;
        // The sign survives, so a mirrored axis stays mirrored: -250 becomes -100. NaN is not
        // skipped by the comparison and becomes 1, the neutral scale.
        for (float* c : {&s.x, &s.y, &s.z}) {
            if (std::fabs(*c) <= kMaxScale) continue;
            off = true;
            *c = std::isnan(*c) ? 1 : std::copysign(kMaxScale, *c);
        }
        if (off) {
            Report(o, "", "scale", "the scale has an axis beyond " + Number(kMaxScale) + " times");
            if (clamp_) o.SetLocalScale(s);
        }
    }

    // Sides within kMaxGridSide, the grid within kMaxEnemiesPerGrid and what
    // is left of the level's kMaxEnemiesPerLevel; lines are dropped to fit.
    void Grid(const SceneObject& o, const char* type, int& inRow, int& inLine) {
        Int(o, type, "enemiesInRow", inRow, 0, kMaxGridSide);
        Int(o, type, "enemiesInLine", inLine, 0, kMaxGridSide);
        // Without clamping the fields still hold their old values here. These local copies make
        // the count the same in both modes and keep the product at 1600 or less, so it cannot
        // overflow.
        const int row = std::clamp(inRow, 0, kMaxGridSide);
        const int line = std::clamp(inLine, 0, kMaxGridSide);
        // With 300 enemies already counted, room is 100; with 400 it is 0, and a further grid that
        // has enemies loses all its lines.
        const int room = std::min(kMaxEnemiesPerGrid, std::max(0, kMaxEnemiesPerLevel - enemies_));
        const int count = row * line;
        if (count > room) {
            // Only whole lines are kept: room 100 with 30 in a row gives 3 lines, so 90 enemies. A
            // row longer than the room leaves none.
            const int fit = row > 0 ? room / row : 0;
            Report(o, type, "enemiesInLine",
                   std::string(type) + " lays out " + std::to_string(count) + " enemies; " +
                       (room < kMaxEnemiesPerGrid
                            ? "the level has room for " + std::to_string(room) + " more (at most " +
                                  std::to_string(kMaxEnemiesPerLevel) + " a level)"
                            : "at most " + std::to_string(kMaxEnemiesPerGrid) + " a grid"));
            if (clamp_) inLine = fit;
            // Counts what fits even when nothing is written back, so later grids are judged alike
            // by a check and by a clamping run.
            enemies_ += row * fit;
        } else {
            enemies_ += count;
        }
    }

    void Behaviours(SceneObject& o, Behaviour& b) {
        if (auto* s = dynamic_cast<EnemySpawner*>(&b))
            Grid(o, "EnemySpawner", s->enemiesInRow, s->enemiesInLine);
        if (auto* s = dynamic_cast<FinishEnemySpawn*>(&b))
            Grid(o, "FinishEnemySpawn", s->enemiesInRow, s->enemiesInLine);
        if (auto* g = dynamic_cast<PoolGenerator*>(&b))
            for (size_t i = 0; i < g->pools.size(); ++i)
                Int(o, "PoolGenerator", "pools", g->pools[i].count, 0, kMaxPoolCount,
                    "pools[" + std::to_string(i) + "].count");
        if (auto* gate = dynamic_cast<MultiplyArrow*>(&b))
            Int(o, "MultiplyArrow", "multiplier", gate->multiplier, 1, kMaxMultiplier);
        // The multiplier is looked at only while finalBooster is set; otherwise any number passes.
        if (auto* bow = dynamic_cast<Bow*>(&b); bow && bow->finalBooster)
            Int(o, "Bow", "finalBoosterMultiplier", bow->finalBoosterMultiplier, 1, kMaxMultiplier);
        if (auto* supply = dynamic_cast<ArrowManager*>(&b))
            Int(o, "ArrowManager", "arrowsAmount", supply->arrowsAmount, 0, kMaxArrows);
        if (auto* manager = dynamic_cast<EnemyManager*>(&b))
            Int(o, "EnemyManager", "scoreValue", manager->scoreValue, 0, kMaxScore);
    }

    bool clamp_;
    int enemies_ = 0;
};

} // namespace

// The roots must not be null, since each is dereferenced. Pass all roots of a level in one call,
// or the level's enemy bound is applied to each part separately.
std::vector<Breach> Check(const std::vector<SceneObject*>& roots, bool clamp) {
    Walk walk(clamp);
    for (SceneObject* root : roots)
        walk.Object(*root);
    // The explicit move is needed because a member of a local object would otherwise be copied on
    // return.
    return std::move(walk.breaches);
}

// The values are already changed when the first warning is logged; the messages were built
// beforehand and still show the old numbers.
void Clamp(Scene& scene) {
    for (const Breach& b : Check(scene.GetRootObjects(), true))
        Log::Warning(scene.path() + ": " + b.message + "; brought within range", b.object);
}

} // namespace LevelBounds
