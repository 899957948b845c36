/*
 * Routes one pointer's presses to scene objects and draws the canvases, both by the same
 * depth-first Walk from the top-level canvases. Input finds the targets for down, drag and click
 * when a press begins, keeps them while it lasts, and drops them at release or when a second
 * finger cancels it. Raycast keeps the last match of the drawing order, so the topmost graphic
 * wins. Draw stores the frame size in screen, which UiScreenOf hands out.
 */
#include "platform/ui/UiEventSystem.h"

#include "platform/core/SceneObject.h"
#include "platform/core/World.h"
#include "platform/input/InputState.h"
#include "platform/render/Renderer.h"
#include "platform/render/UiDrawList.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>

namespace {

// The enabled top-level canvases of the world in drawing order: by sorting
// order, then in the order they were enabled. A canvas under another canvas
// is drawn with its parent's walk.
std::vector<Canvas*> Canvases(World& world) {
    std::vector<Canvas*> out = world.components().All<Canvas>();
    std::erase_if(out, [](Canvas* c) {
        SceneObject* parent = c->object().parent();
        return parent && parent->GetBehaviourInParent<Canvas>(true);
    });
    std::stable_sort(out.begin(), out.end(),
                     [](Canvas* a, Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return out;
}

float OwnAlpha(const SceneObject& o) {
    // A rectangle scaled flat shows nothing, and nothing under it shows either.
    const Vector3 s = o.localScale();
    if (s.x == 0 || s.y == 0) return 0;
    float a = 1;
    for (CanvasGroup* g : o.GetBehaviours<CanvasGroup>())
        if (g->enabled()) a *= g->alpha;
    return a;
}

bool OwnBlocks(const SceneObject& o) {
    for (CanvasGroup* g : o.GetBehaviours<CanvasGroup>())
        if (g->enabled() && !g->blocksRaycasts) return false;
    return true;
}

// Visits active objects in drawing order with the alpha and blocking of the groups above.
template <class F> void Walk(SceneObject& o, float alpha, bool blocks, F& f) {
    // An inactive object ends its whole branch. The alpha and blocks values are copies, so one
    // branch does not affect its siblings.
    if (!o.activeInHierarchy()) return;
    alpha *= OwnAlpha(o);
    blocks = blocks && OwnBlocks(o);
    f(o, alpha, blocks);
    for (int i = 0; i < o.childCount(); ++i)
        Walk(*o.GetChild(i), alpha, blocks, f);
}

// The nearest object from `o` upwards with an enabled handler of kind H.
template <class H> SceneObject* HandlerObject(SceneObject* o) {
    for (; o; o = o->parent())
        for (auto& b : o->behaviours())
            if (b->isActiveAndEnabled() && dynamic_cast<H*>(b.get())) return o;
    return nullptr;
}

template <class H, class F> void Send(SceneObject* o, F call) {
    if (!o || !o->activeInHierarchy()) return;
    // The handlers are gathered before the first call, so a handler that changes the object's
    // behaviours does not disturb the loop over them.
    std::vector<H*> handlers;
    for (auto& b : o->behaviours())
        if (b->isActiveAndEnabled())
            if (H* h = dynamic_cast<H*>(b.get())) handlers.push_back(h);
    for (H* h : handlers)
        call(*h);
}

int PointerId(const InputState& in) {
    return in.touchCount() > 0 ? in.touches().front().id : 0;
}

} // namespace

UiEventSystem& UiEventSystem::Ensure(World& world) {
    if (UiEventSystem* s = world.GetSystem<UiEventSystem>()) return *s;
    return world.AddSystem(std::make_unique<UiEventSystem>());
}

UiScreen UiScreenOf(World& world) {
    UiEventSystem* s = world.GetSystem<UiEventSystem>();
    return s ? s->screen : UiScreen{};
}

SceneObject* UiEventSystem::Raycast(World& world, Vector2 position) const {
    SceneObject* hit = nullptr;
    auto visit = [&](SceneObject& o, float, bool blocks) {
        // Walk passes blocks down, so everything under a non-blocking group is skipped too, even
        // below a blocking group of its own. Alpha is ignored: a fully transparent graphic still
        // takes the pointer.
        if (!blocks) return;
        for (Graphic* g : o.GetBehaviours<Graphic>()) {
            if (!g->enabled() || !g->raycastTarget) continue;
            RectTransform* rt = g->rectTransform();
            if (rt && rt->screenRect().Contains(position)) hit = &o; // later ones are on top
        }
    };
    for (Canvas* c : Canvases(world))
        Walk(c->object(), 1, true, visit);
    return hit;
}

bool UiEventSystem::PressReaches(const SceneObject* area) const {
    if (pressShared_) return false;
    // pressOnUi_ is kept beside pressHit_ so that a press begun on an element still belongs to the
    // UI if the reference has since become null; the loop then finds nothing and the answer is
    // false.
    if (!pressOnUi_) return true;
    for (const SceneObject* o = pressHit_.get(); o; o = o->parent())
        if (o == area) return true;
    return false;
}

void UiEventSystem::Cancel(PointerEventData& data) {
    // The flags change before the up is sent: a handler asking PressReaches already gets false,
    // and Input ignores the rest of this press until the pointer goes down again.
    pressing_ = false;
    pressShared_ = true;
    data.cancelled = true;
    Send<IPointerUpHandler>(downTarget_.get(), [&](auto& h) { h.OnPointerUp(data); });
    downTarget_ = clickTarget_ = dragTarget_ = nullptr;
}

void UiEventSystem::Input(World& world) {
    const InputState& in = Input::Of(world);
    const Vector2 pos = in.pointerPosition();
    const bool severalFingers = in.touchCount() > 1;
    PointerEventData data{pos, {0, 0}, pos, PointerId(in)};
    if (in.pointerDown()) {
        SceneObject* hit = Raycast(world, pos);
        pressHit_ = hit;
        pressOnUi_ = hit != nullptr;
        pressShared_ = severalFingers;
        pressPosition_ = lastDrag_ = pos;
        // A press among several fingers is a gesture, not a press on what lies under the first.
        pressing_ = !severalFingers;
        if (!pressing_) return;
        // The three targets are searched separately, so a press on a button inside a draggable
        // panel can send the click to the button and the drags to the panel.
        downTarget_ = HandlerObject<IPointerDownHandler>(hit);
        clickTarget_ = HandlerObject<IPointerClickHandler>(hit);
        dragTarget_ = HandlerObject<IDragHandler>(hit);
        Send<IPointerDownHandler>(downTarget_.get(), [&](auto& h) { h.OnPointerDown(data); });
    }
    if (!pressing_) return;
    data.pressPosition = pressPosition_;
    if (severalFingers) return Cancel(data);
    // The frame of the release counts too, so the last movement arrives before the up. With
    // lastDrag_ at (100, 200) and the pointer at (110, 195), delta is (10, -5); it is zeroed
    // afterwards so that up and click carry no movement.
    if ((in.pointerHeld() || in.pointerUp()) && pos != lastDrag_) {
        data.delta = pos - lastDrag_;
        lastDrag_ = pos;
        Send<IDragHandler>(dragTarget_.get(), [&](auto& h) { h.OnDrag(data); });
        data.delta = {0, 0};
    }
    // A pointer that is no longer held ends the press even when no up was reported.
    if (in.pointerUp() || !in.pointerHeld()) {
        pressing_ = false;
        Send<IPointerUpHandler>(downTarget_.get(), [&](auto& h) { h.OnPointerUp(data); });
        // This raycast runs after the up handlers, so it sees what they changed. The nearest click
        // handlers are compared, not the hits: a press on a button's label and a release on its
        // image still click.
        SceneObject* over = HandlerObject<IPointerClickHandler>(Raycast(world, pos));
        if (over && over == clickTarget_.get())
            Send<IPointerClickHandler>(over, [&](auto& h) { h.OnPointerClick(data); });
        downTarget_ = clickTarget_ = dragTarget_ = nullptr;
    }
}

void UiEventSystem::Draw(World& world, int width, int height, UiDrawList& list) {
    screen.width = width;
    screen.height = height;
    for (Canvas* c : Canvases(world)) {
        const float scale = c->scaleFactor();
        auto visit = [&](SceneObject& o, float alpha, bool) {
            if (alpha <= 0) return;
            for (Graphic* g : o.GetBehaviours<Graphic>()) {
                if (!g->enabled()) continue;
                if (RectTransform* rt = g->rectTransform())
                    g->Populate(list, {rt->screenRect(), scale, alpha});
            }
        };
        Walk(c->object(), 1, true, visit);
    }
}

void InstallUiPass(Renderer& renderer, World& world) {
    UiEventSystem& system = UiEventSystem::Ensure(world);
    // The pass holds a reference to the system, so the system must live as long as the renderer
    // can run the pass.
    renderer.SetUiPass([&system](World& w, int width, int height, UiDrawList& list) {
        system.Draw(w, width, height, list);
    });
}
