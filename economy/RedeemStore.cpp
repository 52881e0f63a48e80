#include "economy/RedeemStore.h"

#include "engine/base/Log.h"

RedeemStore* RedeemStore::shared() {
    static RedeemStore* store = new RedeemStore();
    return store;
}

void RedeemStore::redeemToken(const std::string& token) {
    engine::logAt(engine::LogLevel::Warning, "RedeemStore: redeeming is not available, token \"%s\" dropped",
                  token.c_str());
}
