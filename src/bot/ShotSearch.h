// How the bot chooses a shot. For a stick position it predicts where the bow
// will point and how hard it will shoot once the aim has settled (the bow's
// own formulas), traces the flight with the preview's ballistic formula and
// the level's colliders, and scores it. What each gate crossed does comes
// from its description (see archery/ArrowGate.h): gates that clone multiply the
// arrows, which then cover a patch around the path as wide as their scatter,
// and gates that fan arrows out split the flight into one path per arrow; the
// enemies and the boss in reach of the arrows or of their patches count as
// expected kills.
#pragma once

#include "platform/core/Matrix4x4.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Vector2.h"

#include <vector>

class Bow;

// Something the arrows can kill, as the bot sees it this frame.
struct ShotTarget {
    Vector3 base;         // the foot of its body's axis, world space
    Vector3 velocity;     // measured over the last frames (the finish crowd runs)
    float radius = 0.5f;  // of its body, around the axis
    float height = 1.8f;  // of its body's axis
    float weight = 1;     // how much a kill is worth to the bot
    float hitsToKill = 1; // the boss takes one point of health per arrow
    int id = 0;           // its object's instance id
};

// The bow's geometry for predictions, taken while an arrow is on it.
struct AimModel {
    Matrix4x4 playerParent; // the player object's parent, local to world
    Quaternion parentRotation;
    Vector3 playerPosition, playerScale;
    Vector3 bowPosition, bowScale;
    Vector3 tipInBow;        // the arrow's tip in the bow's space (where the preview starts)
    Vector3 arrowInBow;      // the arrow's own position (its body's) in the bow's space
    float fixedStep = 0.02f; // the physics step the flight is integrated with
    float force = 0, sensitivity = 0;
    int solidMask = 0; // ground, platforms, obstacles and the boss
    int gateMask = 0;  // the layers of the volumes of the gates that clone

    // Nothing when the bow has no arrow or no player object above it.
    static bool From(const Bow& bow, AimModel& out);
    // Where the arrow's tip starts and how fast it leaves once the aim for
    // `stick` has settled; `body` is where the arrow's own position starts.
    void Launch(Vector2 stick, Vector3& origin, Vector3& velocity, Vector3* body = nullptr) const;
};

struct ShotScore {
    float value = -1e30f; // higher is better
    float expectedKills = 0;
    float arrows = 1;    // arrows after the gates
    Vector3 landing;     // where the arrow stops
    int mainTarget = -1; // the target that adds most to the expected kills
};

// Scores the flight of one stick position.
ShotScore ScoreShot(const AimModel& aim, Vector2 stick, const std::vector<ShotTarget>& targets);

// The best stick position found: a coarse grid over the stick's disc, then
// finer grids around the best ones. Positions are whole pixels of a stick
// with `radius` pixels, returned as offsets from the stick's centre.
struct ShotChoice {
    Vector2 offset; // pixels
    ShotScore score;
};
// `coarse`, when given, receives the coarse grid's choices, best first.
ShotChoice ChooseShot(const AimModel& aim, const std::vector<ShotTarget>& targets, int radius,
                      std::vector<ShotChoice>* coarse = nullptr);
// The same search limited to `span` pixels around `around`.
ShotChoice RefineShot(const AimModel& aim, const std::vector<ShotTarget>& targets, int radius,
                      Vector2 around, int span);
