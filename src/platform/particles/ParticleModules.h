// The designer-set settings of a particle system, grouped as in the editor:
// main, emission, shape and colour over lifetime. In scene files each group is
// an object of its fields, e.g.
//   "main": { "duration": 1.5, "looping": false, "startLifetime": { "mode": "TwoConstants",
//             "min": 0.5, "max": 1 }, "startColor": { "constant": [1, 0, 0, 1] } },
//   "emission": { "rateOverTime": 0, "bursts": [ { "time": 0, "count": 30 } ] },
//   "shape": { "shape": "Sphere", "radius": 0.5 },
//   "colorOverLifetime": { "enabled": true, "gradient": {
//             "colorKeys": [ { "color": [1, 1, 1], "time": 0 } ],
//             "alphaKeys": [ { "alpha": 1, "time": 0 }, { "alpha": 0, "time": 1 } ] } }
#pragma once

#include "platform/core/Color.h"
#include "platform/core/Fields.h"
#include "platform/core/Random.h"
#include "platform/core/Vector3.h"

#include <vector>

enum class MinMaxMode { Constant, TwoConstants };
VOLLEY_ENUM(MinMaxMode, {{"Constant", 0}, {"TwoConstants", 1}});

enum class SimulationSpace { Local, World };
VOLLEY_ENUM(SimulationSpace, {{"Local", 0}, {"World", 1}});

enum class EmitShape { Sphere, Cone, Box };
VOLLEY_ENUM(EmitShape, {{"Sphere", 0}, {"Cone", 1}, {"Box", 2}});

// A number that is either `constant` or drawn between `min` and `max` per particle.
struct MinMaxFloat {
    MinMaxMode mode = MinMaxMode::Constant;
    float constant = 0;
    float min = 0;
    float max = 0;
    MinMaxFloat() = default;
    MinMaxFloat(float c) : constant(c) {}
    float Evaluate(RandomSource& random) const;
    void fields(FieldVisitor& v);
};

// A colour that is either `constant` or mixed at random between `min` and `max`.
struct MinMaxColor {
    MinMaxMode mode = MinMaxMode::Constant;
    Color constant = Color::white();
    Color min = Color::white();
    Color max = Color::white();
    Color Evaluate(RandomSource& random) const;
    void fields(FieldVisitor& v);
};

struct GradientColorKey {
    Color color = Color::white();
    float time = 0;
    void fields(FieldVisitor& v);
};

struct GradientAlphaKey {
    float alpha = 1;
    float time = 0;
    void fields(FieldVisitor& v);
};

// Colour keys and alpha keys over 0..1, each interpolated linearly and held past the ends.
struct Gradient {
    std::vector<GradientColorKey> colorKeys;
    std::vector<GradientAlphaKey> alphaKeys;
    Color Evaluate(float t) const;
    void fields(FieldVisitor& v);
};

struct MainModule {
    float duration = 5;  // seconds of one emission cycle
    bool looping = true; // start the next cycle when one ends
    bool playOnAwake = true;
    MinMaxFloat startDelay{0};
    MinMaxFloat startLifetime{5};
    MinMaxFloat startSpeed{5};
    MinMaxFloat startSize{1};
    MinMaxColor startColor;
    float gravityModifier = 0; // times the world's gravity (0, -9.81, 0)
    SimulationSpace simulationSpace = SimulationSpace::Local;
    int maxParticles = 1000;
    void fields(FieldVisitor& v);
};

struct Burst {
    float time = 0; // seconds into the cycle
    int count = 30;
    void fields(FieldVisitor& v);
};

struct EmissionModule {
    bool enabled = true;
    float rateOverTime = 10; // particles per second
    std::vector<Burst> bursts;
    void fields(FieldVisitor& v);
};

// Where particles start and which way they fly, in the system's local space: a
// sphere flings them outward from its volume, a cone from a disc of `radius`
// along +z opening by `angle` degrees at its rim, a box from its volume along +z.
struct ShapeModule {
    bool enabled = true;
    EmitShape shape = EmitShape::Cone;
    float radius = 1;
    float angle = 25;
    Vector3 boxSize = Vector3::one();
    // A start position and unit direction.
    void Emit(RandomSource& random, Vector3& position, Vector3& direction) const;
    void fields(FieldVisitor& v);
};

struct ColorOverLifetimeModule {
    bool enabled = false;
    Gradient gradient;
    void fields(FieldVisitor& v);
};
