// Save documents for tests, made from the save data's own defaults, so a new
// saved value changes no test that only wants "what a fresh run saves".
#pragma once

#include "kit/SaveLoadData.h"

#include <gtest/gtest.h>

#include <string>

// The document a fresh run saves.
inline std::string FreshSaveDocument() {
    return SaveLoadData().ToJson();
}

// The fresh document with the members of `changes` (a partial document) read over it.
inline std::string FreshSaveDocumentWith(const std::string& changes) {
    SaveLoadData data;
    std::string error;
    EXPECT_TRUE(data.ReadJson(changes, &error)) << error;
    return data.ToJson();
}
