/*
 * Checks how command-line arguments become an options value or an error message. ParseOptions gets
 * the arguments without the program name and a string for the error; its result is empty when the
 * arguments are refused. The first three tests read back accepted combinations, one for ordinary
 * runs and one for each of the two report modes, and the last goes through refused ones and
 * compares the whole message.
 */
#include "app/Options.h"

#include <gtest/gtest.h>

using app::ParseOptions;

// `--frames` and the two report modes are missing here because they can't go with the flags given:
// frames exclude seconds, and both modes refuse a data folder.
TEST(Options, ReadsEveryFlag) {
    std::string error;
    auto o = ParseOptions({"--headless", "--data-dir", "d", "--assets", "a", "--seconds", "2.5",
                           "--seed", "7", "--dump", "x.json", "--script", "s.txt", "--screenshot",
                           "p.png", "--stats", "--autoplay", "--verbose", "--summary"},
                          error);
    ASSERT_TRUE(o) << error;
    EXPECT_TRUE(o->headless);
    EXPECT_EQ(o->dataDir, "d");
    EXPECT_EQ(o->assetsDir, "a");
    EXPECT_EQ(o->seconds, 2.5);
    EXPECT_EQ(o->seed, 7u);
    EXPECT_EQ(o->dumpFile, "x.json");
    EXPECT_EQ(o->scriptFile, "s.txt");
    EXPECT_EQ(o->screenshotFile, "p.png");
    EXPECT_TRUE(o->stats);
    EXPECT_TRUE(o->autoplay);
    EXPECT_TRUE(o->verbose);
    EXPECT_TRUE(o->summary);
}

// `--headless` is accepted beside the report, unlike the flags for time, script and data folder,
// which the error table shows being refused.
TEST(Options, TheBalanceReportTakesItsFolderTheSeedAndTheAssets) {
    std::string error;
    auto o = ParseOptions({"--balance-report", "out", "--seed", "3", "--assets", "a", "--headless"},
                          error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->balanceReportDir, "out");
    EXPECT_EQ(o->seed, 3u);
    EXPECT_EQ(o->assetsDir, "a");
}

// Unlike the balance report, this mode accepts `--seconds`.
TEST(Options, ThePlayCheckTakesASeedAndSeconds) {
    std::string error;
    auto o = ParseOptions({"--play-check", "--seed", "2", "--seconds", "30"}, error);
    ASSERT_TRUE(o) << error;
    EXPECT_TRUE(o->playCheck);
    EXPECT_EQ(o->seed, 2u);
    EXPECT_EQ(o->seconds, 30);
}

// Conflicts are found whichever flag comes first, as `--seconds 5 --balance-report r` shows. A
// value is also told apart from a flag: `-1` after `--seconds` is a bad number, while `--frames`
// in the same place is named as an option, so a forgotten value never swallows the next flag.
TEST(Options, WrongFlagsAreClearErrors) {
    struct Case {
        std::vector<std::string> args;
        const char* error;
    } cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--seconds"}, "--seconds needs a number of seconds"},
        {{"--seconds", "soon"}, "--seconds needs a number of seconds, not 'soon'"},
        {{"--seconds", "-1"}, "--seconds needs a number of seconds, not '-1'"},
        {{"--frames", "1.5"}, "--frames needs a whole number, not '1.5'"},
        {{"--seed", "-3"}, "--seed needs a whole number, not '-3'"},
        {{"--data-dir", ""}, "--data-dir needs a path"},
        {{"--seconds", "1", "--frames", "2"}, "give --seconds or --frames, not both"},
        {{"--balance-report"}, "--balance-report needs a path"},
        {{"--balance-report", ""}, "--balance-report needs a path"},
        {{"--balance-report", "r", "--data-dir", "d"},
         "--balance-report cannot be combined with --data-dir"},
        {{"--seconds", "5", "--balance-report", "r"},
         "--balance-report cannot be combined with --seconds"},
        {{"--balance-report", "r", "--script", "s.txt"},
         "--balance-report cannot be combined with --script"},
        {{"--play-check", "--data-dir", "d"}, "--play-check cannot be combined with --data-dir"},
        {{"--frames", "9", "--play-check"}, "--play-check cannot be combined with --frames"},
        {{"--play-check", "--balance-report", "r"},
         "--play-check cannot be combined with --balance-report"},
        {{"--data-dir", "--autoplay"}, "--data-dir needs a path, not the option '--autoplay'"},
        {{"--dump", "--autoplay"}, "--dump needs a path, not the option '--autoplay'"},
        {{"--assets", "--headless"}, "--assets needs a path, not the option '--headless'"},
        {{"--script", "--seed", "1"}, "--script needs a path, not the option '--seed'"},
        {{"--screenshot", "--stats"}, "--screenshot needs a path, not the option '--stats'"},
        {{"--balance-report", "--help"}, "--balance-report needs a path, not the option '--help'"},
        {{"--seconds", "--frames"},
         "--seconds needs a number of seconds, not the option '--frames'"},
    };
    for (const Case& c : cases) {
        std::string error;
        // The first argument labels a failure, so each row needs at least one.
        EXPECT_FALSE(ParseOptions(c.args, error)) << c.args[0];
        EXPECT_EQ(error, c.error);
    }
}
