#include "engine/core/Log.h"

#include <cstdio>

namespace engine {
namespace {
constexpr size_t kMaxLines = 4096;
// One buffer per thread, as each thread runs its own world and reads its own lines.
thread_local std::vector<LogLine> g_lines;
bool g_echo = true;
const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "";
        case LogLevel::Warning:
            return "warning: ";
        case LogLevel::Error:
            return "error: ";
    }
    return "";
}
}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
    if (g_lines.size() >= kMaxLines)
        g_lines.erase(g_lines.begin(), g_lines.begin() + kMaxLines / 2);
    g_lines.push_back({level, std::string(text)});
    if (g_echo)
        std::fprintf(stderr, "%s%.*s\n", Prefix(level), int(text.size()), text.data());
}

const std::vector<LogLine>& Log::Lines() {
    return g_lines;
}
void Log::Clear() {
    g_lines.clear();
}
void Log::SetEcho(bool echo) {
    g_echo = echo;
}

bool Log::Contains(std::string_view fragment) {
    return Count(fragment) > 0;
}

int Log::Count(std::string_view fragment) {
    int n = 0;
    for (const LogLine& line : g_lines)
        if (line.text.find(fragment) != std::string::npos)
            ++n;
    return n;
}

}  // namespace engine
