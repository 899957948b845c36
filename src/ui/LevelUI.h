// The level label and the restart button of the HUD, fed by the level events:
// the button is off from the start of a load until the level has loaded, and
// the label shows the level number once the first level has loaded.
#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "ui/BaseUIBehaviour.h"

#include <string>

namespace Kestrel::UI {

class LevelUI : public BaseUIBehaviour {
public:
    Ref<Text> levelText;                   // designer-set
    std::string levelFormat = "Level {0}"; // designer-set; {0} is the level number
    Ref<Button> restartButton;             // designer-set

    void fields(FieldVisitor& v) override;

    void OnLevelStartLoading(int levelNumber);
    void OnLevelLoaded(int levelNumber);
    // The label: `levelFormat` with the number.
    void SetLevel(int levelNumber);
    void OnRestartButtonClicked();

protected:
    void Init() override;
};

} // namespace Kestrel::UI
