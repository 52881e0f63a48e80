/*
 * Supplies a node that tests put into a tree to learn in which order the engine calls its hooks
 * and draws it.
 */
#pragma once

#include "engine/scene/Node.h"

#include <string>
#include <vector>

namespace enginetest {

/// A node that writes its life hooks and draws into a shared log, as "name:hook".
class RecordingNode : public engine::Node {
public:
    // The log is borrowed, not owned: it must be non-null and outlive the node, whose exit hooks
    // may write during teardown. The node comes back autoreleased, so add or retain it before the
    // next frame.
    static RecordingNode* create(std::vector<std::string>* log, const std::string& name) {
        auto* node = new RecordingNode();
        node->m_log = log;
        node->setName(name);
        node->autorelease();
        return node;
    }

    // Each hook logs before calling the base, so a parent's line precedes those of its children.
    void onEnter() override {
        m_log->push_back(getName() + ":enter");
        Node::onEnter();
    }
    void onEnterTransitionDidFinish() override {
        m_log->push_back(getName() + ":enterDone");
        Node::onEnterTransitionDidFinish();
    }
    void onExitTransitionDidStart() override {
        m_log->push_back(getName() + ":exitStart");
        Node::onExitTransitionDidStart();
    }
    void onExit() override {
        m_log->push_back(getName() + ":exit");
        Node::onExit();
    }
    void cleanup() override {
        m_log->push_back(getName() + ":cleanup");
        Node::cleanup();
    }
    void draw(engine::Renderer*, const engine::AffineTransform&, uint8_t) override {
        m_log->push_back(getName() + ":draw");
    }

private:
    std::vector<std::string>* m_log = nullptr;
};

} // namespace enginetest
