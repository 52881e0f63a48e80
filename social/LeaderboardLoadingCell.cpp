/*
 * Builds a full-width row of the same height as a player row, with a turning icon at its centre;
 * without the image the row stays empty.
 */
#include "social/LeaderboardLoadingCell.h"

#include "engine/action/ActionInterval.h"
#include "engine/scene/Director.h"
#include "engine/scene/Sprite.h"

#include "social/LeaderboardCell.h"

bool LeaderboardLoadingCell::init() {
    if (!tessera::TableViewCell::init()) {
        return false;
    }
    const float width = engine::Director::shared()->getVisibleSize().width;
    setContentSize({width, LeaderboardCell::CELL_HEIGHT});
    if (auto* spinner = engine::Sprite::createWithFrameOrFile("rank/icon_loading.png")) {
        spinner->setPosition(width / 2, LeaderboardCell::CELL_HEIGHT / 2);
        // One full turn every two seconds, repeated without a visible jump.
        spinner->runAction(engine::RepeatForever::create(engine::RotateBy::create(2, 360)));
        addChild(spinner);
    }
    return true;
}
