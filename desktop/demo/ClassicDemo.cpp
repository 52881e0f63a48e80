#include "desktop/demo/ClassicDemo.h"

#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Scene.h"

#include "framework/i18n/Localization.h"
#include "framework/scene/NodeTemplates.h"

#include "classic/GameScene.h"
#include "classic/StateManager.h"
#include "economy/Skin.h"
#include "economy/SkinManager.h"

namespace desktop::demo {

engine::Scene* createClassicDemo() {
    tessera::loadStrings();
    SkinManager* skins = SkinManager::shared();
    if (Skin* skin = skins->getActiveSkin()) {
        skin->loadRes();
    }
    // The shared sheets the launch will load: the coin pictures live in the shop's, the skin cards in the card's.
    for (const char* sheet : {"res/main.plist", "res/shop.plist", "res/card.plist"}) {
        engine::SpriteFrameCache::shared().addSpriteFramesWithFile(sheet);
    }
    StateManager::shared()->loadData();
    return tessera::create<GameScene>();
}

} // namespace desktop::demo
