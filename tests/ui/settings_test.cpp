/*
 * Runs the settings panel in a small scene built from JSON, with simulated taps, and checks what
 * the player sees and what is stored. Open starts the scene on a given save and finds the
 * SettingsUI; the tests then tap the gear or a switch, step frames, and read the graphics, the
 * saved settings and the audio and haptics doubles. The switches under Vibration are reached only
 * after the gear has opened the panel. Two tests throw the world away and start the scene again to
 * show that the choices come back from the save.
 */
#include "ScreensWorld.h"

#include "platform/ui/Text.h"
#include "platform/ui/Ui.h"
#include "ui/SettingsUI.h"

namespace {

using Kestrel::UI::SettingsUI;

// The gear, and under it the plate with the sound and vibration buttons; the
// vibration button (with the plate drawn behind it) is off while the panel is closed.
const char* kSettings = R"(
  {"name": "Canvas", "behaviours": [{"type": "Canvas"}, {"type": "RectTransform"}], "children": [
    {"id": "s", "name": "Settings", "behaviours": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
      {"type": "SettingsUI",
       "soundButton": {"ref": "s/Sound", "component": "Button"},
       "vibrationButton": {"ref": "s/Vibration", "component": "Button"},
       "underlayImage": {"ref": "s/Underlay", "component": "Image"},
       "settings": {"ref": "s/Gear", "component": "Image"},
       "sound": {"ref": "s/Sound/Icon", "component": "Image"},
       "vibration": {"ref": "s/Vibration/Icon", "component": "Image"},
       "musicButton": {"ref": "s/Vibration/Music", "component": "Button"},
       "music": {"ref": "s/Vibration/Music/Icon", "component": "Image"}}],
     "children": [
      {"name": "Gear", "behaviours": [
        {"type": "RectTransform", "anchoredPosition": [-300, 560], "sizeDelta": [96, 96]},
        {"type": "Image", "sprite": "Icon/Gear"}, {"type": "Button"}]},
      {"name": "Underlay", "behaviours": [
        {"type": "RectTransform", "anchoredPosition": [-300, 400], "sizeDelta": [110, 240]},
        {"type": "Image", "color": [0.1, 0.14, 0.2, 0], "raycastTarget": false}]},
      {"name": "Sound", "behaviours": [
        {"type": "RectTransform", "anchoredPosition": [-300, 440], "sizeDelta": [96, 96]},
        {"type": "Image", "color": [0.3, 0.35, 0.45, 0]}, {"type": "Button"}],
       "children": [{"name": "Icon", "behaviours": [{"type": "RectTransform"},
         {"type": "Image", "sprite": "as designed", "color": [1, 1, 1, 0], "raycastTarget": false}]}]},
      {"name": "Vibration", "active": false, "behaviours": [
        {"type": "RectTransform", "anchoredPosition": [-300, 330], "sizeDelta": [96, 96]},
        {"type": "Image", "color": [0.3, 0.35, 0.45, 0]}, {"type": "Button"}],
       "children": [{"name": "Icon", "behaviours": [{"type": "RectTransform"},
         {"type": "Image", "sprite": "as designed", "color": [1, 1, 1, 0], "raycastTarget": false}]},
        {"name": "Label", "behaviours": [{"type": "RectTransform", "anchoredPosition": [110, 0]},
         {"type": "Text", "text": "Vibration", "color": [1, 1, 1, 0]}]},
        {"name": "Music", "behaviours": [
          {"type": "RectTransform", "anchoredPosition": [0, -110], "sizeDelta": [96, 96]},
          {"type": "Image", "color": [0.3, 0.35, 0.45, 0]}, {"type": "Button"}],
         "children": [{"name": "Icon", "behaviours": [{"type": "RectTransform"},
           {"type": "Image", "sprite": "as designed", "color": [1, 1, 1, 0], "raycastTarget": false}]},
          {"name": "Label", "behaviours": [{"type": "RectTransform", "anchoredPosition": [110, 0]},
           {"type": "Text", "text": "Music", "color": [1, 1, 1, 0]}]}]}]}]}]}
)";

// Music is not mentioned here, so this save says nothing about that switch.
const char* kSilentSave =
    R"({"Settings":{"SoundEnabled":{"value":false},"VibrationEnabled":{"value":false}}})";

// ui is found by Open, so a test calls Open before it uses ui. StartScene alone does not refresh
// the pointer.
class SettingsTest : public ScreensTest {
protected:
    void Open(const std::string& document = "") {
        StartScene(kSettings, document);
        world->Step(3);
        ui = Get<SettingsUI>("Canvas/Settings");
    }
    Image* ImageAt(const char* path) { return Get<Image>(std::string("Canvas/Settings/") + path); }
    // The scene gives these icons the sprite "as designed", so an "Icon/..." name read here shows
    // that running code has replaced it. Works for any button with a child called Icon, including
    // the nested "Vibration/Music".
    std::string Icon(const char* button) {
        return ImageAt((std::string(button) + "/Icon").c_str())->sprite;
    }
    // The alphas of the panel's graphics: the plate, the buttons, their icons and labels.
    std::vector<float> Alphas() {
        // The gear is left out because it stays visible while the panel is closed. The values are
        // also read while Vibration is switched off, so a closed panel has to be truly clear and
        // not just inactive.
        return {ImageAt("Sound/Icon")->color.a,
                ImageAt("Vibration/Icon")->color.a,
                ImageAt("Sound")->color.a,
                ImageAt("Vibration")->color.a,
                ImageAt("Underlay")->color.a,
                ImageAt("Vibration/Music")->color.a,
                ImageAt("Vibration/Music/Icon")->color.a,
                Get<Text>("Canvas/Settings/Vibration/Label")->color.a,
                Get<Text>("Canvas/Settings/Vibration/Music/Label")->color.a};
    }
    // Every graphic at `alpha`, their colours kept.
    void ExpectAlphas(float alpha, float tolerance, const std::string& when) {
        // A failed ASSERT leaves only this helper and the calling test goes on, so `when` names
        // the moment that failed. A tolerance of 0 asks for the exact alpha.
        for (float a : Alphas())
            ASSERT_NEAR(a, alpha, tolerance) << when;
        // The scene gives the plate a blue of 0.2. A fade that wrote a whole new colour instead of
        // the alpha alone would be caught here.
        ASSERT_FLOAT_EQ(ImageAt("Underlay")->color.b, 0.2f) << when;
    }
    bool VibrationShown() { return Find("Canvas/Settings/Vibration")->activeSelf(); }
    // The gear is a toggle, so this opens the panel only if it is closed. The wait of 0.25 s
    // outlasts the 0.2 s fade, which leaves everything opaque and settled.
    void OpenPanel() {
        Tap("Canvas/Settings/Gear");
        world->StepSeconds(0.25);
    }
    // Looks up the save on each call, so after a restart it reads the new run's data and not the
    // old one's.
    SettingsData& Settings() { return SLS::Data()->Settings; }
    SettingsUI* ui = nullptr;
};

TEST_F(SettingsTest, AFreshSaveShowsBothOnIconsWithHapticsAndSoundOn) {
    Open();
    EXPECT_EQ(Icon("Sound"), "Icon/SoundOn");
    EXPECT_EQ(Icon("Vibration"), "Icon/VibrationOn");
    EXPECT_TRUE(haptics->enabled());
    EXPECT_FALSE(audio->muted());
    EXPECT_FALSE(ui->settingsOpened);
    EXPECT_FALSE(VibrationShown());
    ExpectAlphas(0, 0, "closed");
}

TEST_F(SettingsTest, TheGearFadesThePanelInOverPointTwoSecondsFromTheClick) {
    Open();
    Tap("Canvas/Settings/Gear"); // the click comes in the release frame
    EXPECT_TRUE(ui->settingsOpened);
    EXPECT_TRUE(VibrationShown()) << "on when opening starts";
    // At 60 frames a second 0.2 s is 12 frames. The release frame already counts as the first, so
    // the alpha is checked before each step: 1/12 straight after the tap, 2/12 one step later, up
    // to 11/12.
    for (int frame = 1; frame <= 11; ++frame) {
        ExpectAlphas(frame / 12.0f, 1e-4f, "opening, frame " + std::to_string(frame));
        world->Step();
    }
    // The loop ends on frame 12, and two more steps give room for the fade to finish before
    // exactly 1 is required.
    world->Step(2);
    ExpectAlphas(1, 0, "open");

    Tap("Canvas/Settings/Gear");
    EXPECT_FALSE(ui->settingsOpened);
    for (int frame = 1; frame <= 11; ++frame) {
        // Closing mirrors opening: the release frame shows 11/12 and the last pass 1/12.
        ExpectAlphas(1 - frame / 12.0f, 1e-4f, "closing, frame " + std::to_string(frame));
        ASSERT_TRUE(VibrationShown()) << "until the fade is over";
        world->Step();
    }
    // Vibration goes off only once the fade has ended, so it is checked after these extra steps.
    world->Step(2);
    ExpectAlphas(0, 0, "closed");
    EXPECT_FALSE(VibrationShown());
}

TEST_F(SettingsTest, ASecondClickWithinTheFadeClosesFromFullyOpaque) {
    Open();
    Tap("Canvas/Settings/Gear");
    world->Step();
    ExpectAlphas(2 / 12.0f, 1e-4f, "two frames into opening");
    Tap("Canvas/Settings/Gear"); // the second click, four frames after the first
    EXPECT_FALSE(ui->settingsOpened);
    // The panel was still nearly clear, yet it jumps to 11/12: closing counts down from 1 and not
    // from the alpha the opening had reached.
    ExpectAlphas(11 / 12.0f, 1e-4f, "the closing fade starts from fully open");
    world->Step();
    ExpectAlphas(10 / 12.0f, 1e-4f, "and goes on down");
    // Ending at exactly 0 also shows that the interrupted opening fade is not still raising the
    // alphas.
    world->StepSeconds(0.25);
    ExpectAlphas(0, 0, "closed");
    EXPECT_FALSE(VibrationShown());
}

TEST_F(SettingsTest, SoundOffMutesTheEffectsAndVibrationOffSilencesTheTaps) {
    Open();
    OpenPanel();
    Tap("Canvas/Settings/Sound");
    EXPECT_FALSE(Settings().SoundEnabled.Value());
    EXPECT_EQ(Icon("Sound"), "Icon/SoundOff");
    EXPECT_TRUE(audio->muted());
    Audio::PlayEffect(SoundEffect::Coin);
    // The count is read right after the request, so a muted effect must not be counted as played.
    EXPECT_EQ(Played(SoundEffect::Coin), 0);

    Tap("Canvas/Settings/Vibration");
    EXPECT_FALSE(Settings().VibrationEnabled.Value());
    EXPECT_EQ(Icon("Vibration"), "Icon/VibrationOff");
    Haptics::Light();
    Haptics::Medium();
    EXPECT_TRUE(haptics->taps().empty());

    // The same two buttons are tapped again, so each has to switch back on what it switched off.
    Tap("Canvas/Settings/Sound");
    Tap("Canvas/Settings/Vibration");
    EXPECT_EQ(Icon("Sound"), "Icon/SoundOn");
    EXPECT_EQ(Icon("Vibration"), "Icon/VibrationOn");
    Audio::PlayEffect(SoundEffect::Coin);
    Haptics::Light();
    // One and not two: the coin asked for while muted was dropped, not kept for later. The single
    // Light below shows the same for haptics.
    EXPECT_EQ(Played(SoundEffect::Coin), 1);
    EXPECT_EQ(haptics->taps(), std::vector<HapticTap>{HapticTap::Light});
    EXPECT_TRUE(ui->settingsOpened) << "toggles leave the panel open";
}

TEST_F(SettingsTest, BothSettingsAreKeptAcrossARestartOfTheGame) {
    Open();
    OpenPanel();
    Tap("Canvas/Settings/Sound");
    Tap("Canvas/Settings/Vibration");
    // ui was taken from this world, so it must not be used after this line.
    world.reset(); // the game ends

    StartScene(kSettings); // and starts again on the same saved data
    // One step only, where Open takes three: the saved switches have to be applied by the end of
    // the first frame.
    world->Step();
    EXPECT_EQ(Icon("Sound"), "Icon/SoundOff");
    EXPECT_EQ(Icon("Vibration"), "Icon/VibrationOff");
    EXPECT_TRUE(audio->muted()) << "from the first frame on";
    EXPECT_FALSE(haptics->enabled());
    Haptics::Medium();
    EXPECT_TRUE(haptics->taps().empty());
}

// The music has its own switch beside sound: saved, and heard (or not) from
// the first frame of the next start.
TEST_F(SettingsTest, TheMusicSwitchIsKeptAndHonouredFromStartUp) {
    Open();
    EXPECT_EQ(Icon("Vibration/Music"), "Icon/MusicOn");
    EXPECT_TRUE(audio->musicOn()) << "on in a fresh save";
    // The music button is a child of Vibration, which is off while the panel is closed, so the
    // panel must be open before the tap can reach it.
    OpenPanel();
    Tap("Canvas/Settings/Vibration/Music");
    EXPECT_FALSE(Settings().MusicEnabled.Value());
    EXPECT_EQ(Icon("Vibration/Music"), "Icon/MusicOff");
    EXPECT_FALSE(audio->musicOn());
    EXPECT_FALSE(audio->muted()) << "the effects keep their own switch";
    EXPECT_TRUE(Settings().SoundEnabled.Value());
    world.reset();

    StartScene(kSettings);
    world->Step();
    EXPECT_FALSE(audio->musicOn()) << "from the first frame on";
    EXPECT_EQ(Icon("Vibration/Music"), "Icon/MusicOff");
    // The restarted scene begins with its panel closed, so it has to be opened again.
    OpenPanel();
    Tap("Canvas/Settings/Vibration/Music");
    EXPECT_TRUE(audio->musicOn());
    EXPECT_TRUE(Settings().MusicEnabled.Value());
}

TEST_F(SettingsTest, ASavedSilentGameStaysSilentUntilSwitchedOn) {
    Open(kSilentSave);
    EXPECT_EQ(Icon("Sound"), "Icon/SoundOff");
    EXPECT_EQ(Icon("Vibration"), "Icon/VibrationOff");
    Haptics::Light();
    EXPECT_TRUE(haptics->taps().empty());
    OpenPanel();
    Tap("Canvas/Settings/Vibration");
    Haptics::Light();
    // The Light sent before the switch was dropped, so only the second one is counted.
    EXPECT_EQ(haptics->taps().size(), 1u);
    EXPECT_TRUE(Settings().VibrationEnabled.Value());
    EXPECT_FALSE(Settings().SoundEnabled.Value()) << "each button flips only its own setting";
}

TEST_F(SettingsTest, HidingTheGearClosesThePanelAndShowingItAgainOpensOnOneClick) {
    Open();
    OpenPanel();
    // The open flag falls at once, while the fade still needs its time; hence the wait before the
    // alphas are checked.
    ui->HideSettingsButton();
    EXPECT_FALSE(Find("Canvas/Settings/Gear")->activeSelf());
    EXPECT_FALSE(ui->settingsOpened);
    world->StepSeconds(0.25);
    ExpectAlphas(0, 0, "closed with the gear hidden");
    EXPECT_FALSE(VibrationShown());
    ui->ShowSettingsButton();
    EXPECT_TRUE(Find("Canvas/Settings/Gear")->activeSelf());
    // Had the flag stayed true while the gear was hidden, this click would close the panel instead
    // of opening it.
    Tap("Canvas/Settings/Gear");
    EXPECT_TRUE(ui->settingsOpened);
    world->StepSeconds(0.25);
    ExpectAlphas(1, 0, "open again");
}

} // namespace
