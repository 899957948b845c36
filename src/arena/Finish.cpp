/*
 * Writes the multiplier into its label once at start, so a later change to the number would not
 * show.
 */
#include "arena/Finish.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

#include <string>

void Finish::fields(FieldVisitor& v) {
    v("multiplierText", multiplierText);
    v("multiplier", multiplier);
}

void Finish::OnStart() {
    if (TextLabel* label = multiplierText.get())
        label->SetText("x" + std::to_string(multiplier));
    else
        Log::Error("Finish '" + object().name + "': no multiplierText to write into", this);
}
