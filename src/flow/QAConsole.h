// The testers' level console: a button toggles a panel with a text field and
// a load button that stores the typed level number and starts that level.
// Without the testers' tools (a release build run without --qa) the toggle
// button and the panel are switched off on the first frame.
#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/InputField.h"

#include <optional>
#include <string_view>

class QAConsole : public Behaviour {
public:
    Ref<Button> showQAConsoleButton; // designer-set: toggles the panel
    Ref<SceneObject> qaPanel;        // designer-set: the field and the load button
    Ref<InputField> levelInputField; // designer-set
    Ref<Button> loadLevelButton;     // designer-set
    bool isOpen = false;             // whether the console takes the panel as open

    void fields(FieldVisitor& v) override;

    // A level number as typed: a whole number with an optional sign and white
    // space around it, 1 or more; nothing for anything else.
    static std::optional<int> ParseLevel(std::string_view text);

protected:
    void OnStart() override;

private:
    void OpenConsole();
    void LoadLevel();
};
