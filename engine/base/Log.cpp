/*
 * Formats printf-style calls into one string and passes it through logLine, the single place that
 * filters by level and picks the sink or stderr. Level, sink and output share one mutex, which
 * keeps lines from different threads whole and in sequence.
 */
#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

namespace engine {

namespace {

struct LogState {
    // Held while a sink runs, so a sink that has been replaced (a capture going out of scope) is never
    // called from another thread afterwards; recursive so that a sink may log itself.
    std::recursive_mutex mutex;
    LogSink sink;
    // The environment variable is read once, when the state is first used; setLogLevel can
    // override the result later.
    LogLevel minimum = std::getenv("TESSERA_QUIET") != nullptr ? LogLevel::Info : LogLevel::Debug;
};

LogState& state() {
    // Allocated once and never destroyed, so logging still works from destructors that run at
    // exit.
    static auto* s = new LogState();
    return *s;
}

std::string vformat(const char* format, va_list args) {
    // Measuring consumes an argument list, so the first pass uses a copy and leaves `args` for the
    // second. For "%d" with 42, `needed` is 2 and the buffer 3, the extra byte holding the
    // terminator.
    va_list copy;
    va_copy(copy, args);
    int needed = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    // Covers both an empty result and a formatting error; the caller then logs an empty line.
    if (needed <= 0) {
        return {};
    }
    std::vector<char> buffer(static_cast<size_t>(needed) + 1);
    std::vsnprintf(buffer.data(), buffer.size(), format, args);
    return std::string(buffer.data(), static_cast<size_t>(needed));
}

const char* levelName(LogLevel level) {
    switch (level) {
    case LogLevel::Debug:
        return "D";
    case LogLevel::Info:
        return "I";
    case LogLevel::Warning:
        return "W";
    case LogLevel::Error:
        return "E";
    }
    return "?";
}

} // namespace

void logLine(LogLevel level, const std::string& line) {
    LogState& s = state();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    if (level < s.minimum) {
        return;
    }
    if (s.sink) {
        s.sink(level, line);
        return;
    }
    std::fprintf(stderr, "[%s] %s\n", levelName(level), line.c_str());
}

void log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string line = vformat(format, args);
    va_end(args);
    logLine(LogLevel::Info, line);
}

void logAt(LogLevel level, const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string line = vformat(format, args);
    va_end(args);
    logLine(level, line);
}

LogSink setLogSink(LogSink sink) {
    LogState& s = state();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    // Waits for a sink running on another thread, since logLine holds the same mutex during the
    // call.
    LogSink old = std::move(s.sink);
    s.sink = std::move(sink);
    return old;
}

void setLogLevel(LogLevel level) {
    LogState& s = state();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    s.minimum = level;
}

} // namespace engine
