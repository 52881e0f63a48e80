/*
 * Draws the points bar and keeps it in step with PointsManager. The constructor subscribes and
 * init builds the children from the current state; after that each notice refreshes the fill, the
 * round text and the bubble. Every child may be missing when its picture or label cannot be made,
 * so the setters check before they draw. The last shown multiplier is kept to tell a real change
 * from a plain gain of points.
 */
#include "classic/PointsProgress.h"

#include "engine/action/ActionInterval.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/text/Label.h"
#include "engine/text/RichText.h"

#include "framework/anim/Labels.h"
#include "framework/i18n/TextFormat.h"
#include "framework/layout/Align.h"

#include "economy/Skin.h"
#include "economy/SkinManager.h"
#include "shell/Fonts.h"

#include <string>

namespace {

const engine::Rect kBarInsets(16, 15, 2, 2);
const engine::Rect kBubbleInsets(17, 12, 2, 2);
constexpr float kRoundFontSize = 18;
constexpr float kMultiplierFontSize = 26;

} // namespace

// Notices can arrive from here on, even before init; the setters then find null children and draw
// nothing.
PointsProgress::PointsProgress() {
    PointsManager::shared()->addListener(this);
}

// The manager holds a bare pointer and outlives the bar, so it must forget it here.
PointsProgress::~PointsProgress() {
    PointsManager::shared()->removeListener(this);
}

bool PointsProgress::init(const engine::Size& size) {
    if (!engine::ui::Widget::init()) {
        return false;
    }
    setContentSize(size);
    makeContent();
    return true;
}

void PointsProgress::makeContent() {
    const engine::Size size = getContentSize();
    m_background = engine::Scale9Sprite::createWithFrameOrFile("game/img_bar_bg.png", kBarInsets);
    if (m_background != nullptr) {
        m_background->setContentSize(size);
        m_background->setPosition(size.width / 2, size.height / 2);
        addChild(m_background);
        // Made only with a background, because it becomes the background's child.
        m_fill = engine::Scale9Sprite::createWithFrameOrFile("game/img_bar.png", kBarInsets);
    }
    if (m_fill != nullptr) {
        // Anchored at the left edge, so a change of width moves only the right end.
        m_fill->setAnchorPoint({0, 0.5f});
        m_fill->setPosition(0, size.height / 2);
        m_background->addChild(m_fill);
        setPercentage(PointsManager::shared()->getCurrentProgress());
    }
    setRoundLevel(PointsManager::shared()->pointLevel);

    m_bubble = engine::Scale9Sprite::createWithFrameOrFile("level/img_bubble.png", kBubbleInsets);
    if (m_bubble != nullptr) {
        m_bubble->setAnchorPoint({0, 0});
        const float backgroundWidth = m_background != nullptr ? m_background->getContentSize().width : size.width;
        // The bubble overlaps the end of the bar by 4 points.
        m_bubble->setPosition(backgroundWidth - 4, 0);
        addChild(m_bubble);
        m_multiplierLabel =
            tessera::makeBoldLabel(m_bubble, "", kMultiplierFontSize, engine::Color4B(255, 255, 255, 255));
        if (m_multiplierLabel != nullptr) {
            // The orange bubble alone is too light behind white.
            m_multiplierLabel->enableOutline(engine::Color4B(140, 50, 10, 255), 2);
        }
    }
    // Comes after the bubble and its label exist, and records the multiplier so that the first
    // notice does not pop the bubble without a change.
    setPointLevel(PointsManager::shared()->getScoreMultiple());
}

void PointsProgress::setRoundLevel(int level) {
    if (m_roundText != nullptr) {
        m_roundText->removeFromParent();
        // Cleared before the early return below, so the member never points to the removed text.
        m_roundText = nullptr;
    }
    if (m_background == nullptr) {
        return;
    }
    const Skin* skin = SkinManager::shared()->getActiveSkin();
    const std::string outline = skin != nullptr ? skin->getString("levelLabelOutline") : std::string();
    const std::string markup = tessera::formatLocalized("GAME_ROUND_PROGRESS", {outline, level});
    const std::string face = shouldUseTTF() ? defaultBoldFontName() : defaultSystemBoldFont();
    m_roundText = tessera::makeRichText(m_background, markup, face, kRoundFontSize, "#F4E6A6");
    if (m_roundText != nullptr) {
        m_roundText->setContentSize({getContentSize().width, 0});
        tessera::Align(m_roundText).centerX(4).centerY(1);
    }
}

void PointsProgress::setPointLevel(int multiple) {
    // Recorded even without a bubble, so later notices compare with the current value.
    m_shownMultiple = multiple;
    if (m_multiplierLabel == nullptr || m_bubble == nullptr) {
        return;
    }
    m_multiplierLabel->setString("x" + std::to_string(multiple));
    // The content size leaves out the label's own scale, so the drawn width needs both factors.
    const float width = m_multiplierLabel->getContentSize().width * m_multiplierLabel->getScaleX();
    m_bubble->setContentSize({width + 22, 34});
    // Centred only after the bubble has its new size; a text 40 wide makes it 62 wide.
    tessera::Align(m_multiplierLabel).centerX(4).centerY(2);
}

void PointsProgress::onGetExperience() {
    PointsManager* points = PointsManager::shared();
    const int multiple = points->getScoreMultiple();
    // Compared before setPointLevel overwrites the shown value. From level 10 on the multiplier
    // stays at 10, so the round advances without a pop.
    if (multiple != m_shownMultiple) {
        runLevelUpAnim();
    }
    setPercentage(points->getCurrentProgress());
    setRoundLevel(points->pointLevel);
    setPointLevel(multiple);
}

void PointsProgress::runLevelUpAnim() {
    if (m_bubble == nullptr) {
        return;
    }
    // Drops a pop still running; the new one ends at scale 1 from wherever the old one stopped.
    m_bubble->stopAllActions();
    m_bubble->runAction(
        engine::Sequence::create(engine::ScaleTo::create(0.14f, 1.6f), engine::ScaleTo::create(0.1f, 1.0f)));
}

void PointsProgress::setPercentage(float fraction) {
    if (m_fill != nullptr) {
        m_fill->setContentSize({fraction * getContentSize().width, getContentSize().height});
    }
}
