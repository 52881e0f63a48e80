#include "desktop/DemoScene.h"

#include "engine/base/Log.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/KeyboardListener.h"
#include "engine/render/Image.h"
#include "engine/render/SpriteFrame.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Scene.h"
#include "engine/text/Label.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/ListView.h"
#include "engine/ui/PageView.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace desktop {

namespace {

constexpr int kPanel = 32;

/// Three 32 x 32 frames: a rounded panel for boxes, an empty square and a tick for the check box.
bool makeWidgetFrames() {
    engine::SpriteFrameCache& frames = engine::SpriteFrameCache::shared();
    if (frames.getSpriteFrameByName("widgets/box.png") != nullptr) {
        return true;
    }
    int w = kPanel * 4;
    std::vector<uint8_t> px(static_cast<size_t>(w) * kPanel * 4, 0);
    auto put = [&](int x, int y, engine::Color4B c) {
        uint8_t* p = &px[(static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4];
        p[0] = c.r;
        p[1] = c.g;
        p[2] = c.b;
        p[3] = c.a;
    };
    for (int y = 0; y < kPanel; ++y) {
        for (int x = 0; x < kPanel; ++x) {
            int edge = std::min(std::min(x, y), std::min(kPanel - 1 - x, kPanel - 1 - y));
            put(x, y, edge < 2 ? engine::Color4B(120, 140, 200, 255) : engine::Color4B(250, 250, 252, 255));
            put(kPanel + x, y, edge < 2 ? engine::Color4B(255, 167, 38, 255) : engine::Color4B(255, 243, 224, 255));
            put(2 * kPanel + x, y, edge < 3 ? engine::Color4B(236, 239, 241, 255) : engine::Color4B(40, 44, 70, 255));
            // A tick: two strokes, a short one down to the right and a long one up to the right.
            bool shortStroke = x >= 6 && x <= 14 && std::abs((y - 16) - (x - 6)) <= 2;
            bool longStroke = x >= 12 && x <= 27 && std::abs((y - 24) + (x - 12)) <= 2;
            put(3 * kPanel + x, y, shortStroke || longStroke ? engine::Color4B(102, 187, 106, 255)
                                                             : engine::Color4B(0, 0, 0, 0));
        }
    }
    auto* image = new engine::Image();
    bool ok = image->initWithRawData(px.data(), px.size(), w, kPanel, engine::PixelFormat::RGBA8888);
    engine::Texture* texture = ok ? engine::TextureCache::shared().addImage(image, "widgets/atlas") : nullptr;
    image->release();
    if (texture == nullptr) {
        return false;
    }
    const char* names[] = {"widgets/box.png", "widgets/box_pressed.png", "widgets/check_bg.png",
                           "widgets/check_cross.png"};
    for (int i = 0; i < 4; ++i) {
        frames.addSpriteFrame(engine::SpriteFrame::createWithTexture(
                                  texture, engine::Rect(static_cast<float>(i * kPanel), 0, kPanel, kPanel)),
                              names[i]);
    }
    return true;
}

engine::Scale9Sprite* boxBackground(const char* frame) {
    return engine::Scale9Sprite::createWithSpriteFrameName(frame, {6, 6, 20, 20});
}

engine::Label* text(const std::string& string, float size, engine::Color3B color) {
    engine::Label* label = engine::Label::createWithSystemFont(string, "", size);
    if (label != nullptr) {
        label->setTextColor(engine::Color4B(color, 255));
    }
    return label;
}

/// Shows what was typed on the status line once Return ends the editing.
class StatusDelegate : public engine::ui::EditBoxDelegate {
public:
    /// Borrowed: the label lives in the same scene as the box that reports here.
    engine::Label* status = nullptr;
    void editBoxReturn(engine::ui::EditBox* box) override {
        if (status != nullptr) {
            status->setString(box->getText().empty() ? std::string("Nothing typed") : "Hello, " + box->getText());
        }
    }
};

} // namespace

engine::Scene* createWidgetsDemoScene() {
    if (!makeWidgetFrames()) {
        engine::logAt(engine::LogLevel::Error, "demo: the widget pictures could not be made");
        return nullptr;
    }
    engine::Scene* scene = engine::Scene::create();
    engine::Size visible = engine::Director::shared()->getVisibleSize();
    engine::Vec2 origin = engine::Director::shared()->getVisibleOrigin();
    float left = origin.x + 40;
    float width = visible.width - 80;
    float top = origin.y + visible.height;

    auto* page = engine::ui::Layout::create();
    page->setContentSize(visible);
    page->setPosition(origin);
    page->setBackGroundColor({30, 36, 64});
    scene->addChild(page, -10);

    engine::Label* status = text("Tap a row, or the box to type", 30, {236, 239, 241});
    if (status != nullptr) {
        status->setPosition(origin.x + visible.width / 2, top - 60);
        scene->addChild(status);
    }

    // The edit box: typed text goes to the status line when Return ends the editing.
    auto* edit = engine::ui::EditBox::create({width, 80}, boxBackground("widgets/box.png"),
                                             boxBackground("widgets/box_pressed.png"));
    edit->setPosition(origin.x + visible.width / 2, top - 160);
    edit->setFont("", 34);
    edit->setPlaceholderFont("", 34);
    edit->setFontColor(engine::Color3B(30, 36, 64));
    edit->setPlaceholderFontColor(engine::Color3B(150, 155, 170));
    edit->setPlaceHolder("Your name");
    edit->setMaxLength(24);
    edit->setInputMode(engine::ui::EditBox::InputMode::SINGLE_LINE);
    static StatusDelegate delegate;
    delegate.status = status;
    edit->setDelegate(&delegate);
    scene->addChild(edit);

    // A check box that masks the edit box's text.
    auto* check = engine::ui::CheckBox::create("widgets/check_bg.png", "widgets/check_cross.png",
                                               engine::ui::Widget::TextureResType::PLIST);
    check->setScale(1.5f);
    check->setPosition(left + 24, top - 260);
    check->addEventListener([edit](engine::Ref*, engine::ui::CheckBox::EventType type) {
        edit->setInputFlag(type == engine::ui::CheckBox::EventType::SELECTED ? engine::ui::EditBox::InputFlag::PASSWORD
                                                                            : engine::ui::EditBox::InputFlag::SENSITIVE);
    });
    scene->addChild(check);
    if (engine::Label* hint = text("Hide the text", 28, {236, 239, 241})) {
        hint->setAnchorPoint({0, 0.5f});
        hint->setPosition(left + 70, top - 260);
        scene->addChild(hint);
    }

    // A clipped list of rows: drag to scroll (the bar shows while it moves), tap a row to pick it.
    auto* list = engine::ui::ListView::create();
    float listHeight = visible.height * 0.42f;
    list->setContentSize({width, listHeight});
    list->setPosition({left, top - 310 - listHeight});
    list->setItemsMargin(8);
    list->setBackGroundColor({20, 24, 44});
    list->setScrollBarColor({236, 239, 241});
    list->setScrollBarOpacity(160);
    list->setGravity(engine::ui::ListView::Gravity::CENTER_HORIZONTAL);
    for (int i = 0; i < 20; ++i) {
        auto* row = engine::ui::Layout::create();
        row->setContentSize({width - 40, 70});
        row->setBackGroundColor(i % 2 == 0 ? engine::Color3B(92, 107, 192) : engine::Color3B(41, 182, 246));
        row->setTouchEnabled(true);
        std::string name = "Row " + std::to_string(i + 1);
        if (engine::Label* label = text(name, 30, {255, 255, 255})) {
            label->setPosition((width - 40) / 2, 35);
            row->addChild(label);
        }
        row->addClickEventListener([status, name](engine::Ref*) {
            if (status != nullptr) {
                status->setString("Picked " + name);
            }
        });
        list->pushBackCustomItem(row);
    }
    scene->addChild(list);

    // Three pages with the page dots.
    auto* pages = engine::ui::PageView::create();
    float pagesHeight = top - 310 - listHeight - 40 - (origin.y + 30);
    pages->setContentSize({width, std::max(80.0f, pagesHeight)});
    pages->setPosition({left, origin.y + 30});
    pages->setIndicatorEnabled(true);
    const engine::Color3B colors[] = {{244, 87, 84}, {255, 167, 38}, {102, 187, 106}};
    for (int i = 0; i < 3; ++i) {
        auto* card = engine::ui::Layout::create();
        card->setContentSize(pages->getContentSize());
        card->setBackGroundColor(colors[i]);
        if (engine::Label* label = text("Page " + std::to_string(i + 1), 34, {255, 255, 255})) {
            label->setPosition(pages->getContentSize().width / 2, pages->getContentSize().height * 0.6f);
            card->addChild(label);
        }
        pages->addPage(card);
    }
    scene->addChild(pages);

    auto* keys = engine::KeyboardListener::create();
    keys->onKeyReleased = [](engine::KeyCode code, engine::Event*) {
        if (code == engine::KeyCode::Back) {
            engine::Director::shared()->end();
        }
    };
    engine::Director::shared()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, scene);
    return scene;
}

} // namespace desktop
