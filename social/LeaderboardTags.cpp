/*
 * Builds a two-tab bar from an XML layout and keeps its look in step with one index, selected.
 * Creation fails when the layout yields no node; otherwise the parts are looked up by id and the
 * taps are wired. A tap runs the callback, stores the new index and then redraws both tabs from
 * that index alone.
 */
#include "social/LeaderboardTags.h"

#include "engine/base/Log.h"
#include "engine/text/Label.h"

#include "framework/layout/CustomNodeMaker.h"
#include "framework/scene/NodeTemplates.h"
#include "framework/widgets/FlatButton.h"

#include "economy/Skin.h"
#include "economy/SkinManager.h"

#include <nlohmann/json.hpp>

bool LeaderboardTags::init() {
    if (!engine::Node::init()) {
        return false;
    }
    makeContent();
    return root != nullptr;
}

void LeaderboardTags::makeContent() {
    Skin* skin = SkinManager::shared()->getActiveSkin();
    // The document's placements are taken in this node's size.
    setContentSize({640, 100});
    root = tessera::makeNodeWithXml(this, "layout/leaderboard/leaderboard_tag.xml",
                                    skin != nullptr ? skin->getConfig() : nlohmann::json::object());
    if (root == nullptr) {
        engine::logAt(engine::LogLevel::Error, "LeaderboardTags: layout/leaderboard/leaderboard_tag.xml makes no node");
        return;
    }
    // The bar now takes the layout's own size in place of the 640 x 100 that placements were
    // resolved against.
    setContentSize(root->getContentSize());
    showBg = tessera::findChildById<engine::Node>(root, "show_bg");
    hideBg = tessera::findChildById<engine::Node>(root, "hide_bg");
    const char* const ids[2] = {"btn_week", "btn_all"};
    for (int i = 0; i < 2; ++i) {
        buttons[i] = tessera::findChildById<tessera::FlatButton>(root, ids[i]);
        // A tab absent from the layout leaves its slot null, and updateBtns skips such slots too.
        if (buttons[i] == nullptr) {
            continue;
        }
        buttons[i]->setCallBack([this, i] {
            if (i == selected) {
                return;
            }
            // The callback runs before selected changes, so getSelected still returns the old
            // index inside it.
            if (callback) {
                callback(i);
            }
            selected = i;
            updateBtns();
        });
    }
    // Draws the starting tab, index 0; the callback is not told of it.
    updateBtns();
}

void LeaderboardTags::updateBtns() {
    Skin* skin = SkinManager::shared()->getActiveSkin();
    const engine::Color4B shadow =
        skin != nullptr ? skin->getColor4B("rankshowTagShadowColor") : engine::Color4B(0, 0, 0, 128);
    for (int i = 0; i < 2; ++i) {
        tessera::FlatButton* button = buttons[i];
        if (button == nullptr) {
            continue;
        }
        const bool isSelected = i == selected;
        button->setSelected(isSelected);
        button->setEnabled(!isSelected);
        button->setOpacity(255);
        button->enableShadow(isSelected ? shadow : engine::Color4B(0, 0, 0, 76), engine::Size(0, -2));
        // With tab 0 selected, showBg goes to tab 0's position and hideBg to 3 below tab 1's;
        // selecting tab 1 swaps the two.
        if (isSelected && showBg != nullptr) {
            showBg->setPosition(button->getPosition());
        } else if (!isSelected && hideBg != nullptr) {
            hideBg->setPosition(button->getPosition() + engine::Vec2(0, -3));
        }
    }
    if (buttons[0] != nullptr) {
        buttons[0]->setLabelOffset(selected == 0 ? engine::Vec2(0, 16) : engine::Vec2(0, -4));
    }
}
