#pragma once

#include <string>

// The reporter's process-wide settings, as MTStats sets them. Any thread.
namespace tessera::detail {

[[nodiscard]] bool isRealTimeEvent(const std::string& type);
[[nodiscard]] int eventReportSize();

} // namespace tessera::detail
