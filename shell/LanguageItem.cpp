/*
 * Builds one row of the language list: a flat button with a select box as its icon, the language's
 * name on the left and a thin line along the bottom edge. A missing name label fails the row,
 * while a missing line is tolerated.
 */
#include "shell/LanguageItem.h"

#include "engine/base/Log.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/text/Label.h"

#include "framework/anim/Labels.h"
#include "framework/layout/NodeMaker.h"

#include "economy/SkinManager.h"

namespace {

constexpr float kNameLeft = 54;
constexpr float kNameSize = 36;
constexpr float kLineWidth = 500;
constexpr float kLineHeight = 6;

} // namespace

bool LanguageItem::init(const std::string& name) {
    if (!FlatButton::init("language/select_box_nor.png")) {
        return false;
    }
    setContentSize({kWidth, kHeight});
    setIconOffset({208, 0});

    const engine::Color4B color = activeSkinOrEmpty().getColor4B("descTextColor");
    // The system font is used because the name may be in a script other than the current
    // language's.
    engine::Label* nameLabel = tessera::makeBoldSystemLabel(this, name, kNameSize, color);
    if (nameLabel == nullptr) {
        engine::logAt(engine::LogLevel::Error, "LanguageItem: no label for '%s'", name.c_str());
        return false;
    }
    nameLabel->setAnchorPoint({0, 0.5f});
    nameLabel->setHorizontalAlignment(engine::TextHAlignment::Center);
    nameLabel->setPosition(kNameLeft, kHeight / 2);

    // Only the single pixel at (5, 3) stretches, so the line's ends keep their shape at 500 wide.
    if (engine::Scale9Sprite* line = tessera::makeScale9Sprite(this, "common/line.png", engine::Rect(5, 3, 1, 1))) {
        line->setContentSize({kLineWidth, kLineHeight});
        line->setAnchorPoint({0.5f, 0});
        line->setPosition(kWidth / 2, 0);
    }
    return true;
}
