// The screen-space UI root, the safe-area root under it, and canvas groups.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/ui/UiEvents.h"

class World;

// The frame the UI is laid out in: its size in pixels and the insets that
// notches and rounded corners take from it.
struct UiScreen {
    int width = 720, height = 1280;
    float safeLeft = 0, safeRight = 0, safeTop = 0, safeBottom = 0; // pixels
    UiRect rect() const { return {0, 0, float(width), float(height)}; }
    UiRect safeRect() const;
};

// A canvas draws its children over the 3D scene. Its scaler maps the
// reference resolution to the screen: match 0 follows the width, 1 the
// height, values between blend the two on a log scale.
class Canvas : public Behaviour {
public:
    using ListedAs = Canvas; // the event system draws and raycasts the enabled ones

    Vector2 referenceResolution{720, 1280};
    float matchWidthOrHeight = 0;
    int sortingOrder = 0; // canvases draw from low to high

    // Screen pixels per canvas unit.
    float scaleFactor() const;
    UiScreen screen() const;
    static float ScaleFactor(Vector2 screen, Vector2 reference, float match);

    void fields(FieldVisitor& v) override;
};

// Lays its object out over the canvas's safe area, whatever its anchors say;
// put labels and buttons under it to keep them clear of notches.
class SafeArea : public Behaviour {};

// Alpha multiplies everything below the group; a group that does not block
// raycasts lets the pointer through to what is behind; a group that is not
// interactable disables the buttons and fields below it.
class CanvasGroup : public Behaviour {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;

    void fields(FieldVisitor& v) override;
};

// The product of the alphas of the enabled groups on `object` and above it.
float GroupAlpha(const SceneObject& object);
// False when an enabled group on `object` or above it is not interactable.
bool GroupsAllowInteraction(const SceneObject& object);
