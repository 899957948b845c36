/*
 * Draws a particle's starting values and colours from the designer's settings, and presents each
 * settings group's fields by name to a visitor. Evaluate and ShapeModule::Emit change nothing in
 * the settings and take the random source from the caller, so a result depends on the settings and
 * on how far that source has advanced. The number of draws is therefore part of the behaviour.
 * Gradients draw nothing; they sample their colour keys and alpha keys separately through one
 * shared interpolation.
 */
#include "platform/particles/ParticleModules.h"

#include "platform/core/Mathf.h"

float MinMaxFloat::Evaluate(RandomSource& random) const {
    // A constant leaves the source untouched, so a change of mode shifts what later callers draw
    // from it.
    return mode == MinMaxMode::Constant ? constant : random.Range(min, max);
}

void MinMaxFloat::fields(FieldVisitor& v) {
    v("mode", mode);
    v("constant", constant);
    v("min", min);
    v("max", max);
}

Color MinMaxColor::Evaluate(RandomSource& random) const {
    // A single draw mixes the whole colour, so results lie on the line between the two: red to
    // blue with a draw of 0.25 gives (0.75, 0, 0.25).
    return mode == MinMaxMode::Constant ? constant : Color::Lerp(min, max, random.Value());
}

void MinMaxColor::fields(FieldVisitor& v) {
    v("mode", mode);
    v("constant", constant);
    v("min", min);
    v("max", max);
}

void GradientColorKey::fields(FieldVisitor& v) {
    v("color", color);
    v("time", time);
}

void GradientAlphaKey::fields(FieldVisitor& v) {
    v("alpha", alpha);
    v("time", time);
}

namespace {

// The value of keys (time, value) at t: linear between neighbours, held past the ends.
template <class Keys, class Get> auto Interpolate(const Keys& keys, float t, Get get) {
    using Value = decltype(get(keys[0]));
    size_t n = keys.size();
    // The first key is read without a check, so the list must not be empty. The walk below relies
    // on ascending times.
    if (t <= keys[0].time) return get(keys[0]);
    for (size_t i = 1; i < n; ++i) {
        if (t > keys[i].time) continue;
        float span = keys[i].time - keys[i - 1].time;
        // Here t lies past key i - 1 and not past key i: keys at 0.2 and 0.6 with t = 0.3 give u =
        // 0.25. Two keys sharing a time make a hard step, with the earlier one holding at exactly
        // that time.
        float u = span > 0 ? (t - keys[i - 1].time) / span : 1;
        Value a = get(keys[i - 1]), b = get(keys[i]);
        return a + (b - a) * u;
    }
    return get(keys[n - 1]);
}

} // namespace

Color Gradient::Evaluate(float t) const {
    Color c = Color::white();
    if (!colorKeys.empty())
        c = Interpolate(colorKeys, t, [](const GradientColorKey& k) { return k.color; });
    // Alpha keys replace whatever alpha the colour keys gave. Without keys of either kind the
    // result stays white.
    if (!alphaKeys.empty())
        c.a = Interpolate(alphaKeys, t, [](const GradientAlphaKey& k) { return k.alpha; });
    return c;
}

void Gradient::fields(FieldVisitor& v) {
    v("colorKeys", colorKeys);
    v("alphaKeys", alphaKeys);
}

void MainModule::fields(FieldVisitor& v) {
    v("duration", duration);
    v("looping", looping);
    v("playOnAwake", playOnAwake);
    v("startDelay", startDelay);
    v("startLifetime", startLifetime);
    v("startSpeed", startSpeed);
    v("startSize", startSize);
    v("startColor", startColor);
    v("gravityModifier", gravityModifier);
    v("simulationSpace", simulationSpace);
    v("maxParticles", maxParticles);
}

void Burst::fields(FieldVisitor& v) {
    v("time", time);
    v("count", count);
}

void EmissionModule::fields(FieldVisitor& v) {
    v("enabled", enabled);
    v("rateOverTime", rateOverTime);
    v("bursts", bursts);
}

void ShapeModule::Emit(RandomSource& random, Vector3& position, Vector3& direction) const {
    if (!enabled) {
        position = Vector3::zero();
        direction = Vector3::forward();
        return;
    }
    switch (shape) {
    case EmitShape::Sphere: {
        Vector3 p = random.InsideUnitSphere();
        position = p * radius;
        // Uses the unit point rather than the scaled position, so a radius of 0 still sends
        // particles out in all directions. A point within 1e-4 of the centre is too short to
        // normalise and gets a fresh direction.
        direction = p.sqrMagnitude() > 1e-8f ? p.normalized() : random.OnUnitSphere();
        return;
    }
    case EmitShape::Cone: {
        // A point of the unit disc; the farther out, the more the direction opens.
        float angle = random.Range(0.0f, 2 * Mathf::PI);
        // The square root spreads points evenly over the disc's area: half the radius encloses a
        // quarter of it, and a draw of 0.25 gives r = 0.5.
        float r = Mathf::Sqrt(random.Value());
        Vector3 disc(r * Mathf::Cos(angle), r * Mathf::Sin(angle), 0);
        position = disc * radius;
        // At the rim tan(angle) sideways against 1 forward is exactly `angle`; at the centre the
        // particle flies straight along +z. The local `angle` is the position around the disc,
        // hence `this->` for the setting.
        direction =
            (Vector3::forward() + disc * Mathf::Tan(this->angle * Mathf::Deg2Rad)).normalized();
        return;
    }
    case EmitShape::Box:
        position =
            Vector3(random.Range(-0.5f, 0.5f) * boxSize.x, random.Range(-0.5f, 0.5f) * boxSize.y,
                    random.Range(-0.5f, 0.5f) * boxSize.z);
        direction = Vector3::forward();
        return;
    }
}

void ShapeModule::fields(FieldVisitor& v) {
    v("enabled", enabled);
    v("shape", shape);
    v("radius", radius);
    v("angle", angle);
    v("boxSize", boxSize);
}

void ColorOverLifetimeModule::fields(FieldVisitor& v) {
    v("enabled", enabled);
    v("gradient", gradient);
}
