/*
 * Translates pointer events into touch, release, drag and swipe events. Press and release points
 * are converted to world space through the main camera and compared on release to find the swipe
 * direction. Without a camera the handlers raise nothing.
 */
#include "flow/InputSystem.h"

#include "platform/core/World.h"
#include "platform/input/InputState.h"
#include "platform/render/Render.h"

#include <cmath>

void InputSystem::OnCreate() {
    MonoSingleton<InputSystem>::OnCreate();
    mainCamera = Camera::main();
}

Camera* InputSystem::MainCamera() {
    if (!mainCamera) mainCamera = Camera::main();
    return mainCamera.get();
}

// The primary pointer where it is now, at the camera's near clip distance.
Vector3 InputSystem::ScreenToWorldPoint() {
    // Used without a null check, so callers must have tested MainCamera() first.
    Camera* camera = MainCamera();
    const Vector2 p = Input::Of(world()).pointerPosition();
    return camera->ScreenToWorldPoint({p.x, p.y, camera->nearClipPlane});
}

void InputSystem::OnPointerDown(PointerEventData&) {
    if (!MainCamera()) return;
    // Raised before the new press point is stored, so listeners still see the previous
    // startTouchPosition.
    OnTouch.Invoke();
    startTouchPosition = ScreenToWorldPoint();
}

void InputSystem::OnPointerUp(PointerEventData& eventData) {
    // A press another finger joined is a gesture: it neither releases nor swipes.
    if (eventData.cancelled || !MainCamera()) return;
    // Listeners hear the release before the swipe that the same movement may raise.
    OnRelease.Invoke();
    endTouchPosition = ScreenToWorldPoint();
    Swipe();
}

void InputSystem::OnDrag(PointerEventData& eventData) {
    if (!MainCamera()) return;
    if (!OnDragAction.empty()) OnDragAction.Invoke(eventData.delta);
}

void InputSystem::Swipe() {
    const float dx = endTouchPosition.x - startTouchPosition.x;
    const float dy = endTouchPosition.y - startTouchPosition.y;
    const float ax = std::abs(dx), ay = std::abs(dy);
    // The longer axis decides: dx 0.3 with dy -0.2 is Right, dx 0.1 with dy -0.2 is Down. A tap
    // without movement or an exact diagonal raises no swipe, since both comparisons are strict.
    if (dx > 0 && ax > ay)
        OnSwipe.Invoke(SwipeDirection::Right);
    else if (dx < 0 && ax > ay)
        OnSwipe.Invoke(SwipeDirection::Left);
    else if (dy > 0 && ax < ay)
        OnSwipe.Invoke(SwipeDirection::Up);
    else if (dy < 0 && ax < ay)
        OnSwipe.Invoke(SwipeDirection::Down);
}
