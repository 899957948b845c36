/*
 * Lets a tester jump to a typed level. OnStart connects the buttons only when TesterTools allows
 * it; the toggle then shows or hides the panel, and the load button sends the field's text through
 * ParseLevel into the save before GameC starts the level.
 */
#include "flow/QAConsole.h"

#include "flow/GameC.h"
#include "flow/TesterTools.h"
#include "kit/SLS.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

#include <charconv>

void QAConsole::fields(FieldVisitor& v) {
    v("showQAConsoleButton", showQAConsoleButton);
    v("qaPanel", qaPanel);
    v("levelInputField", levelInputField);
    v("loadLevelButton", loadLevelButton);
    v("isOpen", isOpen);
}

void QAConsole::OnStart() {
    if (!TesterTools::Enabled()) {
        if (Button* toggle = showQAConsoleButton.get()) toggle->object().SetActive(false);
        if (SceneObject* panel = qaPanel.get()) panel->SetActive(false);
        return;
    }
    // Each button is connected on its own, so a console with some references unset keeps the parts
    // that work, and the error below names what is needed.
    if (Button* load = loadLevelButton.get()) load->onClick.Add([this] { LoadLevel(); }, this);
    if (Button* toggle = showQAConsoleButton.get())
        toggle->onClick.Add([this] { OpenConsole(); }, this);
    if (!loadLevelButton || !showQAConsoleButton || !qaPanel || !levelInputField)
        Log::Error("QAConsole on '" + object().name +
                       "': the toggle button, panel, field and load button must all be set",
                   this);
}

void QAConsole::OpenConsole() {
    // The panel's own state is not read: isOpen alone decides, so its value in the scene has to
    // match how the panel starts out.
    isOpen = !isOpen;
    if (SceneObject* panel = qaPanel.get()) panel->SetActive(isOpen);
}

std::optional<int> QAConsole::ParseLevel(std::string_view text) {
    auto space = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
    };
    while (!text.empty() && space(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && space(text.back()))
        text.remove_suffix(1);
    // std::from_chars accepts neither white space nor a plus sign, so both are removed first. " +7
    // " gives 7, while "++7" is refused by the next line.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty() || text.front() == '+') return std::nullopt;
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Refuses numbers too large for int and text with anything left over, such as "7a".
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    // No level below 1 exists: such a number is refused like text.
    if (value < 1) return std::nullopt;
    return value;
}

void QAConsole::LoadLevel() {
    InputField* field = levelInputField.get();
    if (!field) return;
    std::optional<int> level = ParseLevel(field->text);
    if (!level) {
        Log::Warning("QAConsole: \"" + field->text + "\" is not a level number (1 or more)", this);
        // The panel stays open, so the tester can correct the text.
        return;
    }
    isOpen = false;
    if (SceneObject* panel = qaPanel.get()) panel->SetActive(false);
    // Must come before GameC::LoadLevel, which takes no number and reads the stored one.
    if (SaveLoadData* data = SLS::Data()) data->Game.Level.SetValue(*level);
    if (GameC* game = GameC::Instance()) game->LoadLevel();
}
