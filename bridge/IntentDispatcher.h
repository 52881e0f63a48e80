#pragma once

#include "bridge/IntentHandler.h"

#include <memory>
#include <string>
#include <vector>

/// The dispatcher's state: the URL cached while the game starts, the ready flag and the handlers, fixed at
/// creation. Main thread only.
class IntentDispatcherImpl {
public:
    /// The game's one dispatcher, created on first use with one RemoteNotificationHandler (which it owns);
    /// lives for the rest of the run.
    static IntentDispatcherImpl* shared();

    explicit IntentDispatcherImpl(std::vector<std::unique_ptr<IntentHandler>> handlers);

    /// See IntentDispatcher::dispatchIntent.
    bool dispatchIntent(const std::string& url);
    /// See IntentDispatcher::processCachedUrl.
    void processCachedUrl();
    [[nodiscard]] bool isReady() const { return m_ready; }

private:
    std::string m_cachedUrl;
    bool m_ready = false;
    std::vector<std::unique_ptr<IntentHandler>> m_handlers;
};

/// Where outside URLs enter the game. Main thread only.
class IntentDispatcher {
public:
    /// Before the game is ready the URL replaces any cached one and the answer is true; once ready every
    /// handler is offered it, in order, and the answer is whether any took it.
    static bool dispatchIntent(const std::string& url);
    /// Makes the dispatcher ready for the rest of the run and offers the cached URL, if any, once.
    /// The first game screen calls it when it stands.
    static void processCachedUrl();
};
