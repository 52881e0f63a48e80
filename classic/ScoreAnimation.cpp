/*
 * Turns the result of one placement into a stack of pictures, an animation and a sound. init takes
 * a short path when there is neither a second line nor a combo, and animates the points label
 * alone. Otherwise it gathers the points, the multi-line picture and the combo picture in a list,
 * leaves out those that fail to load, and spaces the rest from top to bottom by their scaled
 * heights. Scales must therefore be set before the spacing is worked out.
 */
#include "classic/ScoreAnimation.h"

#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/text/Label.h"

#include "framework/anim/Labels.h"
#include "framework/anim/XmlAction.h"
#include "framework/layout/Align.h"
#include "framework/util/StringUtils.h"

#include "economy/SkinManager.h"
#include "shell/Sounds.h"

#include <algorithm>
#include <vector>

namespace {

constexpr int kMaxLinesPicture = 6;
constexpr float kStackGap = 12;
constexpr float kScoreDrop = 28;
const engine::Vec2 kScoreShift(-16, 0);

using Effect = Sounds::EffectType;

// Needs a combo of at least 2, or the index goes negative. Combo 2 plays the first sound, 8 the
// seventh, and 12 also the seventh.
Effect streakSound(int combo) {
    static const Effect kByCombo[] = {Effect::StreakCombo1, Effect::StreakCombo2, Effect::StreakCombo3,
                                      Effect::StreakCombo4, Effect::StreakCombo5, Effect::StreakCombo6,
                                      Effect::StreakCombo7};
    return kByCombo[std::min(combo, 8) - 2];
}

/// The sound of a pop-up, or false for none.
bool popUpSound(int lines, int combo, Effect* effect) {
    // The Christmas skin decides first and ignores the combo.
    if (SkinManager::shared()->isChristmasSkin()) {
        *effect = lines > 1 ? Effect::ChristmasCombo : Effect::GameFillRow;
        return true;
    }
    // More lines than the combo count win over the streak sound: 3 lines at combo 2 give LevelUp,
    // 2 lines at combo 5 give a streak sound.
    if (lines > 1 && lines > combo) {
        *effect = Effect::LevelUp;
        return true;
    }
    if (combo < 2) {
        return false;
    }
    *effect = streakSound(combo);
    return true;
}

float scaledHeight(const engine::Node* node) {
    return node->getContentSize().height * node->getScaleY();
}

float scaledWidth(const engine::Node* node) {
    return node->getContentSize().width * node->getScaleX();
}

void addParticles(engine::Node* picture, const char* first, const char* second) {
    const engine::Vec2 center = tessera::getCenter(picture);
    createParticle(picture, first, center.x, center.y);
    createParticle(picture, second, center.x, center.y);
}

} // namespace

bool ScoreAnimation::init(int points, int lines, int combo) {
    if (!engine::Node::init()) {
        return false;
    }
    setName("score_animation");
    const std::string text = tessera::to_string("+%d", points);

    if (lines <= 1 && combo <= 1) {
        engine::Label* label = makeScoreLabel(this, text);
        tessera::runActionWithXml(label, "anim/default_score", nullptr);
        Sounds::playEffect(Effect::GameFillRow, false);
        return true;
    }

    // Added in stacking order: the points, the multi-line picture, the combo picture.
    std::vector<engine::Node*> stack;
    engine::Label* scoreLabel = makeComboLabel(nullptr, text);
    if (scoreLabel != nullptr) {
        // Made without a parent so that it can be added here at z 1, above the pictures, which
        // take the default z.
        addChild(scoreLabel, 1);
        scoreLabel->setAnchorPoint({0.5f, 0.5f});
        scoreLabel->setName("score_label");
        scoreLabel->setPosition(scoreLabel->getPosition() + kScoreShift);
        stack.push_back(scoreLabel);
    }
    // The division is between integers: combos 2 and 3 give 0.8, 4 and 5 give 0.9, and from 6 on
    // it stays at 1.
    const float s = std::min(static_cast<float>(combo / 2 - 1) * 0.1f + 0.8f, 1.0f);

    if (lines > 1) {
        // The picture number is capped, so 9 lines show text_combo_6.png.
        auto* picture = engine::Sprite::createWithFrameOrFile(
            tessera::to_string("text_combo_%d.png", std::min(lines, kMaxLinesPicture)));
        if (picture != nullptr) {
            picture->setName("combo_pic");
            addChild(picture);
            addParticles(picture, "particle/light_combo_1.plist", "particle/light_combo_2.plist");
            if (lines > 2) {
                if (auto* light = engine::Sprite::createWithFrameOrFile("game/score_light.png")) {
                    light->setName("light");
                    light->setPosition(tessera::getCenter(picture));
                    // Local z -2 puts the light behind the particles, which createParticle adds at
                    // -1.
                    picture->addChild(light, -2);
                }
            }
            stack.push_back(picture);
        }
    } else if (scoreLabel != nullptr) {
        scoreLabel->setScale(s);
    }

    if (combo > 1) {
        auto* picture = engine::Sprite::createWithFrameOrFile("text_streak.png");
        if (picture != nullptr) {
            picture->setName("streak_pic");
            picture->setScale(s);
            addChild(picture);
            addParticles(picture, "particle/light_chain_1.plist", "particle/light_chain_2.plist");
            // A combo of 2 shows no count; 3 reads X2.
            if (combo > 2) {
                if (engine::Label* count = makeStreakLabel(picture, tessera::to_string("X%d", combo - 1))) {
                    const engine::Size size = picture->getContentSize();
                    count->setPosition(scaledWidth(count) / 2 + size.width - 16, size.height / 2 - 14);
                    // The count hangs off the picture's right edge, so the picture moves left by
                    // half the count's width to keep the pair near the middle.
                    picture->setPositionX(picture->getPositionX() - scaledWidth(count) / 2);
                }
            }
            stack.push_back(picture);
        }
    }

    float total = 0;
    for (const engine::Node* child : stack) {
        total += scaledHeight(child);
    }
    float above = 0;
    for (size_t i = 0; i < stack.size(); ++i) {
        const float h = scaledHeight(stack[i]);
        // Heights 40 and 60 make a total of 100 and centres at 30 and -32. The gap is not part of
        // the total, so it pushes later entries down instead of spreading the stack both ways.
        stack[i]->setPositionY(total / 2 - above - h / 2 - kStackGap * static_cast<float>(i));
        above += h;
    }
    if (scoreLabel != nullptr) {
        // Has to follow the loop, which would otherwise overwrite the drop.
        scoreLabel->setPositionY(scoreLabel->getPositionY() - kScoreDrop);
    }

    tessera::runActionWithXml(this, "anim/combo_score", nullptr);
    Effect effect{};
    if (popUpSound(lines, combo, &effect)) {
        Sounds::playEffect(effect, false);
    }
    return true;
}

engine::Label* makeScoreLabel(engine::Node* parent, const std::string& text) {
    return tessera::makeBMFontLabel(parent, text, "fonts/number_normal.fnt");
}

engine::Label* makeComboLabel(engine::Node* parent, const std::string& text) {
    return tessera::makeBMFontLabel(parent, text, "fonts/number_point.fnt");
}

engine::Label* makeStreakLabel(engine::Node* parent, const std::string& text) {
    return tessera::makeBMFontLabel(parent, text, "fonts/number_strike.fnt");
}

engine::ParticleSystem* createParticle(engine::Node* parent, const std::string& plist, float x, float y) {
    engine::ParticleSystem* particle = engine::ParticleSystem::create(plist);
    if (particle == nullptr) {
        return nullptr;
    }
    particle->setPosition(x, y);
    if (parent != nullptr) {
        parent->addChild(particle, -1);
    }
    return particle;
}
