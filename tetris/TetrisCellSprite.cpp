/*
 * Shows one board cell as a scaled block picture and runs its effects. The filled flag and decor
 * hold the logical state, while picture, scale, opacity and position follow it, so the methods
 * change the two sides in a fixed order. Clearing and falling run XML actions whose named
 * callbacks come back into the cell later; a fill counter lets a falling copy's callback tell
 * whether the cell has been filled since. Lights and clear particles are added to the running
 * scene, whereas the freeze overlay and highlight particles are children of the cell.
 */
#include "tetris/TetrisCellSprite.h"

#include "engine/action/ActionInstant.h"
#include "engine/action/ActionInterval.h"
#include "engine/base/Random.h"
#include "engine/io/FileUtils.h"
#include "engine/scene/Director.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"

#include "framework/anim/XmlAction.h"

#include "classic/BlockDecorManager.h"
#include "classic/detail/ClassicArt.h"
#include "economy/GiftCoinAnimation.h"

#include <cstdio>

namespace {

constexpr const char* kClearParticle = "particle/clear/wood/clear_1.plist";
constexpr const char* kHighlightParticle = "particle/block_light.plist";
constexpr int kColumns = 12;

// The XML actions take their parameters as text, so 0.09 is passed as "0.090000".
std::string formatFloat(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%f", static_cast<double>(value));
    return text;
}

std::string formatPoint(float x, float y) {
    char text[64];
    std::snprintf(text, sizeof text, "%f,%f", static_cast<double>(x), static_cast<double>(y));
    return text;
}

// A pattern with a single %d is fine: printf ignores surplus arguments, so b is then unused.
std::string formatInts(const char* pattern, int a, int b = 0) {
    char text[64];
    std::snprintf(text, sizeof text, pattern, a, b);
    return text;
}

} // namespace

bool TetrisCellSprite::init(float size) {
    if (!engine::Sprite::init() ||
        !classic_detail::setPicture(this, BlockDecorManager::shared()->getBlockRes(BlockState::Normal, 0))) {
        return false;
    }
    // The fraction is dropped, so 54.9 gives a 54-point cell.
    cellSize = static_cast<int>(size);
    // The block pictures carry a 3-point rim on each side that neighbouring cells overlap.
    const float pictureWidth = getContentSize().width - 6;
    // With a picture 60 points wide, the rim leaves 54 and a 54-point cell gets scale 1. A picture
    // no wider than its rim falls back to 1 instead of dividing by zero or turning negative.
    baseScale = pictureWidth > 0 ? static_cast<float>(cellSize) / pictureWidth : 1.0f;
    setCascadeOpacityEnabled(true);
    setScale(0);
    return true;
}

std::string TetrisCellSprite::getCellRes() const {
    return BlockDecorManager::shared()->getBlockRes(BlockState::Normal, decor);
}

// Normally the cell takes on the other block's decor. If either one is the coin it keeps its own,
// so a coin cell stays a coin and a plain cell does not turn into one.
std::string TetrisCellSprite::getCellHighlightRes(int otherDecor) const {
    const bool coin = decor == BlockDecorManager::kCoinDecor || otherDecor == BlockDecorManager::kCoinDecor;
    return BlockDecorManager::shared()->getBlockRes(BlockState::Highlight, coin ? decor : otherDecor);
}

void TetrisCellSprite::showPicture(const std::string& name) {
    classic_detail::setPicture(this, name);
}

void TetrisCellSprite::setPosition(const engine::Vec2& position) {
    m_home = position;
    engine::Sprite::setPosition(position);
}

// Calls the base setPosition directly, because the override would record the position as a new
// home.
void TetrisCellSprite::goHome() {
    engine::Sprite::setPosition(m_home);
}

// Uses the sprite's current position, so the highlight's raise is included while it is on.
engine::Vec2 TetrisCellSprite::getWorldCenter() const {
    const engine::Size& size = getContentSize();
    return convertToWorldSpace({size.width / 2, size.height / 2});
}

void TetrisCellSprite::fill(int newDecor) {
    if (filled && decor == newDecor) {
        return;
    }
    // A clear or unfold still in progress would go on changing the block shown below.
    stopAllActions();
    ++m_fillGeneration;
    // Must be set before the highlight is switched off, since that step shows the picture of the
    // current decor.
    decor = newDecor;
    showPicture(getCellRes());
    filled = true;
    setHighlight(false, 1);
    setColor(engine::Color3B::white());
    setScale(baseScale);
    setOpacity(255);
}

void TetrisCellSprite::empty() {
    if (!filled) {
        return;
    }
    decor = 0;
    filled = false;
    // Switching the highlight off sets the base scale, so the scale of 0 has to come after it.
    setHighlight(false, 1);
    setScale(0);
    setOpacity(0);
    goHome();
}

void TetrisCellSprite::showCubeLight() {
    engine::Scene* scene = getScene();
    if (scene == nullptr || !scene->isRunning()) {
        return;
    }
    engine::Sprite* light = engine::Sprite::createWithFrameOrFile("blocks/cube_light.png");
    if (light == nullptr) {
        return;
    }
    // The light belongs to the scene, not to the cell, so the cell's own scale and opacity do not
    // affect it. The cell's centre therefore goes through world space into the scene's space.
    light->setPosition(scene->convertToNodeSpace(getWorldCenter()));
    scene->addChild(light);
    light->setOpacity(0);
    light->runAction(engine::Sequence::create(engine::FadeIn::create(0.2f), engine::FadeOut::create(0.2f),
                                              engine::RemoveSelf::create(true)));
}

void TetrisCellSprite::clearFill(int index, int style, int pieceDecor) {
    if (!filled) {
        return;
    }
    // From here a second clearFill() or an empty() returns early and leaves the running animation
    // alone, while fill() can take the cell over. The decor is left for runClearAnim(), which
    // needs it for the coin check.
    filled = false;
    runClearAnim(index, style, pieceDecor);
}

void TetrisCellSprite::addSceneParticle(const std::string& file) const {
    engine::Scene* scene = getScene();
    if (scene == nullptr || !scene->isRunning()) {
        return;
    }
    if (engine::ParticleSystem* particle = classic_detail::makeParticle(file)) {
        particle->setPosition(scene->convertToNodeSpace(getWorldCenter()));
        scene->addChild(particle);
    }
}

void TetrisCellSprite::runClearAnim(int index, int style, int /*pieceDecor*/) {
    stopAllActions();
    if (decor == BlockDecorManager::kCoinDecor) {
        GiftCoinAnimation::show(getWorldCenter(), false);
    }
    // Reset only after the coin check above, which reads it.
    decor = 0;
    tessera::ActionCallbacks callbacks = {
        {"changeCellSprite",
         [this, index, style] {
             // Ending the highlight puts the normal picture back, so it must come before the clear
             // picture is shown or it would replace it.
             setHighlight(false, 1);
             // Column 0 gives block_color_1 in style 3. In the other styles the number runs
             // backwards from the column count: column 0 in style 1 gives row_1_12 and column 11
             // gives row_1_1.
             showPicture(style == 3 ? formatInts("combo/block_color_%d.png", index + 1)
                                    : formatInts("combo/row_%d_%d.png", style, kColumns - index));
         }},
        {"plist", [this] { addSceneParticle(kClearParticle); }},
    };
    // The delay makes the clear sweep across the row: column 0 starts at once and column 11 after
    // 0.33 seconds.
    tessera::runActionWithXml(this, "anim/cat_kill_cell",
                              {{"delay", formatFloat(0.03f * static_cast<float>(index))}, {"duration", "0.3"}},
                              callbacks);
}

void TetrisCellSprite::freeze(float delay) {
    // The overlay keeps the picture of the decor at its creation. Another call before unfreeze()
    // just restarts its fade from transparent.
    if (m_freezeOverlay == nullptr) {
        engine::Sprite* overlay =
            engine::Sprite::createWithFrameOrFile(BlockDecorManager::shared()->getBlockRes(BlockState::Freeze, decor));
        if (overlay == nullptr) {
            return;
        }
        const engine::Size& size = getContentSize();
        overlay->setPosition(size.width / 2, size.height / 2);
        addChild(overlay);
        m_freezeOverlay = overlay;
    }
    m_freezeOverlay->stopAllActions();
    m_freezeOverlay->setOpacity(0);
    m_freezeOverlay->runAction(
        engine::Sequence::create(engine::DelayTime::create(delay), engine::FadeIn::create(0.08f)));
}

void TetrisCellSprite::unfreeze(float delay) {
    if (m_freezeOverlay == nullptr) {
        return;
    }
    m_freezeOverlay->stopAllActions();
    m_freezeOverlay->runAction(engine::Sequence::create(engine::DelayTime::create(delay), engine::FadeOut::create(0.3f),
                                                        engine::RemoveSelf::create(true)));
    // Forgotten at once, though the old overlay stays a child until its fade ends. A freeze() in
    // the meantime makes a new overlay instead of reusing one that is about to remove itself.
    m_freezeOverlay = nullptr;
}

void TetrisCellSprite::unfold(int newDecor) {
    if (filled) {
        return;
    }
    ++m_fillGeneration;
    decor = newDecor;
    showPicture(getCellRes());
    filled = true;
    setHighlight(false, 1);
    setColor(engine::Color3B::white());
    // Has to come before the growth starts, or it would stop that as well. The scale is not reset,
    // so the block grows from whatever size it has, normally 0 after empty().
    stopAllActions();
    runAction(engine::ScaleTo::create(0.18f, baseScale));
    setOpacity(255);
}

void TetrisCellSprite::fall(float delay) {
    if (getScaleX() == 0) {
        empty();
        return;
    }
    // Each block gets its own sideways drift, height, time and turn, so a falling board scatters.
    const int dx = engine::randomInt(-220, 220);
    const int dy = engine::randomInt(200, 300);
    const float duration = engine::randomFloat(0.5f, 0.7f);
    const int angle = engine::randomInt(-60, 60);

    // The document removes its target at the end, so it runs on a copy: this sprite stays on the board.
    engine::Node* parent = getParent();
    engine::Sprite* copy = engine::Sprite::createWithFrameOrFile(getCellRes());
    // With nowhere to put the copy, or no picture for it, the cell skips the effect and still ends
    // up empty.
    if (parent == nullptr || copy == nullptr) {
        empty();
        return;
    }
    copy->setScale(getScaleX(), getScaleY());
    copy->setPosition(m_home);
    // One step above this cell in the drawing order.
    parent->addChild(copy, getLocalZOrder() + 1);

    const float x = m_home.x;
    const float y = m_home.y;
    const float height = getContentSize().height * getScaleY();
    // The curve ends a block's height below the screen's bottom edge (in the parent's space), so the block,
    // turned any way, has left the screen before it removes itself.
    const float bottom = parent->convertToNodeSpace(engine::Director::shared()->getVisibleOrigin()).y;
    // The control point lies halfway along the drift and 200 to 300 points up. From x = 100 with
    // dx = 60 it is at x = 130, and the block ends at x = 160.
    const std::string control = formatPoint((2 * x + static_cast<float>(dx)) / 2, y + static_cast<float>(dy));
    const nlohmann::json params = {
        {"delay", formatFloat(delay)},
        {"delay1", formatFloat(delay)},
        {"delay2", "0"},
        {"duration", formatFloat(duration)},
        {"angle", std::to_string(angle)},
        {"c1", control},
        {"c2", control},
        {"end", formatPoint(x + static_cast<float>(dx), bottom - height)},
    };
    // The copy may outlive this sprite's block: a cell filled again before the copy calls back keeps its block.
    engine::RefPtr<TetrisCellSprite> self(this);
    // Serves both callbacks, and whichever comes first does the work. If the count was 4 at the
    // start, "hide" raises it to 5 and empties the cell, and "finish" then finds 5 and does
    // nothing. A fill() or unfold() in between raises the count too, so the new block stays. The
    // captured reference keeps this sprite alive until the callbacks are released.
    const auto leave = [self, generation = m_fillGeneration] {
        if (self->m_fillGeneration == generation) {
            ++self->m_fillGeneration;
            self->empty();
        }
    };
    tessera::runActionWithXml(copy, "anim/fall_cell", params, {{"hide", leave}, {"finish", leave}});
}

void TetrisCellSprite::setHighlight(bool on, int otherDecor) {
    // While the highlight is on, a call with another decor is ignored too; it has to be switched
    // off first to change the picture.
    if (on == highlighted) {
        return;
    }
    highlighted = on;
    if (on) {
        engine::Sprite::setPosition(m_home + engine::Vec2(0, kHighlightRaise));
        showPicture(getCellHighlightRes(otherDecor));
        setScale(baseScale * kHighlightScale);
        // Made on the first highlight for which the file exists, then kept and restarted on later
        // ones.
        if (m_particles == nullptr && engine::FileUtils::shared().isFileExist(kHighlightParticle)) {
            m_particles = engine::ParticleSystem::create(kHighlightParticle);
            if (m_particles != nullptr) {
                // Read after the picture change above, so the centre is that of the highlight
                // picture.
                const engine::Size& size = getContentSize();
                m_particles->setPosition(size.width / 2, size.height / 2);
                addChild(m_particles.get());
            }
        }
        if (m_particles != nullptr) {
            m_particles->resetSystem();
        }
        return;
    }
    goHome();
    showPicture(getCellRes());
    setScale(baseScale);
    if (m_particles != nullptr) {
        // The particle system is stopped but stays attached for the next highlight.
        m_particles->stopSystem();
    }
}
