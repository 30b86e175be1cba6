// The log's levels: every line is kept for tests, debug lines reach the echo only while verbose.
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::Log;
using engine::LogLevel;

// Filled by Capture, which is a free function and so has no fixture member to write to.
std::vector<std::pair<LogLevel, std::string>> g_echoed;

void Capture(LogLevel level, std::string_view text) {
    // The text is copied because a string_view does not own its characters and they may be gone
    // after the call.
    g_echoed.emplace_back(level, std::string(text));
}

class LogTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::Clear();
        g_echoed.clear();
        Log::SetSink(Capture);
        Log::SetEcho(true);
    }
    void TearDown() override {
        // The log's settings are static and outlive the fixture. SetUp does not touch verbosity,
        // so without this reset a test that turned it on would change the ones after it.
        Log::SetVerbose(false);
        Log::SetSink(nullptr);
        Log::SetEcho(false);
        Log::Clear();
    }
    static void WriteOneOfEach() {
        Log::Debug("d");
        Log::Info("i");
        Log::Warning("w");
        Log::Error("e");
    }
};

TEST_F(LogTest, DebugLinesAreEchoedOnlyWhileVerboseAndKeptEitherWay) {
    const struct {
        bool verbose;
        std::vector<LogLevel> echoed;
    } cases[] = {
        {false, {LogLevel::Info, LogLevel::Warning, LogLevel::Error}},
        {true, {LogLevel::Debug, LogLevel::Info, LogLevel::Warning, LogLevel::Error}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.verbose ? "verbose" : "quiet");
        Log::Clear();
        g_echoed.clear();
        Log::SetVerbose(c.verbose);
        WriteOneOfEach();
        std::vector<LogLevel> echoed;
        for (const auto& line : g_echoed)
            echoed.push_back(line.first);
        EXPECT_EQ(echoed, c.echoed);
        // Stops the test here if lines are missing, since the next check indexes the first one.
        ASSERT_EQ(Log::Lines().size(), 4u);
        EXPECT_EQ(Log::Lines()[0].level, LogLevel::Debug);
        EXPECT_TRUE(Log::Contains("d"));
    }
}

TEST_F(LogTest, WithTheEchoOffNothingIsEchoedButEverythingIsKept) {
    // With verbose on, the echo switch is the only thing that can hold the debug line back.
    Log::SetVerbose(true);
    Log::SetEcho(false);
    WriteOneOfEach();
    EXPECT_TRUE(g_echoed.empty());
    EXPECT_EQ(Log::Lines().size(), 4u);
}

}  // namespace
