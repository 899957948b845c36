// The boss of a boss level: a health number above it, a colour stage per tenth
// of health lost, a blink on every hit; in the finish phase it fights, and at
// zero health it dies (coins, arrows and gates cleared) and falls, which wins.
//
// Template layout: the root carries the Animator (bools "Fight" and "IsDead";
// clip events "BossHit" and "BossFall") and this behaviour; child 0 carries the
// MeshRenderer whose colour blinks.
#pragma once

#include "archery/BoosterManager.h"
#include "platform/anim/AnimationEventReceiver.h"
#include "platform/anim/Animator.h"
#include "platform/core/Behaviour.h"
#include "platform/core/WorldInstance.h"
#include "platform/render/Render.h"

#include <string>
#include <vector>

class Boss : public Behaviour, public AnimationEventReceiver {
public:
    // The level's boss, set on creation.
    static inline WorldInstance<Boss> instance;

    Ref<TextLabel> healthText;        // shows health
    Ref<BoosterManager> bossBoosters; // the arena's gates, removed when the boss dies
    bool enableShake = true;          // the fall shakes the camera and the phone
    Color blinkStartCol;              // first colour of the hit blink
    std::vector<Color> blinkVarColor; // ten stage colours, full health first
    Color blinkEndCol;                // second colour of the hit blink: the current stage
    float maxHealth = 100;
    int scoreValue = 500; // coins paid when the boss dies
    float health = 0;     // may fall below 0; maxHealth on creation
    Ref<Animator> bossAnimator;
    Ref<MeshRenderer> bossRenderer; // on child 0
    bool healthChecked = false;     // the death has been handled

    void fields(FieldVisitor& v) override;

    // "BossHit" shakes the camera; "BossFall" ends the level as won.
    void AlertObservers(const std::string& message) override;
    // To blinkStartCol over 0.2 s, then to blinkEndCol over 0.2 s.
    void Blink();
    // curr / max as a whole percentage, a half going to the even neighbour.
    int CountPercent(float max, float curr);
    // blinkEndCol becomes the stage colour of `healthPercent` (1 to 100).
    void ColorChange(int healthPercent);

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    void Die();
};
