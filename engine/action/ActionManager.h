#pragma once

#include <cstddef>
#include <unordered_map>
#include <vector>

namespace engine {

class Action;
class Node;

/// Runs actions on their targets each frame (driven by the director's scheduler before any game
/// callback). Retains each action while it runs; does not retain targets: a node's destructor removes
/// its actions. Adding or removing from inside an action's step is safe. Main thread only.
class ActionManager {
public:
    ActionManager();
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    /// Starts `action` on `target`; a paused target's actions wait.
    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    void removeAllActions();
    /// The first running action of the target with that tag, or null.
    [[nodiscard]] Action* getActionByTag(int tag, const Node* target) const;
    [[nodiscard]] size_t getNumberOfRunningActionsInTarget(const Node* target) const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    [[nodiscard]] bool isTargetPaused(const Node* target) const;

    void update(float dt);

private:
    struct Entry;
    void eraseIfEmpty(const Node* target);

    // Targets in the order they first got an action, so a frame steps them deterministically.
    std::vector<Node*> m_order;
    std::unordered_map<const Node*, Entry*> m_entries;
    Entry* m_current = nullptr;
};

} // namespace engine
