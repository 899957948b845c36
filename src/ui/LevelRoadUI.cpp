/*
 * Shows the levels as a scrolling column drawn with a small pool of reused cells. Open reads the
 * furthest level from the save, takes a pause hold and scrolls to that level. Opening and dragging
 * both go through ScrollTo, which clamps the offset and has Layout hand the cells to the levels
 * now in view. A tap on a cell ends in OpenLevel, which closes the road, stores the chosen level
 * and starts its load. Positions are canvas units with y growing upwards from the road's bottom,
 * so screen distances are converted with the viewport's scale factor.
 */
#include "ui/LevelRoadUI.h"

#include "flow/GameC.h"
#include "flow/LevelsController.h"
#include "kit/PlayerProgress.h"
#include "kit/SLS.h"
#include "platform/core/Log.h"
#include "platform/core/Mathf.h"
#include "platform/core/Scene.h"
#include "platform/core/World.h"
#include "platform/data/AssetPath.h"
#include "platform/data/Json.h"
#include "platform/input/InputState.h"
#include "ui/PauseUI.h"
#include "ui/WinUI.h"

#include <algorithm>
#include <cmath>

namespace Kestrel::UI {

namespace {

// Whether any member named "isBossLevel" in the document is true: a level's
// platform manager says so, in its own behaviour or in a template's overrides.
bool SaysBoss(JsonView v) {
    if (v.isObject()) {
        for (size_t i = 0; i < v.size(); ++i) {
            JsonView member = v.ValueAt(i);
            // A flag that is false does not end the search, so a true one later or deeper in the
            // document still counts.
            if (v.KeyAt(i) == "isBossLevel" && member.isBool() && member.Bool()) return true;
            if (SaysBoss(member)) return true;
        }
    } else if (v.isArray()) {
        for (size_t i = 0; i < v.size(); ++i)
            if (SaysBoss(v[i])) return true;
    }
    return false;
}

} // namespace

void LevelRoadUI::fields(FieldVisitor& v) {
    BaseUIBehaviour::fields(v);
    v("cellPref", cellPref);
    v("viewport", viewport);
    v("closeButton", closeButton);
    v("openButtons", openButtons);
    v("winUI", winUI);
    v("levelsAhead", levelsAhead);
    v("spacing", spacing);
    v("sway", sway);
    v("margin", margin);
    v("dragThreshold", dragThreshold);
}

void LevelRoadUI::Init() {
    BaseUIBehaviour::Init();
    for (const Ref<Button>& b : openButtons)
        if (Button* button = b.get()) button->onClick.Add([this] { Open(); }, this);
    if (Button* b = closeButton.get())
        b->onClick.Add([this] { Close(); }, this);
    else
        Log::Error("LevelRoadUI on '" + object().name + "': no closeButton", this);
    if (!viewport || !cellPref)
        Log::Error("LevelRoadUI on '" + object().name + "': needs a viewport and a cellPref", this);
}

void LevelRoadUI::Open() {
    SaveLoadData* data = SLS::Data();
    if (!data) return;
    reached_ = PlayerProgress::ReachedLevel(data->Game);
    // With level 7 reached and levelsAhead 4 the road ends at 11, or at MaxLevel if that is lower.
    // std::clamp needs the reached level to be no higher than MaxLevel.
    last_ = std::clamp(reached_ + std::max(levelsAhead, 0), reached_, GameData::MaxLevel);
    open_ = true;
    dragged_ = false;
    Show();
    // PauseUI refuses the hold while no level is played, so the same call serves when the road is
    // opened from the win screen.
    if (PauseUI* pause = world().components().First<PauseUI>())
        pause->Hold(PauseUI::Holder::Road, true);
    // This needs reached_ and last_ already set, as both the clamping and the layout read them.
    ScrollTo(PositionOf(reached_).y - ViewHeight() / 2);
}

void LevelRoadUI::Close() {
    open_ = false;
    Hide();
    if (PauseUI* pause = world().components().First<PauseUI>())
        pause->Hold(PauseUI::Holder::Road, false);
}

bool LevelRoadUI::OpenLevel(int level) {
    SaveLoadData* data = SLS::Data();
    if (!data || level < 1 || level > PlayerProgress::ReachedLevel(data->Game)) return false;
    // Closing first lets go of the road's hold, so the clock is not left stopped by it when the
    // load begins.
    Close();
    if (WinUI* win = winUI.get())
        if (SceneObject* c = win->content.get(); c && c->activeSelf()) win->Hide();
    // LoadLevel is given no number, so the choice is written to the saved level before the call.
    data->Game.Level.SetValue(level);
    if (GameC* game = GameC::Instance()) game->LoadLevel();
    return true;
}

Vector2 LevelRoadUI::PositionOf(int level) const {
    const float k = float(level - 1);
    // With the default sizes level 1 stands at (0, 150) and level 2 at about (133, 360), each
    // level 0.9 radians further along the sine.
    return {sway * Mathf::Sin(k * 0.9f), margin + k * spacing};
}

float LevelRoadUI::ViewHeight() const {
    RectTransform* view = viewport.get();
    if (!view) return 0;
    // The small lower bound keeps a scale factor of zero from dividing by zero.
    return view->screenRect().height / std::max(view->scaleFactor(), 1e-6f);
}

float LevelRoadUI::maxScroll() const {
    // If level 5 is the last, its y is 990 with the default sizes; adding the margin and taking
    // off a view of 800 leaves 340 to scroll. A road shorter than the view gives 0.
    return std::max(0.0f, PositionOf(last_).y + margin - ViewHeight());
}

void LevelRoadUI::ScrollTo(float scroll) {
    scroll_ = std::clamp(scroll, 0.0f, maxScroll());
    Layout();
}

void LevelRoadUI::OnDrag(PointerEventData& data) {
    if (!open_) return;
    RectTransform* view = viewport.get();
    const float scale = view ? std::max(view->scaleFactor(), 1e-6f) : 1.0f;
    const Vector2 moved = data.position - data.pressPosition;
    // The distance is taken from where the press began, and the flag stays set even if the finger
    // comes back, so a scroll never ends as a tap.
    if (std::hypot(moved.x, moved.y) > dragThreshold * scale) dragged_ = true;
    // The road follows the finger: dragging up brings the lower levels into view.
    ScrollTo(scroll_ - data.delta.y / scale);
}

void LevelRoadUI::OnUpdate() {
    // A new press starts undragged; the click of one that moved is refused.
    if (Input::Of(world()).pointerDown()) dragged_ = false;
}

RoadLevelUI* LevelRoadUI::AddCell() {
    SceneObject* view = viewport ? &viewport->object() : nullptr;
    const SceneObject* prefab = cellPref.get();
    if (!view || !prefab) return nullptr;
    SceneObject* o = Instantiate(*prefab, view);
    o->SetActive(true);
    RoadLevelUI* cell = o->GetBehaviour<RoadLevelUI>();
    if (!cell) {
        Log::Error("LevelRoadUI: the cellPref has no RoadLevelUI", this);
        Destroy(*o);
        return nullptr;
    }
    // Cells are reused for other levels, so the handler keeps a reference to the cell and asks for
    // its number at the click instead of storing a level now.
    Ref<RoadLevelUI> ref = cell;
    if (Button* b = cell->button.get())
        b->onClick.Add(
            [this, ref] {
                if (dragged_) return; // the press scrolled the road
                if (RoadLevelUI* c = ref.get()) OpenLevel(c->number());
            },
            this);
    cells_.push_back(ref);
    return cell;
}

void LevelRoadUI::Layout() {
    SaveLoadData* data = SLS::Data();
    if (!data || !viewport) return;
    // The two extra cells cover levels partly over either edge: a view of 800 with a spacing of
    // 210 gives 4 + 2 = 6.
    const int inView = int(std::ceil(ViewHeight() / std::max(spacing, 1.0f))) + 2;
    // Starts at the level just below the view's lower edge: scroll 1000 gives 850 / 210, so level
    // 4, whose centre is at 780.
    const int first = std::max(1, int(std::floor((scroll_ - margin) / std::max(spacing, 1.0f))));
    // The pool only grows; cells beyond what a smaller view needs are switched off below.
    while (int(cells_.size()) < inView)
        if (!AddCell()) return;
    for (size_t i = 0; i < cells_.size(); ++i) {
        RoadLevelUI* cell = cells_[i].get();
        if (!cell) continue;
        const int level = first + int(i);
        const bool shown = level <= last_ && int(i) < inView;
        cell->object().SetActive(shown);
        if (!shown) continue;
        const auto state = level < reached_    ? RoadLevelUI::State::Done
                           : level == reached_ ? RoadLevelUI::State::Current
                                               : RoadLevelUI::State::Locked;
        cell->Set(level, state, PlayerProgress::BestStars(data->Game, level), IsBoss(level));
        const Vector2 at = PositionOf(level);
        cell->SetPath(PositionOf(level + 1) - at, level < last_);
        if (RectTransform* rt = cell->object().GetBehaviour<RectTransform>()) {
            // Anchoring to the viewport's bottom centre lets a road position less the scroll be
            // used directly.
            rt->anchorMin = rt->anchorMax = {0.5f, 0};
            rt->anchoredPosition = {at.x, at.y - scroll_};
        }
    }
}

RoadLevelUI* LevelRoadUI::CellOf(int level) const {
    // A hidden cell still carries the number it last showed, so only active ones may match.
    for (const Ref<RoadLevelUI>& ref : cells_)
        if (RoadLevelUI* c = ref.get(); c && c->object().activeSelf() && c->number() == level)
            return c;
    return nullptr;
}

bool LevelRoadUI::IsBoss(int level) {
    LevelsController* levels = LevelsController::Instance();
    if (!levels) return false;
    const int scene = levels->LevelFor(level);
    if (scene < 1) return false;
    const std::string path = world().scenes().ScenePathAt(scene);
    // Layout asks for every shown cell on each scroll step, so a scene's file is read once and its
    // answer kept by path. A file that cannot be read or parsed counts as no boss, and that answer
    // is kept too.
    auto known = bossByScene_.find(path);
    if (known != bossByScene_.end()) return known->second;
    std::string text, error;
    JsonDocument doc;
    bool boss = false;
    if (ReadAssetText(world().assetsDir(), path, text, error) && doc.Parse(text, error))
        boss = SaysBoss(doc.root());
    bossByScene_[path] = boss;
    return boss;
}

} // namespace Kestrel::UI
