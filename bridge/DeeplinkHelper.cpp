/*
 * Hands the URL unchanged to IntentDispatcher and returns its answer.
 */
#include "bridge/DeeplinkHelper.h"

#include "bridge/IntentDispatcher.h"

bool DeeplinkHelper::open(const std::string& url) {
    return IntentDispatcher::dispatchIntent(url);
}
