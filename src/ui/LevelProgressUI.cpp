/*
 * Builds the HUD's row of level markers and moves it on during play. When a level loads, the
 * clusters among the platform manager's direct children decide which of the markers kept in all_
 * go back into the strip. From then on a per-frame check ends stages in child order, and a win
 * ends the last one.
 */
#include "ui/LevelProgressUI.h"

#include "arena/PlatformCluster.h"
#include "arena/PlatformManager.h"
#include "flow/GameC.h"
#include "platform/core/Log.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>

namespace Kestrel::UI {

namespace {
void Place(const StageProgress::Stage& stage, bool shown, float x) {
    Image* image = stage.image.get();
    if (!image) return;
    image->object().SetActive(shown);
    if (RectTransform* rt = image->object().GetBehaviour<RectTransform>())
        rt->anchoredPosition.x = x;
}
} // namespace

void LevelProgressUI::fields(FieldVisitor& v) {
    BaseUIBehaviour::fields(v);
    v("strip", strip);
    v("spacing", spacing);
}

void LevelProgressUI::OnStart() {
    // A copy is kept because each layout clears the strip's own list and refills it from all_.
    if (StageProgress* s = strip.get())
        all_ = s->stages;
    else
        Log::Error("LevelProgressUI on '" + object().name + "': no strip", this);
    BaseUIBehaviour::OnStart();
}

void LevelProgressUI::Init() {
    BaseUIBehaviour::Init();
    if (GameC* game = GameC::Instance()) {
        game->OnLevelLoaded.Add([this](int) { OnLevelLoaded(); }, this);
        game->OnLevelEnd.Add(
            [this](bool won) {
                // With n clusters shown the strip holds n + 1 stages, so its size is the finish's
                // number, one past the last that OnLateUpdate can end.
                if (won && strip) strip->EndStage(int(strip->stages.size()));
            },
            this);
    }
}

void LevelProgressUI::OnLevelLoaded() {
    clusters_.clear();
    done_ = 0;
    StageProgress* s = strip.get();
    if (!s) return;
    if (const PlatformManager* platforms = PlatformManager::instance.get()) {
        const SceneObject& root = platforms->object();
        for (int i = 0; i < root.childCount(); ++i)
            if (PlatformCluster* c = root.GetChild(i)->GetBehaviour<PlatformCluster>())
                clusters_.push_back(c);
    }
    // Room for the finish's marker; a level with no clusters shows no strip.
    const int room = std::max(0, int(all_.size()) - 1);
    // Clusters beyond the room are dropped from the end, so no cluster takes the finish's marker.
    if (int(clusters_.size()) > room) clusters_.resize(size_t(room));
    const int n = int(clusters_.size());
    s->stages.clear();
    for (int i = 0; i < int(all_.size()); ++i) {
        const bool finish = i == int(all_.size()) - 1;
        const bool shown = n > 0 && (i < n || finish);
        // The finish sits right after the last cluster whatever its index in all_: with n = 2 and
        // a spacing of 30 the markers stand at -30, 0 and 30.
        const int slot = finish ? n : i;
        Place(all_[size_t(i)], shown, (float(slot) - float(n) / 2) * spacing);
        if (shown) s->stages.push_back(all_[size_t(i)]);
    }
    s->ResetStages();
}

void LevelProgressUI::OnLateUpdate() {
    StageProgress* s = strip.get();
    if (!s) return;
    // Several clusters may be done in one frame, but the loop stops at the first that is not, so
    // stages end strictly in order.
    while (done_ < int(clusters_.size())) {
        const PlatformCluster* c = clusters_[size_t(done_)].get();
        if (!c || !c->playerMoved) break;
        s->EndStage(++done_);
    }
}

} // namespace Kestrel::UI
