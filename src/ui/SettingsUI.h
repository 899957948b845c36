// The settings control: a gear that folds out a sound, a vibration and a
// music button, each with its label beside it. Each button flips its stored
// setting and shows an on or an off icon; sound mutes the game's sound
// effects, vibration switches the haptic taps and music the background loop.
// The fold-out is a 0.2 s fade of the plate, the buttons, their icons and
// labels, run by a routine of this behaviour; while it is out the plate takes
// the presses that land on it. It runs in real time: while the panel is open
// game time stands (see PauseUI).
#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/Graphic.h"

#include <string>

namespace Kestrel::UI {

class SettingsUI : public Behaviour {
public:
    // Designer-set; sprites are UI sprite names ("Icon/SoundOn", ...).
    std::string soundOn = "Icon/SoundOn";
    std::string soundOff = "Icon/SoundOff";
    std::string vibrationOn = "Icon/VibrationOn";
    std::string vibrationOff = "Icon/VibrationOff";
    std::string musicOn = "Icon/MusicOn";
    std::string musicOff = "Icon/MusicOff";
    Ref<Button> soundButton;     // its image fades with the panel
    Ref<Button> vibrationButton; // its image fades; its object is on while the panel is open
    Ref<Image> underlayImage;    // the plate behind the two buttons; fades with the panel
    Ref<Image> settings;         // the gear; a Button on it or above it opens and closes the panel
    Ref<Image> sound;            // the sound icon; fades with the panel
    Ref<Image> vibration;        // the vibration icon; fades with the panel
    Ref<Button> musicButton;     // its image, icon (`music`) and label fade with the panel
    Ref<Image> music;            // the music icon
    bool settingsOpened = false; // open or opening

    void fields(FieldVisitor& v) override;

    void OnClickOnSettings();
    void OnSoundClick();
    void OnVibrationClick();
    void OnMusicClick();
    void ShowSettingsButton();
    void HideSettingsButton();

protected:
    // Wires the three buttons and calls Init.
    void OnStart() override;

private:
    // Icons, the haptics flag, the sound mute and the music from the stored settings.
    void Init();
    Routine OpenClose(bool open);
    // Stops game time while the panel is open, through the world's pause.
    void HoldGame(bool open);
    void SetAlpha(float k);
};

} // namespace Kestrel::UI
