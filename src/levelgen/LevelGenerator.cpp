/*
 * Builds a level's JSON document from the curve, the pieces, a level number and a candidate
 * number. A Builder lays out clusters one behind another, each starting from the shooting point
 * the last one left, then adds a finish or a boss arena, and sums up the arrows needed on the way.
 * Platforms, gate circles and shooting points are collected as references during that walk and
 * written into the managers at the end. All choices come from one sequence of draws, so adding,
 * dropping or moving a draw shifts the later ones and changes the document and its hash.
 */
#include "levelgen/LevelGenerator.h"

#include "platform/data/AssetPath.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

using Json = nlohmann::ordered_json;

// SplitMix64, mapped to ranges with integer arithmetic only: the same draws
// from the same seed on every compiler and library.
class Draws {
public:
    explicit Draws(uint64_t seed) : state_(seed) {}
    // The state moves by a fixed step and only the copy `z` is mixed, so the result does not feed
    // back into the sequence. Unsigned arithmetic wraps on overflow, which the mixing relies on.
    uint64_t Next() {
        uint64_t z = (state_ += 0x9e3779b97f4a7c15ULL);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        return z ^ (z >> 31);
    }
    // A whole number in [least, most].
    int Int(int least, int most) {
        // A range of one value, or an empty one, returns at once without using a draw, so widening
        // such a range shifts the draws after it.
        if (most <= least) return least;
        return least + int(Next() % uint64_t(most - least + 1));
    }
    // True `percent` times in a hundred.
    bool Chance(int percent) { return Int(0, 99) < percent; }
    // A factor for sideways offsets: multiplying by it, or by its negative, puts things on
    // opposite sides of the line.
    int Side() { return Chance(50) ? 1 : -1; }

private:
    uint64_t state_;
};

// Lengths are laid out in tenths of a unit, so that every number of the
// document is a whole count of tenths whatever the build.
double U(int tenths) {
    return tenths / 10.0;
}

// Takes tenths and writes units: Vec(0, 62, 0) becomes [0.0, 6.2, 0.0].
Json Vec(int x, int y, int z) {
    return Json::array({U(x), U(y), U(z)});
}

Json RefTo(const std::string& id) {
    return Json{{"ref", id}};
}

Json RefTo(const std::string& id, const char* component) {
    return Json{{"ref", id}, {"component", component}};
}

// A point on the ground plan, in tenths.
struct Spot {
    // x runs sideways and z forward; heights are passed separately as y.
    int x = 0, z = 0;
};

// What a cluster's gates are built around; PickFeature chooses one for each cluster.
enum class Feature { Multiplier, Fire, Ice, Chain, Moving, Rising, Split, SplitChain };

// A planned gate with what Cluster needs to place it, refer to its circle and estimate its effect.
struct Gate {
    Json object;
    // Must be one of the three names Cluster loops over, or the gate would be left out of the
    // document.
    const char* holder = "Multipliers";
    std::string circle; // path below the holder to the gate's circle; "" for fire and ice
    int multiplier = 1; // what it adds to a volley that passes it
};

// Good for one Build call, since the reference arrays and the volley size only grow. It keeps a
// reference to the data and a pointer to one of its pieces, so the data must outlive it.
class Builder {
public:
    // The number sits 20 bits above the candidate, so for candidates below 1048576 the two do not
    // overlap in the seed.
    Builder(const LevelGenData& data, int number, uint64_t candidate)
        : d_(data), place_(PlaceOf(data.curve, number)), n_(number),
          r_(data.curve.seed * 0x100000001b3ULL ^ uint64_t(number) << 20 ^ candidate) {
        // Stays null on a level where no piece starts; if several start there, the last one listed
        // wins.
        for (const Piece& p : d_.pieces.pieces)
            if (p.from == n_) newPiece_ = &p;
        // Whole hundredths let later choices use integer arithmetic: 0.437 becomes 44.
        difficulty_ = int(std::lround(place_.difficulty * 100));
    }

    std::string Build();

private:
    bool Open(PieceKind k) const { return d_.pieces.Open(k, n_); }
    bool IsNew(PieceKind k) const { return newPiece_ && newPiece_->kind == k; }
    int Knob(double value) { // rounds down or up, up as often as the fraction says
        // floor keeps the fraction between 0 and 1 below zero as well: -2.3 gives -3 with a 70
        // percent chance of one more. A draw is used even for a whole value.
        const int whole = int(std::floor(value));
        return whole + (r_.Chance(int(std::lround((value - whole) * 100))) ? 1 : 0);
    }
    Json Hint(int y) const;
    Json Platform(const std::string& id, Spot at, LevelPieces::Grid grid, bool small) const;
    LevelPieces::Grid PickGrid(int enemies);
    Feature PickFeature(int cluster);
    std::vector<Gate> PlanGates(Feature f, Spot from, Spot to);
    Gate Multiplier(const std::string& name, int m, Spot at, int y) const;
    Gate Moving(const std::string& name, int m, Spot at, int y, const char* axis, int limit);
    Gate Kind(const char* holder, Spot at, int y) const;
    Json Cluster(int index, Spot& shoot, int& enemies, int& need);
    Json Finish(Spot at, int& arrows);
    Json Arena(Spot at, int& arrows, Json& gates);

    const LevelGenData& d_;
    LevelPlace place_;
    int n_;
    Draws r_;
    const Piece* newPiece_ = nullptr;
    bool hinted_ = false;
    int difficulty_ = 0; // in hundredths
    Json allPlatforms_ = Json::array();
    Json circles_ = Json::array();
    Json shootPoints_ = Json::array();
    int volley_ = 1; // the most arrows one shot may become
};

// Reads newPiece_ unchecked, so callers make sure that the level has a new piece. The height is
// relative to the object the hint is hung on.
Json Builder::Hint(int y) const {
    return Json{{"name", "Hint"},
                {"position", Vec(0, y, 0)},
                {"behaviours", Json::array({Json{{"type", "TextLabel"},
                                                 {"text", newPiece_->hint},
                                                 {"fontSize", 0.4},
                                                 {"color", "#FFE08A"}}})}};
}

// Finds the grid whose rows times lines come closest to `enemies`; on a tie the earlier grid
// stays. The list must not be empty.
LevelPieces::Grid Builder::PickGrid(int enemies) {
    const auto& grids = d_.pieces.grids;
    size_t best = 0;
    for (size_t i = 0; i < grids.size(); ++i)
        if (std::abs(grids[i].rows * grids[i].lines - enemies) <
            std::abs(grids[best].rows * grids[best].lines - enemies))
            best = i;
    // A step to a neighbour in the list varies the size. If 9 is closest among grids of 6, 9 and
    // 12, any of the three can come out; at either end of the list the clamp repeats the end grid.
    const int shift = r_.Int(-1, 1);
    return grids[size_t(std::clamp(int(best) + shift, 0, int(grids.size()) - 1))];
}

Json Builder::Platform(const std::string& id, Spot at, LevelPieces::Grid grid, bool small) const {
    Json p{{"id", id},
           {"template", "templates/arena/platform.json"},
           {"position", Vec(at.x, 0, at.z)}};
    if (small) p["scale"] = Json::array({0.8, 1, 0.8});
    p["set"] =
        Json{{"Enemies:EnemySpawner",
              Json{{"enemiesInRow", grid.rows}, {"enemiesInLine", grid.lines}, {"offset", 1.3}}}};
    return p;
}

Feature Builder::PickFeature(int cluster) {
    // The first cluster shows off the level's new piece without a draw. Kinds that are not a gate
    // feature, such as Twin, fall through to the ordinary choice.
    if (cluster == 1 && newPiece_) {
        switch (newPiece_->kind) {
        case PieceKind::Fire:
            return Feature::Fire;
        case PieceKind::Ice:
            return Feature::Ice;
        case PieceKind::Chain:
            return Feature::Chain;
        case PieceKind::Moving:
            return Feature::Moving;
        case PieceKind::Rising:
            return Feature::Rising;
        case PieceKind::Split:
            return Feature::Split;
        case PieceKind::SplitChain:
            return Feature::SplitChain;
        default:
            break;
        }
    }
    struct Choice {
        Feature f;
        PieceKind k;
    };
    const Choice all[] = {
        {Feature::Multiplier, PieceKind::Multiplier},
        {Feature::Fire, PieceKind::Fire},
        {Feature::Ice, PieceKind::Ice},
        {Feature::Chain, PieceKind::Chain},
        {Feature::Moving, PieceKind::Moving},
        {Feature::Rising, PieceKind::Rising},
        {Feature::Split, PieceKind::Split},
        {Feature::SplitChain, PieceKind::SplitChain},
    };
    // The open features have equal chances. At least one must be open at this level, since an
    // empty list has no element to return.
    std::vector<Feature> open;
    for (const Choice& c : all)
        if (Open(c.k)) open.push_back(c.f);
    return open[size_t(r_.Int(0, int(open.size()) - 1))];
}

Gate Builder::Multiplier(const std::string& name, int m, Spot at, int y) const {
    Gate g;
    g.multiplier = m;
    g.object = Json{{"template", "templates/archery/multiplier_gate.json"},
                    {"name", name},
                    {"position", Vec(at.x, y, at.z)}};
    // For 2 nothing is written and the template's own multiplier stands.
    if (m != 2)
        g.object["set"] = Json{{"Circle/Frame/Volume:MultiplyArrow", Json{{"multiplier", m}}}};
    // The gate's name is part of this path, so gates under one holder need different names.
    g.circle = name + "/Circle";
    return g;
}

// Wraps the gate in a parent that holds the position, while the gate itself sits at the parent's
// origin and carries the movement.
Gate Builder::Moving(const std::string& name, int m, Spot at, int y, const char* axis, int limit) {
    Gate inner = Multiplier(name, m, {0, 0}, 0);
    // Multiplier wrote these as 0.0; whole zeros are written as 0, which matters to the document's
    // text and so to its hash.
    inner.object["position"] = Json::array({0, 0, 0});
    // Seconds become tenths with a little spread: 1.5 gives 13 to 17, so 1.3 to 1.7 seconds.
    const int slide = int(std::lround(place_.knobs.gateSlide * 10)) + r_.Int(-2, 2);
    inner.object["behaviours"] = Json::array({Json{
        {"type", "BoosterMove"}, {"axis", axis}, {"maxLimit", U(limit)}, {"duration", U(slide)}}});
    Gate g;
    g.multiplier = m;
    const std::string wrapper = name + " Slide";
    g.object = Json{{"name", wrapper},
                    {"position", Vec(at.x, y, at.z)},
                    {"children", Json::array({inner.object})}};
    // The extra parent lengthens the path, as in "x3 Slide/x3/Circle".
    g.circle = wrapper + "/" + inner.circle;
    return g;
}

// `circle` stays empty, which keeps fire and ice gates out of both the circle references and the
// gain estimate in Cluster.
Gate Builder::Kind(const char* holder, Spot at, int y) const {
    Gate g;
    g.holder = holder;
    const bool fire = std::string(holder) == "Fire";
    g.object = Json{
        {"template", fire ? "templates/archery/fire_gate.json" : "templates/archery/ice_gate.json"},
        {"name", holder},
        {"position", Vec(at.x, y, at.z)}};
    return g;
}

// The gates of a cluster shot at from `from` towards the platform at `to`.
std::vector<Gate> Builder::PlanGates(Feature f, Spot from, Spot to) {
    // One side is drawn for the whole plan; gates further along use its negative, so they
    // alternate across the line.
    const int side = r_.Side();
    // The point `ahead` tenths in front of the shooting point on the line to the
    // platform, moved `aside` tenths off it.
    auto on = [&](int ahead, int aside) {
        // From x 0 to x 20 over a depth of 250, a point 125 ahead is at x 10. The max avoids a
        // division by zero when both depths are equal.
        const int lineX = from.x + (to.x - from.x) * ahead / std::max(1, to.z - from.z);
        return Spot{lineX + aside, from.z + ahead};
    };
    // The limit below favours small multipliers only if the list rises. With four values,
    // difficulty 0 draws from indexes 0 to 3 and difficulty 100 from 0 to 1, since 4 - 1 - 100 * 4
    // / 200 is 1.
    const auto& ms = d_.pieces.multipliers;
    // Harder levels draw from the smaller multipliers.
    const int top = std::max(0, int(ms.size()) - 1 - difficulty_ * int(ms.size()) / 200);
    // A drawn value under `least` is raised to it, whether or not the list contains that number.
    auto pickM = [&](int least) {
        int m = ms[size_t(r_.Int(0, top))];
        return std::max(m, least);
    };
    std::vector<Gate> gates;
    switch (f) {
    case Feature::Multiplier:
    case Feature::Fire:
    case Feature::Ice: {
        const int m = pickM(2);
        gates.push_back(Multiplier("x" + std::to_string(m), m,
                                   on(r_.Int(100, 130), side * r_.Int(12, 20)), r_.Int(50, 56)));
        if (f != Feature::Multiplier)
            gates.push_back(Kind(f == Feature::Fire ? "Fire" : "Ice",
                                 on(r_.Int(135, 150), -side * r_.Int(12, 18)), r_.Int(56, 60)));
        break;
    }
    case Feature::Chain: {
        // A third gate needs a difficulty above 50 and then a coin toss; easier levels skip that
        // draw.
        const int count = difficulty_ > 50 && r_.Chance(50) ? 3 : 2;
        int m = ms.front();
        const int depths[] = {r_.Int(90, 100), r_.Int(145, 155), r_.Int(200, 210)};
        const int heights[] = {50, 56, 54};
        for (int i = 0; i < count; ++i) {
            const int s = i % 2 == 0 ? side : -side;
            // The third gate stands almost on the line, at most 3 tenths off, while the first two
            // stand on opposite sides.
            const int aside = i == 2 ? r_.Int(-3, 3) : s * r_.Int(12, 20);
            // The number added from the second gate on keeps names apart when the cap below
            // repeats a multiplier.
            gates.push_back(
                Multiplier("x" + std::to_string(m) + (i ? " " + std::to_string(i + 1) : ""), m,
                           on(depths[i], aside), heights[i]));
            // Each gate adds 1 or 2 up to the largest listed value: starting at 2, the next is 3
            // or 4.
            m = std::min(ms.back(), m + 1 + r_.Int(0, 1));
        }
        break;
    }
    case Feature::Moving: {
        const int m = pickM(2);
        const int limit = r_.Int(26, 34);
        // The start is moved to the negative side by six tenths of the limit: with limit 30 it is
        // 18 off the line, and 30 of travel towards positive x would end 12 past it.
        gates.push_back(Moving("x" + std::to_string(m), m, on(r_.Int(105, 130), -limit * 6 / 10),
                               r_.Int(56, 60), "X", limit));
        break;
    }
    case Feature::Rising: {
        // At least 3 here, so a drawn 2 becomes x3.
        const int m = pickM(3);
        gates.push_back(Moving("x" + std::to_string(m), m,
                               on(r_.Int(110, 130), side * r_.Int(15, 20)), r_.Int(44, 46), "Y",
                               25));
        break;
    }
    case Feature::Split:
    case Feature::SplitChain: {
        Gate split;
        // Counts as a doubling when Cluster estimates the gain.
        split.multiplier = 2;
        split.object = Json{{"template", "templates/archery/split_gate.json"},
                            {"name", "Split"},
                            {"position", Vec(0, 0, 0)}};
        const Spot at = on(r_.Int(95, 110), side * r_.Int(12, 18));
        split.object["position"] = Vec(at.x, r_.Int(50, 54), at.z);
        split.circle = "Split/Circle";
        gates.push_back(split);
        // The second gate stands further on and across the line, and the two effects multiply: a
        // split followed by x3 counts as 6.
        if (f == Feature::SplitChain) {
            const int m = pickM(2);
            gates.push_back(Multiplier("x" + std::to_string(m), m,
                                       on(r_.Int(150, 160), -side * r_.Int(12, 18)),
                                       r_.Int(55, 58)));
        }
        break;
    }
    }
    // Now and then a fire or ice gate beside the others.
    if (gates.size() < 3 && f != Feature::Fire && f != Feature::Ice && r_.Chance(25)) {
        // The coin is tossed only when fire is open. Otherwise, or when it falls against fire, ice
        // is used if open, and else no gate is added.
        const bool fire = Open(PieceKind::Fire) && r_.Chance(50);
        if (fire || Open(PieceKind::Ice))
            gates.push_back(Kind(fire ? "Fire" : "Ice",
                                 on(r_.Int(125, 140), -side * r_.Int(14, 20)), r_.Int(56, 60)));
    }
    return gates;
}

// `shoot` comes in as the point this cluster is shot from and leaves as the point behind its main
// platform, for the next one. `enemies` is a running count cleared at the end, and `need` adds up
// arrows over all clusters.
Json Builder::Cluster(int index, Spot& shoot, int& enemies, int& need) {
    const std::string id = "c" + std::to_string(index);
    const std::string a = id + "a", b = id + "b", g = id + "g";
    // A level that introduces the twin has it in the first cluster and in no other; later levels
    // give each cluster a 30 percent chance.
    const bool twin =
        Open(PieceKind::Twin) && (IsNew(PieceKind::Twin) ? index == 1 : r_.Chance(30));
    // The sideways clamp keeps the path from wandering off over many clusters, while the depth
    // always grows.
    Spot at{std::clamp(shoot.x + r_.Int(-25, 25), -25, 25),
            shoot.z + (index == 1 ? r_.Int(240, 260) : r_.Int(230, 270))};
    const int side = r_.Side();
    // Before a boss the clusters are smaller: the fight is the level's long part.
    int target = Knob(place_.knobs.platformEnemies * (place_.boss ? 0.6 : 1.0));
    Json platforms = Json::array({Platform(a, at, LevelPieces::Grid{}, false)});
    if (twin) {
        // The main platform moves to one side and the small one goes to the other, somewhat
        // further away.
        at.x = -side * r_.Int(25, 32);
        const Spot other{side * r_.Int(38, 45), at.z + r_.Int(30, 45)};
        Json small = Platform(b, other, LevelPieces::Grid{2, 2}, true);
        if (IsNew(PieceKind::Twin) && !hinted_) {
            small["children"] = Json::array({Hint(62)});
            hinted_ = true;
        }
        platforms.push_back(small);
        // Matches the 2 by 2 grid of the small platform, so the cluster's total stays near the
        // target.
        target -= 4;
        enemies += 4;
    }
    // Taking off the twin's four can leave next to nothing: a target of 5 drops to 1 and is raised
    // to 2.
    const LevelPieces::Grid grid = PickGrid(std::max(2, target));
    platforms[0] = Platform(a, at, grid, false);
    enemies += grid.rows * grid.lines;

    const Feature f = PickFeature(index);
    std::vector<Gate> gates = PlanGates(f, shoot, at);
    // Gates in a chain multiply, since one volley is meant to pass them in turn; otherwise the
    // best single gate counts. Gates of x2 and x4 give 8 in a chain and 4 elsewhere.
    int gain = 1;
    for (const Gate& gate : gates)
        if (!gate.circle.empty())
            gain = f == Feature::Chain || f == Feature::SplitChain
                       ? gain * gate.multiplier
                       : std::max(gain, gate.multiplier);
    volley_ = std::max(volley_, gain);
    // A volley through the cluster's gates finds about `gain` enemies; one
    // arrow more for the first shot's aim.
    const int clusterEnemies = enemies;
    // Division rounded up: 11 enemies at gain 3 give (11 + 2) / 3 = 4, and the aiming arrow makes
    // 5.
    need += (clusterEnemies + gain - 1) / gain + 1;

    // hinted_ limits the level to one hint. PlanGates returns at least one gate for every feature,
    // so front() exists.
    if (newPiece_ && !hinted_ && newPiece_->kind != PieceKind::Twin && !newPiece_->hint.empty()) {
        gates.front().object["children"].push_back(Hint(-24));
        hinted_ = true;
    }
    Json holders = Json::array();
    // Sorts the gates under their holders and leaves out empty ones. The circle reference, such as
    // "c1g/Multipliers/x3/Circle", has to repeat the ids and names used in the objects.
    for (const char* holder : {"Multipliers", "Fire", "Ice"}) {
        Json kids = Json::array();
        for (const Gate& gate : gates)
            if (std::string(gate.holder) == holder) {
                kids.push_back(gate.object);
                if (!gate.circle.empty())
                    circles_.push_back(RefTo(g + "/" + holder + "/" + gate.circle));
            }
        if (!kids.empty()) holders.push_back(Json{{"name", holder}, {"children", kids}});
    }
    Json children = platforms;
    children.push_back(
        Json{{"id", g}, {"template", "templates/archery/gate_group.json"}, {"children", holders}});
    if (Open(PieceKind::Wall) && r_.Chance(35)) {
        // The wall stands beside the line to the main platform, 40 to 55 tenths off it, not across
        // it.
        const int ahead = r_.Int(140, 180);
        const int lineX = shoot.x + (at.x - shoot.x) * ahead / std::max(1, at.z - shoot.z);
        children.push_back(
            Json{{"template", "templates/level/obstacle.json"},
                 {"name", "Wall"},
                 {"position", Vec(lineX + side * r_.Int(40, 55), 0, shoot.z + ahead)},
                 {"scale", Json::array({1, U(r_.Int(14, 18)), 1})}});
    }
    // The same platforms are referred to twice: plainly for their own cluster, and by component
    // for the manager of the whole level.
    Json refs = Json::array();
    for (const Json& p : platforms) {
        refs.push_back(RefTo(p["id"].get<std::string>()));
        allPlatforms_.push_back(RefTo(p["id"].get<std::string>(), "Platform"));
    }
    // Only the main platform gives a shooting point; a twin adds none.
    shootPoints_.push_back(RefTo(a + "/Shoot Point"));
    // Build takes the same 24 off again to get back to the platform's centre, so the two must
    // change together.
    shoot = {at.x, at.z + 24};
    enemies = 0;
    return Json{{"id", id},
                {"template", "templates/arena/platform_cluster.json"},
                {"name", "Cluster " + std::to_string(index)},
                {"set", Json{{"PlatformCluster", Json{{"platforms", refs},
                                                      {"boosters", RefTo(g, "BoosterManager")}}}}},
                {"children", children}};
}

// Rows grow from 4 to 7 with difficulty and lines are the crowd divided by rows, rounded. At
// difficulty 50, a crowd of 20 gives 5 rows and (20 + 2) / 5 = 4 lines. The count placed is rows
// times lines, which may differ from the knob.
Json Builder::Finish(Spot at, int& arrows) {
    const int crowd = Knob(place_.knobs.crowd);
    const int rows = std::clamp(4 + difficulty_ * 3 / 100, 4, 7);
    const int lines = std::clamp((crowd + rows / 2) / rows, 2, 8);
    arrows += 4 + (rows * lines > 30 ? 1 : 0);
    return Json{{"id", "finish"},
                {"template", "templates/level/finish.json"},
                {"position", Vec(0, 0, at.z)},
                {"set", Json{{"Finish Area/Crowd:FinishEnemySpawn",
                              Json{{"enemiesInRow", rows}, {"enemiesInLine", lines}}}}}};
}

// Returns the arena and hands its gates back through `gates`, because they become an object of
// their own that the boss refers to by id.
Json Builder::Arena(Spot at, int& arrows, Json& gates) {
    const int health = Knob(place_.knobs.bossHealth);
    // A boss above 18 health gets two gates without a draw; a weaker one gets them 40 percent of
    // the time.
    const bool pair = health > 18 || r_.Chance(40);
    Json kids = Json::array();
    // Adds the gate and its circle reference together, so the manager's list cannot miss one.
    auto gate = [&](int m, int x, int y, int dz) {
        Gate g = Multiplier("x" + std::to_string(m), m, {x, at.z + dz}, y);
        kids.push_back(g.object);
        circles_.push_back(RefTo("arenaGates/Multipliers/" + g.circle));
    };
    if (pair) {
        gate(2, r_.Int(-9, -5), 48, 70);
        gate(5, r_.Int(5, 9), 45, 130);
        // Health 30 gives (60 + 8) / 9 = 7 arrows, and two more make 9.
        arrows += (health * 2 + 8) / 9 + 2; // about four and a half hits an arrow
        volley_ = std::max(volley_, 10);
    } else {
        gate(3, r_.Int(-8, 8), 47, r_.Int(75, 85));
        // Health 15 gives (30 + 4) / 5 = 6 arrows, and two more make 8.
        arrows += (health * 2 + 4) / 5 + 2; // about two and a half
        volley_ = std::max(volley_, 3);
    }
    gates = Json{{"id", "arenaGates"},
                 {"template", "templates/archery/gate_group.json"},
                 {"name", "Arena Gates"},
                 {"children", Json::array({Json{{"name", "Multipliers"}, {"children", kids}}})}};
    return Json{{"id", "arena"},
                {"template", "templates/level/boss_arena.json"},
                {"position", Vec(0, 0, at.z)},
                {"set", Json{{"Boss Spot/Boss:Boss",
                              Json{{"maxHealth", health},
                                   {"bossBoosters", RefTo("arenaGates", "BoosterManager")}}}}}};
}

std::string Builder::Build() {
    const auto& themes = d_.pieces.themes;
    const std::string theme = themes[size_t(r_.Int(0, int(themes.size()) - 1))];
    // The knob is drawn on boss levels too, although the next line replaces the result.
    int clusters = std::clamp(Knob(place_.knobs.clusters), 1, 4);
    if (place_.boss) clusters = 2; // then the boss, the longest fight
    // The points are listed in the order of the level: the start pad, the clusters, then the final
    // platform.
    shootPoints_.push_back(RefTo("rig/Start Pad/Start Point"));
    Json cs = Json::array();
    Spot shoot{0, 0};
    int need = 0, enemies = 0;
    for (int i = 1; i <= clusters; ++i)
        cs.push_back(Cluster(i, shoot, enemies, need));
    // The last cluster's shooting point is the final platform's, not its own.
    shootPoints_.erase(shootPoints_.size() - 1);
    // Goes back from the last shooting point to its platform's centre and puts the ending 250 to
    // 270 tenths beyond it.
    const Spot end{0, shoot.z - 24 + r_.Int(250, 270)};
    int arrows = need;
    Json ending, arenaGates;
    const bool boss = place_.boss;
    if (boss) {
        ending = Arena(end, arrows, arenaGates);
        ++arrows; // one for the boss's first aim
        shootPoints_.push_back(RefTo("arena/Final Platform/Shoot Point"));
    } else {
        ending = Finish(end, arrows);
        shootPoints_.push_back(RefTo("finish/Final Platform/Shoot Point"));
        circles_.push_back(RefTo("finish/Final Gate/Circle"));
    }
    // A negative spare takes arrows away from the estimate; the clamp below still leaves at least
    // one.
    arrows += Knob(place_.knobs.spareArrows) + r_.Int(0, 1);
    const int finalMultiplier = boss ? 0 : std::clamp(3 + r_.Int(0, 2), 3, 5);
    volley_ = std::max(volley_, finalMultiplier);
    // The pool grows with the largest volley: a gain of 10 keeps 150, 12 needs 220, and a chain
    // reaching 24 needs 320.
    const int pool = volley_ <= 10 ? 150 : volley_ <= 20 ? 220 : 320;

    Json rigSet{{"Supply:ArrowManager", Json{{"arrowsAmount", std::clamp(arrows, 1, 200)}}},
                {"Player:PlayerMove", Json{{"shootPoints", shootPoints_}}}};
    // At 150 nothing is written and the rig keeps its own pool settings.
    if (pool != 150)
        rigSet["Pools:PoolGenerator"] = Json{
            {"pools",
             Json::array({Json{{"prefab", "templates/archery/arrow.json"}, {"count", pool}}})}};
    // These ids exist only when Finish made the ending, so a boss level must not refer to them.
    if (!boss)
        rigSet["Player/Bow:Bow"] = Json{{"finalBooster", RefTo("finish/Final Gate")},
                                        {"fire", RefTo("finish/Finish Fire")},
                                        {"finalBoosterMultiplier", finalMultiplier}};
    Json manager{{"allPlatforms", allPlatforms_}, {"multiplierCircles", circles_}};
    if (boss) manager["isBossLevel"] = true;
    Json objects =
        Json::array({Json{{"template", theme}},
                     Json{{"id", "rig"}, {"template", "templates/level/rig.json"}, {"set", rigSet}},
                     Json{{"id", "platforms"},
                          {"template", "templates/arena/platform_manager.json"},
                          {"set", Json{{"PlatformManager", manager}}},
                          {"children", cs}},
                     ending});
    if (boss) objects.push_back(arenaGates);
    // Members stay in insertion order and the text is written compactly, so the order in which
    // fields are added above is part of what DocumentHash sees.
    return Json{{"objects", objects}}.dump();
}

bool ReadData(const std::string& assetsDir, const char* file, std::string& text,
              std::string& error) {
    std::string why;
    if (ReadAssetText(assetsDir, file, text, why)) return true;
    error = std::string(file) + ": " + why;
    return false;
}

} // namespace

// `out` changes only after both files are read and checked, and the first failure is the one
// reported.
bool LoadLevelGenData(const std::string& assetsDir, LevelGenData& out, std::string& error) {
    std::string curveText, piecesText;
    if (!ReadData(assetsDir, kCurveFile, curveText, error) ||
        !ReadData(assetsDir, kPiecesFile, piecesText, error))
        return false;
    LevelGenData data;
    LoadError failed;
    if (!ReadLevelCurve(curveText, kCurveFile, data.curve, failed) ||
        !ReadLevelPieces(piecesText, kPiecesFile, data.pieces, failed)) {
        error = failed.ToString();
        return false;
    }
    out = std::move(data);
    return true;
}

// A new Builder for each call starts the draws afresh, so nothing carries over from an earlier
// level.
std::string GenerateLevel(const LevelGenData& data, int number, uint64_t candidate) {
    return Builder(data, number, candidate).Build();
}

bool GenerateLevelDocument(const std::string& assetsDir, int number, uint64_t candidate,
                           std::string& text, std::string& error) {
    LevelGenData data;
    if (!LoadLevelGenData(assetsDir, data, error)) return false;
    text = GenerateLevel(data, number, candidate);
    return true;
}

// A 64-bit FNV-1a hash of the text. Reading bytes as unsigned char keeps those above 127 from
// being sign-extended into the high bits.
std::string DocumentHash(const std::string& text) {
    uint64_t h = 0xcbf29ce484222325ULL;
    for (unsigned char c : text) {
        h ^= c;
        h *= 0x100000001b3ULL;
    }
    // Sixteen digits and the terminator. Padding with zeros gives each hash the same length, so it
    // can be compared as text with an admitted one.
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(h));
    return hex;
}
