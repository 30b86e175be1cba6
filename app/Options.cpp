/*
 * Turns the argument list into an Options value in one pass, then rejects combinations that make
 * no sense together. Flags that take a value fetch it through a shared lambda that also moves the
 * loop index on. The first problem fills the error text and ends parsing with nothing returned, so
 * a half-filled Options never gets out. Unset values stay recognisable as empty strings, negative
 * numbers or an empty optional, and the checks after the loop rely on that.
 */
#include "app/Options.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace app {
namespace {

// Accepts the text only if strtod consumed all of it, so "10s" fails. The empty test is needed
// because for "" the end pointer equals the end of the string. Overflow shows in errno, while
// "inf" and "nan" parse without error and are caught by isfinite. The out value is written even on
// failure.
bool ToDouble(const std::string& s, double& out) {
    char* end = nullptr;
    errno = 0;
    out = std::strtod(s.c_str(), &end);
    return !s.empty() && end == s.c_str() + s.size() && errno == 0 && std::isfinite(out);
}

bool ToUnsigned(const std::string& s, unsigned long long& out) {
    // strtoull takes "-1" and wraps it to 18446744073709551615 without setting errno, so a leading
    // sign is refused before the call.
    if (s.empty() || s[0] == '-' || s[0] == '+')
        return false;
    char* end = nullptr;
    errno = 0;
    out = std::strtoull(s.c_str(), &end, 10);
    return end == s.c_str() + s.size() && errno == 0;
}

}  // namespace

// Returns one string literal, which the caller must not free. The text is independent of
// ParseOptions, so a new flag has to be added in both places.
const char* Usage() {
    return "usage: carpark [options]\n"
           "  --headless          run without a window (simulated clock)\n"
           "  --data-dir DIR      keep the save file and preferences in DIR\n"
           "  --assets DIR        read the game's assets from DIR\n"
           "  --seconds S         stop after S seconds of game time\n"
           "  --frames N          stop after N frames\n"
           "  --seed N            seed the random numbers\n"
           "  --script FILE       scripted input (see README)\n"
           "  --autoplay          let the bot play through taps and clicks\n"
           "  --dump FILE         write the scene, the game record and the live objects as JSON at "
           "exit\n"
           "  --balance-report DIR\n"
           "                      let the bot play every level headless, each from a fresh data "
           "folder\n"
           "                      (--seed and --assets apply); write balance.md and money.svg "
           "to DIR\n"
           "  --play-check        let the bot play every level headless (first game and full "
           "play,\n"
           "                      seeds 1-3, or --seed; 180 s each, or --seconds) and report what "
           "a "
           "player\n"
           "                      would see go wrong; exit status 1 when anything is found\n"
           "  --check-assets      load every scene, template, material, mesh and the font, report "
           "problems, and exit\n"
           "  --screenshot FILE   write a PNG of the last frame (window only)\n"
           "  --stats             show draw calls and frame time (window only; F3 toggles)\n"
           "  --summary           at exit, print the level, money, cars served, areas bought, "
           "frames and wall time\n"
           "  --verbose           show the game's debug lines in the log too\n"
           "  --help              show this text\n";
}

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
    Options o;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Returns the argument after the current flag, or null with error set. Only a leading "--"
        // marks a flag, so "-5" is passed on and left to the number checks.
        auto value = [&](const char* what) -> const std::string* {
            if (i + 1 >= args.size()) {
                error = a + " needs " + what;
                return nullptr;
            }
            // A forgotten value must not take the next flag as a path.
            if (args[i + 1].rfind("--", 0) == 0) {
                error = a + " needs " + what + ", not the option '" + args[i + 1] + "'";
                return nullptr;
            }
            // Advancing i here makes the loop skip the value: for "--seed 7 --stats", i moves from
            // 0 to 1, and the loop's own step then lands on "--stats".
            return &args[++i];
        };
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--check-assets") {
            o.checkAssets = true;
        } else if (a == "--play-check") {
            o.playCheck = true;
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--help" || a == "-h") {
            // Parsing goes on after this flag, so a wrong option later on the line is still
            // reported as an error.
            o.help = true;
        } else if (a == "--stats") {
            o.stats = true;
        } else if (a == "--verbose") {
            o.verbose = true;
        } else if (a == "--summary") {
            o.summary = true;
        } else if (a == "--data-dir" || a == "--assets" || a == "--dump" || a == "--script" ||
                   a == "--screenshot" || a == "--balance-report") {
            const std::string* v = value("a path");
            if (!v)
                return std::nullopt;
            // An empty path means "not given" everywhere else, so accepting one would silently
            // drop the flag.
            if (v->empty()) {
                error = a + " needs a path";
                return std::nullopt;
            }
            // Picks the field to fill. The last branch catches whatever is left, so a path flag
            // added to the condition above also needs its own case here, or its value would land
            // in screenshotFile.
            std::string& target = a == "--data-dir"         ? o.dataDir
                                  : a == "--assets"         ? o.assetsDir
                                  : a == "--dump"           ? o.dumpFile
                                  : a == "--script"         ? o.scriptFile
                                  : a == "--balance-report" ? o.balanceReportDir
                                                            : o.screenshotFile;
            target = *v;
        } else if (a == "--seconds") {
            const std::string* v = value("a number of seconds");
            if (!v)
                return std::nullopt;
            // Negative values are refused because they stand for "no limit given"; zero is
            // accepted and counts as given.
            if (!ToDouble(*v, o.seconds) || o.seconds < 0) {
                error = "--seconds needs a number of seconds, not '" + *v + "'";
                return std::nullopt;
            }
        } else if (a == "--frames") {
            const std::string* v = value("a number of frames");
            unsigned long long n = 0;
            if (!v)
                return std::nullopt;
            // The bound of 2^40 (1099511627776) keeps the count well inside long long, so the cast
            // below cannot turn it negative and make it look unset.
            if (!ToUnsigned(*v, n) || n > (1ull << 40)) {
                error = "--frames needs a whole number, not '" + *v + "'";
                return std::nullopt;
            }
            o.frames = (long long)n;
        } else if (a == "--seed") {
            const std::string* v = value("a whole number");
            unsigned long long n = 0;
            if (!v)
                return std::nullopt;
            if (!ToUnsigned(*v, n)) {
                error = "--seed needs a whole number, not '" + *v + "'";
                return std::nullopt;
            }
            // The full unsigned 64-bit range is allowed, and since the field is optional, a seed
            // of 0 differs from no seed.
            o.seed = n;
        } else {
            error = "unknown option '" + a + "'";
            return std::nullopt;
        }
    }
    // Checked after the loop, so the order of the flags does not matter. Zero counts as given, so
    // "--seconds 0 --frames 0" is refused too.
    if (o.seconds >= 0 && o.frames >= 0) {
        error = "give --seconds or --frames, not both";
        return std::nullopt;
    }
    // The chain names only the first clash it finds: with both --dump and --frames given, the
    // message mentions --dump. --seconds and --seed are left out because the check uses them.
    if (o.playCheck) {
        // The check plays from data folders of its own, with the bot.
        const char* clash = !o.dataDir.empty()            ? "--data-dir"
                            : !o.scriptFile.empty()       ? "--script"
                            : !o.dumpFile.empty()         ? "--dump"
                            : !o.screenshotFile.empty()   ? "--screenshot"
                            : o.checkAssets               ? "--check-assets"
                            : o.frames >= 0               ? "--frames"
                            : !o.balanceReportDir.empty() ? "--balance-report"
                                                          : nullptr;
        if (clash) {
            error = std::string("--play-check cannot be combined with ") + clash;
            return std::nullopt;
        }
    }
    // Unlike the play check, the report takes no time limit, so --seconds clashes here.
    // --play-check needs no entry, since that pair has already been refused above.
    if (!o.balanceReportDir.empty()) {
        // The report plays from data folders of its own, for as long as each level takes.
        const char* clash = !o.dataDir.empty()          ? "--data-dir"
                            : !o.scriptFile.empty()     ? "--script"
                            : !o.dumpFile.empty()       ? "--dump"
                            : !o.screenshotFile.empty() ? "--screenshot"
                            : o.checkAssets             ? "--check-assets"
                            : o.seconds >= 0            ? "--seconds"
                            : o.frames >= 0             ? "--frames"
                                                        : nullptr;
        if (clash) {
            error = std::string("--balance-report cannot be combined with ") + clash;
            return std::nullopt;
        }
    }
    return o;
}

}  // namespace app
