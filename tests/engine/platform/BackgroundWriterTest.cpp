#include "engine/platform/BackgroundWriter.h"

#include <chrono>
#include <filesystem>
#include <thread>

#include "engine/core/Log.h"
#include "engine/platform/FileSystem.h"
#include "tests/engine/platform/TempDataFolder.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Background writes on for the test, off again after it (the tests' default).
class BackgroundWriterTest : public TempDataFolder {
protected:
    void SetUp() override {
        TempDataFolder::SetUp();
        BackgroundWriter::SetEnabled(true);
    }
    void TearDown() override {
        BackgroundWriter::Flush();
        BackgroundWriter::SetEnabled(false);
        TempDataFolder::TearDown();
    }
};

TEST_F(BackgroundWriterTest, FlushLeavesTheLastTextOfEachPathAndNoTemporary) {
    for (int i = 0; i < 50; ++i) {
        ASSERT_TRUE(BackgroundWriter::Write(In("save.txt"), "save " + std::to_string(i)));
        ASSERT_TRUE(BackgroundWriter::Write(In("other.txt"), "other " + std::to_string(i)));
    }
    EXPECT_TRUE(BackgroundWriter::Flush());
    EXPECT_EQ(FileSystem::ReadFile(In("save.txt")), "save 49");
    EXPECT_EQ(FileSystem::ReadFile(In("other.txt")), "other 49");
    for (const auto& entry : fs::directory_iterator(root))
        EXPECT_FALSE(FileSystem::IsTemporaryName(entry.path().filename().string()));
}

// The writer's thread has a log of its own: the failure is told on the thread that wrote, once.
TEST_F(BackgroundWriterTest, AFailedWriteIsLoggedByTheWritersThreadOnce) {
    const std::string path = In("missing-folder/save.txt");
    EXPECT_TRUE(BackgroundWriter::Write(path, "lost"));
    EXPECT_FALSE(BackgroundWriter::Flush());
    EXPECT_EQ(Log::Count("cannot write " + path), 1);
    EXPECT_TRUE(BackgroundWriter::Flush());
    EXPECT_EQ(Log::Count("cannot write " + path), 1);

    // A failure not yet flushed is told by a later write, once the writer got to it.
    EXPECT_TRUE(BackgroundWriter::Write(path, "lost"));
    const auto began = std::chrono::steady_clock::now();
    while (Log::Count("cannot write " + path) < 2 &&
           std::chrono::steady_clock::now() - began < std::chrono::seconds(10)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_TRUE(BackgroundWriter::Write(In("save.txt"), "kept"));
    }
    EXPECT_EQ(Log::Count("cannot write " + path), 2);
    EXPECT_TRUE(BackgroundWriter::Flush());
    EXPECT_EQ(FileSystem::ReadFile(In("save.txt")), "kept");
}

// A world on a thread of its own that ends without a flush still leaves its last save.
TEST_F(BackgroundWriterTest, AThreadThatEndsFinishesItsWrites) {
    const std::string path = In("save.txt");
    std::thread world([&] {
        for (int i = 0; i <= 20; ++i)
            BackgroundWriter::Write(path, "save " + std::to_string(i));
    });
    world.join();
    EXPECT_EQ(FileSystem::ReadFile(path), "save 20");
}

using ImmediateWriterTest = TempDataFolder;

TEST_F(ImmediateWriterTest, OffTheWriteIsDoneBeforeItReturns) {
    ASSERT_FALSE(BackgroundWriter::Enabled());
    EXPECT_TRUE(BackgroundWriter::Write(In("save.txt"), "now"));
    EXPECT_EQ(FileSystem::ReadFile(In("save.txt")), "now");
    EXPECT_FALSE(BackgroundWriter::Write(In("missing-folder/save.txt"), "lost"));
    EXPECT_TRUE(Log::Contains("cannot write"));
}

}  // namespace
}  // namespace engine
