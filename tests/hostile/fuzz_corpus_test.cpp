// Replays every input the fuzzers keep (fuzz/corpus/<target>/: inputs that
// broke a reader once, and the hostile cases it must survive) through the same
// target functions the fuzzers call. A fault fails the whole test program.
#include "FuzzTargets.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

TEST(FuzzCorpus, EveryKeptInputRunsThroughItsTargetWithoutAFault) {
    const fs::path corpus = fs::path(VOLLEY_ASSETS_DIR).parent_path() / "fuzz" / "corpus";
    for (const fuzz::NamedTarget& target : fuzz::kTargets) {
        const fs::path dir = corpus / target.name;
        ASSERT_TRUE(fs::is_directory(dir)) << dir;
        int replayed = 0;
        for (const fs::directory_entry& entry : fs::directory_iterator(dir)) {
            if (!entry.is_regular_file()) continue;
            std::ifstream in(entry.path(), std::ios::binary);
            std::ostringstream bytes;
            bytes << in.rdbuf();
            const std::string input = bytes.str();
            SCOPED_TRACE(entry.path().string());
            target.run(reinterpret_cast<const uint8_t*>(input.data()), input.size());
            ++replayed;
        }
        EXPECT_GT(replayed, 0) << "no kept inputs for " << target.name;
    }
}

} // namespace
