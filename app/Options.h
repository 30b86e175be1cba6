#pragma once
// The command line of carpark.
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
    bool headless = false;
    bool checkAssets = false;
    bool help = false;
    std::string dataDir;
    std::string assetsDir;
    std::string dumpFile;
    std::string scriptFile;
    std::string screenshotFile;
    std::string balanceReportDir;  // the bot plays every level and writes the report here
    bool playCheck = false;        // the bot plays every level while the play check watches
    bool stats = false;
    bool autoplay = false;  // the bot plays
    bool verbose = false;   // echo the debug lines of the log too
    bool summary = false;   // print what was played at the end
    double seconds = -1;
    long long frames = -1;
    std::optional<unsigned long long> seed;
};

// Parses argv[1..]; on a wrong flag returns nothing and sets `error`.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);
const char* Usage();

}  // namespace app
