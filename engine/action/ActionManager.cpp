/*
 * Keeps a list of running actions for each target and steps them once per update. A map finds a
 * target's entry, while a separate vector fixes the order in which targets are walked, so both
 * must gain and lose a target together. An entry exists only while it has actions or is the one
 * being stepped. Whenever an action leaves a list it is erased first and then stopped, so code run
 * by stop() no longer finds it.
 */
#include "engine/action/ActionManager.h"

#include "engine/action/Action.h"
#include "engine/base/Log.h"
#include "engine/base/RefPtr.h"
#include "engine/base/RefVector.h"

#include <algorithm>

namespace engine {

struct ActionManager::Entry {
    Node* target = nullptr;
    RefVector<Action> actions;
    bool paused = false;
};

ActionManager::ActionManager() = default;

ActionManager::~ActionManager() { removeAllActions(); }

// The paused argument counts only when this call creates the target's entry; an existing entry
// keeps its own flag. The action is in the list, and so retained, before startWithTarget runs.
void ActionManager::addAction(Action* action, Node* target, bool paused) {
    ENGINE_CHECK_RETURN(action != nullptr && target != nullptr, , "ActionManager::addAction: needs an action and a target");
    auto it = m_entries.find(target);
    Entry* entry = nullptr;
    if (it == m_entries.end()) {
        entry = new Entry();
        entry->target = target;
        entry->paused = paused;
        m_entries.emplace(target, entry);
        m_order.push_back(target);
    } else {
        entry = it->second;
    }
    ENGINE_CHECK_RETURN(!entry->actions.contains(action), , "ActionManager::addAction: action is running already; clone it");
    entry->actions.pushBack(action);
    action->startWithTarget(target);
}

void ActionManager::removeAction(Action* action) {
    if (action == nullptr) {
        return;
    }
    // The caller names no target, so every entry may be searched; the first one holding the action
    // ends the search.
    for (auto& [target, entry] : m_entries) {
        long index = entry->actions.indexOf(action);
        if (index >= 0) {
            // Erasing drops the list's reference, which may be the last, so this one keeps the
            // action alive through stop().
            RefPtr<Action> keep(action);
            entry->actions.erase(static_cast<size_t>(index));
            action->stop();
            eraseIfEmpty(target);
            return;
        }
    }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    ENGINE_CHECK_RETURN(tag != Action::kInvalidTag, , "ActionManager::removeActionByTag: invalid tag");
    removeAction(getActionByTag(tag, target));
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    ENGINE_CHECK_RETURN(tag != Action::kInvalidTag, , "ActionManager::removeAllActionsByTag: invalid tag");
    while (Action* action = getActionByTag(tag, target)) {
        removeAction(action);
    }
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    auto it = m_entries.find(target);
    if (it == m_entries.end()) {
        return;
    }
    Entry* entry = it->second;
    RefVector<Action> actions;
    // Swapping empties the entry before any stop() runs. An action that a stop() adds to this
    // target lands in the fresh list and keeps the entry alive.
    actions.swap(entry->actions);
    for (Action* action : actions) {
        action->stop();
    }
    eraseIfEmpty(target);
}

void ActionManager::removeAllActions() {
    // A copy, because removing a target's actions also erases it from m_order.
    std::vector<Node*> targets = m_order;
    for (Node* target : targets) {
        removeAllActionsFromTarget(target);
    }
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    auto it = m_entries.find(target);
    if (it == m_entries.end() || tag == Action::kInvalidTag) {
        return nullptr;
    }
    for (Action* action : it->second->actions) {
        if (action->getTag() == tag) {
            return action;
        }
    }
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    auto it = m_entries.find(target);
    return it == m_entries.end() ? 0 : it->second->actions.size();
}

// Does nothing for a target without an entry, and the pause is not remembered for actions added
// later.
void ActionManager::pauseTarget(Node* target) {
    auto it = m_entries.find(target);
    if (it != m_entries.end()) {
        it->second->paused = true;
    }
}

void ActionManager::resumeTarget(Node* target) {
    auto it = m_entries.find(target);
    if (it != m_entries.end()) {
        it->second->paused = false;
    }
}

bool ActionManager::isTargetPaused(const Node* target) const {
    auto it = m_entries.find(target);
    return it != m_entries.end() && it->second->paused;
}

void ActionManager::eraseIfEmpty(const Node* target) {
    auto it = m_entries.find(target);
    // The entry being stepped stays even when empty, since update still holds a pointer to it.
    if (it == m_entries.end() || !it->second->actions.empty() || it->second == m_current) {
        return;
    }
    delete it->second;
    m_entries.erase(it);
    m_order.erase(std::find(m_order.begin(), m_order.end(), target));
}

void ActionManager::update(float dt) {
    // Targets and actions may come and go during a step: walk copies and re-check each one.
    std::vector<Node*> targets = m_order;
    // A target destroyed earlier in this walk is used here only as a lookup key, which is no
    // longer found.
    for (Node* target : targets) {
        auto it = m_entries.find(target);
        if (it == m_entries.end() || it->second->paused) {
            continue;
        }
        Entry* entry = it->second;
        m_current = entry;
        // The copy keeps removed actions alive until the loop ends. An action added to this target
        // during the loop is first stepped in the next update.
        RefVector<Action> actions(entry->actions);
        for (Action* action : actions) {
            if (!entry->actions.contains(action) || entry->paused) {
                continue;
            }
            action->step(dt);
            // If step() already removed the action, it has been stopped too; the second check
            // avoids stopping it twice.
            if (action->isDone() && entry->actions.contains(action)) {
                RefPtr<Action> keep(action);
                entry->actions.eraseObject(action);
                action->stop();
            }
        }
        // Must be cleared first, or eraseIfEmpty would refuse to delete this entry.
        m_current = nullptr;
        eraseIfEmpty(target);
    }
}

} // namespace engine
