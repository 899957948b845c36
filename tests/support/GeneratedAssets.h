// A scratch copy of the game's assets folder with a table of generated levels
// of the test's own, removed with the object.
#pragma once

#include "levelgen/LevelTable.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

class GeneratedAssets {
public:
    explicit GeneratedAssets(const std::vector<AdmittedLevel>& table) {
        char dir[] = "/tmp/volley_generated_XXXXXX";
        EXPECT_NE(mkdtemp(dir), nullptr);
        root_ = dir;
        std::filesystem::copy(VOLLEY_ASSETS_DIR, assets(),
                              std::filesystem::copy_options::recursive);
        std::ofstream(assets() + "/" + kLevelTableFile) << LevelTableText(table);
    }
    ~GeneratedAssets() { std::filesystem::remove_all(root_); }
    GeneratedAssets(const GeneratedAssets&) = delete;
    GeneratedAssets& operator=(const GeneratedAssets&) = delete;

    std::string assets() const { return root_ + "/assets"; }

private:
    std::string root_;
};
