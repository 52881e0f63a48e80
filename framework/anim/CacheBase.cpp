/*
 * Hands out pooled nodes and makes new ones when none is free. A request scans the pool of keys[0]
 * for a node that isObjectValid accepts, and on a miss adds nodes through create and scans once
 * more. Subclasses decide how a node is made and when it is free.
 */
#include "framework/anim/CacheBase.h"

#include "engine/base/Log.h"
#include "engine/scene/Node.h"

void CacheBase::preload(const Keys& keys, int32_t count) {
    ENGINE_CHECK_RETURN(!keys.empty(), , "CacheBase::preload: no keys; name the resource in keys[0]");
    engine::RefVector<engine::Node>& pool = m_pools[keys[0]];
    for (int32_t i = 0; i < count; ++i) {
        engine::Node* node = create(keys);
        if (node == nullptr) {
            // Every later try would fail the same way: say so once.
            if (m_failedKeys.insert(keys[0]).second) {
                engine::logAt(engine::LogLevel::Error, "CacheBase: cannot make a node of '%s'", keys[0].c_str());
            }
            return;
        }
        pool.pushBack(node);
    }
}

engine::Node* CacheBase::takeFree(const Keys& keys) {
    auto it = m_pools.find(keys[0]);
    if (it == m_pools.end()) {
        return nullptr;
    }
    // The node is neither removed nor marked here, so the next request can return the same one
    // until isObjectValid turns false for it.
    for (engine::Node* node : it->second) {
        if (isObjectValid(node)) {
            resetNodeStates(node);
            return node;
        }
    }
    return nullptr;
}

engine::Node* CacheBase::get(const Keys& keys) {
    ENGINE_CHECK_RETURN(!keys.empty(), nullptr, "CacheBase::get: no keys; name the resource in keys[0]");
    if (m_pools.find(keys[0]) == m_pools.end()) {
        preload(keys, m_preloadCount);
    }
    if (engine::Node* node = takeFree(keys)) {
        return node;
    }
    preload(keys, m_preloadCount);
    return takeFree(keys);
}

void CacheBase::resetNodeStates(engine::Node* node) {
    if (m_resetCallback) {
        m_resetCallback(node);
    }
}

void CacheBase::releaseAllPools() {
    m_pools.clear();
}

bool CacheBase::releasePool(const std::string& key) {
    auto it = m_pools.find(key);
    if (it == m_pools.end()) {
        return false;
    }
    // The map entry stays, so the pool still counts as existing, only without nodes.
    it->second.clear();
    return true;
}
