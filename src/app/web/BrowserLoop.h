// The frame loop in a browser page: the browser calls one frame per display
// refresh; a loop of our own would never give the page back to it.
#pragma once

#include <functional>

// Hands `frame` to the browser, which calls it with the seconds since the last
// frame, and never returns. The caller's locals stay alive: the browser starts
// each frame on top of the caller's stack, which is left as it is.
[[noreturn]] void RunBrowserLoop(std::function<void(double dt)> frame);
