/*
 * Checks the text format that scripts input by frame number, from parsing and feeding through to
 * error messages and loading from disk. The first test runs a script through InputScriptPlayer in
 * a stepped world, with a second system recording what each frame saw. Two more call Feed on a
 * bare InputState, where the test itself has to call EndFrame to close one frame before feeding
 * the next. The remaining tests look at the result and the error string that Parse and Load hand
 * back.
 */
#include "platform/input/InputScript.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

namespace {

// A script that fails to parse records a test failure with the parser's message and comes back
// empty, so the caller carries on without touching a missing value. EXPECT is needed here because
// gtest's ASSERT macros can't be used in a function that returns a value.
InputScript Parsed(std::string_view text) {
    std::string error;
    auto script = InputScript::Parse(text, "test.input", &error);
    EXPECT_TRUE(script) << error;
    return script ? *script : InputScript{};
}

TEST(InputScript, DrivesThePointerFrameByFrame) {
    TestWorld w;
    w->AddSystem(std::make_unique<InputScriptPlayer>(Parsed("# a drag\n"
                                                            "\n"
                                                            "2 down 100 200\n"
                                                            "3 move 110 190   # right, down\n"
                                                            "3 move 130 170\n"
                                                            "5 up 140 160\n")));
    struct Seen {
        bool down, held, up;
        Vector2 position, delta;
    };
    std::vector<Seen> frames; // what the frame saw, after the script fed it
    class Probe : public WorldSystem {
    public:
        explicit Probe(std::vector<Seen>& out) : out_(out) {}
        void Animate(World& world) override {
            const InputState& in = Input::Of(world);
            out_.push_back({in.pointerDown(), in.pointerHeld(), in.pointerUp(),
                            in.pointerPosition(), in.pointerDelta()});
        }

    private:
        std::vector<Seen>& out_;
    };
    // The world takes ownership of the probe, so the probe writes into a vector held by the test,
    // which can still be read after stepping.
    w->AddSystem(std::make_unique<Probe>(frames));
    w.Step(6);
    // Must stop the test on a mismatch, since the checks below index up to frames[5].
    ASSERT_EQ(frames.size(), 6u);
    // frame 1: nothing yet
    EXPECT_FALSE(frames[0].down || frames[0].held || frames[0].up);
    // frame 2: pressed
    EXPECT_TRUE(frames[1].down && frames[1].held && !frames[1].up);
    EXPECT_EQ(frames[1].position, Vector2(100, 200));
    // The press places the pointer without counting the jump to (100, 200) as movement.
    EXPECT_EQ(frames[1].delta, Vector2(0, 0));
    // frame 3: held, two moves add up to the frame's delta
    EXPECT_TRUE(!frames[2].down && frames[2].held && !frames[2].up);
    EXPECT_EQ(frames[2].position, Vector2(130, 170));
    // From (100, 200) the moves add (10, -10) and then (20, -20), which gives (30, -30).
    EXPECT_EQ(frames[2].delta, Vector2(30, -30));
    // frame 4: held still
    EXPECT_TRUE(frames[3].held && !frames[3].down && !frames[3].up);
    EXPECT_EQ(frames[3].delta, Vector2(0, 0));
    // frame 5: released where it moved to
    EXPECT_TRUE(!frames[4].held && frames[4].up && !frames[4].down);
    // The release carries its own position, so it moves the pointer too: (140, 160) minus (130,
    // 170).
    EXPECT_EQ(frames[4].delta, Vector2(10, -10));
    // frame 6: all quiet again
    EXPECT_FALSE(frames[5].down || frames[5].held || frames[5].up);
    EXPECT_TRUE(w->GetSystem<InputScriptPlayer>()->script().finished());
}

TEST(InputScript, FeedsKeysTextAndTouches) {
    InputScript script = Parsed("1 key W\n"
                                "1 text hello # world\n"
                                "1 touch 2 down 10 20\n"
                                "2 keyup w\n"
                                "2 touch 2 move 15 25\n"
                                "2 key F3\n");
    InputState in;
    script.Feed(1, in);
    // The script says "key W" and later "keyup w": letter case in key names makes no difference.
    EXPECT_TRUE(in.GetKeyDown(Key('w')));
    // A '#' within typed text is kept, whereas after a move it starts a comment.
    EXPECT_EQ(in.text(), "hello # world");
    ASSERT_EQ(in.touchCount(), 1);
    EXPECT_EQ(in.touches()[0].id, 2);
    // No plain "down" line was fed, so this shows that a scripted touch also drives the pointer.
    EXPECT_TRUE(in.pointerDown());
    EXPECT_FALSE(script.finished());
    // Closes frame 1; without it the presses of that frame would still be showing when frame 2 is
    // checked.
    in.EndFrame();
    script.Feed(2, in);
    EXPECT_TRUE(in.GetKeyUp(Key('w')));
    EXPECT_TRUE(in.GetKeyDown(Key::F3));
    EXPECT_EQ(in.touches()[0].delta, Vector2(5, 5));
    EXPECT_EQ(in.touches()[0].phase, TouchPhase::Moved);
    EXPECT_TRUE(script.finished());
}

TEST(InputScript, LateFeedCatchesUpOnEarlierFrames) {
    InputScript script = Parsed("1 down 1 1\n3 move 4 5\n");
    InputState in;
    // One call applies the events of frames 1 and 3 in order, so the pointer ends up pressed and
    // at the later position.
    script.Feed(5, in);
    EXPECT_TRUE(in.pointerHeld());
    EXPECT_EQ(in.pointerPosition(), Vector2(4, 5));
    EXPECT_TRUE(script.finished());
}

TEST(InputScript, ErrorsNameTheLineAndWhatWasExpected) {
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"1 down 1 1\n2 jump 3 4\n", "test.input:2: unknown verb 'jump'"},
        {"1 down 1\n", "test.input:1: expected <x> <y> after 'down'"},
        {"# c\n\n1 move x 2\n", "test.input:3: expected <x> <y> after 'move'"},
        {"1 up 1 inf\n", "test.input:1: expected <x> <y> after 'up'"},
        {"5 down 1 1\n3 up 1 1\n", "test.input:2: frame 3 comes after frame 5"},
        {"1 key Hyper\n", "test.input:1: unknown key 'Hyper'"},
        {"1 keyup\n", "test.input:1: expected a key name after 'keyup'"},
        {"down 1 1\n", "test.input:1: expected a frame number, got 'down'"},
        {"0 down 1 1\n", "test.input:1: frame numbers start at 1"},
        {"1 touch 0 down 1 1\n", "test.input:1: expected a touch id of 1 or more"},
        {"1 touch 1 tap 1 1\n", "test.input:1: expected down, move or up after the touch id"},
        {"1 down 1 1 1\n", "test.input:1: unexpected '1' at the end of the line"},
        {"1 text\n", "test.input:1: expected the characters to type after 'text'"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(InputScript::Parse(c.text, "test.input", &error)) << c.text;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.text << " gave: " << error;
    }
}

TEST(InputScript, LoadsFilesAndReportsMissingOnes) {
    std::string path = ::testing::TempDir() + "volley_input_script_test.input";
    {
        // The inner scope closes the stream, so the text is on disk before Load opens it.
        std::ofstream f(path);
        // Windows line endings must not leave a stray character that counts as an extra word at
        // the end of the line.
        f << "1 down 3 4\r\n2 up 3 4\r\n";
    }
    std::string error;
    auto script = InputScript::Load(path, &error);
    ASSERT_TRUE(script) << error;
    EXPECT_EQ(script->events().size(), 2u);
    std::remove(path.c_str());
    // With the file removed, the same path now exercises the failure branch.
    EXPECT_FALSE(InputScript::Load(path, &error));
    EXPECT_NE(error.find(path + ": cannot read"), std::string::npos) << error;
}

} // namespace
