// Gates as the rest of the game sees them: through ArrowGate, found in their
// own world's registry, and their clones made by the one cloner.
#include "archery/ArcheryWorld.h"
#include "archery/ArrowCloner.h"
#include "archery/ArrowGate.h"
#include "platform/data/ProjectFile.h"
#include "platform/render/Render.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

namespace {

// Three gates side by side, 6 units apart. The text ends in a comma, so it can only stand in front
// of another entry of an object list. The multiplier is set to 3 to tell it from the template's
// own 2.
const char* kGates = R"(
    {"template": "templates/archery/multiplier_gate.json", "name": "x3", "position": [-6, 2, 10],
     "set": {"Circle/Frame/Volume:MultiplyArrow": {"multiplier": 3}}},
    {"template": "templates/archery/fire_gate.json", "name": "Fire", "position": [0, 2, 10]},
    {"template": "templates/archery/ice_gate.json", "name": "Ice", "position": [6, 2, 10]},)";

// Gates are looked up by the name of their outermost parent, because the component may sit deep
// inside its template. Only gates in the world's registry are searched, so one that is switched
// off gives null, just as an unknown name does.
ArrowGate* Named(World& world, const std::string& root) {
    for (ArrowGate* g : world.components().All<ArrowGate>()) {
        const SceneObject* o = &g->object();
        while (o->parent())
            o = o->parent();
        if (o->name == root) return g;
    }
    return nullptr;
}

// The height is dropped first, so an arrow that climbs or falls has the same yaw as a level one.
float Yaw(Vector3 v) {
    return Vector3::SignedAngle(Vector3(0, 0, 1), Vector3(v.x, 0, v.z), Vector3::up());
}

} // namespace

TEST(GateInterface, TheShippedGatesDescribeThemselves) {
    ArcheryWorld a;
    ASSERT_TRUE(a.Load({.objects = kGates}));
    ASSERT_EQ(a.w->components().All<ArrowGate>().size(), 3u);
    struct Case {
        const char* root;
        int arrows;
        float scatter;
        std::optional<ArrowKind> kind;
        const char* label;
        bool glows, clones;
        const char* ink;
    };
    // The arrow count includes the arrow that hits the gate: 3 means two clones and 1 means none,
    // which is why only the x3 gate has a clone prefab. An empty kind leaves the arrow's kind
    // alone.
    const Case cases[] = {
        {"x3", 3, 3, std::nullopt, "x3", true, true, "#1B2433"},
        {"Fire", 1, 0, ArrowKind::Fire, "FIRE", false, false, "#E8501C"},
        {"Ice", 1, 0, ArrowKind::Ice, "ICE", false, false, "#1C7FE8"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.root);
        const ArrowGate* gate = Named(a.w.world(), c.root);
        ASSERT_NE(gate, nullptr);
        const GateEffect e = gate->Effect();
        EXPECT_EQ(e.arrows, c.arrows);
        EXPECT_EQ(e.fanDegrees, 0);
        EXPECT_EQ(e.scatter, c.scatter);
        EXPECT_EQ(e.kind, c.kind);
        EXPECT_EQ(gate->Label(), c.label);
        ASSERT_NE(gate->LabelText(), nullptr);
        EXPECT_EQ(gate->LabelText()->text, c.label) << "the scene shows what tools repeat";
        EXPECT_EQ(gate->Glow() != nullptr, c.glows);
        EXPECT_EQ(gate->ClonePrefab() != nullptr, c.clones);
        EXPECT_EQ(gate->Ink(), Color::FromHex(c.ink));
        // Every collider of the gate is found as the gate's own volume.
        for (const Collider* volume : gate->object().GetBehavioursInChildren<Collider>(true))
            EXPECT_EQ(ArrowGate::Of(volume->object()), gate);
    }
    // With x3 as the only gate that clones, the mask must hold its layer and no other.
    EXPECT_EQ(ArrowGate::CloningLayerMask(a.w.world()), a.w->layers().GetMask({"Multiplier"}))
        << "the fire and ice gates' layer holds no gate that clones";
}

// Each world lists its own gates, and only those in play.
TEST(GateInterface, EachWorldListsItsOwnLiveGates) {
    // The worlds get different numbers of gates, 1 and 3, so a registry shared between them would
    // show up as a wrong count in both.
    TestWorld one, two;
    std::string error;
    ASSERT_TRUE(LoadProject(one.world(), "project.json", error)) << error;
    ASSERT_TRUE(LoadProject(two.world(), "project.json", error)) << error;
    ASSERT_TRUE(one.LoadJson(R"({"objects": [
        {"template": "templates/archery/fire_gate.json", "name": "Fire"}]})"));
    // The "End" object closes the list after the trailing comma of kGates.
    ASSERT_TRUE(two.LoadJson(std::string(R"({"objects": [)") + kGates + R"({"name": "End"}]})"));
    one.Step();
    two.Step();
    ASSERT_EQ(one->components().All<ArrowGate>().size(), 1u);
    ASSERT_EQ(two->components().All<ArrowGate>().size(), 3u);
    for (const ArrowGate* g : two->components().All<ArrowGate>())
        EXPECT_EQ(&g->world(), &two.world());

    // No frame is stepped between switching the gate off and reading the list, so it has to leave
    // the registry at once.
    Named(two.world(), "Fire")->object().SetActive(false);
    const std::vector<ArrowGate*> live = two->components().All<ArrowGate>();
    EXPECT_EQ(live.size(), 2u) << "a gate out of play is not listed";
    EXPECT_EQ(Named(two.world(), "Fire"), nullptr);
    EXPECT_EQ(one->components().All<ArrowGate>().size(), 1u) << "the other world is untouched";
}

// The cloner on an arrow in flight: what each clone takes from the arrow and
// from the gate's description.
TEST(GateInterface, TheClonerMakesClonesAsTheDescriptionSays) {
    struct Case {
        const char* what;
        GateEffect effect;
        ArrowKind arrowKind, cloneKind;
    };
    // Each case isolates one rule. The first starts with a fire arrow and names no kind, so Fire
    // must come from the arrow; the third starts with a normal arrow, so Ice can only come from
    // the description. The last has a fan but a single arrow, so nothing may turn.
    const Case cases[] = {
        {"scattered, the arrow's kind",
         {.arrows = 3, .scatter = 3},
         ArrowKind::Fire,
         ArrowKind::Fire},
        {"fanned", {.arrows = 3, .fanDegrees = 10}, ArrowKind::Normal, ArrowKind::Normal},
        {"the gate's kind",
         {.arrows = 2, .kind = ArrowKind::Ice},
         ArrowKind::Normal,
         ArrowKind::Ice},
        {"no clone", {.arrows = 1, .fanDegrees = 10}, ArrowKind::Normal, ArrowKind::Normal},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ArcheryWorld a;
        ASSERT_TRUE(a.Load());
        SceneObject* arrow = a.Shoot(25);
        arrow->GetBehaviour<Arrow>()->SetKind(c.arrowKind);
        a.w.Step();
        // Flight and place are copied before the cloning, because a fan also turns the arrow
        // itself and the checks below compare with its earlier course.
        const Vector3 v = arrow->GetBehaviour<Arrow>()->rb->velocity();
        const Vector3 at = arrow->position();
        ArrowMemory memory;
        SceneObject* holder = a.Root("Holder");
        // The description goes straight to the cloner without flying the arrow through a gate, so
        // the case alone sets the number, spread and kind of the clones.
        const int made = CloneArrows(
            {c.effect, a.supply().arrowPref, holder, arrow, at, arrow->rotation()}, memory);
        const int clones = c.effect.arrows - 1;
        ASSERT_EQ(made, clones);
        ASSERT_EQ(memory.size(), size_t(clones)) << "each clone is remembered";
        ASSERT_EQ(a.holder().arrows.size(), size_t(1 + clones)) << "and listed in flight";
        const float fan = c.effect.fanDegrees;
        for (int i = 1; i <= clones; ++i) {
            SCOPED_TRACE(i);
            // The memory holds clones only, while the holder's list starts with the arrow itself.
            // Clone i is therefore memory[i - 1] but arrows[i], and FanAngle is asked with the
            // same i.
            SceneObject& clone = *memory[size_t(i - 1)];
            EXPECT_EQ(a.holder().arrows[size_t(i)].get(), &clone);
            EXPECT_EQ(clone.parent(), holder);
            EXPECT_EQ(ObjectTags::KindOf(clone.tag), c.cloneKind);
            const Vector3 cv = clone.GetBehaviour<Arrow>()->rb->velocity();
            EXPECT_NEAR(cv.magnitude(), v.magnitude(), 1e-3f) << "the arrow's speed";
            EXPECT_NEAR(Yaw(cv) - Yaw(v), c.effect.FanAngle(i), 1e-3f);
            EXPECT_NEAR(Yaw(clone.forward()), Yaw(cv), 1e-3f) << "nose along its flight";
            const Vector3 d = clone.position() - at;
            // Scatter limits x and y separately: with 3, a clone may start at (3, 3), about 4.2
            // from the arrow. Cases without scatter must start at the arrow's place, give or take
            // rounding.
            EXPECT_LE(std::max(std::abs(d.x), std::abs(d.y)), c.effect.scatter + 1e-4f);
            EXPECT_NEAR(d.z, 0, 1e-4f);
        }
        const Vector3 turned = arrow->GetBehaviour<Arrow>()->rb->velocity();
        // For three arrows and a fan of 10 the arrow must turn by -10 degrees. The last case also
        // has a fan of 10 but no clones, so it expects 0.
        EXPECT_NEAR(Yaw(turned) - Yaw(v), clones > 0 ? -fan : 0, 1e-3f)
            << "the arrow itself takes the first place of the fan";
        EXPECT_EQ(ObjectTags::KindOf(arrow->tag), c.arrowKind) << "the arrow keeps its kind";
    }
}
