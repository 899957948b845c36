#include "platform/render/DebugLines.h"

#include "platform/core/World.h"
#include "platform/core/WorldLocal.h"

#include <algorithm>

namespace {

// Each world's lines: they are timed by its clock and drawn in its frames.
WorldLocal<std::vector<DebugLine>> g_lines;

// The current world's lines; with no world, an empty list that nothing keeps.
std::vector<DebugLine>& Store() {
    if (World* world = World::CurrentOrNull()) return g_lines.In(*world);
    thread_local std::vector<DebugLine> none;
    none.clear();
    return none;
}

struct Now {
    int64_t frame = 0;
    double time = 0;
};

Now CurrentTime() {
    World* world = World::CurrentOrNull();
    if (!world) return {};
    return {world->clock().frameCount, world->clock().time};
}

// Drops the lines whose time is over; a line drawn in a frame lasts at least
// until that frame has been rendered.
void Prune(const Now& now) {
    std::erase_if(Store(), [&](const DebugLine& l) {
        if (l.frame == now.frame) return false;
        return l.duration <= 0 || now.time > l.time + double(l.duration) || now.frame < l.frame;
    });
}

} // namespace

void DebugLines::Draw(Vector3 from, Vector3 to, Color color, float duration) {
    const Now now = CurrentTime();
    Prune(now);
    Store().push_back({from, to, color, duration, now.frame, now.time});
}

const std::vector<DebugLine>& DebugLines::Lines() {
    Prune(CurrentTime());
    return Store();
}

void DebugLines::Clear() {
    Store().clear();
}
