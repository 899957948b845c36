/*
 * Passes hand-built SDL events to SdlInput::Handle and checks what arrives in InputState, with the
 * return value telling whether the event was used. Mouse positions in window units and finger
 * positions as fractions of the window both end up as drawable pixels counted from the bottom
 * left. The mouse becomes touch 0 and fingers get small ids from 1, which SdlInput has to remember
 * between events. Tests call EndFrame where one frame's presses, deltas and ended touches must be
 * gone before the next events are checked.
 */
#include "platform/input/sdl/SdlInput.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>

namespace {

// A 400x800 window drawn at twice the density: 800x1600 pixels.
constexpr SdlInputView kView{400, 800, 800, 1600};

// Positions are in window units with y growing downwards, as SDL reports them. The default for
// which stands for a real mouse; passing SDL_TOUCH_MOUSEID instead marks an event that SDL made up
// from a touch.
SDL_Event MouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.button = button;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    return e;
}

SDL_Event MouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// x and y are fractions of the window from 0 to 1, with y growing downwards. The default device
// just has to differ from SDL_MOUSE_TOUCHID, which marks touches that SDL made up from the mouse.
SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID device = 7) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = device;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// A non-zero repeat marks the key-downs that are sent while a key is held.
SDL_Event KeyEvent(Uint32 type, SDL_Keycode sym, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat;
    return e;
}

TEST(SdlInput, MouseLeftButtonIsPointerZeroInDrawablePixelsFromBottomLeft) {
    SdlInput sdl(kView);
    InputState in;
    SDL_Event down = MouseButton(SDL_MOUSEBUTTONDOWN, 100, 600);
    EXPECT_TRUE(sdl.Handle(&down, in));
    EXPECT_TRUE(in.pointerDown());
    // x is 100 * 2 = 200, and y is flipped before scaling: (800 - 600) * 2 = 400.
    EXPECT_EQ(in.pointerPosition(), Vector2(200, 400));
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.touches()[0].id, 0);
    in.EndFrame();

    SDL_Event move = MouseMotion(110, 590);
    sdl.Handle(&move, in);
    // The window y falls from 600 to 590, which is upwards on screen, so the delta's y is +20.
    EXPECT_EQ(in.pointerDelta(), Vector2(20, 20));
    in.EndFrame();

    SDL_Event up = MouseButton(SDL_MOUSEBUTTONUP, 110, 0);
    sdl.Handle(&up, in);
    EXPECT_TRUE(in.pointerUp());
    // The release updates the position as well; window y 0 is the top edge, 1600 pixels up.
    EXPECT_EQ(in.pointerPosition(), Vector2(220, 1600));
}

TEST(SdlInput, IgnoresOtherButtonsAndMouseCopiesOfTouches) {
    SdlInput sdl(kView);
    InputState in;
    SDL_Event right = MouseButton(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_BUTTON_RIGHT);
    // SDL can report one press both as mouse and as touch. Taking the copy as well would count the
    // press twice.
    SDL_Event fromTouch =
        MouseButton(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID);
    SDL_Event fromMouse = Finger(SDL_FINGERDOWN, 1, 0.5f, 0.5f, SDL_MOUSE_TOUCHID);
    EXPECT_FALSE(sdl.Handle(&right, in));
    EXPECT_FALSE(sdl.Handle(&fromTouch, in));
    EXPECT_FALSE(sdl.Handle(&fromMouse, in));
    EXPECT_FALSE(in.pointerDown());
    EXPECT_EQ(in.touchCount(), 0);
}

TEST(SdlInput, FingersBecomeTouchesWithSmallIdsFromOne) {
    SdlInput sdl(kView);
    InputState in;
    SDL_Event a = Finger(SDL_FINGERDOWN, 9001, 0.25f, 0.75f);
    SDL_Event b = Finger(SDL_FINGERDOWN, 42, 0.5f, 0.5f);
    sdl.Handle(&a, in);
    sdl.Handle(&b, in);
    ASSERT_EQ(in.touchCount(), 2);
    EXPECT_EQ(in.touches()[0].id, 1);
    // x is 0.25 * 800 = 200 and y is (1 - 0.75) * 1600 = 400.
    EXPECT_EQ(in.touches()[0].position, Vector2(200, 400));
    EXPECT_EQ(in.touches()[1].id, 2);
    EXPECT_EQ(in.pointerPosition(), Vector2(200, 400)); // the first finger leads
    in.EndFrame();

    SDL_Event moveB = Finger(SDL_FINGERMOTION, 42, 0.5f, 0.25f);
    SDL_Event upA = Finger(SDL_FINGERUP, 9001, 0.25f, 0.75f);
    sdl.Handle(&moveB, in);
    sdl.Handle(&upA, in);
    // The second finger goes from y 800 to (1 - 0.25) * 1600 = 1200.
    EXPECT_EQ(in.touches()[1].delta, Vector2(0, 400));
    // The pointer follows the leading finger, so it is released although the second finger is
    // still down.
    EXPECT_TRUE(in.pointerUp());
    in.EndFrame();

    // A lifted finger frees its id for the next one; motion of unknown fingers is dropped.
    SDL_Event c = Finger(SDL_FINGERDOWN, 5, 0, 0);
    SDL_Event stray = Finger(SDL_FINGERMOTION, 77, 0.1f, 0.1f);
    sdl.Handle(&c, in);
    EXPECT_FALSE(sdl.Handle(&stray, in));
    ASSERT_EQ(in.touchCount(), 2);
    // The lifted touch left the list at EndFrame, so finger 42 moved to index 0 and the new finger
    // sits at index 1 with the freed id 1.
    EXPECT_EQ(in.touches()[1].id, 1);
    EXPECT_EQ(in.touches()[1].position, Vector2(0, 1600));
}

TEST(SdlInput, KeysMapToGameKeysAndRepeatsAreSkipped) {
    struct Case {
        SDL_Keycode sym;
        Key key;
    } cases[] = {
        {SDLK_w, Key('w')},
        {SDLK_7, Key('7')},
        {SDLK_SPACE, Key::Space},
        {SDLK_ESCAPE, Key::Escape},
        {SDLK_RETURN, Key::Return},
        {SDLK_KP_ENTER, Key::Return},
        {SDLK_BACKSPACE, Key::Backspace},
        {SDLK_LEFT, Key::Left},
        {SDLK_DOWN, Key::Down},
        {SDLK_F1, Key::F1},
        {SDLK_F12, Key::F12},
    };
    for (const Case& c : cases) {
        // Fresh objects per case keep a key of one case from showing up in the next.
        SdlInput sdl;
        InputState in;
        SDL_Event down = KeyEvent(SDL_KEYDOWN, c.sym);
        EXPECT_TRUE(sdl.Handle(&down, in));
        EXPECT_TRUE(in.GetKeyDown(c.key)) << SDL_GetKeyName(c.sym);
        in.EndFrame();
        SDL_Event repeat = KeyEvent(SDL_KEYDOWN, c.sym, 1);
        // A repeat is refused, so a held key does not look newly pressed in a later frame.
        EXPECT_FALSE(sdl.Handle(&repeat, in));
        EXPECT_FALSE(in.GetKeyDown(c.key));
        SDL_Event up = KeyEvent(SDL_KEYUP, c.sym);
        sdl.Handle(&up, in);
        EXPECT_TRUE(in.GetKeyUp(c.key)) << SDL_GetKeyName(c.sym);
        EXPECT_FALSE(in.GetKey(c.key));
    }
    SdlInput sdl;
    InputState in;
    SDL_Event unknown = KeyEvent(SDL_KEYDOWN, SDLK_LCTRL);
    EXPECT_FALSE(sdl.Handle(&unknown, in));
}

TEST(SdlInput, TextInputIsAddedToTheFrameText) {
    SdlInput sdl;
    InputState in;
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // Bytes outside ASCII must come through unchanged, and the second event is appended to the
    // first instead of replacing it.
    std::strcpy(e.text.text, "h\xC3\xA9");
    sdl.Handle(&e, in);
    std::strcpy(e.text.text, "!");
    sdl.Handle(&e, in);
    EXPECT_EQ(in.text(), "h\xC3\xA9!");
    SDL_Event other{};
    other.type = SDL_QUIT;
    EXPECT_FALSE(sdl.Handle(&other, in));
}

TEST(SdlInput, LosingFocusReleasesWhatIsStillPressed) {
    // Leaving the window and the app going to the background must both release everything;
    // window.event below matters for the first of the two.
    for (Uint32 type : {Uint32(SDL_WINDOWEVENT), Uint32(SDL_APP_WILLENTERBACKGROUND)}) {
        SdlInput sdl(kView);
        InputState in;
        SDL_Event mouse = MouseButton(SDL_MOUSEBUTTONDOWN, 10, 790);
        SDL_Event finger = Finger(SDL_FINGERDOWN, 3, 0.5f, 0.5f);
        SDL_Event key = KeyEvent(SDL_KEYDOWN, SDLK_a);
        for (SDL_Event* e : {&mouse, &finger, &key})
            sdl.Handle(e, in);
        // Ends the frame of the presses, so what is checked next comes from the focus loss.
        in.EndFrame();

        SDL_Event lost{};
        lost.type = type;
        lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
        EXPECT_TRUE(sdl.Handle(&lost, in));
        EXPECT_TRUE(in.pointerUp());
        // The release happens at the last known place: (10 * 2, (800 - 790) * 2).
        EXPECT_EQ(in.pointerPosition(), Vector2(20, 20));
        // Ended touches stay listed for the rest of the frame so that readers can see them; the
        // next EndFrame removes them.
        ASSERT_EQ(in.touchCount(), 2);
        for (const Touch& t : in.touches())
            EXPECT_EQ(t.phase, TouchPhase::Ended);
        EXPECT_TRUE(in.GetKeyUp(Key('a')));
        in.EndFrame();
        EXPECT_EQ(in.touchCount(), 0);
        // The finger's later events belong to no touch any more.
        SDL_Event late = Finger(SDL_FINGERUP, 3, 0.5f, 0.5f);
        EXPECT_FALSE(sdl.Handle(&late, in));
    }
}

} // namespace
