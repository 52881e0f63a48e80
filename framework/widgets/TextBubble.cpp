/*
 * Shows a text bubble with an arrow beside a target node and fades it in and out. Setters only
 * mark the layout dirty; showOn joins the target's scene, lays the bubble out, places it, then the
 * arrow, then corrects both at the screen edges and starts the fade. That order matters, since
 * each step uses the size or position left by the one before. A touch listener lives from onEnter
 * to onExit and can start the dismissal.
 */
#include "framework/widgets/TextBubble.h"

#include "engine/action/ActionInstant.h"
#include "engine/action/ActionInterval.h"
#include "engine/event/EventDispatcher.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"

#include "framework/anim/Labels.h"
#include "framework/layout/Align.h"
#include "framework/scene/NodeTemplates.h"

#include <algorithm>

namespace mtui {

namespace {
constexpr const char* kBackground = "mtui/widget/bubble_name.png";
constexpr const char* kArrow = "mtui/widget/bubble_name_arrow.png";
constexpr float kFadeSeconds = 0.1f;
constexpr int kZOrder = 1000;
// Gap between the target and the bubble's edge, beside and above or below.
constexpr float kSideGap = 16;
constexpr float kVerticalGap = 8;
} // namespace

TextBubble* TextBubble::create(const std::string& text, float fontSize) {
    return tessera::create<TextBubble>(text, fontSize);
}

TextBubble::TextBubble() = default;
TextBubble::~TextBubble() = default;

bool TextBubble::init(const std::string& text, float fontSize) {
    engine::SpriteFrame* frame = engine::SpriteFrameCache::shared().getSpriteFrameByName(kBackground);
    ENGINE_CHECK_RETURN(frame != nullptr, false, "TextBubble: no sprite frame '%s'; load the sheet holding it first",
                        kBackground);
    // The rect marks the part that stretches, so the corners keep their shape at whatever size
    // doLayout sets.
    if (!initWithSpriteFrame(frame, engine::Rect(21, 21, 1, 1))) {
        return false;
    }
    m_label = tessera::makeBoldLabel(this, text, fontSize, engine::Color4B(255, 255, 255, 255));
    ENGINE_CHECK_RETURN(m_label != nullptr, false, "TextBubble: the label of '%s' cannot be made", text.c_str());
    m_label->setHorizontalAlignment(engine::TextHAlignment::Center);
    m_arrow = engine::Sprite::createWithFrameOrFile(kArrow);
    ENGINE_CHECK_RETURN(m_arrow != nullptr, false, "TextBubble: no picture '%s'", kArrow);
    addChild(m_arrow);
    // Lets the fades, which run on the bubble alone, reach the label and the arrow too.
    setCascadeOpacityEnabled(true);
    return true;
}

void TextBubble::setMaxWidth(float width) {
    m_maxWidth = width;
    m_layoutDirty = true;
}

void TextBubble::setMargin(const engine::ui::Margin& margin) {
    m_margin = margin;
    m_layoutDirty = true;
}

// The offset is read in placeArrow, so a new value shows at the next showOn.
void TextBubble::setArrowOffset(float offset) {
    m_arrowOffset = offset;
    m_layoutDirty = true;
}

// For changes the dirty flag does not see, such as a new text set through getLabel().
void TextBubble::forceDoLayout() {
    m_layoutDirty = true;
    doLayout();
}

void TextBubble::doLayout() {
    if (!m_layoutDirty) {
        return;
    }
    engine::Size s = m_label->getContentSize();
    if (m_maxWidth > 0) {
        // A label narrower than the limit keeps its own width, so short text gets a small bubble.
        // With a maximum of 300 and side margins of 16 the text wraps at 268 at most.
        const float wrap = std::min(s.width, m_maxWidth - m_margin.left - m_margin.right);
        m_label->setDimensions(wrap, m_label->getDimensions().height);
        // Read again because wrapping changes the label's height, which the bubble's size is built
        // from.
        s = m_label->getContentSize();
    }
    setContentSize({s.width + m_margin.left + m_margin.right, s.height + m_margin.top + m_margin.bottom});
    m_label->setPosition(m_margin.left + s.width / 2, m_margin.bottom + s.height / 2);
    m_layoutDirty = false;
}

// Puts the arrow just outside the edge that faces the target, in the bubble's own coordinates. The
// picture points down, so each case turns it towards the target. The arrow's height is its length
// along the pointing axis in all four cases, hence the use of half of it for the sideways ones as
// well.
void TextBubble::placeArrow(AlignPosition where, float bubbleW, float bubbleH) {
    const float a = m_arrow->getContentSize().height * m_arrow->getScaleY();
    tessera::Align align(m_arrow);
    switch (where) {
    case Left:
        m_arrow->setRotation(-90);
        align.centerY(0);
        m_arrow->setPositionX(bubbleW + a / 2 - m_arrowOffset);
        break;
    case Right:
        m_arrow->setRotation(90);
        align.centerY(0);
        m_arrow->setPositionX(-a / 2 - m_arrowOffset);
        break;
    case Top:
        m_arrow->setRotation(0);
        align.centerX(0);
        // Example: an arrow 20 high with offset 4 is centred at y = -6, so its upper 4 points lie
        // over the bubble.
        m_arrow->setPositionY(m_arrowOffset - a / 2);
        break;
    default:
        m_arrow->setRotation(180);
        align.centerX(0);
        m_arrow->setPositionY(m_arrowOffset + a / 2 + bubbleH);
        break;
    }
}

// Moves a bubble that was already placed back inside the margins, treating its position as its
// centre. Must run after placeArrow, because it adjusts the arrow position set there.
void TextBubble::keepOnScreen(AlignPosition where, float bubbleW, float bubbleH) {
    const engine::Size visible = engine::Director::shared()->getVisibleSize();
    engine::Vec2 at = getPosition();
    // Relies on the enum's order: Top and the values after it are the placements above and below,
    // which slide sideways; Left and Right slide vertically.
    if (where >= Top) {
        // Slide the bubble, and the arrow back by as much, so that it still points at the target.
        float shift = 0;
        // Example: a bubble 200 wide centred at x = 60 with a left margin of 16 shifts by 16 + 100
        // - 60 = 56 to x = 116, and its arrow goes from 100 to 44, still at 60 on the screen. The
        // left edge is tested first, so it wins when both edges stick out.
        if (at.x - bubbleW / 2 < m_margin.left) {
            shift = m_margin.left + bubbleW / 2 - at.x;
        } else if (at.x + bubbleW / 2 > visible.width - m_margin.right) {
            shift = visible.width - bubbleW / 2 - m_margin.right - at.x;
        }
        setPositionX(at.x + shift);
        m_arrow->setPositionX(m_arrow->getPositionX() - shift);
        return;
    }
    if (at.y - bubbleH / 2 < m_margin.bottom) {
        setPositionY(m_margin.bottom + bubbleH / 2);
    } else if (at.y + bubbleH / 2 > visible.height - m_margin.top) {
        setPositionY(visible.height - m_margin.top - bubbleH / 2);
    }
}

void TextBubble::showOn(engine::Node* target, AlignPosition where) {
    ENGINE_CHECK_RETURN(target != nullptr, , "TextBubble::showOn: no target; pass the node to point at");
    engine::Scene* scene = target->getScene();
    if (scene == nullptr) {
        return;
    }
    // Shown again in the same scene: only placed anew.
    if (getParent() != scene) {
        scene->addChild(this, kZOrder);
    }
    // Must come before the size is read below; otherwise the bubble would be placed by its old
    // size.
    doLayout();

    const float bubbleW = getContentSize().width * getScaleX();
    const float bubbleH = getContentSize().height * getScaleY();
    const float w = target->getContentSize().width * target->getScaleX();
    const float h = target->getContentSize().height * target->getScaleY();
    // Above / below and beside differ in the side of the target the arrow points at.
    const engine::Vec2 local = where == Left    ? engine::Vec2(0, h / 2)
                               : where == Right ? engine::Vec2(w, h / 2)
                               : where == Top   ? engine::Vec2(w / 2, h)
                                                : engine::Vec2(w / 2, 0);
    // Going through world space lets the target sit at any depth in the scene, while the bubble is
    // a direct child of the scene.
    const engine::Vec2 p = scene->convertToNodeSpace(target->convertToWorldSpace(local));
    switch (where) {
    case Left:
        setPosition(p.x - (bubbleW / 2 + kSideGap), p.y);
        break;
    case Right:
        setPosition(p.x + bubbleW / 2 + kSideGap, p.y);
        break;
    case Top:
        // Example: for a point at y = 500 and a bubble 60 high the centre is 500 + 30 + 8 = 538,
        // which leaves the lower edge 8 points above the target.
        setPosition(p.x, p.y + bubbleH / 2 + kVerticalGap);
        break;
    default:
        setPosition(p.x, p.y - (bubbleH / 2 + kVerticalGap));
        break;
    }
    placeArrow(where, bubbleW, bubbleH);
    keepOnScreen(where, bubbleW, bubbleH);
    display();
}

void TextBubble::display() {
    // Hidden at once, so that the bubble is not drawn opaque before the fade starts.
    setOpacity(0);
    runAction(engine::FadeIn::create(kFadeSeconds));
}

void TextBubble::dismiss() {
    if (m_dismissing) {
        return;
    }
    // Set before the actions start, so that repeated calls or touches cannot restart the fade-out
    // and delay the removal.
    m_dismissing = true;
    // Ends a fade-in still running, which would otherwise change the opacity against the fade-out.
    stopAllActions();
    runAction(engine::Sequence::create(engine::FadeOut::create(kFadeSeconds), engine::RemoveSelf::create(true)));
}

void TextBubble::onEnter() {
    engine::Scale9Sprite::onEnter();
    m_touchListener = engine::TouchListener::create();
    // The lambda captures this without owning it; onExit removes the listener, so it is not called
    // for a bubble that has left the scene. dismiss only starts actions, so the bubble is not
    // removed while the touch is being delivered.
    m_touchListener->onTouchBegan = [this](engine::Touch*, engine::Event*) {
        if (m_dismissOnTouch) {
            dismiss();
        }
        return false; // never claimed: the touch goes on to the nodes beneath
    };
    m_touchListener->setSwallowTouches(false);
    engine::Director::shared()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(m_touchListener.get(),
                                                                                             this);
}

void TextBubble::onExit() {
    if (m_touchListener != nullptr) {
        engine::Director::shared()->getEventDispatcher()->removeEventListener(m_touchListener.get());
        m_touchListener = nullptr;
    }
    engine::Scale9Sprite::onExit();
}

} // namespace mtui
