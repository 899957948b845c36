// A headless level for the bow and the player's travel: the menu's joystick,
// the arrow pool, supply and holder, the shipped player template, and
// platforms grouped in clusters under a PlatformManager. Enemies are plain
// objects on the platforms' holders; a test clears them by taking them off.
#pragma once

#include "archery/ArrowHolder.h"
#include "archery/ArrowManager.h"
#include "archery/Bow.h"
#include "arena/Platform.h"
#include "arena/PlatformCluster.h"
#include "arena/PlatformManager.h"
#include "arena/PlayerMove.h"
#include "camera/CamRigShake.h"
#include "platform/anim/AnimatorSystem.h"
#include "platform/audio/Audio.h"
#include "platform/data/ProjectFile.h"
#include "platform/particles/ParticleSystemSimulator.h"
#include "platform/physics/Physics.h"
#include "platform/services/Haptics.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Ui.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace journey {

inline std::string Num(float v) {
    std::string s = std::to_string(v);
    return s;
}

// One platform of a cluster: `enemies` plain objects on its holder, a label,
// and its shooting point "<id>/Point" on top.
struct PlatformSpec {
    std::string id;
    int enemies = 1;
    bool isFinal = false;
    float z = 20;
    float pointYaw = 0; // the facing the player turns to on landing
};

inline std::string PlatformJson(const PlatformSpec& p) {
    std::string holder;
    for (int i = 0; i < p.enemies; ++i)
        holder += std::string(i ? ", " : "") + R"({"name": "Enemy )" + std::to_string(i) + R"("})";
    return R"({"id": ")" + p.id + R"(", "name": ")" + p.id + R"(", "position": [0, 0, )" +
           Num(p.z) + R"(], "behaviours": [{"type": "Platform", "isFinal": )" +
           (p.isFinal ? "true" : "false") + R"(, "enemyHolder": {"ref": ")" + p.id +
           R"(/Holder"}, "enemyNumberText": {"ref": ")" + p.id +
           R"(/Label", "component": "TextLabel"}}], "children": [
        {"name": "Holder", "children": [)" +
           holder + R"(]},
        {"name": "Label", "position": [0, 3, 0], "behaviours": [{"type": "TextLabel"}]},
        {"name": "Point", "position": [0, 1, 0], "rotation": [0, )" +
           Num(p.pointYaw) + R"(, 0]}]})";
}

// A cluster of platforms; with `gates` it also holds a BoosterManager with one
// multiplier gate object ("<id>/Gates/Multipliers/Gate").
struct ClusterSpec {
    std::string id;
    std::vector<PlatformSpec> platforms;
    bool gates = false;
};

inline std::string ClusterJson(const ClusterSpec& c) {
    std::string list, children;
    for (size_t i = 0; i < c.platforms.size(); ++i) {
        list += std::string(i ? ", " : "") + R"({"ref": ")" + c.platforms[i].id + R"("})";
        children += std::string(i ? ", " : "") + PlatformJson(c.platforms[i]);
    }
    std::string boosters;
    if (c.gates) {
        boosters =
            R"(, "boosters": {"ref": ")" + c.id + R"(/Gates", "component": "BoosterManager"})";
        children += std::string(children.empty() ? "" : ", ") + R"({"name": "Gates", "behaviours": [
            {"type": "BoosterManager", "multipliersHolder": {"ref": ")" +
                    c.id + R"(/Gates/Multipliers"}}],
          "children": [{"name": "Multipliers", "children": [{"name": "Gate", "children": [{"name": "Burst"}]}]}]})";
    }
    return R"({"id": ")" + c.id + R"(", "name": ")" + c.id +
           R"(", "behaviours": [{"type": "PlatformCluster", "platforms": [)" + list + "]" +
           boosters + R"(}], "children": [)" + children + "]}";
}

struct Level {
    int arrows = 3;
    float power = 0;                      // the supply's power before any aim
    std::vector<ClusterSpec> clusters;    // in clearing order
    std::vector<std::string> shootPoints; // refs; "start" is where the player stands
    bool bossLevel = false;
    std::string bowFields;   // more Bow fields for the player's "set", e.g. "\"force\": 10"
    std::string moreObjects; // more root objects, each followed by a comma
};

class JourneyWorld {
public:
    static constexpr float kStickRadius = 100; // pixels: the joystick background is 200 across
    const Vector2 stickCentre{360, 400};

    explicit JourneyWorld(const Level& level, double dt = 1.0 / 60) : tw(1, dt) {
        // The systems of a headless run of the game, in the game's order.
        std::string error;
        JsonDocument project;
        EXPECT_TRUE(LoadProject(tw.world(), "project.json", error, &project)) << error;
        UiEventSystem::Ensure(tw.world());
        haptics = &tw->AddSystem(Haptics::CreateRecording());
        audio = &tw->AddSystem(Audio::CreateNull());
        EXPECT_TRUE(PhysicsWorld::Ensure(tw.world()).LoadLayerCollisions(project.root(), error))
            << error;
        tw->AddSystem(std::make_unique<AnimatorSystem>());
        TweenSystem::Ensure(tw.world());
        tw->AddSystem(std::make_unique<ParticleSystemSimulator>());
        scene = tw.LoadJson(SceneJson(level));
        if (!scene) return;
        player = scene->GetRootObjects().empty() ? nullptr : Find("Player");
        if (!player) return;
        mover = player->GetBehaviour<PlayerMove>();
        bow = player->GetChild(0)->GetBehaviour<Bow>();
        supply = ArrowManager::instance.get();
        holder = supply ? supply->arrowHolderObject.get() : nullptr;
        platforms = PlatformManager::instance.get();
    }

    // The first root object named `name`, or one of its descendants by path ("Root/Child").
    SceneObject* Find(const std::string& path) const {
        std::string root = path.substr(0, path.find('/'));
        for (SceneObject* o : scene->GetRootObjects())
            if (o->name == root)
                return root.size() == path.size() ? o : o->Find(path.substr(root.size() + 1));
        return nullptr;
    }
    PlatformCluster* Cluster(const std::string& id) const {
        SceneObject* o = Find("Platforms/" + id);
        return o ? o->GetBehaviour<PlatformCluster>() : nullptr;
    }
    SceneObject* Holder(const std::string& cluster, const std::string& platform) const {
        return Find("Platforms/" + cluster + "/" + platform + "/Holder");
    }
    // Takes every enemy off the platform's holder at once.
    void Clear(const std::string& cluster, const std::string& platform) {
        SceneObject* h = Holder(cluster, platform);
        ASSERT_NE(h, nullptr);
        while (h->childCount() > 0)
            h->GetChild(0)->SetParent(nullptr);
    }

    // The finger lands on the joystick's centre.
    void Press() { tw.PointerDown(stickCentre); }
    // The finger moves to stick deflection `d` (length at most 1).
    void Drag(Vector2 d) { tw.PointerMove(stickCentre + d * kStickRadius); }
    void Release() { tw.PointerUp(stickCentre); }

    int MediumTaps() const {
        return static_cast<int>(
            std::count(haptics->taps().begin(), haptics->taps().end(), HapticTap::Medium));
    }
    int Played(SoundEffect e) const {
        return static_cast<int>(std::count(audio->played().begin(), audio->played().end(), e));
    }
    bool Pull() const { return bow->animBow && bow->animBow->GetBool("Pull"); }
    bool PreviewShown() const {
        return bow->trajRend && bow->trajRend->lr && bow->trajRend->lr->enabled();
    }

    TestWorld tw;
    Haptics* haptics = nullptr;
    Audio* audio = nullptr;
    Scene* scene = nullptr;
    SceneObject* player = nullptr;
    SceneObject* holder = nullptr;
    PlayerMove* mover = nullptr;
    Bow* bow = nullptr;
    ArrowManager* supply = nullptr;
    PlatformManager* platforms = nullptr;

private:
    static std::string SceneJson(const Level& level) {
        std::string clusters, points, all;
        for (size_t i = 0; i < level.clusters.size(); ++i) {
            clusters += std::string(i ? ", " : "") + ClusterJson(level.clusters[i]);
            for (const PlatformSpec& p : level.clusters[i].platforms)
                all += std::string(all.empty() ? "" : ", ") + R"({"ref": ")" + p.id +
                       R"(", "component": "Platform"})";
        }
        for (size_t i = 0; i < level.shootPoints.size(); ++i)
            points += std::string(i ? ", " : "") + R"({"ref": ")" + level.shootPoints[i] + R"("})";
        std::string bow = R"("bowSensitivity": 20, "force": 10)";
        if (!level.bowFields.empty()) bow += ", " + level.bowFields;
        return R"({"objects": [
  {"name": "Menu", "behaviours": [{"type": "MenuUI", "joystick": {"ref": "stick", "component": "FloatingJoystick"}}]},
  {"name": "Canvas", "behaviours": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": [
    {"id": "stick", "name": "Stick", "behaviours": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
      {"type": "Image", "color": [1, 1, 1, 0]},
      {"type": "FloatingJoystick", "background": {"ref": "stick/Background", "component": "RectTransform"},
       "handle": {"ref": "stick/Background/Handle", "component": "RectTransform"}}],
     "children": [{"name": "Background", "behaviours": [{"type": "RectTransform", "sizeDelta": [200, 200]}, {"type": "Image"}],
       "children": [{"name": "Handle", "behaviours": [{"type": "RectTransform", "sizeDelta": [80, 80]}, {"type": "Image"}]}]}]}]},
  {"name": "Pools", "behaviours": [{"type": "PoolManager"},
    {"type": "PoolGenerator", "pools": [{"prefab": "templates/archery/arrow.json", "count": 40}]}]},
  {"id": "holder", "name": "Arrow Holder", "behaviours": [{"type": "ArrowHolder"}]},
  {"name": "Supply", "behaviours": [{"type": "ArrowManager", "arrowPref": "templates/archery/arrow.json",
    "spawnPoint": {"ref": "hero/Bow/Model/Nock/Spawn"}, "ghostArrow": {"ref": "hero/Bow/Model/Nock"},
    "arrowHolderObject": {"ref": "holder"}, "arrowsAmount": )" +
               std::to_string(level.arrows) + R"(, "power": )" + Num(level.power) + R"(}]},
  {"id": "start", "name": "Start"},
  {"name": "Floor", "tag": "Ground", "layer": "Ground", "position": [0, -0.5, 0],
   "behaviours": [{"type": "BoxCollider", "size": [400, 1, 800]}]},
  )" + level.moreObjects +
               R"(
  {"id": "hero", "template": "templates/player/player.json",
   "set": {"Bow": {)" +
               bow + R"(}, "PlayerMove": {"shootPoints": [)" + points + R"(]}}},
  {"name": "Platforms", "behaviours": [{"type": "PlatformManager", "isBossLevel": )" +
               (level.bossLevel ? "true" : "false") + R"(, "allPlatforms": [)" + all +
               R"(]}], "children": [)" + clusters + R"(]}
]})";
    }
};

} // namespace journey
