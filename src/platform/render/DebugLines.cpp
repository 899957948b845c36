#include "platform/render/DebugLines.h"

#include "platform/core/World.h"

#include <algorithm>

namespace {

std::vector<DebugLine>& Store() {
    static std::vector<DebugLine> lines;
    return lines;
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
