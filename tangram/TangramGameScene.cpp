/*
 * Runs one puzzle from board set-up to the flight of the solved figure back to the picture pages.
 * init computes the metrics, then builds board, shapes, shadows and drawer marks in that order,
 * the last two reading the finished shapes. A touch lifts a piece into m_selected, each move
 * re-evaluates its cell and shadow, and the release snaps it or takes it off the board before
 * checkResult looks for a win. m_shapes and m_shadows share one index, which also numbers the hint
 * outlines. Winning starts two chained animations whose callbacks end in restoreBelow and the
 * hand-over of the figure.
 */
#include "tangram/TangramGameScene.h"

#include "engine/action/ActionInstant.h"
#include "engine/action/ActionInterval.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/Touch.h"
#include "engine/render/Texture.h"
#include "engine/scene/Director.h"
#include "engine/scene/DrawNode.h"
#include "engine/scene/ParticleSystem.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteBatchNode.h"
#include "engine/scene/TransitionScene.h"
#include "engine/text/Label.h"

#include "framework/anim/AnimUtils.h"
#include "framework/anim/XmlAction.h"
#include "framework/i18n/Localization.h"
#include "framework/scene/NodeTemplates.h"
#include "framework/scene/SceneStack.h"
#include "framework/scene/SceneState.h"
#include "framework/scene/TransitionCustom.h"
#include "framework/util/StringUtils.h"
#include "framework/widgets/FlatButton.h"
#include "framework/widgets/ShallowTouches.h"

#include "analytics/Stats.h"
#include "bridge/AdManager.h"
#include "economy/MorePropDialog.h"
#include "economy/SkinManager.h"
#include "shell/BackConfirmDialog.h"
#include "shell/HomeScene.h"
#include "shell/Sounds.h"
#include "social/AccountStore.h"
#include "tangram/BigPuzzleScene.h"
#include "tangram/BigPuzzleWidget.h"
#include "tangram/BorderNode.h"
#include "tangram/ChallengeMenuDialog.h"
#include "tangram/MaxRectsPack.h"
#include "tangram/TangramImage.h"
#include "tangram/TangramPuzzleStore.h"
#include "tangram/TangramShape.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <memory>
#include <string>

namespace {

constexpr double kTapSeconds = 0.3;
constexpr float kLiftAboveFinger = 200;
constexpr float kPackGap = 30;
constexpr float kFirstDrawerScale = 0.8f;
constexpr float kLowestDrawerScale = 0.2f;
constexpr auto kHintItem = static_cast<VirtualItemType>(4);
constexpr int kSparkTag = 0x7A11;

// Takes the low three bytes and ignores the top one: 0x1A7BFF gives red 26, green 123, blue 255.
engine::Color3B colourOf(uint32_t rgb) {
    return {static_cast<uint8_t>((rgb >> 16) & 0xFF), static_cast<uint8_t>((rgb >> 8) & 0xFF),
            static_cast<uint8_t>(rgb & 0xFF)};
}

} // namespace

// Restores from a saved state; the key "puzzle" must match the one getState writes. A missing
// state, a null entry or an object of another type ends in the same log line and false.
bool TangramGameScene::init(tessera::SceneState* state) {
    TangramPuzzleData* puzzle =
        state != nullptr ? dynamic_cast<TangramPuzzleData*>(state->objects.at("puzzle")) : nullptr;
    if (puzzle == nullptr) {
        engine::logAt(engine::LogLevel::Error, "tangram scene: the state holds no puzzle");
        return false;
    }
    return init(puzzle);
}

bool TangramGameScene::init(TangramPuzzleData* puzzle) {
    if (puzzle == nullptr || puzzle->getPieces().empty() ||
        !tessera::StatefulScene::init(static_cast<tessera::SceneState*>(nullptr))) {
        return false;
    }
    tessera::registerKeyboardEvents(this);
    // The scene that opens this one is still running while it is built.
    m_openedFromPictures = dynamic_cast<BigPuzzleScene*>(engine::Director::shared()->getRunningScene()) != nullptr;
    m_puzzle = puzzle;
    // The order persists in the puzzle, so the colours stay with the pieces in later games.
    std::shuffle(puzzle->getPieces().begin(), puzzle->getPieces().end(), engine::randomEngine());
    m_metrics.compute(puzzle);
    setContent("tangram/tangram_game_scene");
    m_container = tessera::findChildById<engine::Node>(this, "shape_container");
    if (m_container == nullptr) {
        engine::logAt(engine::LogLevel::Error, "tangram scene: the layout has no shape_container");
        return false;
    }
    setupMenu();
    drawContainer();
    createShapes();
    createShadows();
    drawPlaceHolder();
    if (!isTutorial()) {
        AdManager::shared()->showBanner();
        AdManager::shared()->show(4);
    }
    updateHintCount();
    Stats::onEvent("Game_bv_enter", nlohmann::json{{"lv", puzzle->getStatKey()},
                                                   {"release", TangramPuzzleStore::shared()->getReleaseTag()}});
    tessera::enableCascadeOpacityRecursively(this);
    return true;
}

// Saves just the puzzle: restoring builds a new game, without piece positions, elapsed time or
// hints.
tessera::SceneState* TangramGameScene::getState() {
    tessera::SceneState* state = tessera::makeState<TangramGameScene>();
    state->objects.insert("puzzle", m_puzzle.get());
    return state;
}

TangramGameScene* TangramGameScene::getCurrent() {
    return dynamic_cast<TangramGameScene*>(engine::Director::shared()->getRunningScene());
}

bool TangramGameScene::isTutorial() const {
    return false;
}

void TangramGameScene::setupMenu() {
    if (auto* back = tessera::findChildById<tessera::FlatButton>(this, "btn_back")) {
        const std::string title = m_puzzle->getTitle();
        back->setText(title.empty() ? std::string(" ") : title, 0);
        if (title.empty()) {
            // A puzzle outside any picture has no name: the button still shows what it does.
            back->setIcon("rank/btn_arrow.png", "");
            if (engine::Sprite* arrow = back->getIcon()) {
                arrow->setRotation(-90);
            }
        }
        back->setCallBack([this] {
            if (m_gameOver) {
                return;
            }
            if (auto* menu = tessera::show<ChallengeMenuDialog>()) {
                menu->setCallback([this](int result) {
                    if (result == 0) {
                        backToBigPicture();
                    }
                });
            }
        });
    }
    if (auto* again = tessera::findChildById<tessera::FlatButton>(this, "btn_restart")) {
        again->setCallBack([this] { restart(); });
        auto* label = tessera::findChildById<engine::Label>(again, "btn_label");
        auto* bg = tessera::findChildById<engine::Node>(again, "btn_bg");
        if (label != nullptr && bg != nullptr) {
            label->setString(tessera::L_STR("TANGRAM_RESTART"));
            const float w = label->getContentSize().width * label->getScaleX();
            if (w > 118) {
                label->setScale(118 / w);
            }
            // The background follows the text width plus 20, kept between 98 and 138: a width of
            // 60 gives 98, 100 gives 120, and 150 gives 138.
            const float bgWidth = w + 20 < 98 ? 98 : std::min(w + 20, 138.0f);
            bg->setContentSize({bgWidth, bg->getContentSize().height});
            if (label->getParent() != nullptr) {
                const engine::Size& box = label->getParent()->getContentSize();
                label->setPosition({box.width / 2, box.height / 2});
            }
        }
    }
    if (auto* hint = tessera::findChildById<tessera::FlatButton>(this, "btn_hint")) {
        hint->setCallBack([this] { onHintClicked(); });
    }
    if (auto* counter = tessera::findChildById<tessera::FlatButton>(this, "coinHud")) {
        // The skin's counter colour is made for its own light background, not for this dark one.
        counter->setTextColor(engine::Color4B::white());
    }
    if (auto* coins = tessera::findChildById<tessera::FlatButton>(this, "btn_addcoin")) {
        coins->setCallBack([] { AdManager::shared()->show(14); });
    }
}

// Draws the silhouette cell by cell from the pieces' solved places. With origin (75, 400) and a
// cell of 60, cell (2, 1) covers (195, 460) to (255, 520). The border gets z-order 10 so that it
// lies above the fill.
void TangramGameScene::drawContainer() {
    m_boardFill = engine::DrawNode::create(2);
    m_container->addChild(m_boardFill);
    const float side = m_metrics.cell;
    const engine::Color4F fill(83 / 255.0f, 39 / 255.0f, 29 / 255.0f, 153 / 255.0f);
    const engine::Color4F edge(59 / 255.0f, 29 / 255.0f, 12 / 255.0f, 1);
    for (const TangramShapeData& piece : m_puzzle->getPieces()) {
        for (const BlockData& block : piece.cells) {
            const IVec2 cell = piece.offset + block.toIVec2();
            const engine::Vec2 from =
                m_metrics.origin + engine::Vec2(static_cast<float>(cell.x) * side, static_cast<float>(cell.y) * side);
            const engine::Vec2 to = from + engine::Vec2(side, side);
            m_boardFill->drawSolidRect(from, to, fill);
            m_boardFill->drawRect(from, to, edge);
        }
    }
    m_border = tessera::make<BorderNode>(m_container);
    if (m_border != nullptr) {
        m_border->setName("border");
        m_border->setLocalZOrder(10);
        m_border->drawBorder(2, *m_puzzle, side, m_metrics.origin);
        m_border->setCascadeOpacityEnabled(true);
    }
}

// Lays the pieces out in the drawer: tries scales from 0.8 down in steps of 0.1, keeps the first
// at which every padded box fits, then centres the packed block in the drawer. Without a drawer in
// the layout, a fixed 700 by 320 area at (375, 110) is used.
void TangramGameScene::createShapes() {
    engine::Node* drawer = tessera::findChildById<engine::Node>(this, "drawer");
    const engine::Size area = drawer != nullptr ? drawer->getContentSize() : engine::Size(700, 320);
    const engine::Vec2 at = drawer != nullptr ? drawer->getPosition() : engine::Vec2(375, 110);
    // Needed to turn the drawer's position into its lower edge further down: a node that ignores
    // its anchor is already positioned by that edge, so it counts as 0.
    const float anchorY =
        drawer != nullptr && !drawer->isIgnoreAnchorPointForPosition() ? drawer->getAnchorPoint().y : 0;
    std::vector<TangramShapeData>& pieces = m_puzzle->getPieces();
    for (size_t i = 0; i < pieces.size(); ++i) {
        // The shape gets a pointer into the puzzle's piece vector, so that vector must not be
        // reordered or resized while the shape uses it. Colours repeat from the 21st piece on.
        TangramShape* shape =
            tessera::make<TangramShape>(m_container, &pieces[i], m_metrics, colourOf(TANGRAM_SHAPE_COLORS[i % 20]));
        if (shape != nullptr) {
            m_shapes.push_back(shape);
        }
    }
    // Used for packing and again for matching, so equal inputs give identical sizes and the exact
    // comparison below holds.
    auto boxesAt = [this](float scale) {
        std::vector<engine::Size> sizes;
        for (TangramShape* shape : m_shapes) {
            sizes.push_back(
                {shape->getContentSize().width * scale + kPackGap, shape->getContentSize().height * scale + kPackGap});
        }
        return sizes;
    };
    // Smaller and smaller until everything fits, down to a floor: a drawer too small even then still shows
    // every piece.
    float scale = kFirstDrawerScale;
    std::vector<engine::Rect> packed;
    for (;;) {
        std::vector<engine::Size> sizes = boxesAt(scale);
        packed.clear();
        MaxRectsPack bin(area.width, area.height);
        if (bin.insert(sizes, packed)) {
            break;
        }
        // The 1e-4 absorbs rounding from repeated subtraction: 0.3 may still step to 0.2, while
        // 0.2 stops because 0.1 is below the floor.
        if (scale - 0.1f < kLowestDrawerScale - 1e-4f) {
            engine::logAt(engine::LogLevel::Warning,
                          "tangram scene: the pieces do not fit the drawer at scale %.1f; the rest wait at its centre",
                          static_cast<double>(scale));
            break;
        }
        scale -= 0.1f;
    }
    m_drawerScale = scale;
    float maxX = 0;
    float maxY = 0;
    for (const engine::Rect& box : packed) {
        maxX = std::max(maxX, box.getMaxX());
        maxY = std::max(maxY, box.getMaxY());
    }
    const std::vector<engine::Size> sizes = boxesAt(scale);
    const engine::Vec2 centre(at.x, at.y - anchorY * area.height + area.height / 2);
    for (size_t i = 0; i < m_shapes.size(); ++i) {
        // The packer returns boxes in its own order, so each shape takes a box of its size. Equal
        // boxes are interchangeable, and erasing the taken one keeps two shapes from sharing it.
        auto found = std::find_if(packed.begin(), packed.end(), [&](const engine::Rect& box) {
            return box.size.width == sizes[i].width && box.size.height == sizes[i].height;
        });
        if (found == packed.end()) {
            m_shapes[i]->setInitPosition(centre, scale);
            continue;
        }
        // Example with area 700 by 320, position (375, 110), anchorY 0, maxX 600 and maxY 300: a
        // box centred at (100, 80) gives x = 375 - 350 + 50 + 100 = 175 and y = 110 - 0 + 10 + 80
        // = 200.
        const engine::Vec2 home(at.x - area.width / 2 + (area.width - maxX) / 2 + found->getMidX(),
                                at.y - anchorY * area.height + (area.height - maxY) / 2 + found->getMidY());
        packed.erase(found);
        m_shapes[i]->setInitPosition(home, scale);
    }
}

// Builds one hidden shadow per shape in the same order. A failed shadow is stored as null rather
// than skipped, which keeps m_shadows[i] paired with m_shapes[i]; users of the list therefore test
// for null.
void TangramGameScene::createShadows() {
    std::vector<TangramShapeData>& pieces = m_puzzle->getPieces();
    for (size_t i = 0; i < m_shapes.size(); ++i) {
        auto* shadow = tessera::make<TangramShapeShadow>(m_container, m_shapes[i]->getShapeData(), m_metrics,
                                                         colourOf(TANGRAM_SHAPE_COLORS[i % 20]));
        if (shadow != nullptr) {
            shadow->setVisible(false);
        }
        m_shadows.push_back(shadow);
    }
    (void)pieces;
}

// Marks each piece's drawer place with one small tile per cell. It reads the shapes' current
// position and scale, so it has to run after createShapes and before any piece is moved.
void TangramGameScene::drawPlaceHolder() {
    engine::Sprite* probe = engine::Sprite::createWithFrameOrFile("block/block_placeholder.png");
    if (probe == nullptr || probe->getTexture() == nullptr) {
        return;
    }
    m_drawerMarks = engine::SpriteBatchNode::createWithTexture(probe->getTexture(), 29);
    m_container->addChild(m_drawerMarks);
    for (TangramShape* shape : m_shapes) {
        // Side of one cell at drawer scale: with a cell of 60 and scale 0.8 it is 48, and the
        // second tile from the left is centred 1.5 * 48 = 72 from the corner.
        const float k = shape->getScale() * m_metrics.cell;
        const engine::Vec2 corner =
            shape->getPosition() -
            engine::Vec2(shape->getContentSize().width / 2, shape->getContentSize().height / 2) * shape->getScale();
        const IRect bounds = computeBounds(*shape->getShapeData());
        for (const BlockData& block : shape->getShapeData()->cells) {
            engine::Sprite* mark = engine::Sprite::createWithFrameOrFile("block/block_placeholder.png");
            if (mark == nullptr) {
                continue;
            }
            mark->setScale(k / mark->getContentSize().width);
            mark->setPosition(corner + engine::Vec2((static_cast<float>(block.x - bounds.x) + 0.5f) * k,
                                                    (static_cast<float>(block.y - bounds.y) + 0.5f) * k));
            m_drawerMarks->addChild(mark);
        }
    }
}

void TangramGameScene::onEnter() {
    tessera::StatefulScene::onEnter();
    CoinManager::shared()->addListener(this);
    tessera::registerTouchEvents(this);
    scheduleUpdate();
}

/// The solved figure on its way into the picture page; delivered once.
struct TangramGameScene::FigureHandOver {
    engine::RefPtr<engine::Node> figure;
    engine::RefPtr<BigPuzzleWidget> page;

    // May be called from the page's timer and from onExit; moving both references out first makes
    // the second call return at once. The locals keep figure and page alive until the method ends,
    // and giving up the page reference breaks the cycle of page, timer and hand-over.
    void deliver() {
        if (!figure || !page) {
            return;
        }
        const engine::RefPtr<engine::Node> node = std::move(figure);
        const engine::RefPtr<BigPuzzleWidget> into = std::move(page);
        into->unschedule(kFigureKey);
        into->insetShape(node.get());
        engine::Node* raw = node.get();
        // On the page the figure rests for 1.5 s, fades for 1 s and then removes itself. Cascading
        // is enabled just before the fade so that the child nodes fade with it. The raw pointer is
        // enough because the callback runs as an action of that very node.
        raw->runAction(engine::Sequence::create(engine::DelayTime::create(1.5f), engine::CallFunc::create([raw] {
                                                    tessera::enableCascadeOpacityRecursively(raw);
                                                }),
                                                engine::FadeOut::create(1), engine::RemoveSelf::create()));
    }
    static constexpr const char* kFigureKey = "insetFigure";
};

void TangramGameScene::onExit() {
    if (m_figureHandOver) {
        m_figureHandOver->deliver();
        m_figureHandOver.reset();
    }
    CoinManager::shared()->removeListener(this);
    getEventDispatcher()->removeEventListenersForTarget(this);
    tessera::StatefulScene::onExit();
}

void TangramGameScene::update(float dt) {
    // Running play time, rounded to whole seconds for the record; restart leaves it running.
    m_elapsed += dt;
}

// Where pieces overlap, the one earlier in m_shapes wins, whatever their drawing order.
TangramShape* TangramGameScene::findShapeAt(const engine::Vec2& point) const {
    for (TangramShape* shape : m_shapes) {
        if (shape->contains(point)) {
            return shape;
        }
    }
    return nullptr;
}

// Finds the cell of the shape's lower-left corner. The half cell added aims at the middle of the
// corner cell, which rounds to the nearest column and row: with origin 0, cell 60 and a width of
// 120, a centre at x = 85 tests 55, in column 0, and one at 95 tests 65, in column 1.
IVec2 TangramGameScene::getShapeLocation(TangramShape* shape) const {
    const engine::Size& size = shape->getContentSize();
    const float half = m_metrics.cell / 2;
    return m_metrics.getLocation(shape->getPosition() - engine::Vec2(size.width / 2, size.height / 2) +
                                 engine::Vec2(half, half));
}

// Compares the cells the shapes cover now, not pixels, so two pieces overlap as soon as they round
// to a common cell.
bool TangramGameScene::hasOverlap(TangramShape* a, TangramShape* b) const {
    const IVec2 la = getShapeLocation(a);
    const IVec2 lb = getShapeLocation(b);
    for (const BlockData& ca : a->getShapeData()->cells) {
        for (const BlockData& cb : b->getShapeData()->cells) {
            if (la + ca.toIVec2() == lb + cb.toIVec2()) {
                return true;
            }
        }
    }
    return false;
}

// Returns the cell the shape would snap to, or (-1, -1) when one of its cells falls outside the
// silhouette or on another placed piece. It is a brute-force search over the cells of all pieces
// and runs on each touch move; callers test only x for failure.
IVec2 TangramGameScene::findDestLocation(TangramShape* shape) const {
    const IVec2 fail{-1, -1};
    const IVec2 at = getShapeLocation(shape);
    if (at.x < 0 || at.y < 0) {
        return fail;
    }
    for (const BlockData& block : shape->getShapeData()->cells) {
        const IVec2 cell = at + block.toIVec2();
        bool onSilhouette = false;
        for (const TangramShapeData& piece : m_puzzle->getPieces()) {
            for (const BlockData& c : piece.cells) {
                onSilhouette = onSilhouette || piece.offset + c.toIVec2() == cell;
            }
        }
        if (!onSilhouette) {
            return fail;
        }
    }
    // Overlap is tested only once the shape carries the container flag. updateShadow sets the flag
    // at the first cell that fits the silhouette, so the repeated test on release includes the
    // other pieces.
    if (shape->isInContainer()) {
        for (TangramShape* other : m_shapes) {
            if (other != shape && other->isInContainer() && hasOverlap(shape, other)) {
                return fail;
            }
        }
    }
    return at;
}

// Moves the shadow of the lifted piece to the cell it would snap to, or hides it when there is
// none. It also sets the container flag on success; losing the spot leaves the flag set until the
// release decides.
void TangramGameScene::updateShadow() {
    if (m_selected == nullptr) {
        return;
    }
    const size_t index =
        static_cast<size_t>(std::find(m_shapes.begin(), m_shapes.end(), m_selected) - m_shapes.begin());
    TangramShapeShadow* shadow = index < m_shadows.size() ? m_shadows[index] : nullptr;
    const IVec2 at = findDestLocation(m_selected);
    if (at.x < 0) {
        if (shadow != nullptr) {
            shadow->setVisible(false);
        }
        return;
    }
    if (shadow != nullptr) {
        shadow->setVisible(true);
        shadow->setPosition(m_metrics.origin +
                            engine::Vec2(static_cast<float>(at.x), static_cast<float>(at.y)) * m_metrics.cell +
                            engine::Vec2(shadow->getContentSize().width / 2, shadow->getContentSize().height / 2));
    }
    m_selected->setInContainer(true);
}

// Returning false declines the touch, so no move or end arrives for it. Returning true without a
// piece still claims it, and the later handlers then find m_selected null.
bool TangramGameScene::onTouchBegan(engine::Touch* touch, engine::Event* /*event*/) {
    // A second finger is left alone while a piece is lifted.
    if (m_gameOver || m_selected != nullptr) {
        return false;
    }
    m_touchStart = engine::steadyclock::now();
    TangramShape* shape = findShapeAt(touch->getLocation());
    if (shape == nullptr || shape->isReturning()) {
        return true;
    }
    pickUp(shape, touch);
    return true;
}

void TangramGameScene::pickUp(TangramShape* shape, engine::Touch* touch) {
    m_selected = shape;
    // Read before updateShadow, which may set the flag; onTouchEnded needs to know where the piece
    // lay when the touch began.
    m_touchBeganOnBoard = shape->isInContainer();
    shape->setSelected(true);
    if (shape->isInContainer()) {
        // A lift of 0.4 of a cell stays under the half cell at which getShapeLocation changes
        // rows, so a snapped piece released without moving lands in the same cell.
        shape->setPosition(shape->getPosition() + engine::Vec2(0, 0.4f * m_metrics.cell));
    } else {
        shape->setPosition(touch->getLocation() + engine::Vec2(0, kLiftAboveFinger));
    }
    updateShadow();
    // showGameOver passes this piece's position to the recolouring as its starting point.
    m_lastPlaced = shape;
}

// Ends a drag: hides the shadow and clears m_selected, which lets onTouchBegan accept the next
// touch. The caller must already have settled the position and the container flag.
void TangramGameScene::releaseSelected() {
    TangramShape* shape = m_selected;
    if (shape == nullptr) {
        return;
    }
    const size_t index = static_cast<size_t>(std::find(m_shapes.begin(), m_shapes.end(), shape) - m_shapes.begin());
    if (index < m_shadows.size() && m_shadows[index] != nullptr) {
        m_shadows[index]->setVisible(false);
    }
    shape->setSelected(false);
    m_selected = nullptr;
}

void TangramGameScene::onTouchMoved(engine::Touch* touch, engine::Event* /*event*/) {
    if (m_selected == nullptr) {
        return;
    }
    // Moves by the finger's delta rather than to its location, which keeps the lift given in
    // pickUp.
    m_selected->setPosition(m_selected->getPosition() + touch->getDelta());
    updateShadow();
}

// Puts the shape's lower-left corner on the cell's corner, adding half the size because positions
// are centres. The container flag needs no change: a cell found on release was found by
// updateShadow too, which set it.
void TangramGameScene::placeSelected(TangramShape* shape, IVec2 cell) {
    shape->setPosition(m_metrics.origin +
                       engine::Vec2(static_cast<float>(cell.x), static_cast<float>(cell.y)) * m_metrics.cell +
                       engine::Vec2(shape->getContentSize().width / 2, shape->getContentSize().height / 2));
}

void TangramGameScene::onTouchEnded(engine::Touch* /*touch*/, engine::Event* /*event*/) {
    TangramShape* shape = m_selected;
    if (shape == nullptr) {
        return;
    }
    // Only a piece that already lay on the board when the touch began can be tapped home; a quick drag from the
    // drawer snaps like any other.
    if (engine::steadyclock::now() - m_touchStart < kTapSeconds && m_touchBeganOnBoard) {
        shape->dropBack();
    } else {
        const IVec2 at = findDestLocation(shape);
        if (at.x < 0) {
            shape->setInContainer(false);
        } else {
            placeSelected(shape, at);
        }
    }
    releaseSelected();
    checkResult();
}

void TangramGameScene::onTouchCancelled(engine::Touch* touch, engine::Event* event) {
    onTouchEnded(touch, event);
}

// Checking flags is enough for a win: a flagged piece lies on silhouette cells no other one
// covers, and the silhouette is made of exactly these pieces' cells. An empty list is excluded
// because all_of is true for it.
void TangramGameScene::checkResult() {
    const bool all = std::all_of(m_shapes.begin(), m_shapes.end(), [](TangramShape* s) { return s->isInContainer(); });
    if (all && !m_shapes.empty()) {
        showGameOver();
    }
}

// Sends home the pieces on the board; elapsed time and hint outlines are kept, so both still count
// in the final record.
void TangramGameScene::restart() {
    for (TangramShape* shape : m_shapes) {
        if (shape->isInContainer()) {
            shape->dropBack();
        }
    }
    Stats::onEvent("Game_bv_reset");
}

void TangramGameScene::onKeyPressed(engine::KeyCode /*code*/, engine::Event* /*event*/) {}

void TangramGameScene::onKeyReleased(engine::KeyCode code, engine::Event* /*event*/) {
    if ((code != engine::KeyCode::Escape && code != engine::KeyCode::Backspace) || m_gameOver) {
        return;
    }
    tessera::enableCascadeOpacityRecursively(this);
    if (auto* dialog = tessera::show<BackConfirmDialog>(tessera::L_STR("Back Home?"))) {
        dialog->setCallback([this](int result) {
            if (result == 0) {
                backToBigPicture();
            }
        });
    }
}

void TangramGameScene::onVirtualItemChanged(VirtualItemType item, float delay) {
    if (item != kHintItem) {
        return;
    }
    // A second grant inside the delay restarts the wait, so the counter changes when the last item lands.
    unschedule("on_virtual_item_channged");
    // The key must equal the one passed to unschedule, spelling included, or the earlier wait
    // would not be replaced.
    scheduleOnce([this](float) { updateHintCount(); }, delay, "on_virtual_item_channged");
}

void TangramGameScene::updateHintCount() {
    if (auto* hints = tessera::findChildById<engine::Label>(this, "hint_num")) {
        hints->setString(std::to_string(CoinManager::shared()->getCount(kHintItem)));
    }
}

// Returns the first piece, in shape order, that is off its stored solution cell and has no outline
// yet, or -1. A piece that fits elsewhere on the board still counts as unsolved here.
int TangramGameScene::findNextShapeForHint() const {
    for (size_t i = 0; i < m_shapes.size(); ++i) {
        TangramShape* shape = m_shapes[i];
        const IRect b = computeBounds(*shape->getShapeData());
        // The offset moves the piece's own cells to their solved place, so the solved corner is
        // offset plus bounds corner: offset (3, 2) with bounds at (0, 1) gives (3, 3), comparable
        // with getShapeLocation.
        const IVec2 solution = shape->getShapeData()->offset + IVec2{b.x, b.y};
        if (getShapeLocation(shape) != solution && !isHintForShapeShowing(static_cast<int>(i))) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

bool TangramGameScene::canShowHint() const {
    return findNextShapeForHint() != -1;
}

bool TangramGameScene::isHintForShapeShowing(int index) const {
    // showHint stores the shape index as the outline's tag, so a piece is hinted at most once per
    // game.
    return std::any_of(m_hintOutlines.begin(), m_hintOutlines.end(),
                       [index](const TangramShapeShadow* outline) { return outline->getTag() == index; });
}

// Checks for a piece to hint before an item is spent, so a click with nothing left to show costs
// nothing. With no item left, the props offer opens instead.
void TangramGameScene::onHintClicked() {
    if (findNextShapeForHint() == -1) {
        return;
    }
    if (CoinManager::shared()->use(kHintItem, 1)) {
        showHint();
    } else if (tessera::show<MorePropDialog>(kHintItem) == nullptr) {
        engine::logAt(engine::LogLevel::Info, "tangram scene: no hint item left and the props offer did not open");
    }
    updateHintCount();
}

bool TangramGameScene::showHint() {
    const int index = findNextShapeForHint();
    if (index < 0) {
        return false;
    }
    TangramShape* shape = m_shapes[static_cast<size_t>(index)];
    auto* outline = tessera::create<TangramShapeShadow>(
        shape->getShapeData(), m_metrics, colourOf(TANGRAM_SHAPE_COLORS[static_cast<size_t>(index) % 20]));
    if (outline == nullptr) {
        return false;
    }
    const IRect b = computeBounds(*shape->getShapeData());
    const IVec2 cell = shape->getShapeData()->offset + IVec2{b.x, b.y};
    outline->setPosition(m_metrics.origin +
                         engine::Vec2(static_cast<float>(cell.x), static_cast<float>(cell.y)) * m_metrics.cell +
                         engine::Vec2(outline->getContentSize().width / 2, outline->getContentSize().height / 2));
    outline->setTag(index);
    // Drawn at z-order 500 while it pulses, then lowered to 90, below the finished figure at 100.
    // The two scalings cancel out: 1.5 * 0.6666667 is about 1.
    m_container->addChild(outline, 500);
    // The length of this list is the number of hints reported in showGameOver, so outlines stay in
    // it even when hidden.
    m_hintOutlines.push_back(outline);
    outline->runAction(engine::Sequence::create(engine::ScaleBy::create(0.2f, 1.5f),
                                                engine::ScaleBy::create(0.2f, 0.6666667f),
                                                engine::CallFunc::create([outline] { outline->setLocalZOrder(90); })));
    Stats::onEvent("Use_hint");
    return true;
}

void TangramGameScene::hidenUI() {
    for (engine::Node* node : std::initializer_list<engine::Node*>{m_boardFill, m_drawerMarks, m_border}) {
        if (node != nullptr) {
            node->setVisible(false);
        }
    }
    for (TangramShapeShadow* shadow : m_shadows) {
        if (shadow != nullptr) {
            shadow->setVisible(false);
        }
    }
    for (TangramShapeShadow* outline : m_hintOutlines) {
        outline->setVisible(false);
    }
}

void TangramGameScene::showGameOver() {
    if (m_gameOver) {
        return;
    }
    m_gameOver = true;
    // From now on no touch or back key reaches the scene.
    addChild(tessera::create<tessera::ShallowTouches>(), 10000);
    Sounds::playEffect(Sounds::EffectType::GameDone, false);
    const int seconds = static_cast<int>(std::lround(m_elapsed));
    const int hints = static_cast<int>(m_hintOutlines.size());
    m_puzzle->setFinished(seconds, hints);
    AccountStore::shared()->uploadDataToServer([](bool) {});
    hidenUI();

    const engine::Size board = m_metrics.size;
    auto* result = engine::Node::create();
    result->setName("result");
    result->setAnchorPoint({0.5f, 0.5f});
    result->setContentSize(board);
    // The node spans the board exactly and is anchored at its middle, so later scaling and moving
    // treat the pieces as one figure.
    result->setPosition(m_metrics.origin + engine::Vec2(board.width / 2, board.height / 2));
    m_container->addChild(result, 100);
    engine::SpriteBatchNode* target = nullptr;
    if (engine::Sprite* probe = engine::Sprite::createWithFrameOrFile("block/block_basic.png")) {
        target = engine::SpriteBatchNode::createWithTexture(probe->getTexture(), 29);
        result->addChild(target, 1);
    }
    for (TangramShape* shape : m_shapes) {
        // The cell has to be read before the change of parent: afterwards the position is relative
        // to the figure, not to the container.
        shape->setBoardCell(getShapeLocation(shape));
        tessera::resetParent(shape, result);
    }

    const TangramImage* image = m_puzzle->getImage();
    // Page block size over board cell size, the factor that fits the figure into the picture. With
    // 15 and 60 it is 0.25, and a 480 by 360 board then adds (60, 45) to get from the figure's
    // corner to its centre.
    const float ratio = BigPuzzleWidget::getBlockWidth(image) / m_metrics.cell;
    // A puzzle outside any picture has nowhere to fly: the figure stays where it is, at its size.
    // The place is in page coordinates; the current page stands centred on the screen.
    const engine::Vec2 pageLeft((engine::Director::shared()->getVisibleSize().width - kBigPicFrameSize) / 2, 0);
    const engine::Vec2 destPos = ratio > 0 ? pageLeft + BigPuzzleWidget::getDestPosition(m_puzzle.get()) +
                                                 engine::Vec2(board.width / 2 * ratio, board.height / 2 * ratio)
                                           : result->getPosition();
    const float destScale = ratio > 0 ? ratio : 1.0f;
    const engine::Vec2 from = m_lastPlaced != nullptr ? m_lastPlaced->getPosition() : result->getPosition();
    // The actions run on this scene and its figure, so the raw pointers live as long as the callbacks.
    TangramGameScene* self = this;
    engine::Node* figure = result;
    engine::SpriteBatchNode* recolour = target;
    // changeColor and ad belong to the first animation; ad starts the second, whose finish
    // callback leaves the scene with the figure.
    tessera::ActionCallbacks callbacks;
    callbacks["changeColor"] = [self, recolour, from] {
        for (TangramShape* shape : self->m_shapes) {
            shape->runDoneAnimation(recolour, from);
        }
    };
    callbacks["ad"] = [self, figure, destPos, destScale] {
        if (!self->isTutorial()) {
            AdManager::shared()->show(5);
        }
        tessera::ActionCallbacks last;
        last["finish"] = [self, figure] { self->backToBigPicture(figure); };
        tessera::runActionWithXml(
            self, "anim/tangram_done_move",
            nlohmann::json{{"destPos", tessera::to_string("%f, %f", static_cast<double>(destPos.x),
                                                          static_cast<double>(destPos.y))},
                           {"destScale", tessera::to_string("%f", static_cast<double>(destScale))}},
            last);
    };
    tessera::runActionWithXml(this, "anim/tangram_done",
                              nlohmann::json{{"gravityCenter", tessera::to_string("%f, %f", 0.0, 0.0)}}, callbacks);
    // "Game_bv_finish" goes out with the record (setFinished), once per finish.
    unscheduleUpdate();
}

// Replaces this scene by the one below it on the stack or, failing that, by the pictures, then
// home. Returns the scene now being shown, or null when none could be made and the game stays.
// handFigureTo depends on the result to find the page.
engine::Scene* TangramGameScene::restoreBelow() {
    // The pages keep the default look while they run and restore the chosen skin themselves; any other scene
    // below expects the chosen one.
    if (!m_openedFromPictures) {
        SkinManager::shared()->restoreSkin();
    }
    tessera::SceneState* below = tessera::SceneStack::globalStack.pop();
    engine::Scene* scene = below != nullptr ? below->restore() : nullptr;
    if (scene != nullptr) {
        tessera::detail::replaceWithTransition(scene, "trans/tangram_to_big_pic");
        return scene;
    }
    // Nothing to go back to (or it failed to rebuild): a fresh picture scene, else home.
    engine::logAt(engine::LogLevel::Error, "tangram scene: %s; opening the pictures instead",
                  below == nullptr ? "the scene stack is empty" : "the scene below did not rebuild");
    if (auto* pictures = tessera::replaceSceneWithAnim<BigPuzzleScene>("trans/tangram_to_big_pic")) {
        return pictures;
    }
    engine::logAt(engine::LogLevel::Error, "tangram scene: no picture scene; going home");
    if (auto* home = tessera::replaceSceneWithAnim<HomeScene>("trans/tangram_to_home")) {
        return home;
    }
    engine::logAt(engine::LogLevel::Error, "tangram scene: no home scene either; staying");
    return nullptr;
}

void TangramGameScene::backToBigPicture() {
    (void)restoreBelow();
}

void TangramGameScene::backToBigPicture(engine::Node* figure) {
    // The cast gives null when anything but the picture scene came up, and the figure then stays
    // with this scene.
    handFigureTo(dynamic_cast<BigPuzzleScene*>(restoreBelow()), figure);
}

void TangramGameScene::handFigureTo(BigPuzzleScene* pictures, engine::Node* figure) {
    BigPuzzleWidget* page = pictures != nullptr ? pictures->getCurrentPage() : nullptr;
    if (figure == nullptr || page == nullptr) {
        return;
    }
    // The transition cleans this scene up when it ends, and with it anything running on the figure here: the
    // page takes the figure at 0.4 s, or as this scene exits when the transition is shorter.
    auto handOver = std::make_shared<FigureHandOver>();
    handOver->figure = figure;
    handOver->page = page;
    m_figureHandOver = handOver;
    page->scheduleOnce([handOver](float) { handOver->deliver(); }, kFigureHandOverDelay, FigureHandOver::kFigureKey);
}

engine::Vec2 TangramGameScene::getItemBtnPosition(VirtualItemType item) const {
    if (item != kHintItem) {
        return {0, 0};
    }
    if (const engine::Node* hint = tessera::findChildById<engine::Node>(this, "btn_hint")) {
        const engine::Size& size = hint->getContentSize();
        return hint->convertToWorldSpace({size.width / 2, size.height / 2});
    }
    return {0, 0};
}

void TangramGameScene::showItemSpark(VirtualItemType /*item*/) {
    auto* hint = tessera::findChildById<engine::Node>(this, "btn_hint");
    if (hint == nullptr) {
        return;
    }
    if (auto* spark = engine::ParticleSystem::create("particle/hud_spark.plist")) {
        spark->setAutoRemoveOnFinish(true);
        spark->setPosition(getItemBtnPosition(kHintItem));
        spark->setGlobalZOrder(getGlobalZOrder());
        addChild(spark, 1000);
    }
    // A pulse still running is stopped first so that quick grants do not stack. The scales are
    // absolute, so after a pulse cut short the new one still ends at 1.0.
    hint->stopActionByTag(kSparkTag);
    engine::Action* pulse = engine::Sequence::create(
        engine::ScaleTo::create(0.1f, 0.8f), engine::ScaleTo::create(0.1f, 1.1f), engine::ScaleTo::create(0.1f, 1.0f));
    pulse->setTag(kSparkTag);
    hint->runAction(pulse);
}
