#pragma once

#include <string>

/// Something that understands some of the URLs that reach the app from outside (notifications, deep links).
class IntentHandler {
public:
    virtual ~IntentHandler() = default;
    /// True when the handler took the URL. Main thread.
    virtual bool handleIntent(const std::string& url) = 0;
};
