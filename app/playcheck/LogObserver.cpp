/*
 * Drains the engine's log on each call and turns warnings, errors and known debug texts into
 * findings. Clearing the log at the end means the next call sees only newer lines.
 */
#include "app/playcheck/LogObserver.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace app {

// The whole text must match; a longer line that merely contains "Coll" does not count.
bool IsDebugLogText(std::string_view text) {
    return std::find(std::begin(DEBUG_LOG_TEXTS), std::end(DEBUG_LOG_TEXTS), text) !=
           std::end(DEBUG_LOG_TEXTS);
}

void LogObserver::Observe(double time, PlayFindings& findings) {
    for (const engine::LogLine& line : engine::Log::Lines()) {
        // Debug lines are echoed only with --verbose; a debug text at a louder level floods the
        // log.
        if (line.level == engine::LogLevel::Debug)
            continue;
        const bool problem = line.level != engine::LogLevel::Info;
        if (!problem && !IsDebugLogText(line.text))
            continue;
        // The key is the text without its level, so the same words logged first as a warning and
        // later as an error give one finding.
        if (!reported_.insert(line.text).second)
            continue;
        findings.Add(problem ? PlayRule::LogProblem : PlayRule::DebugLogLine, time, "log",
                     std::string(line.level == engine::LogLevel::Error     ? "error: "
                                 : line.level == engine::LogLevel::Warning ? "warning: "
                                                                           : "line: ") +
                         line.text);
    }
    engine::Log::Clear();
}

}  // namespace app
