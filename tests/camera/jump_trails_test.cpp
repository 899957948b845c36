// The player's flight trails during a jump, frame by frame, as the travel
// camera sees them: every point of both trails stays well ahead of the lens,
// where a trail 0.2 wide is a thin streak and not a beam across the screen.
#include "arena/JourneyWorld.h"

#include "platform/render/Render.h"
#include "platform/vcam/VirtualCamera.h"

#include <gtest/gtest.h>

using journey::ClusterSpec;
using journey::JourneyWorld;
using journey::Level;
using journey::PlatformSpec;

namespace {

// Depth in front of the camera object of the nearest trail point, over all trails.
float NearestTrailDepth(JourneyWorld& j, const SceneObject& camera) {
    float nearest = 1e9f;
    for (TrailRenderer* trail : j.player->GetBehavioursInChildren<TrailRenderer>(true))
        for (const TrailRenderer::Point& p : trail->points())
            nearest =
                std::min(nearest, Vector3::Dot(p.position - camera.position(), camera.forward()));
    return nearest;
}

} // namespace

TEST(JumpTrails, StayFarAheadOfTheTravelCameraThroughTheJumpAndLanding) {
    struct Case {
        const char* name;
        float z, y; // of the next platform, relative to the start
    } cases[] = {{"a short hop", 16, 0}, {"a long jump", 30, 0}, {"up a step", 24, 3}};
    for (const Case& c : cases) {
        Level level;
        level.clusters = {ClusterSpec{"C1", {PlatformSpec{"P1", 1, false, c.z}}},
                          ClusterSpec{"C2", {PlatformSpec{"P2", 1, true, c.z + 24}}}};
        level.shootPoints = {"start", "P1/Point", "P2/Point"};
        JourneyWorld j(level);
        j.Find("Platforms/C1/P1")->SetPosition({0, c.y, c.z});
        ASSERT_NE(j.mover->cmCam.get(), nullptr);
        const SceneObject& camera = j.mover->cmCam->object();
        j.tw.Step(30); // standing: the trails gather at the feet
        j.Clear("C1", "P1");
        float nearest = 1e9f;
        for (int frame = 0; frame < 150; ++frame) { // the jump, the landing and after
            j.tw.Step();
            nearest = std::min(nearest, NearestTrailDepth(j, camera));
        }
        EXPECT_FALSE(j.mover->isPlayerMoving) << c.name;
        EXPECT_GT(nearest, 3.0f) << c.name << ": a trail point came this close to the lens";
    }
}
