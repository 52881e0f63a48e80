#include "framework/layout/NodeMaker.h"

#include "engine/scene/Director.h"
#include "engine/scene/Node.h"

#include "framework/i18n/detail/RightToLeft.h"
#include "framework/layout/Align.h"
#include "framework/layout/LayoutValues.h"
#include "framework/layout/detail/AlignMath.h"
#include "framework/util/DeviceHelpers.h"

#include "bridge/AdManager.h"

#include <string_view>
#include <unordered_map>

namespace tessera {

namespace {

// Screens taller than this use "offsetX"; wider ones "offsetPad".
constexpr float kTallPhoneHeight = 1500;
constexpr float kTabletWidth = 900;

const std::unordered_map<std::string_view, int>& alignNames() {
    static const std::unordered_map<std::string_view, int> names = {
        {"none", 0},   {"leftBottom", 1}, {"left", 2},        {"leftTop", 3}, {"bottom", 4},
        {"center", 5}, {"top", 6},        {"rightBottom", 7}, {"right", 8},   {"rightTop", 9},
    };
    return names;
}

bool has(const nlohmann::json& element, const char* key) {
    return element.is_object() && element.contains(key);
}

engine::Vec2 chooseOffset(const nlohmann::json& element, const engine::Size& visible) {
    if (visible.height > kTallPhoneHeight && has(element, "offsetX")) {
        return getVec2(element, "offsetX");
    }
    if (visible.width > kTabletWidth && has(element, "offsetPad")) {
        return getVec2(element, "offsetPad");
    }
    return getVec2(element, "offset");
}

} // namespace

int NodeMaker::getAlignType(const nlohmann::json& element, const std::string& key) {
    const auto found = alignNames().find(getString(element, key));
    return found == alignNames().end() ? 0 : found->second;
}

void NodeMaker::alignNode(engine::Node* node, const nlohmann::json& element) {
    if (node == nullptr) {
        return;
    }
    if (has(element, "position")) {
        node->setPosition(getVec2(element, "position"));
        return;
    }
    const engine::Size visible = engine::Director::shared()->getVisibleSize();

    detail::AlignInput in;
    in.type = getAlignType(element, "align");
    in.mirrored = detail::isRightToLeftLang() && getBool(element, "enableRTL", false);
    in.offset = chooseOffset(element, visible);
    in.parent = getParentSize(node);
    if (in.parent.width == 0 && in.parent.height == 0) {
        in.parent = visible;
    }
    if (has(element, "safeTop")) {
        in.topInset = detail::topInset(visible.height, getSafeAreaRect(), getBannerAdHeight(), isBannerOnTop(),
                                       getString(element, "safeTop"));
    }
    if (has(element, "safeBottom")) {
        in.bottomInset = detail::bottomInset(getSafeAreaRect(), getBannerAdHeight(), isBannerOnTop(),
                                             getString(element, "safeBottom"));
    }
    const engine::Size& size = node->getContentSize();
    in.scaled = engine::Size(size.width * node->getScaleX(), size.height * node->getScaleY());
    in.anchor = node->isIgnoreAnchorPointForPosition() ? engine::Vec2(0, 0) : node->getAnchorPoint();

    if (const auto position = detail::alignedPosition(in)) {
        node->setPosition(*position);
    }
}

} // namespace tessera
