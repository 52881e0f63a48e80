/*
 * Turns a block state and a decor into a picture path for the current skin. getBlockRes sends its
 * decor through validDecor, which checks it against decorCount and falls back to randomDecor.
 */
#include "classic/BlockDecorManager.h"

#include "engine/base/Random.h"

#include "classic/detail/ClassicArt.h"

#include <cstdio>

BlockDecorManager* BlockDecorManager::shared() {
    static auto* instance = new BlockDecorManager();
    return instance;
}

int BlockDecorManager::decorCount() const {
    const int count = classic_detail::skinInt("blockDecorCount", 1);
    if (count < 1) {
        classic_detail::warnOncePerSkin("decorCount", "[Blocks] the skin '" + classic_detail::skinString("name") +
                                                          "' has blockDecorCount " + std::to_string(count) +
                                                          "; it is read as 1");
        return 1;
    }
    return count;
}

// For a decor out of range the random choice is made anew at each call, so two calls may name
// different pictures.
std::string BlockDecorManager::getBlockRes(BlockState state, int decor) {
    const char* suffix = "dis";
    switch (state) {
    case BlockState::Normal:
        suffix = "nor";
        break;
    case BlockState::Highlight:
        suffix = "highlight";
        break;
    case BlockState::Freeze:
        suffix = "freeze";
        break;
    case BlockState::NormalDown:
        suffix = "nor_down";
        break;
    case BlockState::Disabled:
        break;
    }
    char name[64];
    // Decor 3 highlighted gives "blocks/block_3_highlight.png" in a skin with three or more
    // decors.
    std::snprintf(name, sizeof name, "blocks/block_%d_%s.png", validDecor(decor), suffix);
    return name;
}

int BlockDecorManager::validDecor(int decor) {
    // 0 is never in range, so passing it asks for a random decor. The coin decor passes whatever
    // the skin's count.
    if (decor == kCoinDecor || (decor >= 1 && decor <= decorCount())) {
        return decor;
    }
    return randomDecor();
}

int BlockDecorManager::randomDecor() {
    const int count = decorCount();
    return count == 1 ? 1 : engine::randomInt(1, count);
}

std::string BlockDecorManager::getBlockHintShadow() const {
    return "blocks/block_hint.png";
}

std::string BlockDecorManager::getBlockShadow() const {
    return "blocks/block_shadow.png";
}
