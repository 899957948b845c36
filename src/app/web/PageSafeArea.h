// The safe area of a browser page: the page measures the CSS safe-area
// insets of the screen around the game (notches, rounded corners, the home
// bar) whenever the page is laid out anew, as on a rotation, and hands them
// over in the canvas's pixels through volley_set_safe_area.
#pragma once

struct UiScreen;

// Puts the page's newest insets into `screen` and logs them, once per
// change the page reports; between frames.
void ApplyPageSafeArea(UiScreen& screen);
