/*
 * Replaces the log sink while alive and stores each line under a mutex, so that logging and
 * reading may happen on different threads.
 */
#include "engine/testing/LogCapture.h"

namespace engine::testing {

LogCapture::LogCapture() {
    m_previous = setLogSink([this](LogLevel, const std::string& line) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_lines.push_back(line);
    });
}

// Nested captures must end in reverse order, or an outdated sink is put back.
LogCapture::~LogCapture() { setLogSink(std::move(m_previous)); }

std::vector<std::string> LogCapture::lines() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_lines;
}

bool LogCapture::contains(const std::string& text) const { return count(text) > 0; }

size_t LogCapture::count(const std::string& text) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    size_t n = 0;
    for (const std::string& line : m_lines) {
        if (line.find(text) != std::string::npos) {
            ++n;
        }
    }
    return n;
}

void LogCapture::clear() {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_lines.clear();
}

} // namespace engine::testing
