/*
 * Plays the HUD's short feedback effect, a particle burst with a bounce of the node, and formats
 * the piggy bank's count.
 */
#include "economy/detail/HudSpark.h"

#include "engine/action/ActionInterval.h"
#include "engine/scene/ParticleSystem.h"

#include "framework/layout/Align.h"

#include "economy/CoinManager.h"

namespace economy::detail {

void runHudSpark(engine::Node* node) {
    if (engine::ParticleSystem* spark = engine::ParticleSystem::create("particle/hud_spark.plist")) {
        // Without this, finished bursts would pile up as children of the node.
        spark->setAutoRemoveOnFinish(true);
        spark->setPosition(tessera::getCenter(node));
        spark->setGlobalZOrder(static_cast<float>(kHudSparkOrder));
        node->addChild(spark);
    }
    // The scales are absolute, so the node ends at 1.0 whatever scale it had before.
    node->runAction(engine::Sequence::create(engine::ScaleTo::create(0.1f, 0.8f), engine::ScaleTo::create(0.1f, 1.1f),
                                             engine::ScaleTo::create(0.1f, 1.0f)));
}

std::string bankCount(int coins) {
    return std::to_string(coins) + "/" + std::to_string(CoinManager::MAX_PIGGY_BANK);
}

} // namespace economy::detail
