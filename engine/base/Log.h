#pragma once

#include <functional>
#include <string>

namespace engine {

enum class LogLevel { Debug, Info, Warning, Error };

/// printf-style log lines; each call is one line. Thread-safe.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logAt(LogLevel level, const char* format, ...) __attribute__((format(printf, 2, 3)));
void logLine(LogLevel level, const std::string& line);

/// Receives every line instead of stderr while set (tests capture with it); empty restores stderr.
/// Returns the previous sink. Sinks run one line at a time; once setLogSink returns, the sink it
/// replaced is not running and is never called again, from any thread.
using LogSink = std::function<void(LogLevel, const std::string&)>;
LogSink setLogSink(LogSink sink);

/// Lines below this level are dropped (Debug by default, or Info when TESSERA_QUIET is set).
void setLogLevel(LogLevel level);

} // namespace engine

/// Fail-and-return for caller mistakes: logs which object and what to do, then returns.
#define ENGINE_CHECK_RETURN(cond, ret, ...)                                                                           \
    do {                                                                                                               \
        if (!(cond)) {                                                                                                 \
            ::engine::logAt(::engine::LogLevel::Error, __VA_ARGS__);                                                   \
            return ret;                                                                                                \
        }                                                                                                              \
    } while (false)
