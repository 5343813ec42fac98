// Test entry point: quiet logs, a temp data folder, fixed seeds.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    engine::Log::SetEchoLevel(engine::LogLevel::Error);
    // Every test process writes into its own temp folder, never the player's.
    std::string dir = (std::filesystem::temp_directory_path() / ("brinevale-test-" + std::to_string(::getpid()))).string();
    std::filesystem::create_directories(dir);
    engine::Files::SetDataDir(dir);
    engine::Random::Seed(12345);
    int rc = RUN_ALL_TESTS();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    return rc;
}
