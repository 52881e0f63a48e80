/*
 * Picks one of two font makers for the label and gives either result the same translucent outline.
 */
#include "classic/LevelLabel.h"

#include "engine/text/Label.h"

#include "framework/anim/Labels.h"

#include "shell/Fonts.h"

namespace {

const engine::Color4B kGold(255, 223, 111, 255);
const engine::Color4B kShade(0, 0, 0, 128);
constexpr int kOutlineWidth = 6;

} // namespace

engine::Label* makeLevelLabel(engine::Node* parent, const std::string& text, float size) {
    engine::Label* label = shouldUseTTF() ? tessera::makeTTF(parent, text, "fonts/Kanit-Bold.ttf", size, kGold)
                                          : tessera::makeBoldSystemLabel(parent, text, size, kGold);
    // A maker that fails yields null, which goes back to the caller without an outline.
    if (label != nullptr) {
        label->enableOutline(kShade, kOutlineWidth);
    }
    return label;
}
