#pragma once

#include "bridge/IntentHandler.h"

#include <string>

/// The game's links: reward tokens ("stesseraplindor://b/<token>", or a path "/b/<token>" on any link) go to
/// the reward-token redeemer; the path "/openMarket" opens the update prompt. A token is redeemed only when
/// it is 1 to 64 characters of [A-Za-z0-9_-] after the URL's decoding: any web page can fire such a link and
/// the token goes into an API request. Main thread.
class RemoteNotificationHandler : public IntentHandler {
public:
    /// True only for the update prompt's link (also when no scene is there to show it); false for token
    /// links, unknown links and text that is no URL.
    bool handleIntent(const std::string& url) override;
};
