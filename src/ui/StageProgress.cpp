/*
 * Swaps the sprites of a row of markers as stages are passed. ResetStages puts the row at its
 * start; EndStage then touches at most two markers, so stages are expected to end in order.
 */
#include "ui/StageProgress.h"

namespace Kestrel::UI {

namespace {
void SetSprite(const Ref<Image>& image, const std::string& sprite) {
    if (Image* i = image.get()) i->sprite = sprite;
}
} // namespace

void StageProgress::Stage::fields(FieldVisitor& v) {
    v("image", image);
    v("inactiveSprite", inactiveSprite);
    v("inProgressSprite", inProgressSprite);
    v("doneSprite", doneSprite);
}

void StageProgress::Stage::Inactive() {
    SetSprite(image, inactiveSprite);
}

void StageProgress::Stage::InProgress() {
    SetSprite(image, inProgressSprite);
}

void StageProgress::Stage::Done() {
    SetSprite(image, doneSprite);
}

void StageProgress::fields(FieldVisitor& v) {
    v("stages", stages);
}

void StageProgress::ResetStages() {
    for (Stage& s : stages)
        s.Inactive();
    if (!stages.empty()) stages.front().InProgress();
}

void StageProgress::EndStage(int stage) {
    const int count = static_cast<int>(stages.size());
    // This also covers an empty strip, where the count is 0.
    if (stage < 1 || stage > count) return;
    stages[stage - 1].Done();
    // The 1-based number is the index of the next marker: of 3 stages, ending 2 changes indexes 1
    // and 2, and ending 3 has no next one.
    if (stage < count) stages[stage].InProgress();
}

} // namespace Kestrel::UI
