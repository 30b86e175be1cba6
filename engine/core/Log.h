#pragma once
// The engine's diagnostic log. Every line goes to a buffer of the writing thread that tests read;
// lines are echoed to stderr (or a sink the platform sets), debug lines only while verbose.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    // Where echoed lines go; the default writes stderr, warnings and errors with a prefix.
    using Sink = void (*)(LogLevel level, std::string_view text);

    static void Debug(std::string_view text) { Write(LogLevel::Debug, text); }
    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }
    static void Write(LogLevel level, std::string_view text);

    // Captured lines of every level since the last Clear (bounded; the oldest lines drop first).
    static const std::vector<LogLine>& Lines();
    static void Clear();
    static bool Contains(std::string_view fragment);
    static int Count(std::string_view fragment);
    // Echo; tests and benchmarks turn it off.
    static void SetEcho(bool echo);
    // Echo debug lines too (off by default: they are many and mean nothing for play).
    static void SetVerbose(bool verbose);
    // None restores the stderr sink.
    static void SetSink(Sink sink);
};

}  // namespace engine
