#pragma once

#include "engine/base/RefVector.h"

#include <cstdint>
#include <functional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine {
class Node;
}

/// A pool of ready nodes per resource. A request names the resource by its keys: keys[0] is the pool's
/// key (a file or frame name), the rest only reaches `create`. A node is free again once it has left its
/// parent; pools only grow, and nodes leave them only through `clear`. Nodes are handed out without an
/// extra reference: the pool keeps one on each. Main thread only.
///
/// A resource that cannot be made adds nothing to its pool (logged once per key), so `get` gives null.
/// Held as a base pointer for the whole run, never deleted through it.
class CacheBase {
public:
    using Keys = std::vector<std::string>;
    using ResetCallback = std::function<void(engine::Node*)>;

    CacheBase(const CacheBase&) = delete;
    CacheBase& operator=(const CacheBase&) = delete;

    /// Makes sure the pool of keys[0] exists, then adds `count` new nodes to it (0: only the empty pool).
    void preload(const Keys& keys, int32_t count);
    /// Releases every node of every pool and removes the pools.
    virtual void clear() = 0;
    /// A free node of the pool, after the reset callback saw it; grows the pool when none is free. Null
    /// when the resource cannot be made.
    virtual engine::Node* get(const Keys& keys);
    /// A new autoreleased node of the resource, or null.
    [[nodiscard]] virtual engine::Node* create(const Keys& keys) = 0;
    /// Whether a pooled node may be handed out.
    [[nodiscard]] virtual bool isObjectValid(engine::Node* node) = 0;
    /// Calls the reset callback with the node when one is set.
    virtual void resetNodeStates(engine::Node* node);

    /// Called with every node `get` hands out (empty: none).
    void setResetCallback(ResetCallback callback) { m_resetCallback = std::move(callback); }

protected:
    CacheBase() = default;
    ~CacheBase() = default;

    /// What every pool's `clear` does.
    void releaseAllPools();
    /// Releases the nodes of one pool and empties it; false when there is no such pool.
    bool releasePool(const std::string& key);

private:
    [[nodiscard]] engine::Node* takeFree(const Keys& keys);

    std::unordered_map<std::string, engine::RefVector<engine::Node>> m_pools;
    ResetCallback m_resetCallback;
    int32_t m_preloadCount = 1;
    std::unordered_set<std::string> m_failedKeys;
};
