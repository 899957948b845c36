// The UI's frame work: each frame (in the Input step, after the input
// script) it routes the primary pointer's down, up, drag and click to the
// topmost raycast target; in the renderer's UI pass it draws every canvas.
// A press is one finger's: a second finger on the screen ends it (a
// cancelled up, no click), and a press that begins among several fingers
// goes to no element.
// Draw order: canvases by sorting order (equal ones in the order they were
// enabled), then parents before children and earlier siblings before later
// ones; raycasts take the reverse order and skip what lies under a group that
// does not block.
#pragma once

#include "platform/core/SceneObject.h"
#include "platform/core/WorldSystem.h"
#include "platform/ui/Canvas.h"

class UiDrawList;
class Renderer;

class UiEventSystem : public WorldSystem {
public:
    // The world's event system, added if it has none.
    static UiEventSystem& Ensure(World& world);

    void Input(World& world) override;

    // Screen size and safe-area insets; the UI pass keeps the size up to date.
    UiScreen screen;

    // The object under `position` that takes the pointer, or none.
    SceneObject* Raycast(World& world, Vector2 position) const;
    // The raycast hit of the press in progress (or of the last press), or none.
    SceneObject* pressedObject() const { return pressHit_.get(); }
    // Whether the press in progress (or the last one) is for what `area`
    // controls: it began on `area` or inside it, or on no element that takes
    // the pointer, and no other finger joined it. The UI owns every other press.
    bool PressReaches(const SceneObject* area) const;

    // Appends every canvas of the world to `list` for a frame of that size.
    void Draw(World& world, int width, int height, UiDrawList& list);

private:
    Ref<SceneObject> pressHit_, downTarget_, clickTarget_, dragTarget_;
    // Ends the press in progress: a cancelled up to the object that took it.
    void Cancel(PointerEventData& data);
    Vector2 pressPosition_, lastDrag_;
    bool pressing_ = false;
    bool pressOnUi_ = false;   // the last press began on an element that takes the pointer
    bool pressShared_ = false; // another finger was on the screen during the last press
};

// The screen the UI of `world` lays out in (the default 720 x 1280 without an event system).
UiScreen UiScreenOf(World& world);
// Makes the renderer draw the canvases of `world` after the 3D scene (adds
// the event system if the world has none).
void InstallUiPass(Renderer& renderer, World& world);
