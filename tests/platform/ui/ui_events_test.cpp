#include "platform/render/UiDrawList.h"
#include "platform/ui/Ui.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Records the pointer events that reach its object.
class Probe : public Behaviour,
              public IPointerDownHandler,
              public IPointerUpHandler,
              public IDragHandler,
              public IPointerClickHandler {
public:
    std::vector<std::string> events;
    std::vector<Vector2> deltas;
    void OnPointerDown(PointerEventData&) override { events.push_back("down"); }
    void OnPointerUp(PointerEventData& d) override {
        events.push_back(d.cancelled ? "cancelled up" : "up");
    }
    void OnDrag(PointerEventData& d) override {
        events.push_back("drag");
        deltas.push_back(d.delta);
    }
    void OnPointerClick(PointerEventData&) override { events.push_back("click"); }
};

// A 720 x 1280 canvas (one pixel per unit) with `children`.
std::string CanvasJson(const std::string& children) {
    return R"({"objects": [{"name": "Canvas", "behaviours": [{"type": "Canvas"},
        {"type": "RectTransform"}], "children": [)" +
           children + "]}]}";
}

// A centred rectangle of `size` units at `pos`, with extra behaviours.
std::string Box(const std::string& name, Vector2 pos, float size, const std::string& extra = "",
                const std::string& children = "") {
    return R"({"id": ")" + name + R"(", "name": ")" + name + R"(", "behaviours": [
        {"type": "RectTransform", "anchoredPosition": [)" +
           std::to_string(pos.x) + "," + std::to_string(pos.y) + R"(], "sizeDelta": [)" +
           std::to_string(size) + "," + std::to_string(size) + R"(]},
        {"type": "Image"})" +
           (extra.empty() ? "" : "," + extra) + R"(], "children": [)" + children + "]}";
}

class UiEvents : public ::testing::Test {
protected:
    void SetUp() override {
        BehaviourTypes::Register<Probe>("Probe");
        UiEventSystem::Ensure(tw.world());
    }
    void Load(const std::string& children) {
        tw.LoadJson(CanvasJson(children));
        canvas = tw->scenes().GetActiveScene()->GetRootObjects().front();
        tw.Step();
    }
    template <class T> T* Get(const std::string& path) {
        SceneObject* o = canvas->Find(path);
        return o ? o->GetBehaviour<T>() : nullptr;
    }
    // A tap at a screen point (the canvas centre is 360, 640).
    void Tap(Vector2 p) {
        tw.PointerDown(p);
        tw.Step();
        tw.PointerUp(p);
        tw.Step();
    }
    TestWorld tw;
    SceneObject* canvas = nullptr;
};

TEST_F(UiEvents, TopmostTargetTakesThePointerPastGroupsThatDoNotBlock) {
    Load(Box("Back", {0, 0}, 600, R"({"type": "Probe"})") + "," +
         Box("Front", {0, 0}, 200, R"({"type": "Probe"})") + "," +
         Box("Glass", {0, 0}, 700, R"({"type": "CanvasGroup", "blocksRaycasts": false})",
             Box("Pane", {0, 0}, 700, R"({"type": "Probe"})")) +
         "," + Box("Label", {0, 0}, 700, R"({"type": "Probe"})"));
    // The last sibling covers everything: make it not a raycast target.
    Get<Image>("Label")->raycastTarget = false;
    Tap({360, 640});
    EXPECT_EQ(Get<Probe>("Front")->events, (std::vector<std::string>{"down", "up", "click"}));
    EXPECT_TRUE(Get<Probe>("Back")->events.empty());
    EXPECT_TRUE(Get<Probe>("Glass/Pane")->events.empty());
    EXPECT_TRUE(Get<Probe>("Label")->events.empty());
    Tap({360 + 250, 640}); // outside Front, inside Back
    EXPECT_EQ(Get<Probe>("Back")->events.size(), 3u);
    // Once the group blocks, its pane is on top.
    Get<CanvasGroup>("Glass")->blocksRaycasts = true;
    Tap({360, 640});
    EXPECT_EQ(Get<Probe>("Glass/Pane")->events.size(), 3u);
    EXPECT_EQ(Get<Probe>("Front")->events.size(), 3u);
}

TEST_F(UiEvents, ChildrenAreOverTheirParentAndEventsBubbleToTheHandler) {
    Load(Box("Panel", {0, 0}, 400, R"({"type": "Probe"})", Box("Inner", {0, 0}, 100, "")));
    EXPECT_EQ(tw.world().GetSystem<UiEventSystem>()->Raycast(tw.world(), {360, 640}),
              canvas->Find("Panel/Inner"));
    Tap({360, 640});
    EXPECT_EQ(Get<Probe>("Panel")->events.size(), 3u);
}

TEST_F(UiEvents, ButtonClicksOnlyWhenReleasedOverItAndInteractable) {
    Load(Box("A", {-200, 0}, 200, R"({"type": "Button"})") + "," +
         Box("B", {200, 0}, 200, R"({"type": "Button"})") + "," +
         Box("Locked", {0, 400}, 200, "", Box("C", {0, 0}, 100, R"({"type": "Button"})")));
    int a = 0, b = 0, c = 0;
    Get<Button>("A")->onClick += [&] { ++a; };
    Get<Button>("B")->onClick += [&] { ++b; };
    Get<Button>("Locked/C")->onClick += [&] { ++c; };

    Tap({160, 640});
    EXPECT_EQ(a, 1);
    // Pressed on A, released on B: nobody clicks.
    tw.PointerDown({160, 640});
    tw.Step();
    EXPECT_TRUE(Get<Button>("A")->pressed());
    tw.PointerMove({560, 640});
    tw.Step();
    tw.PointerUp({560, 640});
    tw.Step();
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 0);
    // Leaving and coming back before the release still clicks.
    tw.PointerDown({560, 640});
    tw.Step();
    tw.PointerMove({160, 640});
    tw.Step();
    tw.PointerMove({560, 650});
    tw.Step();
    tw.PointerUp({560, 650});
    tw.Step();
    EXPECT_EQ(b, 1);

    Get<Button>("A")->interactable = false;
    Tap({160, 640});
    EXPECT_EQ(a, 1);
    tw.Step();
    EXPECT_EQ(Get<Image>("A")->tint, Get<Button>("A")->disabledColor);
    // Made non-interactable while held: the release does not click.
    tw.PointerDown({560, 640});
    tw.Step();
    Get<Button>("B")->interactable = false;
    tw.PointerUp({560, 640});
    tw.Step();
    EXPECT_EQ(b, 1);
    // A group that is not interactable disables the buttons below it.
    canvas->Find("Locked")->AddBehaviour<CanvasGroup>()->interactable = false;
    Tap({360, 1040});
    EXPECT_EQ(c, 0);
    Get<CanvasGroup>("Locked")->interactable = true;
    Tap({360, 1040});
    EXPECT_EQ(c, 1);
}

TEST_F(UiEvents, DragDeltasArePixelsSinceTheLastDrag) {
    Load(Box("Pad", {0, 0}, 600, R"({"type": "Probe"})"));
    tw.PointerDown({300, 600});
    tw.Step();
    tw.Step(); // held still: no drag
    tw.PointerMove({310, 620});
    tw.Step();
    tw.PointerMove({305, 650});
    tw.Step();
    tw.PointerMove({900, 650}); // off the pad: drags still go to the pressed object
    tw.Step();
    tw.PointerUp({900, 650});
    tw.Step();
    Probe* p = Get<Probe>("Pad");
    EXPECT_EQ(p->events,
              (std::vector<std::string>{"down", "drag", "drag", "drag", "up"})); // no click
    ASSERT_EQ(p->deltas.size(), 3u);
    EXPECT_EQ(p->deltas[0], Vector2(10, 20));
    EXPECT_EQ(p->deltas[1], Vector2(-5, 30));
    EXPECT_EQ(p->deltas[2], Vector2(595, 0));
}

// A press is for what lies under its start: the element it began on owns the
// whole press, wherever it is dragged and released; one begun on no element
// is for the game.
TEST_F(UiEvents, APressIsForTheElementItBeganOnUntilItsRelease) {
    Load(Box("Area", {0, -300}, 600, R"({"type": "Probe"})") + "," +
         Box("Gear", {0, 400}, 100, R"({"type": "Button"})"));
    const UiEventSystem& ui = *tw.world().GetSystem<UiEventSystem>();
    const SceneObject* area = canvas->Find("Area");
    struct Case {
        const char* name;
        Vector2 from, to;
        bool reachesArea;
    };
    const Case cases[] = {
        {"begun on the area, released off it", {360, 340}, {360, 1200}, true},
        {"begun on no element", {40, 1200}, {360, 340}, true},
        {"begun on the gear, dragged onto the area", {360, 1040}, {360, 340}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tw.PointerDown(c.from);
        tw.Step();
        EXPECT_EQ(ui.PressReaches(area), c.reachesArea) << "pressed";
        tw.PointerMove(c.to);
        tw.Step();
        EXPECT_EQ(ui.PressReaches(area), c.reachesArea) << "dragged";
        tw.PointerUp(c.to);
        tw.Step();
        EXPECT_EQ(ui.PressReaches(area), c.reachesArea) << "released";
    }
    EXPECT_FALSE(ui.PressReaches(nullptr)) << "the last press began on the gear";
}

// A second finger turns a press into a gesture: the element that took it gets
// a cancelled up at once and no click, nothing more of it, and the press is
// nobody's; a press that begins among several fingers goes to no element.
TEST_F(UiEvents, ASecondFingerCancelsThePressAndMakesItNobodys) {
    Load(Box("Area", {0, -300}, 600, R"({"type": "Probe"})") + "," +
         Box("Gear", {0, 400}, 100, R"({"type": "Button"})"));
    const UiEventSystem& ui = *tw.world().GetSystem<UiEventSystem>();
    Probe* area = Get<Probe>("Area");
    int clicks = 0;
    Get<Button>("Gear")->onClick += [&] { ++clicks; };

    tw.PointerDown({360, 340}, 1);
    tw.Step();
    tw.PointerMove({370, 350}, 1);
    tw.Step();
    EXPECT_EQ(area->events, (std::vector<std::string>{"down", "drag"}));
    tw.PointerDown({500, 300}, 2);
    tw.Step();
    EXPECT_EQ(area->events, (std::vector<std::string>{"down", "drag", "cancelled up"}))
        << "the up comes in the frame the second finger lands";
    EXPECT_FALSE(ui.PressReaches(canvas->Find("Area")));
    tw.PointerMove({380, 360}, 1);
    tw.Step();
    tw.PointerUp({380, 360}, 1);
    tw.PointerUp({500, 300}, 2);
    tw.Step();
    EXPECT_EQ(area->events.size(), 3u) << "nothing after the cancel";
    EXPECT_FALSE(ui.PressReaches(canvas->Find("Area")));

    // Three fingers landing together, the first on the gear: no click, no press.
    for (int id = 1; id <= 3; ++id)
        tw.PointerDown({360.0f + float(id - 1) * 2, 1040}, id);
    tw.Step();
    for (int id = 1; id <= 3; ++id)
        tw.PointerUp({360.0f + float(id - 1) * 2, 1040}, id);
    tw.Step();
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(Get<Button>("Gear")->pressed());
    EXPECT_FALSE(ui.PressReaches(nullptr));

    // One finger again: an ordinary press.
    Tap({360, 1040});
    EXPECT_EQ(clicks, 1);
    Tap({360, 340});
    EXPECT_EQ(area->events,
              (std::vector<std::string>{"down", "drag", "cancelled up", "down", "up", "click"}));
    EXPECT_TRUE(ui.PressReaches(canvas->Find("Area")));
}

TEST_F(UiEvents, CanvasGroupAlphaMultipliesEverythingBelow) {
    Load(Box("Outer", {0, 0}, 600, R"({"type": "CanvasGroup", "alpha": 0.5})",
             Box("Inner", {0, 0}, 300, R"({"type": "CanvasGroup", "alpha": 0.5})")));
    Get<Image>("Outer")->color = Color(1, 0, 0, 0.8f);
    UiDrawList list;
    tw.world().GetSystem<UiEventSystem>()->Draw(tw.world(), 720, 1280, list);
    ASSERT_EQ(list.vertices().size(), 12u); // two quads, outer first
    EXPECT_NEAR(list.vertices()[0].color.a, 0.8f * 0.5f, 1e-5f);
    EXPECT_NEAR(list.vertices()[6].color.a, 0.25f, 1e-5f);
    EXPECT_FLOAT_EQ(GroupAlpha(*canvas->Find("Outer/Inner")), 0.25f);
    // A group at zero hides its subtree and draws nothing.
    Get<CanvasGroup>("Outer")->alpha = 0;
    list.Clear();
    tw.world().GetSystem<UiEventSystem>()->Draw(tw.world(), 720, 1280, list);
    EXPECT_TRUE(list.vertices().empty());
}

TEST_F(UiEvents, FilledImagesCoverTheirShare) {
    Load(Box("Bar", {0, 0}, 200, "") + "," + Box("Pie", {0, 300}, 200, ""));
    Image* bar = Get<Image>("Bar");
    bar->type = ImageType::Filled;
    bar->fillAmount = 0.25f;
    Image* pie = Get<Image>("Pie");
    pie->type = ImageType::Filled;
    pie->fillMethod = FillMethod::Radial360;
    pie->fillOrigin = 2; // top, clockwise
    auto area = [](const std::vector<UiVertex>& v, size_t from, size_t to) {
        float a = 0;
        for (size_t i = from; i + 2 < to; i += 3)
            a += std::abs((v[i + 1].x - v[i].x) * (v[i + 2].y - v[i].y) -
                          (v[i + 2].x - v[i].x) * (v[i + 1].y - v[i].y)) /
                 2;
        return a;
    };
    for (float fill : {0.125f, 0.3f, 0.5f, 1.0f}) {
        pie->fillAmount = fill;
        UiDrawList list;
        tw.world().GetSystem<UiEventSystem>()->Draw(tw.world(), 720, 1280, list);
        const auto& v = list.vertices();
        ASSERT_GE(v.size(), 9u);
        EXPECT_NEAR(area(v, 0, 6), 200 * 50, 1);
        // The pie of a square covers `fill` of it only at multiples of 1/8 (and
        // 0.3 lies between a corner at 0.125 and the side's middle at 0.25).
        if (fill != 0.3f) EXPECT_NEAR(area(v, 6, v.size()), 40000 * fill, 1) << fill;
        // Clockwise from the top: the first edge points up, the second leans right.
        EXPECT_NEAR(v[7].x, 360, 0.01f);
        EXPECT_GT(v[8].x, 360);
    }
}

} // namespace
