#include "desktop/demo/DemoLayout.h"

#include "engine/base/Log.h"
#include "engine/scene/ColorLayer.h"
#include "engine/scene/Director.h"
#include "engine/text/Label.h"

#include "framework/layout/LayoutValues.h"
#include "framework/layout/XmlToJson.h"
#include "framework/scene/NodeTemplates.h"
#include "framework/widgets/FlatButton.h"

#include <nlohmann/json.hpp>

namespace desktop::demo {

namespace {

engine::Node* makeElement(const nlohmann::json& element) {
    const std::string type = tessera::getString(element, "type");
    if (type == "Page") {
        return engine::ColorLayer::create(tessera::getColor(element, "color"));
    }
    if (type == "Panel") {
        const engine::Size size = tessera::getSize(element, "size");
        engine::ColorLayer* panel = engine::ColorLayer::create(tessera::getColor(element, "color"), size.width, size.height);
        if (panel != nullptr) {
            panel->setIgnoreAnchorPointForPosition(false);
            panel->setAnchorPoint({0.5f, 0.5f});
        }
        return panel;
    }
    if (type == "Text") {
        engine::Label* label = engine::Label::createWithSystemFont(tessera::getString(element, "text"), "",
                                                                   tessera::getFloat(element, "fontSize", 30));
        if (label != nullptr && element.contains("color")) {
            label->setTextColor(tessera::getColor(element, "color"));
        }
        return label;
    }
    if (type == "Button") {
        auto* button = tessera::create<tessera::FlatButton>(std::string());
        if (button != nullptr) {
            const engine::Color4B colour = tessera::getColor(element, "color");
            button->setBackgroundColor(colour, engine::Color4B(colour.r / 2, colour.g / 2, colour.b / 2, 255));
            button->setText(tessera::getString(element, "text"), 40);
            button->setContentSize(tessera::getSize(element, "size"));
        }
        return button;
    }
    engine::logAt(engine::LogLevel::Warning, "demo layout: no element '%s'", type.c_str());
    return nullptr;
}

engine::Node* build(engine::Node* parent, const nlohmann::json& element) {
    engine::Node* node = makeElement(element);
    if (node == nullptr) {
        return nullptr;
    }
    if (element.contains("id")) {
        node->setName(tessera::getString(element, "id"));
    }
    if (element.contains("pos")) {
        node->setPosition(tessera::getVec2(element, "pos"));
    }
    if (parent != nullptr) {
        parent->addChild(node);
    }
    if (const auto children = element.find("children"); children != element.end() && children->is_array()) {
        for (const nlohmann::json& child : *children) {
            build(node, child);
        }
    }
    return node;
}

} // namespace

engine::Node* buildLayout(engine::Node* parent, const std::string& name) {
    const nlohmann::json tree = tessera::xmlToJson(TESSERA_DEMO_DIR "/layout/" + name + ".xml", nullptr);
    if (!tree.is_object()) {
        engine::logAt(engine::LogLevel::Error, "demo layout: '%s' did not load", name.c_str());
        return nullptr;
    }
    return build(parent, tree);
}

} // namespace desktop::demo
