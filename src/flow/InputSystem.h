// Touch input for the game: turns the UI's pointer events on the element
// this sits on into a touch, a release, a swipe in one of four directions
// (press to release, in world space) and drag steps in screen pixels.
#pragma once

#include "kit/MonoSingleton.h"
#include "platform/core/Event.h"
#include "platform/ui/UiEvents.h"

class Camera;

class InputSystem : public MonoSingleton<InputSystem>,
                    public IPointerDownHandler,
                    public IPointerUpHandler,
                    public IDragHandler {
public:
    enum class SwipeDirection { Up = 0, Down = 1, Right = 2, Left = 3 };

    Ref<Camera> mainCamera;
    Vector3 startTouchPosition;
    Vector3 endTouchPosition;

    Event<> OnTouch;
    Event<> OnRelease;
    Event<SwipeDirection> OnSwipe;
    Event<Vector2> OnDragAction;

    // The cached camera, looked up again when missing or destroyed; may be none.
    Camera* MainCamera();

    void OnPointerDown(PointerEventData& eventData) override;
    void OnPointerUp(PointerEventData& eventData) override;
    void OnDrag(PointerEventData& eventData) override;

    // Raises OnSwipe for the movement from the press point to the release point.
    void Swipe();

protected:
    void OnCreate() override;

private:
    Vector3 ScreenToWorldPoint();
};
