/*
 * Looks up the sound by name once at start, then does two separate jobs: a click handler plays the
 * sound, and the late update polls the button's pressed state to set a scale. A missing sound
 * therefore leaves the shrinking at work, while a missing button stops both.
 */
#include "ui/ButtonFeedback.h"

#include "platform/audio/Audio.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

namespace Kestrel::UI {

void ButtonFeedback::fields(FieldVisitor& v) {
    v("sound", sound);
    v("pressedScale", pressedScale);
    v("scaled", scaled);
}

void ButtonFeedback::OnStart() {
    button_ = object().GetBehaviour<Button>();
    if (!button_) {
        Log::Error("ButtonFeedback on '" + object().name + "': no Button on its object", this);
        return;
    }
    for (int i = 0; i < kSoundEffectCount; ++i)
        if (SoundEffectName(static_cast<SoundEffect>(i)) == sound) effect_ = i;
    if (effect_ < 0 && !sound.empty())
        Log::Error("ButtonFeedback on '" + object().name + "': no sound effect named \"" + sound +
                       "\"",
                   this);
    button_->onClick.Add(
        [this] {
            if (effect_ >= 0) Audio::PlayEffect(static_cast<SoundEffect>(effect_));
        },
        this);
}

void ButtonFeedback::OnLateUpdate() {
    Button* button = button_.get();
    if (!button) return;
    const bool pressed = button->pressed() && button->IsInteractable();
    // The scale is written only when the state changes, not on each frame of a long press.
    if (pressed == shrunk_) return;
    shrunk_ = pressed;
    const float s = pressed ? pressedScale : 1.0f;
    SceneObject* target = scaled ? scaled.get() : &object();
    // The scale is absolute: a release sets 1, whatever scale the target had before the press.
    target->SetLocalScale({s, s, 1});
}

} // namespace Kestrel::UI
