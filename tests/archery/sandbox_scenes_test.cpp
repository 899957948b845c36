// The two hand-play scenes as shipped: they load with every reference found,
// the real bow charges and shoots through a real gate, and the journey's
// shooting points lead from platform to platform to the final one.
#include "archery/ArrowGate.h"
#include "archery/ArrowHolder.h"
#include "archery/ArrowManager.h"
#include "archery/Bow.h"
#include "archery/ObjectTags.h"
#include "arena/Platform.h"
#include "arena/PlatformManager.h"
#include "arena/PlayerMove.h"
#include "platform/anim/AnimatorSystem.h"
#include "platform/audio/Audio.h"
#include "platform/core/Scene.h"
#include "platform/particles/ParticleSystemSimulator.h"
#include "platform/physics/Physics.h"
#include "platform/services/Haptics.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Ui.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Runs a shipped scene file in a test world with the systems the scene needs. `scene` stays null
// when loading fails, so a test must check it before calling Find, which uses it unchecked.
class Sandbox {
public:
    // Project settings and systems go in before the scene is loaded, so its objects find them from
    // their first frame. Haptics only records and audio is a null device, so neither needs
    // hardware.
    explicit Sandbox(const std::string& path) {
        World& world = tw.world();
        tw.UseProject();
        UiEventSystem::Ensure(world);
        tw->AddSystem(Haptics::CreateRecording());
        tw->AddSystem(Audio::CreateNull());
        tw->AddSystem(std::make_unique<AnimatorSystem>());
        TweenSystem::Ensure(world);
        tw->AddSystem(std::make_unique<ParticleSystemSimulator>());
        scene = tw.LoadFile(path);
    }

    // Splits the path at its first slash: "Player/Bow/Model/Nock" looks for the root "Player" and
    // then "Bow/Model/Nock" below it. A path without a slash names the root itself. The first root
    // of that name decides the result, and an unknown root gives null.
    SceneObject* Find(const std::string& path) const {
        std::string root = path.substr(0, path.find('/'));
        for (SceneObject* o : scene->GetRootObjects())
            if (o->name == root)
                return root.size() == path.size() ? o : o->Find(path.substr(root.size() + 1));
        return nullptr;
    }

    // The world owns what `scene` points to, so the pointer is good only as long as this member
    // lives.
    TestWorld tw;
    Scene* scene = nullptr;
};

} // namespace

TEST(SandboxScenes, TheArcheryBowShootsThroughTheThreeGateAndComesOutAsThreeArrows) {
    Sandbox s("scenes/archery_sandbox.json");
    ASSERT_NE(s.scene, nullptr);
    s.tw.Step();
    SceneObject* player = s.Find("Player");
    ASSERT_NE(player, nullptr);
    // The bow is expected as the player's first child, so reordering the player's children breaks
    // this lookup.
    Bow* bow = player->GetChild(0)->GetBehaviour<Bow>();
    ASSERT_NE(bow, nullptr);
    ASSERT_TRUE(bow->arrow) << "the bow charges on its first frame";
    EXPECT_EQ(bow->arrow->parent(), s.Find("Player/Bow/Model/Nock"));
    ASSERT_NE(bow->trajRend, nullptr) << "the preview sits under the bow";

    SceneObject* gate = s.Find("Gates/Multipliers/x3/Circle/Frame/Volume");
    ASSERT_NE(gate, nullptr);
    ASSERT_NE(ArrowGate::Of(*gate), nullptr);
    EXPECT_EQ(ArrowGate::Of(*gate)->Effect().arrows, 3);
    s.tw.Step(); // the gate's first frame labels it

    // Face the gate's centre and tap: a tap shoots with the aim left as it is.
    Vector3 tip = bow->arrow->GetChild(0)->position();
    // The direction is taken from the arrow's tip, not from the player's origin, so that the shot
    // lines up with the gate's centre.
    player->SetRotation(Quaternion::LookRotation(gate->position() - tip, Vector3::up()));
    ArrowManager& supply = *ArrowManager::instance;
    supply.power = 40;
    // Press and release land on the same pixel with a frame after each, so the bow sees both
    // events and no drag that would change the aim.
    s.tw.PointerDown({360, 300});
    s.tw.Step();
    s.tw.PointerUp({360, 300});
    s.tw.Step();
    ASSERT_FALSE(bow->arrow) << "the tap shot the arrow";
    EXPECT_EQ(supply.arrowsAmount, 98);

    // Gives the arrow time to reach the gate and leave it; the z check below confirms that all of
    // them are past it.
    s.tw.StepSeconds(0.5);
    ArrowHolder& holder = *supply.arrowHolder;
    EXPECT_EQ(holder.arrows.size(), 3u) << "the arrow and two clones are in flight";
    for (const Ref<SceneObject>& arrow : holder.arrows) {
        ASSERT_TRUE(arrow);
        EXPECT_EQ(arrow->tag, ObjectTags::Arrow);
        EXPECT_GT(arrow->position().z, gate->position().z);
    }
    // The same 98 as right after the shot, before the gate added its two clones.
    EXPECT_EQ(supply.arrowsAmount, 98) << "clones cost nothing";
}

TEST(SandboxScenes, TheJourneyLeadsFromPlatformToPlatformToTheFinalOne) {
    Sandbox s("scenes/journey_sandbox.json");
    ASSERT_NE(s.scene, nullptr);
    s.tw.Step(2);
    PlayerMove* mover = PlayerMove::instance.get();
    PlatformManager* platforms = PlatformManager::instance.get();
    ASSERT_NE(mover, nullptr);
    ASSERT_NE(platforms, nullptr);
    ASSERT_EQ(mover->shootPoints.size(), 4u) << "the start and one point per cluster";
    // Point 0 is where the player starts, so it has no platform above it in the hierarchy.
    EXPECT_EQ(mover->shootPoints[0]->GetBehaviourInParent<Platform>(), nullptr);
    for (size_t i = 1; i < mover->shootPoints.size(); ++i) {
        Platform* under = mover->shootPoints[i]->GetBehaviourInParent<Platform>();
        ASSERT_NE(under, nullptr) << "point " << i << " lies on a platform";
        // With four points only i = 3 satisfies 3 + 1 == 4, so a final platform anywhere earlier
        // fails as well.
        EXPECT_EQ(under->isFinal, i + 1 == mover->shootPoints.size()) << "point " << i;
    }
    EXPECT_FALSE(platforms->isFinish);
    int glowing = 0;
    // Inactive objects are searched too, so gates that are switched off at the start are still
    // counted.
    for (SceneObject* root : s.scene->GetRootObjects())
        for (const ArrowGate* gate : root->GetBehavioursInChildren<ArrowGate>(true))
            glowing += gate->Glow() != nullptr;
    EXPECT_EQ(glowing, 5) << "four gates of the clusters and the final gate, each with its glow";
    EXPECT_TRUE(mover->bow && mover->bow->arrow) << "the bow is charged at the start";
}
