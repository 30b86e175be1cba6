// The balance report on the end-to-end test game (tests/e2e/game: two levels, next level at 1000
// and 1800): the bot plays each level and the upgrade set-ups, and the table and the plot come
// out in the report folder.
#include "app/BalanceReport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <sstream>

#include "app/BalanceTable.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/data/AssetRoot.h"
#include "engine/data/BuildList.h"
#include "engine/platform/FileSystem.h"
#include "game/GameTypes.h"

namespace {

namespace fs = std::filesystem;

// The test game has no materials file; headless play needs none.
std::unique_ptr<engine::World> TestGameWorld() {
    engine::RegisterEngineTypes();
    game::RegisterGameTypes();
    auto world = std::make_unique<engine::World>();
    std::vector<engine::SceneSource> scenes;
    if (!engine::LoadBuildList("build.json", scenes))
        return nullptr;
    world->scenes().SetBuildList(std::move(scenes));
    return world;
}

struct Row {
    int seconds;
    std::string what;
    int price;
};

// The rows of the table under `heading`, up to the next heading.
std::vector<Row> Rows(const std::string& report, const std::string& heading) {
    std::vector<Row> rows;
    // A heading that is not found gives npos, which min cuts to the report's size: the text is
    // then empty, and so are the rows, instead of substr throwing.
    std::istringstream in(report.substr(std::min(report.find(heading), report.size())));
    std::string line;
    // Skips the heading itself, which starts with "## " and would end the loop below at once.
    std::getline(in, line);
    // A line such as "| 2:05 | area 3 | 100 |" becomes 125 seconds, "area 3" and 100. Lines of
    // another shape do not match and are passed over.
    const std::regex row(R"(^\| (\d+):(\d\d) \| ([^|]+) \| (\d+) \|)");
    while (std::getline(in, line) && line.rfind("## ", 0) != 0)
        if (std::smatch m; std::regex_search(line, m, row))
            rows.push_back({std::stoi(m[1]) * 60 + std::stoi(m[2]), m[3], std::stoi(m[4])});
    return rows;
}

// Gives each test a temporary folder of its own and points the asset root at the test game. The
// asset root and the log echo outlast the fixture object, so TearDown sets them again for the
// tests that follow.
class BalanceReportTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the six X's in place, so it needs this writable string, which
        // afterwards holds the real path.
        std::string pattern = (fs::temp_directory_path() / "carpark-balance-test-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root = pattern;
        assetsBefore = engine::AssetRoot::Dir();
        engine::AssetRoot::Set("tests/e2e/game");
        engine::Log::SetEcho(false);
        settings.outDir = root + "/report";
        settings.assetsName = "tests/e2e/game";
        settings.makeWorld = TestGameWorld;
    }
    void TearDown() override {
        engine::AssetRoot::Set(assetsBefore);
        engine::Log::SetEcho(true);
        fs::remove_all(root);
    }
    // A file that cannot be read comes back empty, so a check that some text is absent proves
    // something only beside one that finds text.
    std::string Read(const char* name) const {
        return engine::FileSystem::ReadFile(settings.outDir + "/" + name).value_or("");
    }

    std::string root;
    std::string assetsBefore;
    app::BalanceSettings settings;
};

TEST_F(BalanceReportTest, ListsEachLevelsPurchasesInTimeOrderAndTheNextLevelTime) {
    settings.effectSeconds = 20;
    ASSERT_EQ(app::RunBalanceReport(settings), 0);
    const std::string report = Read(app::BALANCE_TABLE_FILE);
    const std::vector<Row> level1 = Rows(report, "## Level 1");
    // Ends the test here if rows are lacking, since front() and back() below need them; two are
    // the least, a purchase and the next level.
    ASSERT_GE(level1.size(), 2u) << report;
    EXPECT_EQ(level1.front().what, "area 3");  // where the guide's hand points
    EXPECT_EQ(level1.front().price, 100);
    for (size_t i = 1; i < level1.size(); ++i)
        EXPECT_LE(level1[i - 1].seconds, level1[i].seconds) << report;
    EXPECT_EQ(level1.back().what, "next level");
    EXPECT_EQ(level1.back().price, 1000);
    // The summary names the same times.
    const std::string next = std::to_string(level1.back().seconds / 60) + ":" +
                             (level1.back().seconds % 60 < 10 ? "0" : "") +
                             std::to_string(level1.back().seconds % 60);
    EXPECT_NE(report.find("| 1 | " + std::to_string(level1.front().seconds / 60) + ":"),
              std::string::npos);
    EXPECT_NE(report.find(" | " + next + " | 0 | "), std::string::npos) << report;
    const std::vector<Row> level2 = Rows(report, "## Level 2");
    ASSERT_FALSE(level2.empty()) << report;
    EXPECT_EQ(level2.back().what, "next level");
    EXPECT_EQ(level2.back().price, 1800);

    // Each level's upgrade set-ups, one income figure each.
    const std::string figures =
        "( \\d+ \\|){" + std::to_string(std::size(app::UPGRADE_SETUPS)) + "}\\n";
    // Matches two neighbouring lines, one a level, with exactly as many numbers as there are
    // set-ups: with three, "| 1 | 40 | 55 | 60 |" would fit. An extra or absent column breaks the
    // match.
    const std::regex effects("\\| 1 \\|" + figures + "\\| 2 \\|" + figures);
    EXPECT_TRUE(std::regex_search(report, effects)) << report;

    const std::string plot = Read(app::BALANCE_PLOT_FILE);
    EXPECT_EQ(plot.rfind("<?xml", 0), 0u);
    EXPECT_NE(plot.find(">Level 1</text>"), std::string::npos);
    EXPECT_NE(plot.find(">Level 2</text>"), std::string::npos);
    // Only the two files stay: the data folders the bot played from are gone.
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator(settings.outDir))
        ++entries;
    EXPECT_EQ(entries, 2);
}

TEST_F(BalanceReportTest, PlaysOnSeveralThreadsGiveTheSameReportAsOnOne) {
    settings.effectSeconds = 20;
    std::string byThreads[2];
    for (unsigned threads : {1u, 4u}) {
        settings.threads = threads;
        ASSERT_EQ(app::RunBalanceReport(settings), 0);
        // Both runs write to the same folder, so the files of one are read before the next run
        // replaces them.
        byThreads[threads == 1 ? 0 : 1] =
            Read(app::BALANCE_TABLE_FILE) + Read(app::BALANCE_PLOT_FILE);
    }
    // Without this, two unreadable reports would compare as equal.
    EXPECT_FALSE(byThreads[0].empty());
    EXPECT_EQ(byThreads[0], byThreads[1]);
}

TEST_F(BalanceReportTest, ALevelNotFinishedInTimeIsCutOffAndSaidSo) {
    settings.levelCapSeconds = 10;
    // Zero leaves the upgrades section out of the report, as the first check below expects.
    settings.effectSeconds = 0;
    ASSERT_EQ(app::RunBalanceReport(settings), 0);
    const std::string report = Read(app::BALANCE_TABLE_FILE);
    EXPECT_EQ(report.find("## What the upgrades earn"), std::string::npos);
    EXPECT_NE(report.find("| 1 | none | not within 0:10 |"), std::string::npos) << report;
    EXPECT_NE(report.find("The next level was not bought within 0:10"), std::string::npos);
}

TEST_F(BalanceReportTest, AFolderThatCannotBeWrittenFailsCleanly) {
    ASSERT_TRUE(engine::FileSystem::WriteFileAtomic(root + "/file", "x"));
    // Two ways to fail: the folder's path is itself a regular file, or it runs through one. The
    // file's content is compared at the end to show that it was left alone.
    for (const std::string& dir : {root + "/file", root + "/file/below"}) {
        settings.outDir = dir;
        testing::internal::CaptureStderr();
        // EXPECT lets the loop go on to GetCapturedStderr, which has to end this capture before
        // the next round starts another.
        EXPECT_EQ(app::RunBalanceReport(settings), 1) << dir;
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_NE(said.find("cannot make the report folder " + dir), std::string::npos) << said;
    }
    EXPECT_EQ(engine::FileSystem::ReadFile(root + "/file"), "x");
}

}  // namespace
