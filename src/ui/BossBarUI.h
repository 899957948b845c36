// The boss on the HUD. When a boss level's fight begins (its finish phase), a
// banner announces the boss: it pops in, stays and shrinks away over
// `announceTime`; from then on until the level ends `content` shows a bar of
// the boss's health, refilled (through a ProgressBar) each time the health
// changes. Outside a boss fight the bar and the banner are off.
#pragma once

#include "ui/BaseUIBehaviour.h"
#include "ui/ProgressBar.h"

class Boss;

namespace Kestrel::UI {

class BossBarUI : public BaseUIBehaviour {
public:
    Ref<ProgressBar> bar;      // designer-set: the health bar, inside `content`
    Ref<SceneObject> announce; // designer-set: the banner
    float announceTime = 1.8f; // designer-set: seconds the banner shows
    float popTime = 0.25f;     // designer-set: seconds of its pop in, and of its shrink away

    void fields(FieldVisitor& v) override;

    bool fighting() const { return fighting_; }

protected:
    void Init() override;
    void OnUpdate() override;

private:
    void EndFight();
    void Announce(float dt);
    void ShowHealth(const Boss& boss);

    bool inLevel_ = false;
    bool fighting_ = false;
    float shownHealth_ = 0;
    float announceLeft_ = 0;
};

} // namespace Kestrel::UI
