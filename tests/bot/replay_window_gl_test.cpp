// A run in a window steps the time its frames really took: the recording
// keeps each step, and a replay, headless or in a window, gives the same
// world frame for frame.
#include "BotRun.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <atomic>
#include <thread>

namespace {

// The top-level X window of process `pid` (SDL names it in _NET_WM_PID), or 0.
Window WindowOf(Display* display, pid_t pid) {
    const Atom wmPid = XInternAtom(display, "_NET_WM_PID", True);
    if (wmPid == None) return 0;
    Window root = 0, parent = 0, found = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (!XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count))
        return 0;
    for (unsigned i = 0; i < count && !found; ++i) {
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* value = nullptr;
        if (XGetWindowProperty(display, children[i], wmPid, 0, 1, False, XA_CARDINAL, &type,
                               &format, &items, &after, &value) == Success &&
            value && items == 1 && format == 32 && pid_t(*reinterpret_cast<long*>(value)) == pid)
            found = children[i];
        if (value) XFree(value);
    }
    if (children) XFree(children);
    return found;
}

// Sends pointer motion over the window of process `pid` every few
// milliseconds until destroyed, as a desktop pointer passing over it would
// (other windows on the display, other tests', are left alone).
class PointerSweep {
public:
    explicit PointerSweep(pid_t pid)
        : thread_([this, pid] {
              // Other tests' windows on the display come and go between the
              // look-up's calls: their errors are no concern of this one.
              XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
              Display* display = XOpenDisplay(nullptr);
              if (!display) return;
              for (int i = 0; !stop_; ++i) {
                  if (Window window = WindowOf(display, pid)) {
                      XEvent e{};
                      e.xmotion.type = MotionNotify;
                      e.xmotion.display = display;
                      e.xmotion.window = window;
                      e.xmotion.root = DefaultRootWindow(display);
                      e.xmotion.x = 60 + i * 37 % 240;
                      e.xmotion.y = 100 + i * 53 % 440;
                      e.xmotion.same_screen = True;
                      XSendEvent(display, window, True, PointerMotionMask, &e);
                      XFlush(display);
                      ++sent_;
                  }
                  std::this_thread::sleep_for(std::chrono::milliseconds(5));
              }
              XCloseDisplay(display);
          }) {}
    ~PointerSweep() { Stop(); }
    // Stops sending; returns how many events went to the window.
    int Stop() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        return sent_;
    }

private:
    std::atomic<bool> stop_{false};
    std::atomic<int> sent_{0};
    std::thread thread_;
};

TEST(WindowReplay, ARunInAWindowReplaysFrameForFrame) {
    bot::TempDir dir;
    ASSERT_NE(bot::RunVolley({"--window", "360x640", "--autoplay", "--levels", "1-1", "--frames",
                              "240", "--data-dir", dir / "data", "--record", dir / "run.rec",
                              "--state-hash", "1"},
                             dir / "window.txt"),
              -1);
    const std::vector<std::string> played = bot::HashLines(dir / "window.txt");
    ASSERT_EQ(played.size(), 240u);
    const std::string recording = bot::ReadText(dir / "run.rec");
    EXPECT_NE(recording.find("\n#! screen 360x640\n"), std::string::npos);
    // Wall-clock frames differ in length: the steps are in the recording.
    EXPECT_NE(recording.find("\n#! step "), std::string::npos);
    // The bot pressed in the window's joystick area.
    EXPECT_NE(recording.find(" down "), std::string::npos);

    for (std::vector<std::string> how : {std::vector<std::string>{"--headless"}, {"--uncapped"}}) {
        how.insert(how.end(), {"--replay", dir / "run.rec", "--state-hash", "1"});
        EXPECT_EQ(bot::RunVolley(how, dir / "replay.txt"), 0) << how[0];
        EXPECT_EQ(bot::HashLines(dir / "replay.txt"), played) << how[0];
    }

    // The desktop's pointer passing over a replay's window, as it does when the
    // window opens under it, is not the recording's input.
    const pid_t pid = bot::StartVolley(
        {"--uncapped", "--replay", dir / "run.rec", "--state-hash", "1"}, dir / "swept.txt");
    ASSERT_GT(pid, 0);
    PointerSweep sweep(pid);
    int status = -1;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    EXPECT_GT(sweep.Stop(), 20);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    EXPECT_EQ(bot::HashLines(dir / "swept.txt"), played);
}

} // namespace
