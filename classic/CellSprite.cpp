/*
 * Draws one board cell and plays its changes: filling, highlighting, freezing and clearing. The
 * filled flag gates the transitions: fill and unfold act only on an empty cell, empty and
 * clearFill only on a filled one. clearFill resets the flag first and then leaves the picture to
 * runClearAnim, which picks an effect by the skin's clear type. Particles, the cube light and the
 * falling copy are added to a scene instead of the cell, and find their place through the cell's
 * centre in world space.
 */
#include "classic/CellSprite.h"

#include "engine/action/ActionInstant.h"
#include "engine/action/ActionInterval.h"
#include "engine/base/Random.h"
#include "engine/scene/Director.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Scene.h"

#include "framework/anim/XmlAction.h"

#include "classic/BlockDecorManager.h"
#include "classic/detail/ClassicArt.h"
#include "economy/GiftCoinAnimation.h"

#include <cstdio>

namespace {

// A pattern with a single %d ignores b. Text beyond 63 characters is cut.
std::string format(const char* pattern, int a, int b = 0) {
    char text[64];
    std::snprintf(text, sizeof text, pattern, a, b);
    return text;
}

// The XML actions take their parameters as text: 0.03 becomes "0.030000".
std::string formatSeconds(float seconds) {
    char text[32];
    std::snprintf(text, sizeof text, "%f", static_cast<double>(seconds));
    return text;
}

std::string formatPoint(engine::Vec2 p) {
    char text[64];
    std::snprintf(text, sizeof text, "%f,%f", static_cast<double>(p.x), static_cast<double>(p.y));
    return text;
}

} // namespace

bool CellSprite::init(float /*cellSize*/) {
    // The block pictures are drawn at the board's cell size, so the picture gives the cell its size.
    if (!engine::Sprite::init() ||
        !classic_detail::setPicture(this, BlockDecorManager::shared()->getBlockRes(BlockState::Normal, 0))) {
        return false;
    }
    setCascadeOpacityEnabled(true);
    // Scale 0 hides the new cell until fill or unfold brings it to scale 1.
    setScale(0);
    return true;
}

void CellSprite::fill(int newDecor) {
    if (filled) {
        return;
    }
    // The clear animations of types 1 and 2 run on this sprite and may still be going; their later
    // steps would alter the refilled cell.
    stopAllActions();
    // Has to be set before getCellRes, which builds the picture name from this field.
    decor = newDecor;
    classic_detail::setPicture(this, getCellRes());
    filled = true;
    setHighlight(false, 0);
    setColor(engine::Color3B::white());
    setScale(1);
    setOpacity(255);
}

// Takes the decor field as it stands, so the caller sets it beforehand. empty and a clear leave 0
// there, which would show a random decor.
void CellSprite::unfold() {
    if (filled) {
        return;
    }
    classic_detail::setPicture(this, getCellRes());
    filled = true;
    setHighlight(false, 0);
    setColor(engine::Color3B::white());
    stopAllActions();
    runAction(engine::ScaleTo::create(0.18f, 1));
    setOpacity(255);
}

void CellSprite::empty() {
    if (!filled) {
        return;
    }
    filled = false;
    decor = 0;
    showEmptyLook();
}

void CellSprite::showEmptyLook() {
    setHighlight(false, 0);
    setScale(0);
    setOpacity(0);
}

void CellSprite::clearFill(int index, int lineStyle, int pieceDecor) {
    if (!filled) {
        return;
    }
    // Reset before the animation, so the cell can be filled again while the effect still plays.
    filled = false;
    runClearAnim(index, lineStyle, pieceDecor);
}

engine::Vec2 CellSprite::getWorldCenter() const {
    const engine::Size& size = getContentSize();
    if (size.width == 0 && size.height == 0) {
        const engine::Size visible = engine::Director::shared()->getVisibleSize();
        return convertToWorldSpace({visible.width / 2, visible.height / 2});
    }
    return convertToWorldSpace({size.width / 2, size.height / 2});
}

void CellSprite::addClearParticle(const std::string& file, engine::Node* parent, int z) const {
    if (parent == nullptr) {
        return;
    }
    if (engine::ParticleSystem* particle = classic_detail::makeParticle(file)) {
        // The particle belongs to the parent, not the cell, so the cell's shrinking to scale 0
        // does not hide it. Going through world space puts it over the cell all the same.
        particle->setPosition(parent->convertToNodeSpace(getWorldCenter()));
        parent->addChild(particle, z);
    }
}

void CellSprite::runClearAnim(int index, int lineStyle, int pieceDecor) {
    const std::string skin = classic_detail::skinString("name");
    const int clearType = classic_detail::skinInt("blockClearType", 1);
    stopAllActions();
    // Has to come before decor is set to 0 below, which would lose the coin.
    if (decor == BlockDecorManager::kCoinDecor) {
        GiftCoinAnimation::show(getWorldCenter(), true);
    }
    const int oldDecor = decor;
    decor = 0;
    // The effect takes the look of the piece that caused the clear: a cell of decor 2 cleared by a
    // piece of decor 5 uses 5. With pieceDecor 0 it uses the cell's own 2.
    const int effectDecor = pieceDecor != 0 ? pieceDecor : oldDecor;
    // Staggers the line into a wave: index 0 starts at once, index 9 after 0.27 s.
    const float delay = 0.03f * static_cast<float>(index);
    const std::string particleFolder = "particle/clear/" + skin + "/";

    if (clearType == 1 || clearType == 2) {
        tessera::ActionCallbacks callbacks;
        if (clearType == 1) {
            callbacks["changeCellSprite"] = [this, index, lineStyle] {
                setHighlight(false, 0);
                // Style 3 counts up, from block_color_1 at index 0 to block_color_10 at index 9.
                // Styles 1 and 2 count down: style 2 gives row_2_10 at index 0 and row_2_1 at
                // index 9.
                classic_detail::setPicture(this, lineStyle > 2 ? format("combo/block_color_%d.png", index + 1)
                                                               : format("combo/row_%d_%d.png", lineStyle, 10 - index));
            };
            callbacks["plist"] = [this, particleFolder] {
                addClearParticle(particleFolder + "clear_1.plist", getScene(), 0);
            };
        } else {
            // Both types share one XML animation, so its picture step gets an empty callback here
            // and the cell keeps its block picture.
            callbacks["changeCellSprite"] = [] {};
            callbacks["plist"] = [this, particleFolder, effectDecor] {
                engine::Scene* scene = getScene();
                addClearParticle(particleFolder + format("clear_%d.plist", effectDecor), scene, 0);
                addClearParticle("particle/clear/light_1.plist", scene, 0);
                addClearParticle("particle/clear/light_2.plist", scene, 0);
            };
        }
        tessera::runActionWithXml(this, "anim/cat_kill_cell",
                                  {{"delay", formatSeconds(delay)}, {"duration", clearType == 1 ? "0.3" : "0.1"}},
                                  callbacks);
        return;
    }
    if (clearType != 3) {
        classic_detail::warnOncePerSkin("clearType", "[Blocks] the skin '" + skin + "' has blockClearType " +
                                                         std::to_string(clearType) + "; its cells clear at once");
        // filled and decor are already reset by now, so only the look is left to change.
        showEmptyLook();
        return;
    }

    engine::Scene* running = engine::Director::shared()->getRunningScene();
    engine::Sprite* falling = engine::Sprite::createWithFrameOrFile(
        BlockDecorManager::shared()->getBlockRes(BlockState::NormalDown, effectDecor));
    // Without a scene or a picture nothing can fall, but the cell still has to end up looking
    // empty.
    if (running == nullptr || falling == nullptr) {
        showEmptyLook();
        return;
    }
    // The sprite falls in the scene's space, so the curve starts from the cell's centre there.
    const engine::Vec2 start = running->convertToNodeSpace(getWorldCenter());
    falling->setPosition(start);
    running->addChild(falling, 8);

    // Random values give each cell its own arc: up to 220 points sideways, with the control point
    // halfway there and 200 to 300 above the start. From (300, 600) with dx 100 and rise 250, the
    // control point is (350, 850) and the end is at x 400, one screen height below the start.
    const float duration = engine::randomFloat(0.5f, 0.7f);
    const int angle = engine::randomInt(-60, 60);
    const int dx = engine::randomInt(-220, 220);
    const int rise = engine::randomInt(200, 300);
    const engine::Vec2 control(start.x + static_cast<float>(dx) / 2, start.y + static_cast<float>(rise));
    const engine::Vec2 end(start.x + static_cast<float>(dx), start.y - tessera::getScreenHeight());
    // The two delays add up to 0.3 s whatever the index: 0 and 0.3 at index 0, 0.27 and 0.03 at
    // index 9. An index above 10 would make the second one negative.
    const nlohmann::json params = {
        {"delay1", formatSeconds(delay)},
        {"delay2", formatSeconds(0.3f - delay)},
        {"duration", formatSeconds(duration)},
        {"angle", std::to_string(angle)},
        {"c1", formatPoint(control)},
        {"c2", formatPoint(control)},
        {"end", formatPoint(end)},
    };
    // The falling sprite may outlive the cell: the callbacks hold the cell.
    engine::RefPtr<CellSprite> self(this);
    tessera::ActionCallbacks callbacks = {
        {"particle",
         [self, particleFolder] {
             // Asked for again when the callback fires, as the running scene may have changed
             // since the clear; addClearParticle does nothing for null.
             engine::Scene* scene = engine::Director::shared()->getRunningScene();
             self->addClearParticle(particleFolder + "clear_1.plist", scene, 12);
             self->addClearParticle(particleFolder + "clear_2.plist", scene, 12);
         }},
        {"hide",
         [self] {
             // The cell keeps its picture on the board until this step hides it.
             self->setScale(0);
             self->setOpacity(0);
         }},
    };
    // Runs on the falling copy, not on the cell, so stopping the cell's actions does not stop the
    // fall.
    tessera::runActionWithXml(falling, "anim/fall_cell", params, callbacks);
}

void CellSprite::showCubeLight() {
    engine::Scene* scene = getScene();
    if (scene == nullptr) {
        return;
    }
    engine::Sprite* light = engine::Sprite::createWithFrameOrFile("blocks/cube_light.png");
    if (light == nullptr) {
        return;
    }
    light->setPosition(scene->convertToNodeSpace(getWorldCenter()));
    scene->addChild(light);
    // Starts transparent so that the fade in has something to do. The light removes itself after
    // 0.4 s, and no pointer to it is kept.
    light->setOpacity(0);
    light->runAction(engine::Sequence::create(engine::FadeIn::create(0.2f), engine::FadeOut::create(0.2f),
                                              engine::RemoveSelf::create()));
}

void CellSprite::freeze(float delay) {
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
    // A second freeze restarts the fade from transparent instead of running beside the first one,
    // and it also cancels a fade still waiting for its delay.
    m_freezeOverlay->stopAllActions();
    m_freezeOverlay->setOpacity(0);
    m_freezeOverlay->runAction(
        engine::Sequence::create(engine::DelayTime::create(delay), engine::FadeIn::create(0.08f)));
}

void CellSprite::unfreeze(float delay) {
    if (m_freezeOverlay == nullptr) {
        return;
    }
    m_freezeOverlay->stopAllActions();
    m_freezeOverlay->runAction(engine::Sequence::create(engine::DelayTime::create(delay),
                                                        engine::FadeOut::create(0.08f), engine::RemoveSelf::create()));
    // The cell still holds the overlay as a child, so dropping this reference does not cut the
    // fade short; RemoveSelf ends it.
    m_freezeOverlay = nullptr;
}

void CellSprite::setHighlight(bool on, int newDecor) {
    // To show another decor on a highlighted cell, switch the highlight off first.
    if (on == highlighted) {
        return;
    }
    highlighted = on;
    if (!on) {
        if (m_highlightOverlay != nullptr) {
            // Hidden, not removed, so the next highlight reuses the sprite with a new picture.
            m_highlightOverlay->setVisible(false);
        }
        return;
    }
    const std::string picture = getCellHighlightRes(newDecor);
    if (m_highlightOverlay != nullptr) {
        m_highlightOverlay->setVisible(true);
        classic_detail::setPicture(m_highlightOverlay.get(), picture);
        return;
    }
    engine::Sprite* overlay = engine::Sprite::createWithFrameOrFile(picture);
    if (overlay == nullptr) {
        return;
    }
    const engine::Size& size = getContentSize();
    overlay->setPosition(size.width / 2, size.height / 2);
    // Fits the overlay to the cell, whatever size its picture has.
    overlay->setContentSize(size);
    addChild(overlay);
    m_highlightOverlay = overlay;
}

// With decor 0 each call may name a different picture, as the manager then draws a random decor.
std::string CellSprite::getCellRes() const {
    return BlockDecorManager::shared()->getBlockRes(BlockState::Normal, decor);
}

std::string CellSprite::getCellHighlightRes(int pieceDecor) const {
    // In a skin with five decors, a cell of decor 3 under a piece of decor 5 shows
    // "blocks/block_5_highlight.png"; a coin cell shows "blocks/block_100_highlight.png" under any
    // piece.
    return BlockDecorManager::shared()->getBlockRes(BlockState::Highlight,
                                                    decor >= BlockDecorManager::kCoinDecor ? decor : pieceDecor);
}
