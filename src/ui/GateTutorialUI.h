// The first meeting with fire and ice gates: in the level where a kind of gate
// first appears (designer-set per kind), a card says what the gate does. It
// comes with the player's first press, once the level's own hint has gone,
// and stays `showTime` seconds of game time; a level with both kinds shows the
// fire card, then the ice card. A level without that kind of gate shows none.
#pragma once

#include "archery/ObjectTags.h"
#include "ui/BaseUIBehaviour.h"

#include <vector>

namespace Kestrel::UI {

class GateTutorialUI : public BaseUIBehaviour {
public:
    Ref<SceneObject> fireCard; // designer-set
    int fireLevel = 3;         // designer-set: the level where fire gates first appear
    Ref<SceneObject> iceCard;  // designer-set
    int iceLevel = 4;          // designer-set: the level where ice gates first appear
    float showTime = 4.5f;     // designer-set: seconds each card stays

    void fields(FieldVisitor& v) override;

    // The card on screen now, or none.
    SceneObject* shown() const { return shown_.get(); }

protected:
    void Init() override;
    void OnUpdate() override;

private:
    void OnLevelLoaded(int level);
    void Clear();
    // True when a live gate of the level turns arrows into `kind`.
    bool LevelHas(ArrowKind kind) const;

    std::vector<Ref<SceneObject>> queue_; // cards still to show in this level
    Ref<SceneObject> shown_;
    float left_ = 0;
    bool pressed_ = false; // the player has pressed in this level
};

} // namespace Kestrel::UI
