/*
 * Stops game time while at least one holder wants it stopped. Holders are bits in held_, so
 * screens can overlap without knowing of each other: the first hold saves the clock's speed and
 * the last release restores it. GameC's level events decide when holds are accepted and clear them
 * all when play stops.
 */
#include "ui/PauseUI.h"

#include "flow/GameC.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/input/InputState.h"
#include "ui/SettingsUI.h"

namespace Kestrel::UI {

void PauseUI::fields(FieldVisitor& v) {
    BaseUIBehaviour::fields(v);
    v("pauseButton", pauseButton);
    v("resumeButton", resumeButton);
    v("restartButton", restartButton);
    v("settings", settings);
}

void PauseUI::Init() {
    BaseUIBehaviour::Init();
    if (Button* b = pauseButton.get())
        b->onClick.Add([this] { Pause(); }, this);
    else
        Log::Error("PauseUI on '" + object().name + "': no pauseButton", this);
    if (Button* b = resumeButton.get())
        b->onClick.Add([this] { Resume(); }, this);
    else
        Log::Error("PauseUI on '" + object().name + "': no resumeButton", this);
    if (Button* b = restartButton.get())
        b->onClick.Add(
            [this] {
                Resume();
                if (GameC* game = GameC::Instance()) game->RestartLevel();
            },
            this);
    if (GameC* game = GameC::Instance()) {
        game->OnLevelLoaded.Add([this](int) { SetInLevel(true); }, this);
        game->OnLevelStartLoading.Add([this](int) { SetInLevel(false); }, this);
        game->OnLevelEnd.Add([this](bool) { SetInLevel(false); }, this);
        game->OnLevelContinued.Add([this] { SetInLevel(true); }, this);
    }
    SetInLevel(false);
}

void PauseUI::OnUpdate() {
    if (!Input::GetKeyDown(Key::Escape)) return;
    SettingsUI* panel = settings.get();
    // Escape undoes the player's pause first, then folds an open settings panel, and pauses only
    // when neither applies.
    if (IsHeld(Holder::Player))
        Resume();
    else if (panel && panel->settingsOpened)
        panel->OnClickOnSettings();
    else
        Pause();
}

void PauseUI::OnDisable() {
    // Without this a disabled pause would leave the clock at 0.
    ReleaseAll();
}

void PauseUI::Hold(Holder holder, bool on) {
    // Only taking a hold is refused outside a level; letting go is always accepted.
    if (on && !inLevel_) return;
    const int before = held_;
    // Player and Road together give 1 | 4 = 5; letting go of Player leaves 4, so the panel hides
    // while the clock stays stopped.
    held_ = on ? held_ | int(holder) : held_ & ~int(holder);
    // The speed is saved only on the first hold, since a second one would save the 0 already set.
    if (before == 0 && held_ != 0) {
        savedScale_ = Time::timeScale();
        Time::SetTimeScale(0);
    } else if (before != 0 && held_ == 0) {
        Time::SetTimeScale(savedScale_);
    }
    if (IsHeld(Holder::Player))
        Show();
    else
        Hide();
}

void PauseUI::SetInLevel(bool playing) {
    inLevel_ = playing;
    if (!playing) ReleaseAll();
    if (Button* b = pauseButton.get()) b->object().SetActive(playing);
}

void PauseUI::ReleaseAll() {
    // With no hold on, savedScale_ may be out of date and must not overwrite the clock's speed.
    if (held_ != 0) Time::SetTimeScale(savedScale_);
    held_ = 0;
    Hide();
}

} // namespace Kestrel::UI
