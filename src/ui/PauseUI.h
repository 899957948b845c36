// The pause: a button in the HUD, Escape (or a phone's back key), the
// settings panel, the level road and the shop stop game time; the panel's resume
// button, Escape again or closing the settings start it again at the speed it
// had. Game time stands while any holder is on; the panel shows while the
// player's own pause is on. Pausing is possible only while a level is played
// (from its loaded event to its end) and every hold is let go when the level
// ends or starts loading.
#pragma once

#include "platform/ui/Button.h"
#include "ui/BaseUIBehaviour.h"

namespace Kestrel::UI {

class SettingsUI;

class PauseUI : public BaseUIBehaviour {
public:
    using ListedAs = PauseUI; // found by the settings panel in its world

    // Who holds the game still.
    enum class Holder { Player = 1, Settings = 2, Road = 4, Shop = 8 };

    Ref<Button> pauseButton;   // designer-set: the HUD's pause button
    Ref<Button> resumeButton;  // designer-set: on the panel (`content`)
    Ref<Button> restartButton; // designer-set (optional): on the panel, restarts the level
    Ref<SettingsUI> settings;  // designer-set: Escape folds its panel in first

    void fields(FieldVisitor& v) override;

    // Takes or lets go of one hold; the clock stops at the first and runs on
    // at its old speed when the last one goes. Refused while no level is played.
    void Hold(Holder holder, bool on);
    bool IsHeld(Holder holder) const { return (held_ & int(holder)) != 0; }
    bool paused() const { return held_ != 0; }
    bool inLevel() const { return inLevel_; }

    // The player's pause, shown as the panel.
    void Pause() { Hold(Holder::Player, true); }
    void Resume() { Hold(Holder::Player, false); }

protected:
    void Init() override;
    void OnUpdate() override;
    void OnDisable() override;

private:
    void SetInLevel(bool playing);
    void ReleaseAll();

    int held_ = 0;         // Holder bits
    float savedScale_ = 1; // the clock's speed when the first hold came
    bool inLevel_ = false;
};

} // namespace Kestrel::UI
