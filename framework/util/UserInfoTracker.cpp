#include "framework/util/UserInfoTracker.h"

#include "engine/io/KeyValueStore.h"

namespace tessera {

void UserInfoTracker::onUserInfoChanged() {
    auto& store = engine::KeyValueStore::shared();
    store.setBoolForKey("userInfoDirty", true);
    store.flush();
}

} // namespace tessera
