/*
 * Holds outside URLs until the game is ready, then offers them to the handlers. Until
 * processCachedUrl sets the ready flag only the newest URL is kept; that call passes it on, and
 * later URLs go straight to the handlers.
 */
#include "bridge/IntentDispatcher.h"

#include "bridge/RemoteNotificationHandler.h"

#include <utility>

IntentDispatcherImpl* IntentDispatcherImpl::shared() {
    static IntentDispatcherImpl* dispatcher = [] {
        std::vector<std::unique_ptr<IntentHandler>> handlers;
        handlers.push_back(std::make_unique<RemoteNotificationHandler>());
        return new IntentDispatcherImpl(std::move(handlers));
    }();
    return dispatcher;
}

IntentDispatcherImpl::IntentDispatcherImpl(std::vector<std::unique_ptr<IntentHandler>> handlers)
    : m_handlers(std::move(handlers)) {}

bool IntentDispatcherImpl::dispatchIntent(const std::string& url) {
    if (!m_ready) {
        m_cachedUrl = url;
        return true;
    }
    bool handled = false;
    // Every handler sees the URL, whatever an earlier one answered.
    for (const auto& handler : m_handlers) {
        // The call stands left of the ||; the other way round, a true handled would skip the later
        // handlers.
        handled = handler->handleIntent(url) || handled;
    }
    return handled;
}

void IntentDispatcherImpl::processCachedUrl() {
    // Set before the handlers run, so a link that one of them opens is dispatched at once and not
    // cached again.
    m_ready = true;
    if (m_cachedUrl.empty())
        return;
    // Cleared first: a handler may open a link that comes straight back here.
    const std::string url = std::exchange(m_cachedUrl, std::string());
    for (const auto& handler : m_handlers) {
        handler->handleIntent(url);
    }
}

bool IntentDispatcher::dispatchIntent(const std::string& url) {
    return IntentDispatcherImpl::shared()->dispatchIntent(url);
}

void IntentDispatcher::processCachedUrl() {
    IntentDispatcherImpl::shared()->processCachedUrl();
}
