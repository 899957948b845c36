/*
 * Keeps a text label in step with the stored arrow count.
 */
#include "ui/ArrowsUI.h"

#include "kit/SLS.h"

#include <string>

namespace Kestrel::UI {

void ArrowsUI::fields(FieldVisitor& v) {
    BaseUIBehaviour::fields(v);
    v("arrowsText", arrowsText);
}

void ArrowsUI::Init() {
    BaseUIBehaviour::Init();
    SaveLoadData* data = SLS::Data();
    // Without save data nothing is subscribed and the label keeps the text it had.
    if (!data) return;
    data->Game.Arrows.OnValueChanged.Add([this](int arrows) { SetArrowsText(arrows); }, this);
    SetArrowsText(data->Game.Arrows.Value());
}

void ArrowsUI::SetArrowsText(int arrowsCount) {
    if (Text* text = arrowsText.get()) text->SetText(std::to_string(arrowsCount));
}

} // namespace Kestrel::UI
