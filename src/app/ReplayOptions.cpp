/*
 * Overwrites the options a replay depends on with those of its recording and tells where the
 * command line asked for something else. Conflicts are collected as text first, while the options
 * still hold what was given; only then are they replaced. The result is empty when nothing given
 * disagrees.
 */
#include "app/ReplayOptions.h"

#include <cstdio>

namespace {

// Nine significant digits tell close steps apart: 1/60 prints as 0.0166666667, where
// std::to_string would stop at 0.016667.
std::string Seconds(double s) {
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.9g", s);
    return buf;
}

} // namespace

std::string ApplyRecording(Options& options, const RecordingHeader& r) {
    std::string differs;
    // A recorded seed 7 against --seed 5 adds "seed 7 (not --seed 5)"; later entries follow after
    // a comma.
    auto note = [&](const std::string& recorded, const std::string& given) {
        differs += (differs.empty() ? "" : ", ") + recorded + " (not " + given + ")";
    };
    if (options.seedGiven && options.seed != r.seed)
        note("seed " + std::to_string(r.seed), "--seed " + std::to_string(options.seed));
    // With recorded steps an explicit --dt conflicts even when it equals r.dt, since one fixed
    // step cannot stand for a list.
    if (options.dtGiven && (options.dt != r.dt || !r.steps.empty()))
        note(r.steps.empty() ? "steps of " + Seconds(r.dt) + " s" : "the recorded time steps",
             "--dt " + Seconds(options.dt));
    if (options.qa && !r.testerTools) note("no testers' tools", "--qa");
    const std::string screen = std::to_string(r.screenWidth) + "x" + std::to_string(r.screenHeight);
    // A width of 0 or less counts as no window size given.
    if (options.windowWidth > 0 &&
        (options.windowWidth != r.screenWidth || options.windowHeight != r.screenHeight))
        note("the screen " + screen, "--window " + std::to_string(options.windowWidth) + "x" +
                                         std::to_string(options.windowHeight));
    // With neither inset above 0, the recorded safe area replaces them without a note.
    if ((options.safeTop > 0 || options.safeBottom > 0) &&
        (options.safeTop != r.safeTop || options.safeBottom != r.safeBottom))
        note("the safe area " + std::to_string(r.safeTop) + "," + std::to_string(r.safeBottom),
             "--safe-area " + std::to_string(int(options.safeTop)) + "," +
                 std::to_string(int(options.safeBottom)));
    if (!options.levelScenes.empty() && options.levelScenes != r.levelScenes)
        note(r.levelScenes.empty() ? "the project's levels" : "the levels " + r.levelScenes,
             "--level-scenes " + options.levelScenes);

    options.seed = r.seed;
    options.dt = r.dt;
    options.level = r.level;
    options.levelScenes = r.levelScenes;
    options.qa = r.testerTools;
    options.windowWidth = r.screenWidth;
    options.windowHeight = r.screenHeight;
    options.safeTop = float(r.safeTop);
    options.safeBottom = float(r.safeBottom);
    // A shorter --frames stops early; by default the replay lasts as long as the run did.
    if (options.frames < 0) options.frames = static_cast<int>(r.frames);
    // The recording is an input script as well.
    options.inputFile = options.replayFile;
    return differs.empty() ? "" : "the recording decides this replay: " + differs;
}
