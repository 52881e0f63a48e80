/*
 * Shows a progress value as a ring, in one of two forms that createImages picks from the options.
 * With a usable track image it builds a tinted track sprite and a timer sweeping a second copy;
 * otherwise it makes a draw node that drawCircle refills on every change. Whether m_drawNode is
 * set then tells showProgress which form to update. Until setOptions or createImages has run there
 * are no children, and setProgress only stores the value.
 */
#include "framework/anim/CircularProgress.h"

#include "engine/base/Log.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/ProgressTimer.h"
#include "engine/scene/Sprite.h"

#include <cmath>

namespace tessera {

namespace {

constexpr int kSegments = 50;
// Segment 0 is centred on 12 o'clock; the ring turns clockwise.
constexpr float kFirstAngle = 1.6336281f;
// A full turn of 2 pi split over 50 segments; kFirstAngle is pi / 2 plus half of this. Segment 0
// thus runs from about 1.634 to 1.508, and all three constants have to change together.
constexpr float kSegmentAngle = 0.12566371f;

engine::Color3B toColor3B(const engine::Color4F& c) {
    auto channel = [](float v) {
        // Clamped before the cast, as a value above 1 would not fit the byte: 1.2 gives 255, and
        // 0.5 gives 128. Alpha is dropped.
        float clamped = v < 0 ? 0 : (v > 1 ? 1 : v);
        return static_cast<uint8_t>(std::lround(clamped * 255.0f));
    };
    return {channel(c.r), channel(c.g), channel(c.b)};
}

} // namespace

CircularProgress::~CircularProgress() = default;

bool CircularProgress::init() {
    if (!Node::init()) {
        return false;
    }
    setAnchorPoint(engine::Vec2::anchorMiddle());
    return true;
}

void CircularProgress::setOptions(const Options& options) {
    m_options = options;
    const float side = 2 * m_options.outerRadius;
    setContentSize(engine::Size(side, side));
    createImages();
    // The children were just rebuilt and know nothing of the stored progress yet.
    showProgress();
}

void CircularProgress::setProgress(float progress) {
    m_progress = progress;
    showProgress();
}

void CircularProgress::showProgress() {
    if (m_drawNode != nullptr) {
        drawCircle();
    } else {
        drawProgressTime();
    }
}

void CircularProgress::clear() {
    removeAllChildren();
    // These pointers own nothing, so they must not outlive the children removed above.
    m_drawNode = nullptr;
    m_trackSprite = nullptr;
    m_progressSprite = nullptr;
    m_progressTimer = nullptr;
}

void CircularProgress::createImages() {
    clear();
    const float radius = m_options.outerRadius;
    if (!m_options.trackImage.empty()) {
        engine::Sprite* track = engine::Sprite::createWithFrameOrFile(m_options.trackImage);
        engine::Sprite* progress = engine::Sprite::createWithFrameOrFile(m_options.trackImage);
        const float width = track != nullptr ? track->getContentSize().width : 0;
        engine::ProgressTimer* timer = progress != nullptr && width > 0 ? engine::ProgressTimer::create(progress) : nullptr;
        // Children are added only once both sprites and the timer exist, so a failed picture
        // leaves nothing half built behind the drawn ring.
        if (timer != nullptr) {
            // Fits the picture's width to the ring's diameter: radius 40 and a width of 160 give
            // 80 / 160 = 0.5. The height follows the same factor.
            const float scale = 2 * radius / width;
            track->setColor(toColor3B(m_options.trackColor));
            progress->setColor(toColor3B(m_options.progressColor));
            track->setScale(scale);
            progress->setScale(scale);
            timer->setScale(scale);
            track->setPosition(radius, radius);
            timer->setPosition(radius, radius);
            addChild(track);
            addChild(timer);
            m_trackSprite = track;
            m_progressSprite = progress;
            m_progressTimer = timer;
            return;
        }
        // An empty picture would give a zero scale divisor; the drawn ring shows the progress instead.
        engine::logAt(engine::LogLevel::Warning, "CircularProgress: track image '%s' is missing or empty; drawing the ring",
                      m_options.trackImage.c_str());
    }
    m_drawNode = engine::DrawNode::create(2);
    if (m_drawNode != nullptr) {
        addChild(m_drawNode);
    }
}

void CircularProgress::drawCircle() {
    if (m_drawNode == nullptr) {
        return;
    }
    m_drawNode->clear();
    const float outer = m_options.outerRadius;
    const float inner = m_options.innerRadius;
    const engine::Vec2 centre(outer, outer);
    auto point = [&centre](float r, float angle) {
        return engine::Vec2(centre.x + r * std::cos(angle), centre.y + r * std::sin(angle));
    };
    auto drawSegments = [&](int count, const engine::Color4F& color) {
        for (int i = 0; i < count; ++i) {
            const float a0 = kFirstAngle - static_cast<float>(i) * kSegmentAngle;
            const float a1 = kFirstAngle - static_cast<float>(i + 1) * kSegmentAngle;
            const engine::Vec2 quad[4] = {point(outer, a0), point(inner, a0), point(inner, a1), point(outer, a1)};
            m_drawNode->drawSolidPoly(quad, 4, color);
        }
    };
    drawSegments(kSegments, m_options.trackColor);
    // Truncated to whole segments: 37 gives 18.5 and fills 18, and anything below 2 fills none.
    // Values above 100 are capped at the full ring below, and negative ones leave just the track.
    const int filled = static_cast<int>(m_progress * kSegments / 100.0f);
    if (filled > 0) {
        drawSegments(filled > kSegments ? kSegments : filled, m_options.progressColor);
    }
}

void CircularProgress::drawProgressTime() {
    if (m_progressTimer != nullptr) {
        m_progressTimer->setPercentage(m_progress * 100.0f);
    }
}

void CircularProgress::updateDisplayedOpacity(uint8_t parentOpacity) {
    // The swept sprite was handed to the timer and not added as a child in createImages, so the
    // opacity is passed on to it by hand.
    if (m_progressTimer != nullptr && m_progressTimer->getSprite() != nullptr) {
        m_progressTimer->getSprite()->updateDisplayedOpacity(parentOpacity);
    }
    Node::updateDisplayedOpacity(parentOpacity);
}

} // namespace tessera
