// The bot's prediction of a shot through gates, for a kind of gate the game
// does not know: the bot reads only the gate's description.
#include "archery/ArcheryWorld.h"
#include "archery/ArrowGate.h"
#include "bot/ShotSearch.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// A gate no game code names, on a layer no mask of the game names.
class OddGate : public ArrowGate {
public:
    GateEffect effect;
    GateEffect Effect() const override { return effect; }
    std::string Label() const override { return "?"; }
};

constexpr int kOddLayer = 20;

// A bow at (0, 2, 0.5) shooting level along +z at 25 units a second for a
// centred stick, the ground at y 0, and an odd gate across the line of fire at `z`.
struct Range {
    ArcheryWorld a;
    AimModel aim;

    Range(GateEffect effect, float z, float x = 0) {
        EXPECT_TRUE(a.Load());
        SceneObject* gate = a.w->CreateObject("Odd gate");
        gate->SetLayer(kOddLayer);
        gate->SetPosition({x, 2, z});
        auto* volume = gate->AddBehaviour<BoxCollider>();
        volume->isTrigger = true;
        volume->size = {3, 3.5f, 0.8f};
        gate->AddBehaviour<OddGate>()->effect = effect;
        a.w.Step();
        aim.playerPosition = {0, 2, 0};
        aim.playerScale = aim.bowScale = Vector3::one();
        aim.tipInBow = {0, 0, 0.5f};
        aim.force = 20;
        aim.sensitivity = 10;
        aim.solidMask = a.w->layers().GetMask({"Ground"});
        // As AimModel::From takes it: the preview's gate layers and the live gates' own.
        aim.gateMask =
            a.w->layers().GetMask({"Multiplier"}) | ArrowGate::CloningLayerMask(a.w.world());
    }
};

ShotTarget Target(Vector3 base) {
    ShotTarget t;
    t.base = base;
    t.radius = 0.3f;
    return t;
}

} // namespace

TEST(ShotSearch, TheArrowsOfAnUnknownGateCountAsItsDescriptionSays) {
    struct Case {
        const char* what;
        GateEffect effect;
        float x; // of the gate
        float arrows;
    };
    const Case cases[] = {
        {"four out of one", {.arrows = 4, .scatter = 1}, 0, 4},
        {"one out of one", {.arrows = 1}, 0, 1},
        {"off the path", {.arrows = 4, .scatter = 1}, 10, 1},
        {"fanned in two", {.arrows = 2, .fanDegrees = 8}, 0, 2},
        {"fanned in three", {.arrows = 3, .fanDegrees = 8}, 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Range r(c.effect, 6, c.x);
        EXPECT_EQ((r.aim.gateMask & (1 << kOddLayer)) != 0, c.effect.Clones())
            << "the layer of a gate that clones is searched";
        EXPECT_EQ(ScoreShot(r.aim, {0, 0}, {}).arrows, c.arrows);
    }
}

// Two targets 8° to either side of the line of fire beyond the gate: only the
// arrows of a fan reach them, and the bot expects both to fall.
TEST(ShotSearch, AFanReachesTargetsBesideThePathAndAScatterSpreadsAroundIt) {
    const float z = 10, side = (z - 3) * std::tan(8 * 3.14159265f / 180);
    const std::vector<ShotTarget> beside{Target({-side, 0, z}), Target({side, 0, z})};
    struct Case {
        const char* what;
        GateEffect effect;
        float least, most; // expected kills
    };
    const Case cases[] = {
        {"no clones", {.arrows = 1, .fanDegrees = 8}, 0, 0.05f},
        {"fanned", {.arrows = 2, .fanDegrees = 8}, 1.8f, 2},
        {"scattered", {.arrows = 2, .scatter = 3}, 0.05f, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Range r(c.effect, 3);
        const ShotScore score = ScoreShot(r.aim, {0, 0}, beside);
        EXPECT_GE(score.expectedKills, c.least);
        EXPECT_LE(score.expectedKills, c.most);
    }
    // The shot arrow takes the first place of the fan: it lands to the left.
    Range r({.arrows = 2, .fanDegrees = 8}, 3);
    EXPECT_LT(ScoreShot(r.aim, {0, 0}, {}).landing.x, -0.5f);
}
