/*
 * Builds node trees from layout documents and adds the game's own widgets to the element types of
 * the base maker. Both entry functions ask mayOpen first, then keep an entry on a shared stack
 * while they obtain the JSON tree and hand it to a fresh maker. The base makeNode tries
 * makeCustomNode before its built-in types, and a "CustomNode" element calls back into
 * makeNodeWithXml, so the stack mirrors the nesting. The stack is a plain static without a lock.
 */
#include "framework/layout/CustomNodeMaker.h"

#include "engine/base/Log.h"
#include "engine/scene/Node.h"
#include "engine/text/Label.h"

#include "framework/anim/Labels.h"
#include "framework/i18n/Localization.h"
#include "framework/layout/LayoutValues.h"
#include "framework/layout/XmlToJson.h"
#include "framework/layout/detail/LayoutCache.h"
#include "framework/scene/NodeTemplates.h"

#include "bridge/Maple.h"
#include "classic/Drawer.h"
#include "classic/LevelProgress.h"
#include "classic/Metrics.h"
#include "classic/PointsProgress.h"
#include "classic/PointsUpButton.h"
#include "economy/CoinHud.h"
#include "economy/PiggyBank.h"
#include "economy/PiggyBankButton.h"
#include "shell/MaskDialog.h"
#include "social/Avatar.h"

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <iterator>
#include <vector>

namespace tessera {

namespace {

engine::Node* makeVersion(const nlohmann::json& element) {
    // The 30 applies only when "fontSize" is absent; one that is present but unreadable gives 0.
    const float size = element.contains("fontSize") ? static_cast<float>(getInt(element, "fontSize", 0)) : 30.0f;
    return makeBoldLabel(nullptr, L_STR("Version ") + maple::getVersion(), size, getColor(element, "color"));
}

// "w" or "w,h": numbers, each optionally a percentage.
bool isSizeText(const std::string& text) {
    std::vector<std::string> parts;
    split(text, ',', std::back_inserter(parts));
    // split drops an empty last piece, so "300," passes as one part, while the empty text has no
    // parts and "300,,200" has three; both fail.
    return (parts.size() == 1 || parts.size() == 2) &&
           std::all_of(parts.begin(), parts.end(), [](const std::string& part) {
               char* end = nullptr;
               std::strtod(part.c_str(), &end);
               const bool read = end != part.c_str();
               // The number must fill the whole part, save for one closing '%': "50%" passes,
               // "50%x" and "50px" do not.
               return read && (*end == '\0' || (*end == '%' && end[1] == '\0'));
           });
}

engine::Node* makeMaskDialog(const nlohmann::json& element) {
    engine::Size size;
    const std::string text = getString(element, "size");
    if (isSizeText(text)) {
        // A single number sets the width and leaves the height at 0: "300" gives 300 by 0.
        parseSize(text, &size);
    } else {
        engine::logAt(engine::LogLevel::Warning, "CustomNodeMaker: MaskDialog size '%s' is not 'width,height'; size 0",
                      text.c_str());
    }
    return make<MaskDialog>(nullptr, size, getString(element, "title"));
}

// The documents being built, outermost first: "CustomNode" nesting is bounded by depth and by path.
std::vector<std::string>& openDocuments() {
    static std::vector<std::string> open;
    return open;
}

struct OpenDocument {
    // Push and pop are tied to scope so that an early return or an exception cannot leave a stale
    // path behind. A copy would pop twice and remove an outer document's entry, hence the deleted
    // copying.
    explicit OpenDocument(const std::string& path) { openDocuments().push_back(path); }
    ~OpenDocument() { openDocuments().pop_back(); }
    OpenDocument(const OpenDocument&) = delete;
    OpenDocument& operator=(const OpenDocument&) = delete;
};

bool mayOpen(const std::string& path, bool isFile) {
    const std::vector<std::string>& open = openDocuments();
    // Asked before the new entry is pushed: with 16 documents open, the seventeenth is refused.
    if (static_cast<int>(open.size()) >= kMaxLayoutNesting) {
        engine::logAt(engine::LogLevel::Error, "makeNodeWithXml: layouts nest deeper than %d at '%s'; it makes no node",
                      kMaxLayoutNesting, path.c_str());
        return false;
    }
    // Paths are compared as exact text. Two spellings of one document are not recognised as a loop
    // and end at the depth limit instead.
    if (isFile && std::find(open.begin(), open.end(), path) != open.end()) {
        engine::logAt(engine::LogLevel::Error,
                      "makeNodeWithXml: '%s' includes itself through a CustomNode; it makes no node", path.c_str());
        return false;
    }
    return true;
}

engine::Node* build(engine::Node* parent, const nlohmann::json& tree) {
    try {
        CustomNodeMaker maker;
        return maker.makeNode(parent, tree);
    } catch (const std::exception& e) {
        engine::logAt(engine::LogLevel::Error, "makeNodeWithXml: building stopped: %s", e.what());
    } catch (...) {
        engine::logAt(engine::LogLevel::Error, "makeNodeWithXml: building stopped by an unknown error");
    }
    return nullptr;
}

} // namespace

// The base builds children through this same virtual method, so game widgets work at any depth of
// the tree.
engine::Node* CustomNodeMaker::makeNode(engine::Node* parent, const nlohmann::json& element) {
    return NodeMaker::makeNode(parent, element);
}

engine::Node* CustomNodeMaker::makeCustomNode(const nlohmann::json& element) {
    // A type that is not a string matches nothing; element is an object here (makeNode checks).
    const auto found = element.find("type");
    if (found == element.end() || !found->is_string()) {
        // Null is not an error here: it sends the base maker on to its built-in types.
        return nullptr;
    }
    const std::string& type = found->get_ref<const std::string&>();
    if (type == "MaskDialog") {
        return makeMaskDialog(element);
    }
    // The coin counters; a failed init makes no node.
    if (type == "GameCoinHud") {
        return tessera::create<GameCoinHud>();
    }
    if (type == "HomeCoinHud") {
        return tessera::create<HomeCoinHud>();
    }
    if (type == "ShopCoinHud") {
        return tessera::create<ShopCoinHud>();
    }
    if (type == "PiggyBank") {
        return tessera::create<PiggyBank>();
    }
    if (type == "PiggyBankButton") {
        return tessera::create<PiggyBankButton>();
    }
    if (type == "PointsProgress") {
        engine::Size size;
        parseSize(getString(element, "size"), &size);
        return tessera::create<PointsProgress>(size);
    }
    if (type == "PointsUpButton") {
        return tessera::create<PointsUpButton>();
    }
    if (type == "Avatar") {
        return make<Avatar>(nullptr, "");
    }
    if (type == "LevelProgress") {
        return make<LevelProgress>(nullptr);
    }
    if (type == "Drawer") {
        // The classic tray, built for the board's cell size; a failed init makes no node.
        return tessera::create<Drawer>(Metrics().cellSize);
    }
    if (type == "Version") {
        return makeVersion(element);
    }
    if (type == "CustomNode") {
        // The nested root is made without a parent because the base maker attaches it. It gets
        // null for params, not the outer document's. The base then applies this element's own
        // attributes and children to that root, so a "scale" given here replaces the one set
        // inside.
        return makeNodeWithXml(nullptr, getString(element, "src"), nullptr);
    }
    return nullptr;
}

engine::Node* makeNodeWithXml(engine::Node* parent, const std::string& path, const nlohmann::json& params) {
    if (!mayOpen(path, true)) {
        return nullptr;
    }
    // Must be a named object that lives until the return, since nested "CustomNode" elements look
    // for this path while build runs.
    OpenDocument open(path);
    const detail::FilledLayout layout = detail::fillLayout(path, params);
    return build(parent, layout.tree());
}

engine::Node* makeNodeWithXmlData(engine::Node* parent, const std::string& xml, const nlohmann::json& params) {
    if (!mayOpen("(text)", false)) {
        return nullptr;
    }
    // Text in memory has no path to compare, but its entry still counts towards the nesting limit.
    OpenDocument open("");
    return build(parent, xmlDataToJson(xml, params));
}

} // namespace tessera
