/*
 * Ties the sound, vibration and music buttons to the stored settings and runs the panel's
 * fold-out. At start the stored values are pushed to the icons, the haptics and the audio; after
 * that a tap flips one stored value, swaps its icon and hands the new value to the service it
 * governs. The gear takes a separate path: it toggles `settingsOpened`, holds or releases game
 * time, and replaces any running fade with one towards the new state. References that are not set
 * are skipped, so a layout may leave out an icon or a button.
 */
#include "ui/SettingsUI.h"

#include "kit/Extensions.h"
#include "kit/SLS.h"
#include "platform/audio/Audio.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/core/World.h"
#include "platform/services/Haptics.h"
#include "platform/ui/Text.h"
#include "ui/PauseUI.h"

namespace Kestrel::UI {

namespace {

// A missing icon is passed over here, so callers can hand in an unset reference and the setting
// itself still changes.
void SetSprite(Image* image, const std::string& sprite) {
    if (image) image->sprite = sprite;
}

// The effects follow the sound setting: off mutes every effect the game plays.
void ApplySound(bool enabled) {
    if (Audio* audio = Audio::Current()) audio->SetMuted(!enabled);
}

// The graphic to fade is the button's target graphic if it has one, else a Graphic on the button's
// own object; null when there is neither, which Fade ignores.
Graphic* ButtonImage(Button* button) {
    if (!button) return nullptr;
    if (Graphic* g = button->targetGraphic.get()) return g;
    return button->object().GetBehaviour<Graphic>();
}

void Fade(Graphic* graphic, float alpha) {
    if (graphic) graphic->color = Extensions::WithAlpha(graphic->color, alpha);
}

// The button's own label: a text among its children (not those of buttons below it).
Text* Label(Button* button) {
    if (!button) return nullptr;
    for (int i = 0; i < button->object().childCount(); ++i)
        if (Text* t = button->object().GetChild(i)->GetBehaviour<Text>()) return t;
    return nullptr;
}

// Flips the stored `setting` and shows its icon; the new value.
bool Flip(StoredValue<bool>& setting, Image* icon, const std::string& on, const std::string& off) {
    // The new value is stored before the icon changes, and is returned so that the click handlers
    // can pass it straight on to the audio or the haptics.
    const bool enabled = !setting.Value();
    setting.SetValue(enabled);
    SetSprite(icon, enabled ? on : off);
    return enabled;
}

void ApplyMusic(bool enabled) {
    if (Audio* audio = Audio::Current()) audio->SetMusicOn(enabled);
}

} // namespace

void SettingsUI::fields(FieldVisitor& v) {
    v("soundOn", soundOn);
    v("soundOff", soundOff);
    v("vibrationOn", vibrationOn);
    v("vibrationOff", vibrationOff);
    v("soundButton", soundButton);
    v("vibrationButton", vibrationButton);
    v("underlayImage", underlayImage);
    v("settings", settings);
    v("sound", sound);
    v("vibration", vibration);
    v("musicOn", musicOn);
    v("musicOff", musicOff);
    v("musicButton", musicButton);
    v("music", music);
}

void SettingsUI::OnStart() {
    // The gear is only an Image reference, so the Button that takes its taps is looked up from
    // there. Without one the panel cannot be opened by a tap, hence the error; the other buttons
    // are still wired.
    Button* gear = settings ? settings->object().GetBehaviourInParent<Button>(true) : nullptr;
    if (gear)
        gear->onClick.Add([this] { OnClickOnSettings(); }, this);
    else
        Log::Error("SettingsUI on '" + object().name +
                       "': no Button on the settings gear or above it",
                   this);
    if (Button* b = soundButton.get()) b->onClick.Add([this] { OnSoundClick(); }, this);
    if (Button* b = vibrationButton.get()) b->onClick.Add([this] { OnVibrationClick(); }, this);
    if (Button* b = musicButton.get()) b->onClick.Add([this] { OnMusicClick(); }, this);
    Init();
}

void SettingsUI::Init() {
    SaveLoadData* data = SLS::Data();
    // Without save data the icons and the services keep whatever state they have.
    if (!data) return;
    const bool soundEnabled = data->Settings.SoundEnabled.Value();
    const bool vibrationEnabled = data->Settings.VibrationEnabled.Value();
    SetSprite(sound.get(), soundEnabled ? soundOn : soundOff);
    SetSprite(vibration.get(), vibrationEnabled ? vibrationOn : vibrationOff);
    const bool musicEnabled = data->Settings.MusicEnabled.Value();
    SetSprite(music.get(), musicEnabled ? musicOn : musicOff);
    // Setting the icons does not touch the services, so the stored values are applied to them
    // separately here.
    Haptics::SetOn(vibrationEnabled);
    ApplySound(soundEnabled);
    ApplyMusic(musicEnabled);
}

void SettingsUI::OnSoundClick() {
    if (SaveLoadData* data = SLS::Data())
        ApplySound(Flip(data->Settings.SoundEnabled, sound.get(), soundOn, soundOff));
}

void SettingsUI::OnVibrationClick() {
    if (SaveLoadData* data = SLS::Data())
        Haptics::SetOn(
            Flip(data->Settings.VibrationEnabled, vibration.get(), vibrationOn, vibrationOff));
}

void SettingsUI::OnMusicClick() {
    if (SaveLoadData* data = SLS::Data())
        ApplyMusic(Flip(data->Settings.MusicEnabled, music.get(), musicOn, musicOff));
}

void SettingsUI::OnClickOnSettings() {
    // Flipped first, because the hold and the fade below both take the new state.
    settingsOpened = !settingsOpened;
    HoldGame(settingsOpened);
    // A fade still running would go on writing its own alpha each frame against the new one. This
    // ends every routine of this behaviour, so one added for another purpose would stop here too.
    StopAllRoutines();
    StartRoutine(OpenClose(settingsOpened));
}

void SettingsUI::HoldGame(bool open) {
    // The hold is made under the Settings holder, apart from the shop's own, and must be released
    // under the same one.
    if (PauseUI* pause = world().components().First<PauseUI>())
        pause->Hold(PauseUI::Holder::Settings, open);
}

void SettingsUI::ShowSettingsButton() {
    if (Image* gear = settings.get()) gear->object().SetActive(true);
}

// Hiding the gear also closes the panel: with the gear gone the player would have no button to
// close it with, and game time would stay held.
void SettingsUI::HideSettingsButton() {
    if (Image* gear = settings.get()) gear->object().SetActive(false);
    settingsOpened = false;
    HoldGame(false);
    StopAllRoutines();
    StartRoutine(OpenClose(false));
}

// Everything that fades with the panel has to be listed here; a graphic left out would stay
// visible when the panel closes. The labels are found through their buttons.
void SettingsUI::SetAlpha(float k) {
    Fade(sound.get(), k);
    Fade(vibration.get(), k);
    Fade(ButtonImage(soundButton.get()), k);
    Fade(ButtonImage(vibrationButton.get()), k);
    Fade(underlayImage.get(), k);
    Fade(music.get(), k);
    Fade(ButtonImage(musicButton.get()), k);
    for (Button* b : {soundButton.get(), vibrationButton.get(), musicButton.get()})
        Fade(Label(b), k);
}

Routine SettingsUI::OpenClose(bool open) {
    const float time = 0.2f;
    float t = 0;
    if (open)
        if (Button* b = vibrationButton.get()) b->object().SetActive(true);
    // The open plate takes the presses between its buttons; the closed one is not there.
    if (Image* plate = underlayImage.get()) plate->raycastTarget = open;
    while (t < time) {
        t += Time::unscaledDeltaTime(); // the open panel holds game time still
        SetAlpha(open ? t / time : 1 - t / time);
        co_await NextFrame();
    }
    // The last pass of the loop can overshoot: t = 0.19 plus a frame of 0.033 gives 1.115 when
    // opening and -0.115 when closing. This sets the exact end value.
    SetAlpha(open ? 1 : 0);
    // Switched off only after the fade, so that the button is seen fading out; when opening it is
    // switched on before the first frame for the same reason.
    if (!open)
        if (Button* b = vibrationButton.get()) b->object().SetActive(false);
}

} // namespace Kestrel::UI
