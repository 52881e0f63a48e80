#pragma once

#include "engine/base/Log.h"

#include <mutex>
#include <string>
#include <vector>

namespace engine::testing {

/// Captures every log line while alive (expected errors stay out of the test output).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    [[nodiscard]] std::vector<std::string> lines() const;
    /// True when some line contains `text`.
    [[nodiscard]] bool contains(const std::string& text) const;
    [[nodiscard]] size_t count(const std::string& text) const;
    void clear();

private:
    mutable std::mutex m_mutex;
    std::vector<std::string> m_lines;
    LogSink m_previous;
};

} // namespace engine::testing
