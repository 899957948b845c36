// A writer killed with SIGKILL at random moments never leaves a torn or lost
// document behind.
#include "platform/services/KeyValueStore.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <csignal>
#include <filesystem>
#include <random>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr size_t kPadLength = 16000; // spans several database pages

// The pad repeats the last digit of n, so 12 is padded with '2's. A text mixing two neighbouring
// writes would fail to parse or have a pad that disagrees with its n.
std::string Document(int n) {
    nlohmann::ordered_json doc;
    doc["n"] = n;
    doc["pad"] = std::string(kPadLength, static_cast<char>('0' + n % 10));
    return doc.dump();
}

// Writes documents n, n+1, ... forever, reporting each committed n on `out`.
[[noreturn]] void Writer(const std::string& folder, int n, int out) {
    std::string error;
    auto store = KeyValueStore::Open(folder, &error);
    // _exit skips the exit handlers and gtest state copied by fork; the distinct codes show which
    // step failed.
    if (!store) _exit(2);
    for (;; ++n) {
        // A number goes into the pipe only after SetString succeeded, so what the parent reads has
        // been committed.
        if (!store->SetString("Data", Document(n))) _exit(3);
        if (write(out, &n, sizeof n) != static_cast<ssize_t>(sizeof n)) _exit(4);
    }
}

TEST(StoreCrashTest, KilledWriterLeavesAWholeDocument) {
    std::string pattern = (fs::temp_directory_path() / "volley-crash-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const std::string folder = pattern;
    std::mt19937 rng(1234);
    std::uniform_int_distribution<int> pause(0, 15000);
    int next = 0;
    for (int round = 0; round < 50; ++round) {
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(fds[0]);
            Writer(folder, next, fds[1]);
        }
        // With this end left open, the draining loop below would wait forever instead of seeing
        // end of file once the child is dead.
        close(fds[1]);
        int committed = -1;
        // Waiting for the first report guarantees a committed document before the kill. A child
        // that exits early gives a read of 0 bytes and fails here.
        ASSERT_EQ(read(fds[0], &committed, sizeof committed),
                  static_cast<ssize_t>(sizeof committed));
        usleep(static_cast<useconds_t>(pause(rng)));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "writer stopped by itself, status " << status;
        // Numbers sent before the kill are still in the pipe; the last one is the newest known
        // commit.
        for (int n; read(fds[0], &n, sizeof n) == static_cast<ssize_t>(sizeof n);)
            committed = n;
        close(fds[0]);

        std::string error;
        auto store = KeyValueStore::Open(folder, &error);
        ASSERT_NE(store, nullptr) << error;
        EXPECT_TRUE(error.empty()) << error;
        auto doc = nlohmann::ordered_json::parse(store->GetString("Data"), nullptr, false);
        ASSERT_TRUE(doc.is_object()) << "round " << round;
        int n = doc["n"].get<int>();
        // The last reported write survived; at most the one after it got in too.
        EXPECT_GE(n, committed) << "round " << round;
        // The kill can land between SetString and the report, leaving n one ahead.
        EXPECT_LE(n, committed + 1) << "round " << round;
        EXPECT_EQ(doc["pad"], std::string(kPadLength, static_cast<char>('0' + n % 10)));
        // Counting on from n means a document left from an earlier round is below `committed` and
        // fails the check above.
        next = n + 1;
    }
    fs::remove_all(folder);
}

} // namespace
