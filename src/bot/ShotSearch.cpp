#include "bot/ShotSearch.h"

#include "archery/ArrowGate.h"
#include "archery/Bow.h"
#include "archery/TrajectoryRenderer.h"
#include "platform/core/World.h"
#include "platform/physics/Physics.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kPoints = TrajectoryRenderer::kPoints;
constexpr float kStep = TrajectoryRenderer::kTimeStep;
constexpr float kLowestPoint = -20;
constexpr float kArrowRadius = 0.1f; // the arrow's own half width
constexpr float kCloneReach = 0.6f;  // clones raised by the scatter fly on this much longer
constexpr float kSureRoom = 0.3f;    // a path this far inside a body surely hits it
constexpr float kFootClear = 0.3f;   // the lowest part of a body that arrows reach
constexpr int kAimedTargets = 8;     // targets the search also aims straight at
constexpr size_t kMostBranches = 32; // fanning gates past this many paths fan no further

struct GateCrossing {
    float time; // in the volley's time, from the shot
    GateEffect effect;
};

struct Flight {
    float stopTime = kPoints * kStep;
    Vector3 stop;
    std::vector<GateCrossing> gates;
};

// The preview's formula, for the arrow's body, with two corrections the
// real flight shows: the physics steps drop a body by half a step's worth of
// gravity more per second than the formula, and the tip, which meets things
// first, turns with the velocity around the body instead of keeping its start
// offset.
struct Ballistic {
    Vector3 body, velocity, g;
    float length = 0, step = 0;
    Vector3 BodyAt(float t) const {
        return body + velocity * t + 0.5f * g * t * t + 0.5f * g * step * t;
    }
    Vector3 At(float t) const {
        const Vector3 p = BodyAt(t);
        const Vector3 v = velocity + g * t;
        const float speed = v.magnitude();
        return speed > 1e-6f ? p + v * (length / speed) : p;
    }
};

// The preview's path, point by point 0.05 s apart from `start` in the
// volley's time, tested against the gates (each once: `seen` holds those
// already passed) and against what stops an arrow.
Flight Trace(const AimModel& aim, const Ballistic& path, float start,
             std::vector<const ArrowGate*>& seen) {
    Flight f;
    Vector3 previous = path.At(0);
    f.stop = path.At(f.stopTime);
    f.stopTime = start + f.stopTime;
    for (int i = 1; i < kPoints; ++i) {
        const float t0 = (i - 1) * kStep;
        const Vector3 p = path.At(i * kStep);
        if (p.y < kLowestPoint) {
            f.stopTime = start + i * kStep;
            f.stop = p;
            break;
        }
        const Vector3 delta = p - previous;
        float length = delta.magnitude();
        if (length < 1e-6f) continue;
        const Vector3 dir = delta / length;
        RaycastHit hit;
        const bool stopped =
            aim.solidMask != 0 && Physics::Raycast(previous, dir, hit, length, aim.solidMask,
                                                   QueryTriggerInteraction::Ignore);
        const float reach = stopped ? hit.distance : length;
        if (aim.gateMask != 0)
            for (const RaycastHit& h : Physics::RaycastAll(previous, dir, reach, aim.gateMask,
                                                           QueryTriggerInteraction::Collide)) {
                const ArrowGate* gate = h.collider ? ArrowGate::Of(h.collider->object()) : nullptr;
                if (!gate || std::find(seen.begin(), seen.end(), gate) != seen.end()) continue;
                seen.push_back(gate);
                f.gates.push_back({start + (t0 + kStep * h.distance / length), gate->Effect()});
            }
        if (stopped) {
            f.stopTime = start + (t0 + kStep * hit.distance / length);
            f.stop = hit.point;
            break;
        }
        previous = p;
    }
    return f;
}

bool Fans(const GateEffect& e) {
    return e.Clones() && e.fanDegrees != 0;
}

// One arrow of the volley from where it starts (the bow, or a gate that fans
// arrows out) to where it stops, with the gates that scatter clones around it
// on the way, those it passed before it started included.
struct Branch {
    Ballistic path;                      // local time: from `start`
    float start = 0;                     // in the volley's time
    Vector3 origin;                      // its tip at the start
    Vector3 velocity;                    // its body's velocity at the start
    Flight flight;                       // in the volley's time
    std::vector<GateCrossing> scattered; // the gates that scatter its clones, in order
    std::vector<const ArrowGate*> seen;  // the gates it has passed
    int next = -1; // the branch that goes on as this arrow after a fan; -1: none
    // Its heading over the ground, once it ends: the unit vector and the one to
    // its right, and its speed along them (0: it flies straight up or down).
    Vector3 along, side;
    float speed = 0;

    void Head() {
        const Vector3 horizontal(velocity.x, 0, velocity.z);
        speed = horizontal.magnitude();
        if (speed < 1e-3f) return;
        along = horizontal / speed;
        side = Vector3(along.z, 0, -along.x);
    }
};

// Traces `b` and splits it at the first gate that fans arrows out: the
// branch stops there, and one new branch per arrow leaving that gate goes on.
void Grow(const AimModel& aim, std::vector<Branch>& branches, size_t index) {
    Branch b = std::move(branches[index]);
    b.flight = Trace(aim, b.path, b.start, b.seen);
    auto fan = std::find_if(b.flight.gates.begin(), b.flight.gates.end(),
                            [](const GateCrossing& c) { return Fans(c.effect); });
    const bool split = fan != b.flight.gates.end() &&
                       branches.size() + size_t(fan->effect.arrows) <= kMostBranches + 1;
    if (split) {
        const GateCrossing crossing = *fan;
        b.flight.gates.erase(fan, b.flight.gates.end());
        const float local = crossing.time - b.start;
        b.flight.stopTime = crossing.time;
        b.flight.stop = b.path.At(local);
        for (const GateCrossing& c : b.flight.gates)
            if (c.effect.Clones()) b.scattered.push_back(c);
        const Vector3 body = b.path.BodyAt(local);
        const Vector3 v = b.path.velocity + b.path.g * local;
        const size_t first = branches.size();
        for (int i = 0; i < crossing.effect.arrows; ++i) {
            Branch child;
            const Vector3 turned =
                Quaternion::AngleAxis(crossing.effect.FanAngle(i), Vector3::up()) * v;
            child.path = {body, turned, b.path.g, b.path.length, b.path.step};
            child.start = crossing.time;
            child.origin = child.path.At(0);
            child.velocity = turned;
            child.scattered = b.scattered;
            child.seen = b.seen;
            branches.push_back(std::move(child));
        }
        b.next = int(first);
        branches[index] = std::move(b);
        for (size_t i = first; i < branches.size(); ++i)
            Grow(aim, branches, i);
        return;
    }
    for (const GateCrossing& c : b.flight.gates)
        if (c.effect.Clones()) b.scattered.push_back(c);
    b.Head();
    branches[index] = std::move(b);
}

// Length of the overlap of [a0, a1] and [b0, b1].
float Overlap(float a0, float a1, float b0, float b1) {
    return std::max(0.0f, std::min(a1, b1) - std::max(a0, b0));
}

} // namespace

bool AimModel::From(const Bow& bow, AimModel& out) {
    const SceneObject& bowObject = bow.object();
    const SceneObject* player = bowObject.parent();
    const SceneObject* arrow = bow.arrow.get();
    if (!player || !arrow || arrow->childCount() == 0) return false;
    const SceneObject* parent = player->parent();
    out.playerParent = parent ? parent->localToWorldMatrix() : Matrix4x4::identity();
    out.parentRotation = parent ? parent->rotation() : Quaternion::identity();
    out.playerPosition = player->localPosition();
    out.playerScale = player->localScale();
    out.bowPosition = bowObject.localPosition();
    out.bowScale = bowObject.localScale();
    out.tipInBow = bowObject.InverseTransformPoint(arrow->GetChild(0)->position());
    out.arrowInBow = bowObject.InverseTransformPoint(arrow->position());
    out.fixedStep = bowObject.world().clock().fixedDeltaTime;
    out.force = bow.force;
    out.sensitivity = bow.bowSensitivity;
    const TrajectoryRenderer* preview = bow.trajRend.get();
    const Layers& layers = bowObject.world().layers();
    out.solidMask = (preview ? preview->platformsLayerMask : 0) |
                    layers.GetMask({"Ground", "Obstacle", "Boss"});
    // The preview's gate layers and those of every live gate that clones: no such
    // gate is missed for being on a layer of its own. The bot leaves the arrows'
    // kinds out of its count, so gates that only change the kind need no rays.
    out.gateMask = (preview ? preview->multipliersLayerMask : layers.GetMask({"Multiplier"})) |
                   ArrowGate::CloningLayerMask(bowObject.world());
    return true;
}

void AimModel::Launch(Vector2 d, Vector3& origin, Vector3& velocity, Vector3* body) const {
    const float pitch = d.y * sensitivity;
    const float yaw = d.x * 1.5f * sensitivity;
    const Quaternion bowTarget = Quaternion::Euler(-pitch, yaw, 0);
    const Quaternion playerTarget = Quaternion::Euler(pitch * -0.5f, yaw * 0.5f, 0);
    const Matrix4x4 player =
        playerParent * Matrix4x4::TRS(playerPosition, playerTarget, playerScale);
    const Matrix4x4 bow = player * Matrix4x4::TRS(bowPosition, bowTarget, bowScale);
    origin = bow.MultiplyPoint3x4(tipInBow);
    if (body) *body = bow.MultiplyPoint3x4(arrowInBow);
    const float power = (d.y + 2.5f) * 0.5f * force;
    velocity = (parentRotation * playerTarget * bowTarget * Vector3::forward()) * power;
}

namespace {

// A branch's share of the hits on one target.
struct Share {
    bool reaches = false; // the target's depth lies within the branch's flight
    float direct = 0;     // of the branch's own arrow, 0 to 1
    float hits = 0;       // its own arrow's and its clones'
};

Share Hits(const Branch& b, const ShotTarget& target, float& flatDistance) {
    Share share;
    const Vector3 v = b.velocity, o = b.origin, g = b.path.g;
    const float speed = b.speed;
    if (speed < 1e-3f) return share;
    const Vector3 along = b.along, side = b.side;
    const Flight& flight = b.flight;
    // When the arrow passes the target's depth, with the target where it will be then.
    float t = b.start + Vector3::Dot(target.base - o, along) / speed;
    Vector3 q = target.base + target.velocity * std::max(0.0f, t);
    t = b.start + Vector3::Dot(q - o, along) / speed;
    Vector3 flat = flight.stop - q;
    flat.y = 0;
    flatDistance = flat.magnitude();
    if (t < b.start || t > flight.stopTime + kCloneReach) return share;
    share.reaches = true;

    const float local = t - b.start;
    const Vector3 p = b.path.At(local);
    const float lateral = Vector3::Dot(q - p, side);
    const float reach = target.radius + kArrowRadius;
    // Falling while it crosses the body's depth, the path meets a taller slice of it.
    const float fall = std::abs(v.y + g.y * local) * (2 * target.radius) / speed;
    // Low at the feet an arrow meets the ground before the body.
    const float low = q.y + kFootClear - p.y - fall / 2;
    const float high = q.y + target.height - p.y + fall / 2 + kArrowRadius;

    // A direct hit counts in full with room to spare on every side of the body.
    if (t <= flight.stopTime + 0.05f) {
        const float room = std::min({reach - std::abs(lateral), -low, high});
        share.direct = std::clamp(room / kSureRoom, 0.0f, 1.0f);
    }
    share.hits = share.direct;

    // The clones of the gates passed before this point, scattered around the path.
    float arrows = 1, squares = 0;
    int crossings = 0;
    for (const GateCrossing& gc : b.scattered)
        if (gc.time < t) {
            arrows *= gc.effect.arrows;
            squares += gc.effect.scatter * gc.effect.scatter;
            ++crossings;
        }
    if (arrows <= 1) return share;
    // The spread grows as a random walk, the root of the summed squares; it is
    // written as the mean square's root times √n, so that n equal scatters s
    // give exactly s·√n.
    const float w = std::sqrt(squares / float(crossings)) * std::sqrt(float(crossings));
    if (w < 1e-6f) {
        // Unscattered clones fly the arrow's own path.
        share.hits += (arrows - 1) * share.direct;
        return share;
    }
    const float sx = std::abs(side.x);
    float xShare;
    if (sx > 0.2f) {
        const float a = (lateral - reach) / side.x, c = (lateral + reach) / side.x;
        xShare = Overlap(std::min(a, c), std::max(a, c), -w, w) / (2 * w);
    } else {
        xShare = std::abs(lateral) < reach ? 1.0f : 0.0f;
    }
    const float yShare = Overlap(low, high, -w, w) / (2 * w);
    share.hits += (arrows - 1) * xShare * yShare;
    return share;
}

// The arrows a branch stands for: its own and its scattered clones.
float Arrows(const Branch& b) {
    float arrows = 1;
    for (const GateCrossing& gc : b.scattered)
        arrows *= gc.effect.arrows;
    return arrows;
}

} // namespace

ShotScore ScoreShot(const AimModel& aim, Vector2 stick, const std::vector<ShotTarget>& targets) {
    ShotScore score;
    Vector3 o, v, body;
    aim.Launch(stick, o, v, &body);
    const Vector3 g = Physics::gravity();
    std::vector<Branch> branches(1);
    branches[0].path = {body, v, g, (o - body).magnitude(), aim.fixedStep};
    branches[0].origin = o;
    branches[0].velocity = v;
    Grow(aim, branches, 0);
    // The shot arrow itself goes on as the first arrow of every fan.
    const Branch* shot = &branches[0];
    while (shot->next >= 0)
        shot = &branches[size_t(shot->next)];
    score.landing = shot->flight.stop;

    const Vector3 horizontal(v.x, 0, v.z);
    if (horizontal.magnitude() < 1e-3f) return score;

    float kills = 0, nearest = 1e9f, most = 0;
    for (size_t i = 0; i < targets.size(); ++i) {
        const ShotTarget& target = targets[i];
        const float before = kills;
        // Over the arrows that end their flight: they miss together or each
        // hits on its own.
        bool reached = false;
        float miss = 1, cloneHits = 0, hits = 0;
        for (const Branch& b : branches) {
            if (b.next >= 0) continue;
            float flat = 1e9f;
            const Share share = Hits(b, target, flat);
            if (&b == shot) nearest = std::min(nearest, flat);
            if (!share.reaches) continue;
            reached = true;
            miss *= 1.0f - share.direct;
            cloneHits += share.hits - share.direct;
            hits += share.hits;
        }
        if (!reached) continue;
        if (target.hitsToKill > 1)
            kills += target.weight * std::min(hits, target.hitsToKill);
        else
            kills += target.weight * (1.0f - miss * std::exp(-cloneHits));
        if (kills - before > most) {
            most = kills - before;
            score.mainTarget = int(i);
        }
    }

    float arrows = 0;
    for (const Branch& b : branches)
        if (b.next < 0) arrows += Arrows(b);
    score.arrows = arrows;
    score.expectedKills = kills;
    // Ties go to more arrows, then to landing nearer the targets.
    score.value = kills + 0.02f * std::log(arrows) - (targets.empty() ? 0 : 0.002f * nearest);
    return score;
}

namespace {

void Grid(const AimModel& aim, const std::vector<ShotTarget>& targets, float radius, Vector2 centre,
          int span, int step, std::vector<ShotChoice>& out) {
    for (int y = -span; y <= span; y += step)
        for (int x = -span; x <= span; x += step) {
            const Vector2 offset(std::round(centre.x) + x, std::round(centre.y) + y);
            const float length = offset.magnitude();
            if (length < 1 || length > radius) continue;
            out.push_back({offset, ScoreShot(aim, offset / radius, targets)});
        }
}

bool Better(const ShotChoice& a, const ShotChoice& b) {
    return a.score.value > b.score.value;
}

} // namespace

ShotChoice RefineShot(const AimModel& aim, const std::vector<ShotTarget>& targets, int radius,
                      Vector2 around, int span) {
    std::vector<ShotChoice> found;
    const int step = std::max(1, span / 4);
    Grid(aim, targets, float(radius), around, span, step, found);
    if (found.empty()) return {around, ScoreShot(aim, around / float(radius), targets)};
    ShotChoice best = *std::min_element(found.begin(), found.end(), Better);
    if (step > 1) {
        found.clear();
        Grid(aim, targets, float(radius), best.offset, step, 1, found);
        if (!found.empty()) best = *std::min_element(found.begin(), found.end(), Better);
    }
    return best;
}

namespace {

// Stick positions that turn the bow straight at a target, every height of
// the stick: far targets are narrower than the coarse grid's steps.
void TowardTargets(const AimModel& aim, const std::vector<ShotTarget>& targets, int radius,
                   std::vector<ShotChoice>& out) {
    float best = 0;
    for (const ShotTarget& t : targets)
        best = std::max(best, t.weight);
    const Vector3 from = aim.playerParent.MultiplyPoint3x4(aim.playerPosition);
    int tried = 0;
    for (const ShotTarget& t : targets) {
        if (t.weight < 0.95f * best || tried == kAimedTargets || aim.sensitivity <= 0) continue;
        ++tried;
        const Vector3 local = Quaternion::Inverse(aim.parentRotation) * (t.base - from);
        const float yaw = std::atan2(local.x, local.z) * 57.29578f;
        // The bow turns 1.5 times the sensitivity per unit of stick, the player half that.
        const float x = std::round(yaw / (2.25f * aim.sensitivity) * radius);
        for (int y = -radius; y <= radius; y += 2)
            for (int dx = -1; dx <= 1; ++dx) {
                const Vector2 offset(x + dx, float(y));
                const float length = offset.magnitude();
                if (length < 1 || length > radius) continue;
                out.push_back({offset, ScoreShot(aim, offset / float(radius), targets)});
            }
    }
}

} // namespace

ShotChoice ChooseShot(const AimModel& aim, const std::vector<ShotTarget>& targets, int radius,
                      std::vector<ShotChoice>* coarseOut) {
    std::vector<ShotChoice> coarse;
    const int step = std::max(1, radius / 12);
    Grid(aim, targets, float(radius), {0, 0}, radius, step, coarse);
    TowardTargets(aim, targets, radius, coarse);
    if (coarse.empty()) return {{0, float(std::max(1, radius / 2))}, {}};
    std::sort(coarse.begin(), coarse.end(), Better);
    ShotChoice best = coarse.front();
    const size_t tries = std::min<size_t>(8, coarse.size());
    for (size_t i = 0; i < tries; ++i) {
        ShotChoice refined = RefineShot(aim, targets, radius, coarse[i].offset, step);
        if (Better(refined, best)) best = refined;
    }
    if (coarseOut) *coarseOut = std::move(coarse);
    return best;
}
