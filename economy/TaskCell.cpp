/*
 * Builds one row of the daily task list from an XML layout and handles its claim button. init()
 * turns the task into layout parameters, then shows either the button or the check mark. A tap
 * runs claim(), which lets the task pay itself through the manager, then plays the animation and
 * last tells the owner's callback. The row's texts and button state are set only in init(); after
 * a claim the animation alone changes what is shown.
 */
#include "economy/TaskCell.h"

#include "engine/action/ActionInstant.h"
#include "engine/action/ActionInterval.h"
#include "engine/base/Log.h"
#include "engine/scene/ClippingNode.h"
#include "engine/scene/Sprite.h"

#include "framework/anim/AnimUtils.h"
#include "framework/i18n/Localization.h"
#include "framework/i18n/TextFormat.h"
#include "framework/layout/CustomNodeMaker.h"
#include "framework/scene/NodeTemplates.h"
#include "framework/widgets/FlatButton.h"

#include "classic/CollectItemAnimation.h"
#include "economy/DailyTaskManager.h"
#include "economy/SkinManager.h"

#include <algorithm>
#include <cstdio>

namespace {

constexpr int kOutlineWidth = 3;
const engine::Color4B kIncompleteOutline(70, 70, 70, 255);
const engine::Color4B kClaimOutline(20, 74, 20, 255);
constexpr float kButtonFade = 0.1f;
constexpr float kWipe = 0.3f;
// Must stay longer than kWipe, or the clipping would be taken away before the wipe has ended.
constexpr float kRemoveClipping = 0.5f;

/// The key of the task's description format; getDailyTaskDesc reads the same one.
const char* descKey(const Task& task) {
    // Must pick the same key as getDailyTaskDesc() for each index, since rowParams() uses that
    // function only to learn whether a description exists.
    return task.index == 0 ? "DAILY_TASK_LOGIN" : "DAILY_TASK_GET_SCORE";
}

// Starts from a copy of the active skin's config, so the layout can use the skin's values too; the
// row's own entries are written afterwards and win over config members of the same name.
nlohmann::json rowParams(const Task& task) {
    nlohmann::json params = SkinManager::shared()->getActiveSkin()->getConfig();
    if (!params.is_object()) {
        params = nlohmann::json::object();
    }
    const int goal = task.data.goal;
    // Capped because progress may pass the goal: 7 of 5 is shown as "5 / 5" and 100 percent.
    const int done = std::min(task.progress, goal);
    char percent[32];
    // A goal of 0 counts as full, which also avoids dividing by zero. 1 of 4 gives "25.000000".
    std::snprintf(percent, sizeof percent, "%f",
                  goal > 0 ? static_cast<float>(done) / static_cast<float>(goal) * 100.0f : 100.0f);
    params["icon"] = dailyTaskRewardIcon(task);
    params["amount"] = "+" + std::to_string(task.data.rewardAmount);
    params["desc"] =
        getDailyTaskDesc(task.index).empty() ? std::string() : tessera::formatLocalized(descKey(task), {goal});
    params["percent"] = percent;
    params["label_progress"] = std::to_string(done) + " / " + std::to_string(goal);
    return params;
}

} // namespace

std::string dailyTaskRewardIcon(const Task& task) {
    return task.data.rewardItem == kRotate ? "daily_task/icon_rotate.png" : "daily_task/icon_coin.png";
}

bool TaskCell::init(Task* task) {
    if (task == nullptr || !engine::ui::Widget::init()) {
        return false;
    }
    m_task = task;
    engine::Node* root = tessera::makeNodeWithXml(this, "layout/task/daily_task_cell.xml", rowParams(*task));
    if (root == nullptr) {
        engine::logAt(engine::LogLevel::Error, "TaskCell: layout/task/daily_task_cell.xml makes no node");
        return false;
    }
    const engine::Size size = root->getContentSize();
    // The row takes the layout's size and the layout is centred in it, so a 600 by 100 root sits
    // at (300, 50).
    setContentSize(size);
    setAnchorPoint({0.5f, 0.5f});
    root->setAnchorPoint({0.5f, 0.5f});
    root->setPosition({size.width / 2, size.height / 2});

    auto* button = tessera::findChildById<tessera::FlatButton>(this, "btn_claim");
    auto* confirm = tessera::findChildById<engine::Node>(this, "ic_confirm");
    const bool finished = task->progress >= task->data.goal;
    // The layout may lack the button, the check mark or the line; the row is then built without
    // that part.
    if (button != nullptr) {
        button->setVisible(!task->claimed);
        if (!task->claimed) {
            button->setText(tessera::L_STR(finished ? "CLAIM" : "INCOMPLETE"), 0);
            button->enableOutline(finished ? kClaimOutline : kIncompleteOutline, kOutlineWidth);
            button->setEnabled(finished);
        }
        // Captures a plain pointer because the button lives below this row; a counted reference
        // would make the row keep itself alive.
        button->setCallBack([this] { claim(); });
    }
    if (confirm != nullptr) {
        confirm->setVisible(task->claimed);
    }
    const DailyTaskManager* manager = DailyTaskManager::shared();
    // Relies on the index being the task's place in the list: of 6 tasks, the one with index 5 is
    // last and hides its "line" node.
    if (static_cast<size_t>(task->index) + 1 == manager->getTasks().size()) {
        if (auto* line = tessera::findChildById<engine::Node>(this, "line")) {
            line->setVisible(false);
        }
    }
    return true;
}

void TaskCell::claim() {
    const auto& tasks = DailyTaskManager::shared()->getTasks();
    // Compares pointers rather than indexes, because a newly dealt set uses the same indexes for
    // other Task objects.
    if (std::find(tasks.begin(), tasks.end(), m_task.get()) == tasks.end()) {
        // The day's set was dealt again (an account wipe) while this row was on screen: its task is gone.
        engine::logAt(engine::LogLevel::Warning, "TaskCell: task %d is no longer the day's; the claim is ignored",
                      m_task->index);
        return;
    }
    // False for an unfinished or already claimed task, so a second tap during the fade neither
    // pays nor animates again.
    if (!m_task->collectReward()) {
        return;
    }
    // Held: the callback may rebuild the list around this row.
    const engine::RefPtr<TaskCell> keep(this);
    // Runs before the callback, while the row's children are still in place for the animation to
    // find.
    playClaimAnimation();
    if (m_claimCallback) {
        // A copy is called because the callback may itself call setClaimCallback(), which would
        // destroy the function while it runs.
        const std::function<void()> callback = m_claimCallback;
        callback();
    }
}

void TaskCell::playClaimAnimation() {
    if (auto* icon = tessera::findChildById<engine::Node>(this, "icon"); icon != nullptr && icon->getParent()) {
        // A second sprite flies, placed and scaled exactly like the icon, so the icon itself stays
        // in the row.
        if (auto* flying = engine::Sprite::createWithFrameOrFile(dailyTaskRewardIcon(*m_task))) {
            flying->setAnchorPoint(icon->getAnchorPoint());
            flying->setContentSize(icon->getContentSize());
            flying->setScale(icon->getScaleX(), icon->getScaleY());
            flying->setPosition(icon->getPosition());
            icon->getParent()->addChild(flying);
            CollectItemAnimation::show(flying, static_cast<VirtualItemType>(m_task->data.rewardItem),
                                       m_task->data.rewardAmount, 0);
        }
    }
    if (auto* button = tessera::findChildById<engine::Node>(this, "btn_claim")) {
        // Fading changes only the opacity; Hide then makes the button invisible as a node too.
        button->runAction(engine::Sequence::create(engine::FadeOut::create(kButtonFade), engine::Hide::create()));
    }
    engine::Node* mark = tessera::findChildById<engine::Node>(this, "ic_confirm");
    engine::Node* markParent = mark != nullptr ? mark->getParent() : nullptr;
    if (markParent == nullptr) {
        return;
    }
    auto* stencil = engine::Sprite::create("res/board_mask.png");
    auto* clip = engine::ClippingNode::create();
    if (stencil == nullptr || clip == nullptr) {
        // Without the mask or the clipping node the mark simply appears, with no wipe.
        mark->setVisible(true);
        return;
    }
    const engine::Size markSize = mark->getContentSize() * mark->getScaleX();
    const engine::Size maskSize = stencil->getContentSize();
    // Stretches the mask to the mark's displayed size: a mark 40 wide at scale 0.5 covers 20, so a
    // mask 100 wide gets scale 0.2.
    stencil->setScale(markSize.width / maskSize.width, markSize.height / maskSize.height);
    stencil->setAnchorPoint(mark->getAnchorPoint());
    clip->setStencil(stencil);
    // Inverted, the clip draws only what lies outside the stencil. The mask starts right over the
    // mark and moves one mark width to the right, uncovering it from the left edge.
    clip->setInverted(true);
    clip->setName("confirm_clip");
    clip->setPosition(mark->getPosition());
    markParent->addChild(clip, mark->getLocalZOrder());
    mark->setVisible(true);
    tessera::resetParent(mark, clip);
    stencil->runAction(engine::MoveBy::create(kWipe, {markSize.width, 0}));

    // These references keep the three nodes alive until the delayed step has run, even if the list
    // drops them meanwhile.
    const engine::RefPtr<engine::Node> heldMark(mark);
    const engine::RefPtr<engine::Node> heldParent(markParent);
    const engine::RefPtr<engine::ClippingNode> heldClip(clip);
    scheduleOnce(
        [heldMark, heldParent, heldClip](float) {
            // The mark goes back to its old parent first, since removing the clip would take its
            // children along.
            tessera::resetParent(heldMark.get(), heldParent.get());
            heldClip->setStencil(nullptr);
            heldClip->removeFromParent();
        },
        kRemoveClipping, "removeClipping");
}
