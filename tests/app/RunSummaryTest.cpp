// The summary a newcomer reads after the bot's headless minute on the game's own first level.
#include <gtest/gtest.h>

#include <regex>

#include "app/Game.h"
#include "tests/engine/platform/TempDataFolder.h"

namespace {

class RunSummaryTest : public engine::TempDataFolder {};

TEST_F(RunSummaryTest, TheBotsHeadlessMinuteEndsWithWhatItPlayed) {
    app::Options options;
    options.headless = options.autoplay = options.summary = true;
    // At the 60 frames a second the expected text implies, 60 seconds make the 3600 frames matched
    // below; wall time varies by machine, so only its form is matched.
    options.seconds = 60;
    options.seed = 1;
    options.dataDir = root;
    // Capture has to start before the run prints its summary, and it ends before the first
    // assertion so that failure messages reach the real output.
    testing::internal::CaptureStdout();
    const int status = app::Run(options);
    const std::string out = testing::internal::GetCapturedStdout();
    ASSERT_EQ(status, 0);
    std::smatch m;
    ASSERT_TRUE(std::regex_search(
        out, m,
        std::regex("played 60\\.0 s of game time in 3600 frames, [0-9.]+ s of wall time\n"
                   "level 1: money ([0-9]+), cars served ([0-9]+), areas bought ([0-9]+) of "
                   "([0-9]+), guards ([0-9]+)\n")))
        << out;
    // The groups count from 1 in the order of the pattern: money, cars served, areas bought, areas
    // in the level, guards.
    EXPECT_GT(std::stoi(m[2]), 0) << "cars served";
    EXPECT_GE(std::stoi(m[3]), 3) << "the guide has the third area bought";
    EXPECT_LT(std::stoi(m[3]), std::stoi(m[4]));
}

}  // namespace
