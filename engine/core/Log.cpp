/*
 * Stores each line in the calling thread's buffer and then, if echo allows it, passes it to the
 * sink. Reading, counting and clearing touch the calling thread's buffer alone, while the echo and
 * verbose switches and the sink are shared by all threads.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace engine {
namespace {
constexpr size_t MAX_LINES = 4096;
// One buffer per thread, as each thread runs its own world and reads its own lines.
thread_local std::vector<LogLine> g_lines;
bool g_echo = true;
bool g_verbose = false;

const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug: ";
        case LogLevel::Info:
            return "";
        case LogLevel::Warning:
            return "warning: ";
        case LogLevel::Error:
            return "error: ";
    }
    return "";
}

void WriteStderr(LogLevel level, std::string_view text) {
    // A string_view need not end in a null, so its length is passed along.
    std::fprintf(stderr, "%s%.*s\n", Prefix(level), int(text.size()), text.data());
}

Log::Sink g_sink = WriteStderr;
}  // namespace

void Log::Write(LogLevel level, std::string_view text) {
    // At 4096 lines the oldest 2048 go at once, which spares a full buffer from shifting on every
    // write.
    if (g_lines.size() >= MAX_LINES)
        g_lines.erase(g_lines.begin(), g_lines.begin() + MAX_LINES / 2);
    g_lines.push_back({level, std::string(text)});
    if (g_echo && (level != LogLevel::Debug || g_verbose))
        g_sink(level, text);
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
void Log::SetVerbose(bool verbose) {
    g_verbose = verbose;
}
void Log::SetSink(Sink sink) {
    g_sink = sink ? sink : WriteStderr;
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
