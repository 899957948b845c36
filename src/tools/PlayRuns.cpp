/*
 * Plays a list of levels in child processes, a limited number at a time, and returns one outcome
 * per play in the order of the list. A child gets a temporary folder of its own for its data,
 * report and printed output. RunPlays starts the children and polls them in a single thread; when
 * one ends, Conclude turns its wait status and report into the outcome, and the folder is deleted
 * after that, since the failure text may still quote the output. The progress and stop callbacks
 * therefore run on the caller's thread and hold up the polling while they work.
 */
#include "tools/PlayRuns.h"

#include "platform/core/Printable.h"
#include "platform/core/TextFile.h"
#include "platform/data/Json.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <thread>

// Handed on as it is, so the children see the runner's environment.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// A play in progress. The index ties it to its entry in both the plays and the outcomes; the pid
// stays -1 until the process has started. Whoever drops a Child from the running list must also
// reap the process and remove the folder.
struct Child {
    size_t index = 0;
    pid_t pid = -1;
    std::string folder;
    Clock::time_point start;
};

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// A fresh folder under the system's temporary folder; "" with `error` set.
std::string MakeFolder(std::string& error) {
    std::error_code ec;
    fs::path base = fs::temp_directory_path(ec);
    if (ec) base = "/tmp";
    std::string pattern = (base / "volley-play-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's in place, so the pattern itself is the folder's
    // path afterwards.
    if (!mkdtemp(pattern.data())) {
        error = "cannot make a temporary folder in " + base.string() + ": " + std::strerror(errno);
        return {};
    }
    return pattern;
}

std::vector<std::string> ChildArguments(const std::string& volley, const Play& play,
                                        const std::string& folder) {
    // A range of one level: 7 becomes "7-7". The reading of the report relies on there being a
    // single level in it.
    const std::string level = std::to_string(play.level);
    std::vector<std::string> args = {volley,
                                     "--headless",
                                     "--autoplay",
                                     "--levels",
                                     level + "-" + level,
                                     "--skill",
                                     play.skill,
                                     "--seed",
                                     std::to_string(play.seed),
                                     "--data-dir",
                                     folder + "/data",
                                     "--report",
                                     folder + "/report.json"};
    args.insert(args.end(), play.extra.begin(), play.extra.end());
    return args;
}

// Starts the child in a process group of its own, so that a Ctrl-C at the
// terminal reaches only the runner, which then ends the children itself.
pid_t Spawn(const std::vector<std::string>& args, const std::string& output, std::string& error) {
    // The pointers lead into `args`, which has to stay unchanged until the spawn. posix_spawn
    // wants non-const pointers but leaves the strings alone; the null marks the end of the list.
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    // Carried out in the child in this order: standard output must be open on the file before
    // standard error is made a copy of it. Sharing one open file, the two streams follow each
    // other instead of overwriting. Input from /dev/null keeps a child from waiting for the
    // terminal.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // Blocked and ignored signals are passed on through exec. The empty mask and the default
    // actions make sure that SIGINT and SIGTERM end a child even if the runner blocks or ignores
    // them.
    sigset_t none, stops;
    sigemptyset(&none);
    sigemptyset(&stops);
    sigaddset(&stops, SIGINT);
    sigaddset(&stops, SIGTERM);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &stops);
    posix_spawnattr_setpgroup(&attributes, 0);
    // Without its flag an attribute set above has no effect. Process group 0 means a new group
    // named after the child's own pid.
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP | POSIX_SPAWN_SETSIGMASK |
                                              POSIX_SPAWN_SETSIGDEF);
    pid_t pid = -1;
    // The error comes back as the return value, not in errno. The program is taken as a path; PATH
    // is not searched.
    const int failed =
        posix_spawn(&pid, args[0].c_str(), &actions, &attributes, argv.data(), environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (failed) {
        error = "cannot start " + args[0] + ": " + std::strerror(failed);
        return -1;
    }
    return pid;
}

// The last line the child printed, for a failure's reason.
std::string LastLine(const std::string& outputFile) {
    std::string text, why;
    if (!ReadTextFile(outputFile, text, why)) return {};
    std::istringstream in(text);
    std::string last;
    for (std::string line; std::getline(in, line);)
        if (line.find_first_not_of(" \t\r") != std::string::npos) last = line;
    // Cut before escaping, so the limit counts the bytes as the child printed them.
    if (last.size() > 240) last = last.substr(0, 240) + "...";
    return EscapeControl(last);
}

bool ReadInt(const JsonView& entry, const char* key, int& out) {
    return entry.Find(key).ToInt(out);
}

// The level's entry of the child's report; "" or why it cannot be read.
std::string ReadResult(const std::string& reportFile, int level, LevelResult& out) {
    std::string text, error;
    if (!ReadTextFile(reportFile, text, error)) return "wrote no report";
    JsonDocument report;
    if (!report.Parse(text, error)) return "wrote a report that is not JSON: " + error;
    const JsonView levels = report.root().Find("levels");
    if (levels.size() == 0) return "played no level";
    const JsonView entry = levels[0];
    // Filled aside and copied to `out` at the very end, so a report that fails halfway leaves the
    // caller's result untouched.
    LevelResult r;
    double frames = 0;
    const bool read =
        ReadInt(entry, "level", r.level) && entry.Find("won").isBool() &&
        ReadInt(entry, "shots", r.shots) && ReadInt(entry, "arrowsLeft", r.arrowsLeft) &&
        ReadInt(entry, "enemiesKilled", r.enemiesKilled) &&
        entry.Find("gameSeconds").ToDouble(r.gameSeconds) &&
        entry.Find("frames").ToDouble(frames) && entry.Find("wallSeconds").ToDouble(r.wallSeconds);
    if (!read) return "wrote a report without the level's figures";
    // Guards against crediting a play with the figures of another level.
    if (r.level != level) return "reported level " + std::to_string(r.level);
    r.won = entry.Find("won").Bool();
    r.frames = int64_t(frames);
    r.note = entry.Find("note").String();
    out = r;
    return {};
}

std::string SignalName(int signal) {
    const char* name = strsignal(signal);
    return "killed by signal " + std::to_string(signal) +
           (name ? std::string(" (") + name + ")" : "");
}

// Reads an ended child's outcome from its wait status and its folder.
void Conclude(const Child& child, int status, const Play& play, PlayOutcome& outcome) {
    outcome.wallSeconds = SecondsSince(child.start);
    // A child ended by a signal is a failure whatever it wrote, so its report is not looked at.
    if (WIFSIGNALED(status)) {
        outcome.failure = SignalName(WTERMSIG(status));
        return;
    }
    outcome.exitStatus = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // The report decides, not the exit status: a child that exits with 1 but leaves a full report
    // is no failure, and the status is just recorded. Otherwise the reason is put together as in
    // "wrote no report (status 1): " and the last line printed.
    const std::string why = ReadResult(child.folder + "/report.json", play.level, outcome.result);
    if (why.empty()) return;
    outcome.failure = why + " (status " + std::to_string(outcome.exitStatus) + ")";
    if (std::string line = LastLine(child.folder + "/output.txt"); !line.empty())
        outcome.failure += ": " + line;
}

// Errors are dropped on purpose of the error code: a folder that cannot be deleted does not spoil
// a finished play.
void RemoveFolder(const std::string& folder) {
    std::error_code ec;
    fs::remove_all(folder, ec);
}

} // namespace

// The standard library may answer 0 when it cannot tell; the result here is at least 1, so that a
// play can start.
int MachineCores() {
    const unsigned cores = std::thread::hardware_concurrency();
    return cores > 0 ? int(cores) : 1;
}

// The link in /proc is a Linux feature; where it cannot be read the fallback is used.
std::string CurrentVolleyBinary(const std::string& fallback) {
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fallback : self.string();
}

std::vector<PlayOutcome> RunPlays(const std::vector<Play>& plays, const PlayRunSettings& settings) {
    // Sized up front and filled by index, so the order holds whichever child ends first.
    std::vector<PlayOutcome> outcomes(plays.size());
    const int jobs = settings.jobs > 0 ? settings.jobs : MachineCores();
    const int total = int(plays.size());
    std::vector<Child> running;
    size_t next = 0;
    int done = 0;
    // Takes an index, not a Child, because it is called after the child has left the running list.
    auto ended = [&](size_t index) {
        ++done;
        if (settings.progress) settings.progress(outcomes[index], done, total);
    };
    // Waits for each killed child before removing its folder, which leaves no zombie and no writer
    // behind. Plays not yet started are marked as stopped as well; progress is not called for
    // either kind.
    auto stopAll = [&] {
        for (Child& c : running) {
            kill(c.pid, SIGKILL);
            waitpid(c.pid, nullptr, 0);
            RemoveFolder(c.folder);
            outcomes[c.index].failure = "stopped";
        }
        running.clear();
        for (; next < plays.size(); ++next)
            outcomes[next].failure = "stopped";
    };

    while (next < plays.size() || !running.empty()) {
        if (settings.stop && settings.stop()) {
            stopAll();
            break;
        }
        // Fills the free places. A play that cannot start is reported as done at once and takes no
        // place, so the loop goes on to the next one.
        while (int(running.size()) < jobs && next < plays.size()) {
            Child child;
            child.index = next++;
            child.start = Clock::now();
            std::string error;
            child.folder = MakeFolder(error);
            // Without a folder the pid is still -1, so both kinds of failure meet in the one test
            // below.
            if (!child.folder.empty()) {
                child.pid = Spawn(ChildArguments(settings.volley, plays[child.index], child.folder),
                                  child.folder + "/output.txt", error);
                if (child.pid < 0) RemoveFolder(child.folder);
            }
            if (child.pid < 0) {
                outcomes[child.index].failure = error;
                ended(child.index);
                continue;
            }
            running.push_back(child);
        }
        bool any = false;
        // The index moves on only past a child that is still running; erasing one brings the next
        // into the same place.
        for (size_t i = 0; i < running.size();) {
            Child& child = running[i];
            int status = 0;
            // With WNOHANG the answer is 0 while the child runs, its pid once it has ended and -1
            // on an error.
            pid_t waited = waitpid(child.pid, &status, WNOHANG);
            // A child that has already ended is judged by its report, even if it took longer than
            // the limit.
            const bool late = waited == 0 && SecondsSince(child.start) > settings.timeoutSeconds;
            if (late) {
                kill(child.pid, SIGKILL);
                // Reaps the killed child, which ends soon after SIGKILL. This also makes `waited`
                // nonzero, so `late` has to be tested first below; otherwise the play would be put
                // down as killed by a signal.
                waited = waitpid(child.pid, &status, 0);
            }
            if (waited == 0) {
                ++i;
                continue;
            }
            PlayOutcome& outcome = outcomes[child.index];
            if (late) {
                outcome.wallSeconds = SecondsSince(child.start);
                outcome.failure = "still running after " +
                                  std::to_string(int(settings.timeoutSeconds)) + " s: killed";
            } else if (waited < 0) {
                outcome.failure = std::string("lost its child process: ") + std::strerror(errno);
            } else {
                Conclude(child, status, plays[child.index], outcome);
            }
            RemoveFolder(child.folder);
            // Copied out because `child` refers into the list, and the erase makes that reference
            // invalid.
            const size_t index = child.index;
            running.erase(running.begin() + long(i));
            ended(index);
            any = true;
        }
        // Sleeps only when no child ended in this round, so a place that came free is filled
        // without delay.
        if (!any) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return outcomes;
}
