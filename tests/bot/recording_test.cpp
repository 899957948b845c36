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
    written.testerTools = true;
    written.bot = true;
    written.screenWidth = 1080;
    written.screenHeight = 2340;
    written.safeTop = 80;
    written.safeBottom = 60;
    written.levelScenes = "scenes/a.json,scenes/b.json";
    InputRecorder recorder;
    // The first frame's step is the header's dt; later changes are step lines.
    const double steps[] = {0.1 + 0.2, 0.1 + 0.2, 1.0 / 3, 1.0 / 3, 0.016666666666666666};
    for (int frame = 1; frame <= 5; ++frame)
        recorder.NoteStep(frame, steps[frame - 1]);
    // A page turned on its side at frame 3; a resize past the last frame is not the run's.
    recorder.NoteResize({3, 2340, 1080, 0, 42});
    recorder.NoteResize({5401, 1080, 2340, 0, 0});
    std::string error;
    ASSERT_TRUE(recorder.Write(dir / "r.rec", written, nullptr, error)) << error;
    std::optional<RecordingHeader> read = ReadRecordingHeader(dir / "r.rec", error);
    ASSERT_TRUE(read) << error;
    EXPECT_EQ(read->seed, written.seed);
    EXPECT_EQ(read->level, 7);
    EXPECT_EQ(read->frames, 5400);
    EXPECT_EQ(read->dataDocument, written.dataDocument);
    EXPECT_TRUE(read->testerTools);
    EXPECT_TRUE(read->bot);
    EXPECT_EQ(read->screenWidth, 1080);
    EXPECT_EQ(read->screenHeight, 2340);
    EXPECT_EQ(read->safeTop, 80);
    EXPECT_EQ(read->safeBottom, 60);
    EXPECT_EQ(read->levelScenes, written.levelScenes);
    ASSERT_EQ(read->resizes.size(), 1u);
    EXPECT_EQ(read->ScreenOf(2).width, 1080);
    EXPECT_EQ(read->ScreenOf(3).width, 2340);
    EXPECT_EQ(read->ScreenOf(5400).height, 1080);
    EXPECT_EQ(read->ScreenOf(2).safeTop, 80);
    EXPECT_EQ(read->ScreenOf(3).safeTop, 0);
    EXPECT_EQ(read->ScreenOf(3).safeBottom, 42);
    // Every frame's step reads back bit for bit, the first one as the header's dt.
    EXPECT_EQ(read->dt, steps[0]);
    ASSERT_EQ(read->steps.size(), 2u);
    for (int frame = 1; frame <= 5; ++frame)
        EXPECT_EQ(read->StepOf(frame), steps[frame - 1]) << "frame " << frame;
    EXPECT_EQ(read->StepOf(6000), steps[4]);

    written.dataDocument.reset();
    written.testerTools = false;
    ASSERT_TRUE(recorder.Write(dir / "none.rec", written, nullptr, error)) << error;
    read = ReadRecordingHeader(dir / "none.rec", error);
    ASSERT_TRUE(read) << error;
    EXPECT_FALSE(read->dataDocument);
    EXPECT_FALSE(read->testerTools);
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
    // A whole header but for the line under test, which goes last.
    const std::string head =
        "#! volley recording 2\n#! seed 1\n#! dt 0.5\n#! level 1\n#! frames 9\n"
        "#! data none\n#! qa 0\n#! bot 0\n#! screen 720x1280\n";
    const struct {
        std::string text;
        const char* error;
    } cases[] = {
        {"10 down 1 2\n", ":1: not a recording"},
        {"#! volley recording 1\n", ":1: an older recording"},
        {"#! volley recording 2\n#! seed x\n", ":2: expected a whole number after 'seed'"},
        {"#! volley recording 2\n#! seed -1\n", ":2: expected a whole number after 'seed'"},
        {"#! volley recording 2\n#! dt -1\n", ":2: expected a positive number of seconds"},
        {"#! volley recording 2\n#! dt inf\n", ":2: expected a positive number of seconds"},
        {"#! volley recording 2\n#! level 0\n", ":2: expected a level number from 1 to 2147483647"},
        {"#! volley recording 2\n#! level 2147483648\n", ":2: expected a level number from 1"},
        // Beyond what --frames takes: it must not wrap round to "run until quit".
        {"#! volley recording 2\n#! frames 2147483648\n",
         ":2: expected a whole number of frames from 0 to 2147483647"},
        {"#! volley recording 2\n#! frames -1\n", ":2: expected a whole number of frames"},
        {"#! volley recording 2\n#! data {}\n", ":2: expected 'none' or the document"},
        {"#! volley recording 2\n#! qa yes\n", ":2: expected 0 or 1 after 'qa'"},
        {"#! volley recording 2\n#! screen 0x1280\n", ":2: expected a size WxH"},
        {"#! volley recording 2\n#! safe-area 10\n", ":2: expected TOP,BOTTOM"},
        {"#! volley recording 2\n#! level-scenes a.json,\n", ":2: expected scene paths joined"},
        {"#! volley recording 2\n#! seed 1\n#! seed 2\n", ":3: a second 'seed' line"},
        {"#! volley recording 2\n#! colour red\n", ":2: unknown header line 'colour'"},
        {head + "#! safe-area 0,0\n1 down 3 4\n#! step 1 0.5\n",
         ":12: expected 'step <frame> <seconds>' with frames rising from 2"},
        {head + "#! safe-area 0,0\n#! step 5 0.5\n#! step 5 0.25\n", ":12: expected 'step"},
        {head + "#! safe-area 0,0\n#! step 5 0\n", ":11: expected 'step"},
        {head + "#! safe-area 0,0\n#! resize 1 90x160 0,0\n", ":11: expected 'resize <frame> WxH"},
        {head + "#! safe-area 0,0\n#! resize 4 90x0 0,0\n", ":11: expected 'resize"},
        {head + "#! safe-area 0,0\n#! resize 4 90x160\n", ":11: expected 'resize"},
        {head + "1 down 3 4\n#! safe-area 0,0\n", ":11: a '#! safe-area' line after the events"},
        {head + "1 down 3 4\n", "'safe-area' is missing"},
    };
    for (const auto& c : cases) {
        std::ofstream(dir / "bad.rec", std::ios::trunc) << c.text;
        std::string error;
        EXPECT_FALSE(ReadRecordingHeader(dir / "bad.rec", error)) << c.text;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.text << " gave: " << error;
    }
    std::string error;
    EXPECT_FALSE(ReadRecordingHeader(dir / "missing.rec", error));
    EXPECT_NE(error.find("cannot read the recording"), std::string::npos) << error;
    // A bad recording is a bad argument: status 2, before anything runs.
    EXPECT_EQ(bot::RunVolley({"--headless", "--replay", dir / "bad.rec"}, dir / "out.txt"), 2);
    // A whole header reads.
    std::ofstream(dir / "good.rec", std::ios::trunc) << head << "#! safe-area 0,0\n";
    EXPECT_TRUE(ReadRecordingHeader(dir / "good.rec", error)) << error;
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
