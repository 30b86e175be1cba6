/*
 * Parses a script in one pass: each line is cut at '#', split into words, then checked for time,
 * action and arguments in that order. The first bad line ends the parse and the events gathered so
 * far are dropped. Named targets are stored as text only, so a wrong path is not noticed here.
 */
#include "engine/platform/ScriptedInput.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace engine {
namespace {

// A plain decimal that fits a float: an optional minus, digits, an optional fraction. strtod
// alone would also take hex, exponents, "inf" and values a float cannot hold.
bool ParseNumber(const std::string& word, double& out) {
    // Digits are counted over both sides of the point, so "5." and ".5" pass while "-" and "." do
    // not.
    size_t i = word.size() > 0 && word[0] == '-' ? 1 : 0;
    size_t digits = 0;
    bool point = false;
    for (; i < word.size(); ++i) {
        if (std::isdigit(static_cast<unsigned char>(word[i])))
            ++digits;
        else if (word[i] == '.' && !point)
            point = true;
        else
            return false;
    }
    if (digits == 0)
        return false;
    out = std::strtod(word.c_str(), nullptr);
    // A value too large even for a double comes back from strtod as infinity, which this
    // comparison also refuses.
    return std::fabs(out) <= std::numeric_limits<float>::max();
}

}  // namespace

std::optional<ScriptedInput> ScriptedInput::Parse(std::string_view text,
                                                  std::string_view sourceName, std::string& error) {
    ScriptedInput script;
    int number = 0;
    double last = 0;
    auto fail = [&](const std::string& what) {
        error = std::string(sourceName) + ":" + std::to_string(number) + ": " + what;
        return std::nullopt;
    };
    std::vector<std::string> w;
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(start, end - start);
        // Steps over the newline; after a last line without one, start lands beyond the size and
        // the loop ends.
        start = end + 1;
        // Counted before blank and comment lines are skipped, so messages match the line numbers
        // an editor shows.
        ++number;
        // The cut applies anywhere in a line, even inside a word, so an object path cannot contain
        // '#'.
        if (size_t hash = line.find('#'); hash != std::string_view::npos)
            line = line.substr(0, hash);
        w.clear();
        for (size_t i = 0; i < line.size();) {
            while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i])))
                ++i;
            size_t j = i;
            while (j < line.size() && !std::isspace(static_cast<unsigned char>(line[j])))
                ++j;
            if (j > i)
                w.emplace_back(line.substr(i, j - i));
            i = j;
        }
        if (w.empty())
            continue;
        double time = 0;
        if (!ParseNumber(w[0], time) || time < 0)
            return fail("expected a time in seconds, got '" + w[0] + "'");
        // Equal times are allowed, and such events keep their order in the script. FrameFeed
        // relies on the ordering, as it stops at the first event not yet due.
        if (time < last)
            return fail("times must not decrease");
        last = time;
        if (w.size() < 2)
            return fail("expected an action after the time");
        ScriptAction action;
        if (w[1] == "press")
            action = ScriptAction::Press;
        else if (w[1] == "move")
            action = ScriptAction::Move;
        else if (w[1] == "release")
            action = ScriptAction::Release;
        else if (w[1] == "tap")
            action = ScriptAction::Tap;
        else if (w[1] == "tap-object")
            action = ScriptAction::TapObject;
        else if (w[1] == "click")
            action = ScriptAction::Click;
        else
            return fail("unknown action '" + w[1] + "'");
        if (action == ScriptAction::TapObject || action == ScriptAction::Click) {
            if (w.size() != 3)
                return fail("'" + w[1] + "' needs one object path");
            script.events_.push_back({time, action, {}, number, w[2]});
            continue;
        }
        double x = 0, y = 0;
        // The word count is tested first, so w[2] and w[3] exist when they are read.
        if (w.size() != 4 || !ParseNumber(w[2], x) || !ParseNumber(w[3], y))
            return fail("'" + w[1] + "' needs a screen point: x y");
        script.events_.push_back({time, action, Vector2{float(x), float(y)}, number, {}});
    }
    return script;
}

}  // namespace engine
