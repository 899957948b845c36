// Recordings: the header a run writes is the header a replay reads, a file
// that is not a recording says where it goes wrong, and the bot's own input
// has the order and timing of a finger on the joystick.
#include "BotRun.h"
#include "bot/Recording.h"
#include "platform/input/InputScript.h"
#include "support/TestWorld.h"

namespace {

TEST(Recording, TheHeaderReadsBackAsWritten) {
    bot::TempDir dir;
    RecordingHeader written;
    written.seed = 18446744073709551615ull;
    written.dt = 1.0 / 60;
    written.level = 7;
    written.frames = 5400;
    written.dataDocument =
        "{\"Game\":{\"Level\":{\"value\":7}},\"Note\":\"a \\\"quoted\\\"\\nline\"}";
    InputRecorder recorder;
    std::string error;
    ASSERT_TRUE(recorder.Write(dir / "r.rec", written, nullptr, error)) << error;
    std::optional<RecordingHeader> read = ReadRecordingHeader(dir / "r.rec", error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(read->seed, written.seed);
    EXPECT_EQ(read->dt, written.dt); // bit for bit: a replay steps the same time
    EXPECT_EQ(read->level, 7);
    EXPECT_EQ(read->frames, 5400);
    EXPECT_EQ(read->dataDocument, written.dataDocument);

    written.dataDocument.reset();
    ASSERT_TRUE(recorder.Write(dir / "none.rec", written, nullptr, error)) << error;
    read = ReadRecordingHeader(dir / "none.rec", error);
    ASSERT_TRUE(read) << error;
    EXPECT_FALSE(read->dataDocument);
    // The file is an input script as well.
    EXPECT_TRUE(InputScript::Load(dir / "none.rec", &error)) << error;

    // A document that is not UTF-8 is written with replacement characters,
    // the recording with it.
    written.dataDocument = "{\"Name\":\"\xff\"}";
    ASSERT_TRUE(recorder.Write(dir / "bytes.rec", written, nullptr, error)) << error;
    read = ReadRecordingHeader(dir / "bytes.rec", error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(read->dataDocument, "{\"Name\":\"\xEF\xBF\xBD\"}");
}

TEST(Recording, AFileThatIsNoRecordingIsNamedWithItsLine) {
    bot::TempDir dir;
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"10 down 1 2\n", ":1: not a recording"},
        {"#! volley recording 1\n#! seed x\n", ":2: expected a whole number after 'seed'"},
        {"#! volley recording 1\n#! dt -1\n", ":2: expected a positive number of seconds"},
        {"#! volley recording 1\n#! level 0\n", ":2: expected a level number of 1 or more"},
        {"#! volley recording 1\n#! data {}\n", ":2: expected 'none' or the document"},
        {"#! volley recording 1\n#! colour red\n", ":2: unknown header line 'colour'"},
        {"#! volley recording 1\n#! seed 1\n#! dt 0.5\n1 down 3 4\n", "the header needs"},
    };
    for (const auto& c : cases) {
        std::ofstream(dir / "bad.rec") << c.text;
        std::string error;
        EXPECT_FALSE(ReadRecordingHeader(dir / "bad.rec", error)) << c.text;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.text << " gave: " << error;
    }
    std::string error;
    EXPECT_FALSE(ReadRecordingHeader(dir / "missing.rec", error));
    EXPECT_NE(error.find("cannot read the recording"), std::string::npos) << error;
    // A bad recording is a bad argument: status 2, before anything runs.
    EXPECT_EQ(bot::RunVolley({"--headless", "--replay", dir / "bad.rec"}, dir / "out.txt"), 2);
}

TEST(Recording, TheBotPressesDragsNextFrameHoldsAndReleases) {
    bot::TempDir dir;
    ASSERT_NE(bot::RunVolley({"--headless", "--autoplay", "--levels", "1-1", "--data-dir",
                              dir / "data", "--record", dir / "run.rec", "--frames", "900"},
                             dir / "out.txt"),
              -1);
    std::string error;
    std::optional<InputScript> script = InputScript::Load(dir / "run.rec", &error);
    ASSERT_TRUE(script) << error;
    std::optional<RecordingHeader> header = ReadRecordingHeader(dir / "run.rec", error);
    ASSERT_TRUE(header) << error;
    EXPECT_EQ(header->frames, 900);

    using Verb = InputScript::Verb;
    const std::vector<InputScript::Event>& events = script->events();
    int shots = 0;
    for (size_t i = 0; i + 2 < events.size(); ++i) {
        if (events[i].verb != Verb::Down) continue;
        // Down, then the drag in the very next frame, then the release.
        ASSERT_EQ(events[i + 1].verb, Verb::Move);
        EXPECT_EQ(events[i + 1].frame, events[i].frame + 1);
        size_t up = i + 2;
        while (up < events.size() && events[up].verb == Verb::Move)
            ++up;
        if (up == events.size()) break;
        ASSERT_EQ(events[up].verb, Verb::Up);
        // Held at least a quarter of a second (15 frames of 1/60 s) after the drag.
        EXPECT_GE(events[up].frame - events[i + 1].frame, 15);
        EXPECT_EQ(events[up].position.x, events[up - 1].position.x);
        EXPECT_EQ(events[up].position.y, events[up - 1].position.y);
        ++shots;
    }
    EXPECT_GE(shots, 3);
}

} // namespace

namespace {

// A window's events reach the input state between frames: the recorder reads
// what each changed and files it under the frame that will see it.
TEST(Recording, AWindowsEventsAreRecordedForTheNextFrame) {
    TestWorld world;
    world.Step(2);
    InputRecorder recorder;
    InputState& input = Input::Of(world.world());
    auto event = [&](auto feed) {
        const InputSnapshot before = InputSnapshot::Of(input);
        feed();
        recorder.NoteChanges(world.world(), before, input);
    };
    event([&] { input.PointerPress(0, {10, 20}); });
    event([&] { input.PointerMove(0, {15, 25}); });
    event([&] { input.KeyPress(Key::Space); });
    event([&] { input.AddText("7"); });
    world.Step();
    event([&] { input.PointerRelease(0, {15, 25}); });
    event([&] { input.KeyRelease(Key::Space); });
    event([&] { input.PointerPress(2, {30, 40}); });

    bot::TempDir dir;
    RecordingHeader header;
    header.frames = 4;
    std::string error;
    ASSERT_TRUE(recorder.Write(dir / "w.rec", header, nullptr, error)) << error;
    const std::string text = bot::ReadText(dir / "w.rec");
    const std::string events = text.substr(text.find("\n3 "));
    EXPECT_EQ(events, "\n3 down 10 20\n3 move 15 25\n3 key Space\n3 text 7\n4 up 15 25\n"
                      "4 keyup Space\n4 touch 2 down 30 40\n");
}

} // namespace

namespace {

// Without a recording to write the recorder only passes the events on: a long
// run does not grow with its input.
TEST(Recording, ARecorderThatKeepsNothingStillFeedsTheInput) {
    for (bool keep : {true, false}) {
        TestWorld world;
        InputRecorder recorder(keep);
        recorder.PointerPress(world.world(), 0, {10, 20});
        recorder.KeyPress(world.world(), Key::Space);
        recorder.AddText(world.world(), "7");
        EXPECT_EQ(recorder.eventCount(), keep ? 3u : 0u);
        const InputState& input = Input::Of(world.world());
        EXPECT_TRUE(input.GetKey(Key::Space));
        EXPECT_EQ(input.text(), "7");
        ASSERT_EQ(input.touches().size(), 1u);
        EXPECT_EQ(input.touches()[0].position.x, 10);
    }
}

} // namespace
