// The built game as a process on the shipped assets: what it does with its data folder (one
// game at a time, an unusable folder refused), with quit signals (the save reflects the last
// state), with SIGKILL while it saves (every save parses and the next game goes on from it),
// and with a broken asset (refused before anything is written).
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/data/Json.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class ProcessTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("carpark-process-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        data = dir / "data";
    }
    void TearDown() override { fs::remove_all(dir); }

    // Starts carpark with `args` (stdout and stderr to run.log); its process id.
    pid_t Start(const std::vector<std::string>& args) {
        const std::string log = (dir / "run.log").string();
        pid_t pid = ::fork();
        if (pid == 0) {
            int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
            ::dup2(fd, 1);
            ::dup2(fd, 2);
            std::vector<char*> argv{const_cast<char*>(CARPARK_EXE)};
            for (const std::string& a : args)
                argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            ::execv(CARPARK_EXE, argv.data());
            ::_exit(127);
        }
        return pid;
    }
    // Waits for the process; its exit status, or 128 + the signal that ended it.
    int Wait(pid_t pid) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        output = ReadAll(dir / "run.log");
        return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    }
    int Run(const std::vector<std::string>& args) { return Wait(Start(args)); }

    // The shipped assets copied aside, for a test to break.
    fs::path AssetsCopy() {
        fs::path assets = dir / "assets";
        fs::copy(fs::path(CARPARK_SOURCE_DIR) / "assets", assets, fs::copy_options::recursive);
        return assets;
    }

    fs::path dir, data;
    std::string output;
};

TEST_F(ProcessTest, ASecondGameOnTheSameDataFolderSaysSoAndWritesNothing) {
    fs::create_directories(data);
    // The first game holds the folder's lock, as a running game does.
    int first = ::open((data / "carpark.lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_EQ(::flock(first, LOCK_EX | LOCK_NB), 0);
    EXPECT_EQ(Run({"--headless", "--frames", "30", "--data-dir", data.string()}), 2) << output;
    EXPECT_NE(output.find("another game is running on data folder " + data.string()),
              std::string::npos)
        << output;
    EXPECT_FALSE(fs::exists(data / "GameDatax1.txt"));
    ::close(first);
    EXPECT_EQ(Run({"--headless", "--frames", "30", "--data-dir", data.string()}), 0) << output;
    EXPECT_TRUE(fs::exists(data / "GameDatax1.txt"));
}

TEST_F(ProcessTest, AnUnusableDataFolderIsRefusedAtStart) {
    std::ofstream(dir / "file") << "not a folder";
    for (const fs::path& folder :
         {dir / "file", dir / "file" / "under", fs::path("/proc/carpark")}) {
        EXPECT_EQ(Run({"--headless", "--frames", "30", "--data-dir", folder.string()}), 2)
            << folder << ": " << output;
        EXPECT_NE(output.find("data folder " + folder.string()), std::string::npos) << output;
    }
    EXPECT_EQ(ReadAll(dir / "file"), "not a folder");
}

// SIGTERM and SIGINT save as a closed window does: the save on disk is the record the game held
// when it ended (the dump is written after the run, from memory).
TEST_F(ProcessTest, AQuitSignalSavesTheLastStateAndEndsTheGame) {
    for (int signal : {SIGTERM, SIGINT}) {
        fs::remove_all(data);
        const fs::path dump = dir / "dump.json";
        pid_t game = Start({"--headless", "--autoplay", "--seconds", "100000", "--seed", "3",
                            "--data-dir", data.string(), "--dump", dump.string()});
        // Into play: a few periodic saves written (a sanitizer build takes a while to get there).
        const fs::path save = data / "GameDatax1.txt";
        const Clock::time_point began = Clock::now();
        fs::file_time_type last{};
        for (int saves = 0; saves < 3 && Clock::now() - began < std::chrono::seconds(20);) {
            std::error_code error;
            const fs::file_time_type now = fs::last_write_time(save, error);
            if (!error && now != last) {
                last = now;
                ++saves;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        ASSERT_EQ(::kill(game, signal), 0);
        ASSERT_EQ(Wait(game), 0) << signal << ": " << output;
        engine::Json saved = engine::Json::parse(ReadAll(data / "GameDatax1.txt"), nullptr, false);
        engine::Json held = engine::Json::parse(ReadAll(dump), nullptr, false);
        ASSERT_TRUE(held.is_object() && held.contains("record")) << signal;
        EXPECT_GT(held["time"].get<double>(), 1) << signal;
        EXPECT_EQ(saved, held["record"]) << signal;
    }
}

// SIGKILL at random moments of a game that saves about every 3 ms of real time (headless, one
// second of game time between saves): each save left behind parses, and the next game takes it
// up without calling it damaged. The moments are spread around the time the first save takes
// (a sanitizer build starts slower), and the kills stop after 300 or 20 s.
TEST_F(ProcessTest, KilledWhileSavingEverySaveParsesAndTheNextGameGoesOn) {
    constexpr int KILLS = 300;
    constexpr auto BUDGET = std::chrono::seconds(20);
    const fs::path save = data / "GameDatax1.txt";
    auto start = [&](int seed) {
        return Start({"--headless", "--autoplay", "--seconds", "100000", "--seed",
                      std::to_string(seed), "--data-dir", data.string()});
    };
    const Clock::time_point began = Clock::now();
    pid_t first = start(0);
    while (!fs::exists(save) && Clock::now() - began < BUDGET)
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    const auto firstSave =
        std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - began).count();
    ::kill(first, SIGKILL);
    Wait(first);
    ASSERT_TRUE(fs::exists(save)) << output;

    std::mt19937 random(7);
    std::uniform_int_distribution<long long> delayMicros(firstSave / 2, firstSave * 2 + 20000);
    std::set<std::string> seen;
    int kills = 0;
    for (; kills < KILLS && Clock::now() - began < BUDGET; ++kills) {
        pid_t game = start(kills + 1);
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicros(random)));
        ::kill(game, SIGKILL);
        Wait(game);
        ASSERT_EQ(output.find("damaged"), std::string::npos) << "kill " << kills << ": " << output;
        const std::string text = ReadAll(save);
        engine::Json record = engine::Json::parse(text, nullptr, false);
        ASSERT_TRUE(record.is_object() && record.contains("dataFloatAndInts"))
            << "kill " << kills << ": " << text;
        seen.insert(text);
    }
    // Loose on purpose: on a loaded machine (CI runs the suites side by side) games start slower.
    EXPECT_GE(kills, 10);
    // A sanitizer build starts slowly and unevenly, so many kills land before a game's first save:
    // two texts are enough to show that kills came after saves too.
    EXPECT_GE(seen.size(), size_t(2)) << "the kills came while the game saved";
    // The last game reads what the kills left and plays on from it.
    EXPECT_EQ(Run({"--headless", "--frames", "120", "--data-dir", data.string()}), 0) << output;
    EXPECT_EQ(output.find("damaged"), std::string::npos) << output;
    EXPECT_FALSE(fs::exists(data / "GameDatax1.txt.damaged"));
    for (const auto& entry : fs::directory_iterator(data))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos)
            << "left behind: " << entry.path();
}

// A broken level or template stops a plain run before it writes anything, naming the file, the
// object and the field; so does a build list that names a scene file that is not there.
TEST_F(ProcessTest, ABrokenAssetStopsAPlainRunBeforeItWritesAnything) {
    struct Case {
        const char* file;
        const char* from;
        const char* to;
        const char* said;
    } cases[] = {
        {"scenes/Level2.json", "\"usingLevelData\": 2", "\"usingLevelData\": \"two\"",
         "scenes/Level2.json: GameManager: GameManager.usingLevelData: expected an integer"},
        {"templates/Guard.json", "\"agentSpeed\": 3.5", "\"agentSpeed\": [3.5]",
         "templates/Guard.json: Guard: StickmanController.agentSpeed: expected a number"},
        {"build.json", "\"scenes/Level3.json\"", "\"scenes/Level3.json\", \"scenes/Level4.json\"",
         "\"scenes/Level4.json\": no such scene file"},
    };
    for (const Case& c : cases) {
        fs::remove_all(dir / "assets");
        fs::remove_all(data);
        const fs::path assets = AssetsCopy();
        std::string text = ReadAll(assets / c.file);
        const size_t at = text.find(c.from);
        ASSERT_NE(at, std::string::npos) << c.file;
        text.replace(at, std::string(c.from).size(), c.to);
        std::ofstream(assets / c.file, std::ios::binary) << text;

        EXPECT_EQ(Run({"--headless", "--seconds", "5", "--assets", assets.string(), "--data-dir",
                       data.string()}),
                  1)
            << c.file << ": " << output;
        EXPECT_NE(output.find(c.said), std::string::npos) << c.file << ": " << output;
        EXPECT_FALSE(fs::exists(data)) << c.file;
    }
}

}  // namespace
