#pragma once

#include <string>

class DeeplinkHelper {
public:
    /// The URL of a tapped notification or a deep link: IntentDispatcher::dispatchIntent. Main thread.
    static bool open(const std::string& url);
};
