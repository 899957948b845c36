/*
 * Wires recording, replay, bot play and state hashing into a run, and builds up the header that a
 * recording is written with. The constructor takes what the settings know, PrepareStore adds the
 * starting document, SetScreen and NoteScreen the screen, Started the level, and WriteRecording
 * the frame count. Changes after the first frame's setup go to the recorder instead. The recorder,
 * bot and hash printer belong to the world; the session keeps plain pointers, which stay null when
 * InstallFirst had no use for them.
 */
#include "bot/RunSession.h"

#include "flow/TesterTools.h"
#include "kit/SLS.h"
#include "kit/SaveLoadSystem.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/InputScript.h"
#include "platform/render/Render.h"
#include "platform/services/KeyValueStore.h"
#include "platform/ui/UiEventSystem.h"

#include <cstdio>

namespace {

// A headless replay has no window to size its UI and camera: they keep the
// screen the run was recorded on, from the first frame's input on.
class RecordedScreen : public WorldSystem {
public:
    explicit RecordedScreen(const RecordingHeader& h) : header_(h) {}
    void Input(World& world) override {
        // During a frame's input the clock already counts that frame, so nothing is added here;
        // NoteScreen and NextStep run between frames and add one.
        const RecordingScreen now = header_.ScreenOf(world.clock().frameCount);
        UiScreen& screen = UiEventSystem::Ensure(world).screen;
        screen.width = now.width;
        screen.height = now.height;
        screen.safeTop = float(now.safeTop);
        screen.safeBottom = float(now.safeBottom);
        const ComponentRegistry& live = world.components();
        // Looked up afresh each frame, so a camera that arrives with another scene is sized too.
        // The tagged one wins over the first found.
        Camera* camera = live.FindFirst<Camera>(
            [](const Camera& c) { return c.object().CompareTag("MainCamera"); });
        if (!camera) camera = live.First<Camera>();
        if (camera) camera->SetPixelSize(now.width, now.height);
    }

private:
    RecordingHeader header_;
};

} // namespace

RunSession::RunSession(SessionSettings settings) : settings_(std::move(settings)) {
    header_.seed = settings_.seed;
    header_.bot = settings_.autoplay;
    // Without a chosen skill the header keeps its default, "expert".
    if (settings_.autoplay && settings_.skill) header_.skill = settings_.skill->name;
    header_.safeTop = settings_.safeTop;
    header_.safeBottom = settings_.safeBottom;
    screen_.safeTop = settings_.safeTop;
    screen_.safeBottom = settings_.safeBottom;
    header_.levelScenes = settings_.levelScenes;
}

void RunSession::InstallFirst(World& world, bool headless) {
    if (settings_.replay && headless)
        world.AddSystem(std::make_unique<RecordedScreen>(*settings_.replay));
    const bool keep = !settings_.recordFile.empty() || settings_.keepRecording;
    // The bot feeds its input through the recorder, so autoplay needs one even when nothing is
    // kept.
    if (!settings_.autoplay && !keep && settings_.stateHashEvery <= 0) return;
    recorder_ = &world.AddSystem(std::make_unique<InputRecorder>(keep));
    if (settings_.autoplay) {
        AutoplaySettings a;
        a.firstLevel = settings_.firstLevel;
        // The default of -1 becomes 0 here, while firstLevel passes through unchanged.
        a.lastLevel = std::max(0, settings_.lastLevel);
        a.skill = settings_.skill;
        a.seed = settings_.seed;
        bot_ = &world.AddSystem(std::make_unique<Autoplay>(a, *recorder_));
    }
    hashes_ =
        &world.AddSystem(std::make_unique<StateHashPrinter>(settings_.stateHashEvery, stdout));
}

bool RunSession::PrepareStore(World& world, std::string& error) {
    const std::optional<RecordingHeader>& replay = settings_.replay;
    if (settings_.recordFile.empty() && !settings_.keepRecording && !replay) return true;
    KeyValueStore* store = world.GetSystem<KeyValueStore>();
    if (!store) {
        error = "a recording needs the data folder's store, which could not be opened";
        return false;
    }
    const char* key = SaveLoadSystem::DataKey;
    if (replay) {
        // A recording without a document deletes the key, or progress already in the folder would
        // change the replay.
        if (replay->dataDocument)
            store->SetString(key, *replay->dataDocument);
        else
            store->DeleteKey(key);
    }
    // Read back after the replay's document is in place, so recording a replay stores the same
    // start.
    if (store->HasKey(key))
        header_.dataDocument = store->GetString(key);
    else
        header_.dataDocument.reset();
    return true;
}

void RunSession::SetScreen(int width, int height) {
    // Both copies are set, so that NoteScreen sees no change until the size really differs.
    header_.screenWidth = screen_.width = width;
    header_.screenHeight = screen_.height = height;
}

void RunSession::NoteScreen(World& world, const UiScreen& screen) {
    const RecordingScreen now{world.clock().frameCount + 1, screen.width, screen.height,
                              int(screen.safeTop), int(screen.safeBottom)};
    if (now.width == screen_.width && now.height == screen_.height &&
        now.safeTop == screen_.safeTop && now.safeBottom == screen_.safeBottom)
        return;
    screen_ = now;
    // With 0 frames run, now.frame is 1 and the header takes the screen; after 89 frames it is 90
    // and becomes a resize from frame 90.
    if (now.frame > 1) {
        if (recorder_) recorder_->NoteResize(now);
        return;
    }
    // Before the first frame: the header's.
    header_.screenWidth = now.width;
    header_.screenHeight = now.height;
    header_.safeTop = now.safeTop;
    header_.safeBottom = now.safeBottom;
}

void RunSession::Started(World&) {
    // Without save data the header keeps level 1.
    if (SaveLoadData* data = SLS::Data()) header_.level = data->Game.Level.Value();
    header_.testerTools = TesterTools::Enabled();
}

double RunSession::NextStep(World& world, double wanted) {
    const int64_t frame = world.clock().frameCount + 1;
    // A replay ignores the wanted step. The step used is noted either way, so a replay can itself
    // be recorded.
    const double step = settings_.replay ? settings_.replay->StepOf(frame) : wanted;
    if (recorder_) recorder_->NoteStep(frame, step);
    return step;
}

InputSnapshot RunSession::BeforeWindowEvent(World& world) const {
    // Without a recorder the snapshot stays empty, and AfterWindowEvent never looks at it.
    return recorder_ ? InputSnapshot::Of(Input::Of(world)) : InputSnapshot();
}

void RunSession::AfterWindowEvent(World& world, const InputSnapshot& before) const {
    if (recorder_) recorder_->NoteChanges(world, before, Input::Of(world));
}

int RunSession::Finish(World& world, int status) {
    if (hashes_ && settings_.stateHashEvery > 0) hashes_->Finish(world);
    std::string error;
    if (bot_) {
        if (!settings_.reportFile.empty() &&
            !WriteReport(settings_.reportFile, bot_->results(), error)) {
            std::fprintf(stderr, "volley: %s\n", error.c_str());
            return 1;
        }
        for (const LevelResult& r : bot_->results())
            Log::Info("autoplay: level " + std::to_string(r.level) + (r.won ? " won" : " lost") +
                      " with " + std::to_string(r.shots) + " shots in " +
                      std::to_string(r.gameSeconds) + " game seconds");
        // The bot's verdict replaces the caller's status: 0 only if it won all its levels.
        status = bot_->allWon() ? 0 : 1;
    }
    if (!settings_.recordFile.empty() && !WriteRecording(world, settings_.recordFile, error)) {
        std::fprintf(stderr, "volley: %s\n", error.c_str());
        return 1;
    }
    return status;
}

bool RunSession::WriteRecording(World& world, const std::string& path, std::string& error) {
    // A recorder may exist just for the bot or the hashes and hold no events, so its presence
    // alone is not enough.
    if (!recorder_ || (settings_.recordFile.empty() && !settings_.keepRecording)) {
        error = "this run keeps no recording";
        return false;
    }
    // Set on each call, so a recording saved in mid-run ends at the frames run so far.
    header_.frames = world.clock().frameCount;
    return recorder_->Write(path, header_, world.GetSystem<InputScriptPlayer>(), error);
}
