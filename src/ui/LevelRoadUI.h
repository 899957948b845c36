// The level road: a screen of the levels in a winding column, level 1 at the
// bottom, opened from the HUD and from the win screen. Levels done show their
// best stars, the furthest one reached is marked as the one to play, the next
// `levelsAhead` are locked; boss levels carry a badge. A drag scrolls the road
// (a press that has moved further than `dragThreshold` opens nothing when it
// ends); a tap on a level reached plays it. Only the levels in view have a
// cell: a few cells are laid out again as the road scrolls. While it shows
// during a level, game time stands.
#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "ui/BaseUIBehaviour.h"
#include "ui/RoadLevelUI.h"

#include <map>
#include <string>
#include <vector>

namespace Kestrel::UI {

class WinUI;

class LevelRoadUI : public BaseUIBehaviour, public IDragHandler {
public:
    using ListedAs = LevelRoadUI; // found by the screens that open it and by tests

    Ref<SceneObject> cellPref;            // designer-set: a level (RoadLevelUI)
    Ref<RectTransform> viewport;          // designer-set: where the levels show, cells go under it
    Ref<Button> closeButton;              // designer-set
    std::vector<Ref<Button>> openButtons; // designer-set: each opens the road
    Ref<WinUI> winUI;                     // designer-set (optional): hidden when a level opens
    int levelsAhead = 4;                  // designer-set: locked levels shown after the furthest
    float spacing = 210;                  // designer-set: canvas units from level to level
    float sway = 170;                     // designer-set: how far the road winds to each side
    float margin = 150;                   // designer-set: below the first and above the last
    float dragThreshold = 24; // designer-set: canvas units a press may move and still tap

    void fields(FieldVisitor& v) override;

    // Lays the road out for the saved progress, with the level to play in the middle.
    void Open();
    void Close();
    bool isOpen() const { return open_; }
    // Plays `level` when it has been reached; false (nothing happens) otherwise.
    bool OpenLevel(int level);

    // Canvas units scrolled up from the bottom of the road, and the most there is.
    float scroll() const { return scroll_; }
    float maxScroll() const;
    void ScrollTo(float scroll);
    // The cell showing `level`, or nullptr when it is out of view.
    RoadLevelUI* CellOf(int level) const;

    void OnDrag(PointerEventData& data) override;

protected:
    void Init() override;
    void OnUpdate() override;

private:
    // Places the cells over the levels in view.
    void Layout();
    Vector2 PositionOf(int level) const;
    float ViewHeight() const;
    bool IsBoss(int level);
    RoadLevelUI* AddCell();

    std::vector<Ref<RoadLevelUI>> cells_;
    std::map<std::string, bool> bossByScene_;
    int reached_ = 1;
    int last_ = 1;
    float scroll_ = 0;
    bool open_ = false;
    bool dragged_ = false; // the press now held has moved beyond the threshold
};

} // namespace Kestrel::UI
