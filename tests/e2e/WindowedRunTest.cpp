// The desktop build end to end: carpark in a window under a virtual display (xvfb-run) draws the
// test scene, writes its screenshot, answers the mouse and F3 (sent with xdotool), takes scripted
// input and the bot, and saves the game when its window is closed.
#include <gtest/gtest.h>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <thread>

#include "engine/data/Json.h"

namespace fs = std::filesystem;

namespace {

struct Pixels {
    int width = 0, height = 0;
    std::unique_ptr<unsigned char, void (*)(void*)> data{nullptr, stbi_image_free};
    const unsigned char* at(int x, int y) const {
        return data.get() + (size_t(y) * size_t(width) + size_t(x)) * 4;
    }
};

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

bool LoadPng(const fs::path& file, Pixels& p) {
    int channels = 0;
    p.data.reset(stbi_load(file.string().c_str(), &p.width, &p.height, &channels, 4));
    return p.data != nullptr;
}

int Brightness(const unsigned char* c) {
    return c[0] + c[1] + c[2];
}

class WindowedRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::system("command -v xvfb-run >/dev/null 2>&1") != 0)
            GTEST_SKIP() << "xvfb-run is not installed";
        dir = fs::temp_directory_path() /
              ("carpark-e2e-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
               "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "data");
    }
    void TearDown() override {
        if (!dir.empty())
            fs::remove_all(dir);
    }

    // The test scene with the game's own materials, meshes and font.
    fs::path TestAssets() {
        fs::path assets = dir / "assets";
        fs::path source = CARPARK_SOURCE_DIR;
        fs::copy(source / "tests/e2e/assets", assets, fs::copy_options::recursive);
        for (const char* shared : {"materials.json", "fonts", "meshes"})
            fs::copy(source / "assets" / shared, assets / shared, fs::copy_options::recursive);
        return assets;
    }

    // Runs carpark in a window; false (and the test skipped) when no display could be had.
    bool RunWindowed(const std::string& arguments, int& status) {
        return RunUnderDisplay(
            "'" CARPARK_EXE "' " + arguments + " --data-dir '" + (dir / "data").string() + "'",
            status);
    }

    // The same, with a script run beside it on the same display once the window is up.
    bool RunWindowedWith(const std::string& arguments, const std::string& input, int& status) {
        fs::path script = dir / "input.sh";
        std::ofstream(script) << "timeout 30 '" CARPARK_EXE "' " << arguments << " --data-dir '"
                              << (dir / "data").string() << "' &\n"
                              << "game=$!\n"
                              << "window=$(xdotool search --sync --name 'Car Park' | head -n 1)\n"
                              << input << "\nwait $game\n";
        return RunUnderDisplay("sh '" + script.string() + "'", status);
    }

    // Mesa's drivers leave allocations behind at exit; leak checks belong to the headless
    // tests, which run the same game code.
    bool RunUnderDisplay(const std::string& command, int& status) {
        fs::path log = dir / "run.log";
        std::string line = "ASAN_OPTIONS=detect_leaks=0 xvfb-run -a -s '-screen 0 1280x1024x24' " +
                           command + " >'" + log.string() + "' 2>&1";
        status = std::system(line.c_str());
        output = ReadAll(log);
        return output.find("no window could be opened") == std::string::npos;
    }

    fs::path dir;
    std::string output;
};

TEST_F(WindowedRunTest, ScreenshotShowsTheSceneAndTheInterface) {
    fs::path assets = TestAssets();
    fs::path shot = dir / "shot.png";
    int status = 0;
    if (!RunWindowed("--assets '" + assets.string() + "' --seconds 1 --stats --screenshot '" +
                         shot.string() + "'",
                     status))
        GTEST_SKIP() << "no display for a window here";
    ASSERT_EQ(status, 0) << output;
    Pixels p;
    ASSERT_TRUE(LoadPng(shot, p)) << "the screenshot is not a PNG: " << output;
    EXPECT_EQ(p.width, 540);
    EXPECT_EQ(p.height, 960);

    std::set<uint32_t> colours;
    for (int y = 0; y < p.height; y += 7)
        for (int x = 0; x < p.width; x += 7) {
            const unsigned char* c = p.at(x, y);
            colours.insert(uint32_t(c[0]) << 16 | uint32_t(c[1]) << 8 | c[2]);
        }
    EXPECT_GT(colours.size(), 50u) << "the frame is nearly one flat colour";

    struct Region {
        const char* what;
        int x0, y0, x1, y1;  // pixels from the top left
        int r, g, b;
    };
    // Interface colours are drawn unlit, exactly as authored. Grass in full light is its colour
    // times the sun's (#FFF6E8), never brighter.
    const Region REGIONS[] = {
        {"grass in the sun", 30, 100, 120, 140, 0x7C, 0xC6 * 0xF6 / 255, 0x53 * 0xE8 / 255},
        {"the world-space sign", 210, 165, 218, 195, 0xFF, 0xFF, 0xFF},
        {"the upgrade panel's white margin", 26, 800, 34, 900, 0xFF, 0xFF, 0xFF},
        {"the enabled guard button", 48, 840, 60, 856, 0x3D, 0xDC, 0x84},
        {"the disabled income button", 376, 840, 388, 856, 0xA8, 0xB0, 0xBD},
        {"the money pill", 330, 40, 345, 60, 0xFF, 0xFF, 0xFF},
        {"the mute switch's ring, on", 503, 57, 507, 61, 0x3D, 0xDC, 0x84},
    };
    for (const Region& r : REGIONS)
        for (int y = r.y0; y <= r.y1; y += 2)
            for (int x = r.x0; x <= r.x1; x += 2) {
                const unsigned char* c = p.at(x, y);
                ASSERT_NEAR(c[0], r.r, 6) << r.what << " at " << x << "," << y;
                ASSERT_NEAR(c[1], r.g, 6) << r.what << " at " << x << "," << y;
                ASSERT_NEAR(c[2], r.b, 6) << r.what << " at " << x << "," << y;
            }
}

TEST_F(WindowedRunTest, TheMouseAndF3ReachTheGame) {
    if (std::system("command -v xdotool >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "xdotool is not installed";
    fs::path assets = TestAssets();
    fs::path shot = dir / "shot.png";
    int status = 0;
    // A click on the mute switch turns its ring off; F3 shows the statistics line.
    if (!RunWindowedWith(
            "--assets '" + assets.string() + "' --seconds 2.5 --screenshot '" + shot.string() + "'",
            "sleep 0.8\n"
            "xdotool mousemove --window \"$window\" 505 59 click 1\n"
            "xdotool key --window \"$window\" F3",
            status))
        GTEST_SKIP() << "no display for a window here";
    ASSERT_EQ(status, 0) << output;
    Pixels p;
    ASSERT_TRUE(LoadPng(shot, p)) << output;
    const unsigned char* ring = p.at(505, 59);
    EXPECT_GT(ring[0], 200) << "the ring is still on: " << int(ring[0]) << "," << int(ring[1]);
    // The statistics panel darkens the grass at the top left.
    EXPECT_LT(Brightness(p.at(100, 65)), 260) << "no statistics line";
}

// The first level in a fresh data folder: the guide holds the cars back until a guard is sent to
// area 1. A script's tap (at game time, so one due after the run never comes) and the bot both
// send it, in the window as in a headless run.
TEST_F(WindowedRunTest, AScriptAndTheBotPlayInTheWindow) {
    fs::path script = dir / "tap.txt";
    struct Case {
        const char* what;
        const char* input;  // a script's text; none: the bot
        bool guardSent;
    } CASES[] = {
        {"a tap on area 1", "1.0 tap-object Areas/Area1/Coll\n", true},
        {"a tap due after the run", "9.0 tap-object Areas/Area1/Coll\n", false},
        {"the bot", nullptr, true},
    };
    for (const Case& c : CASES) {
        fs::path dump = dir / "dump.json";
        fs::remove_all(dir / "data");
        fs::remove(dump);
        std::string flags = "--seconds 2.5 --dump '" + dump.string() + "'";
        if (c.input) {
            std::ofstream(script) << c.input;
            flags += " --script '" + script.string() + "'";
        } else {
            flags += " --autoplay";
        }
        int status = 0;
        if (!RunWindowed(flags, status))
            GTEST_SKIP() << "no display for a window here";
        ASSERT_EQ(status, 0) << c.what << ": " << output;
        engine::Json state;
        std::string error;
        ASSERT_TRUE(engine::ParseJson(ReadAll(dump), state, error)) << c.what << ": " << error;
        EXPECT_NEAR(state["time"].get<float>(), 2.5f, 0.4f) << c.what;
        bool carsMayCome = false, areaTaken = false;
        for (const auto& object : state["objects"]["scenes"][0]["objects"])
            for (const auto& component : object["components"]) {
                if (component["type"] == "CarManager")
                    carsMayCome = component["fields"]["itCanStart"].get<bool>();
                if (object["path"] == "Areas/Area1" && component["type"] == "CarParkAreaController")
                    areaTaken = !component["fields"]["isEmpty"].get<bool>();
            }
        EXPECT_EQ(carsMayCome, c.guardSent) << c.what;
        EXPECT_EQ(areaTaken, c.guardSent) << c.what;
    }
}

TEST_F(WindowedRunTest, ClosingTheWindowSavesTheGame) {
    if (std::system("command -v xdotool >/dev/null 2>&1 && command -v python3 >/dev/null 2>&1") !=
        0)
        GTEST_SKIP() << "xdotool or python3 is not installed";
    int status = 0;
    // The first run writes a new save file when it loads; the second writes it only by saving.
    if (!RunWindowed("--seconds 0.3", status))
        GTEST_SKIP() << "no display for a window here";
    ASSERT_EQ(status, 0) << output;
    fs::path save = dir / "data" / "GameDatax1.txt";
    ASSERT_TRUE(fs::exists(save)) << output;
    fs::file_time_type first = fs::last_write_time(save);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // No time limit: only the close ends the run (and a hang ends the test, not the suite).
    ASSERT_TRUE(RunWindowedWith(
        "", "sleep 0.5\npython3 '" CARPARK_SOURCE_DIR "/tests/e2e/close_window.py' \"$window\"",
        status));
    EXPECT_EQ(status, 0) << output;
    EXPECT_GT(fs::last_write_time(save), first) << output;
}

}  // namespace

// A logout's SIGTERM saves as closing the window does: the save holds the record the game held
// at its end (the dump, written after the run from memory). `timeout` passes the signal on.
TEST_F(WindowedRunTest, ASignalSavesTheGameAsClosingTheWindowDoes) {
    fs::path dump = dir / "dump.json";
    int status = 0;
    if (!RunWindowedWith("--autoplay --seed 3 --dump '" + dump.string() + "'",
                         "sleep 1.5\nkill -TERM $game", status))
        GTEST_SKIP() << "no display for a window here";
    EXPECT_EQ(status, 0) << output;
    engine::Json saved =
        engine::Json::parse(ReadAll(dir / "data" / "GameDatax1.txt"), nullptr, false);
    engine::Json held = engine::Json::parse(ReadAll(dump), nullptr, false);
    ASSERT_TRUE(held.is_object() && held.contains("record")) << output;
    EXPECT_EQ(saved, held["record"]);
}
