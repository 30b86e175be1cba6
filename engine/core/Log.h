#pragma once
// The engine's diagnostic log. Lines go to stderr and to a buffer of the writing thread that tests
// read.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

class Log {
public:
    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }
    static void Write(LogLevel level, std::string_view text);

    // Captured lines since the last Clear (bounded; the oldest lines drop first).
    static const std::vector<LogLine>& Lines();
    static void Clear();
    static bool Contains(std::string_view fragment);
    static int Count(std::string_view fragment);
    // Stderr echo; tests and benchmarks turn it off.
    static void SetEcho(bool echo);
};

}  // namespace engine
