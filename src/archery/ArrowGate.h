// Every kind of gate an arrow flies through (multiplier, fire, ice, split and
// any added later) is an ArrowGate. The preview, the bot, the level tools and the
// effects learn from it what crossing the gate does and how the gate shows,
// never from its class. Live gates are listed in their world's component
// registry: `world.components().All<ArrowGate>()`.
#pragma once

#include "archery/ObjectTags.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Color.h"

#include <optional>
#include <string>

class NeaonActivator;
class PoolObject;
class TextLabel;
class World;

// What crossing a gate does to one arrow.
struct GateEffect {
    int arrows = 1; // arrows that leave for each that enters: itself and arrows - 1 clones
    // The arrows that leave spread evenly from -fanDegrees to +fanDegrees about
    // the flight direction, turned about the world's up axis (0: all keep it).
    float fanDegrees = 0;
    float scatter = 0;             // clones start up to this far off in world x and y
    std::optional<ArrowKind> kind; // the kind they leave with; none: each keeps its own

    bool Clones() const { return arrows > 1; }
    // The turn in degrees of the i-th arrow that leaves (0: the arrow itself).
    float FanAngle(int i) const {
        return arrows < 2 ? 0 : -fanDegrees + 2 * fanDegrees * float(i) / float(arrows - 1);
    }
};

class ArrowGate : public Behaviour {
public:
    using ListedAs = ArrowGate;

    // What it does to each arrow crossing it, as it stands now.
    virtual GateEffect Effect() const = 0;
    // Its text ("x2", "FIRE"), as tools and effects repeat it.
    virtual std::string Label() const = 0;
    // The label it shows in the scene (to fade or pop it); nullptr when it has none.
    virtual TextLabel* LabelText() const { return nullptr; }
    // The glow the preview lights while the aimed path runs through the gate:
    // by default the NeaonActivator on the gate's object or above it.
    virtual NeaonActivator* Glow() const;
    // The pooled arrow template its clones come from; nullptr for one that makes none.
    virtual PoolObject* ClonePrefab() const { return nullptr; }
    // The colour drawings of the level (the level map) mark it in.
    virtual Color Ink() const { return Color::FromHex("#1B2433"); }

    // The gate whose volume is on `volume`: an ArrowGate there or above it.
    static ArrowGate* Of(const SceneObject& volume);
    // The layers of the colliders of `world`'s live gates that make clones: what
    // a prediction of the arrows' number must look for.
    static int CloningLayerMask(const World& world);
};
