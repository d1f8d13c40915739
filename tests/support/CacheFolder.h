#pragma once
#include "engine/log/Log.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace fbtest {

/// A test whose picture cache ($XDG_CACHE_HOME) is a fresh folder of its own, the environment put back
/// after it; the log is quiet and cleared.
struct CacheFolderTest : ::testing::Test {
    TempFolder dir{"picture-cache"};
    std::string saved;
    bool had = false;
    void SetUp() override {
        if (const char* x = std::getenv("XDG_CACHE_HOME")) {
            had = true;
            saved = x;
        }
        setenv("XDG_CACHE_HOME", dir.path().c_str(), 1);
        fb::Log::setConsoleLevel(fb::Log::Level::Off);
        fb::Log::clear();
    }
    void TearDown() override {
        if (had)
            setenv("XDG_CACHE_HOME", saved.c_str(), 1);
        else
            unsetenv("XDG_CACHE_HOME");
    }
};

} // namespace fbtest
