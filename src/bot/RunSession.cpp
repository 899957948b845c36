/*
 * Ties recording, the bot and state hashes to one run. InstallFirst hands the systems it needs to
 * the world and keeps plain pointers to them; the later methods test these for null to know what
 * was asked for. The recording's header fills up along the way: PrepareStore sets seed, frame time
 * and document, Started the level, and Finish the frame count just before writing, so the calls
 * must come in that order.
 */
#include "bot/RunSession.h"

#include "kit/SLS.h"
#include "kit/SaveLoadSystem.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/InputScript.h"
#include "platform/services/KeyValueStore.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

void RunSession::InstallFirst(World& world) {
    if (!settings_.autoplay && settings_.recordFile.empty() && settings_.stateHashEvery <= 0)
        return;
    // The bot feeds its events through the recorder, so one is added even when no file is wanted;
    // it then keeps nothing. It goes in ahead of the bot so that its frame is open when the bot
    // feeds.
    recorder_ = &world.AddSystem(std::make_unique<InputRecorder>(!settings_.recordFile.empty()));
    if (settings_.autoplay) {
        AutoplaySettings a;
        a.firstLevel = settings_.firstLevel;
        // The default of -1 becomes 0, which the bot takes as playing on without end.
        a.lastLevel = std::max(0, settings_.lastLevel);
        bot_ = &world.AddSystem(std::make_unique<Autoplay>(a, *recorder_));
    }
    hashes_ =
        &world.AddSystem(std::make_unique<StateHashPrinter>(settings_.stateHashEvery, stdout));
}

bool RunSession::PrepareStore(World& world, const std::optional<RecordingHeader>& replay,
                              std::string& error) {
    // A plain run needs no store, so a missing one is an error only when recording or replaying.
    if (settings_.recordFile.empty() && !replay) return true;
    KeyValueStore* store = world.GetSystem<KeyValueStore>();
    if (!store) {
        error = "a recording needs the data folder's store, which could not be opened";
        return false;
    }
    const char* key = SaveLoadSystem::DataKey;
    if (replay) {
        if (replay->dataDocument)
            store->SetString(key, *replay->dataDocument);
        else
            store->DeleteKey(key);
    }
    header_.seed = settings_.seed;
    header_.dt = settings_.dt;
    // Read after the replay's document is in place, so recording a replay keeps the document that
    // replay started from.
    if (store->HasKey(key))
        header_.dataDocument = store->GetString(key);
    else
        header_.dataDocument.reset();
    return true;
}

void RunSession::Started(World&) {
    // Without loaded save data the header keeps its default level of 1.
    if (SaveLoadData* data = SLS::Data()) header_.level = data->Game.Level.Value();
}

InputSnapshot RunSession::BeforeWindowEvent(World& world) const {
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
        status = bot_->allWon() ? 0 : 1;
    }
    if (recorder_ && !settings_.recordFile.empty()) {
        // Write also uses this count as the limit beyond which script events are left out.
        header_.frames = world.clock().frameCount;
        if (!recorder_->Write(settings_.recordFile, header_, world.GetSystem<InputScriptPlayer>(),
                              error)) {
            std::fprintf(stderr, "volley: %s\n", error.c_str());
            return 1;
        }
    }
    return status;
}

std::string MakeReplayDataFolder() {
    std::error_code ec;
    std::filesystem::path base = std::filesystem::temp_directory_path(ec);
    if (ec) return {};
    std::string pattern = (base / "volley-replay-XXXXXX").string();
    // mkdtemp replaces the X's inside `pattern` itself, so the string returned below is the name
    // of the folder it created.
    if (!mkdtemp(pattern.data())) return {};
    return pattern;
}
