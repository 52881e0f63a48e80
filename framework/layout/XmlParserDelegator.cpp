/*
 * Turns parser events into a JSON tree: a start event adds an object to the innermost open
 * element, text adds a leaf, and an end event closes the element. The stack of open elements
 * carries the position from one event to the next. With a placeholder list, values stay as written
 * and the index path to each one holding "$" is recorded, so fillPlaceholders can later finish a
 * copy of the tree for given parameters.
 */
#include "framework/layout/XmlParserDelegator.h"

#include "framework/layout/XmlToJson.h"

#include <cstring>
#include <string>
#include <utility>

namespace tessera {

// The stack must not be empty.
nlohmann::json& XmlParserDelegator::childrenOfInnermost() {
    nlohmann::json& children = (*stack.back())["children"];
    // An attribute named "children" gives way to real children (appending to a string would throw).
    if (!children.is_array()) {
        children = nlohmann::json::array();
    }
    return children;
}

// With {"n": 5}, "$n" becomes the number 5, while "$m" names no member and stays the text "$m".
nlohmann::json XmlParserDelegator::attributeValue(const std::string& written, const nlohmann::json& params) {
    std::string value = paramReplace(written, params);
    // "$name" as the whole value takes the parameter itself, whatever its JSON type.
    if (!value.empty() && value[0] == '$' && params.is_object()) {
        const auto it = params.find(std::string_view(value).substr(1));
        if (it != params.end()) {
            return *it;
        }
    }
    return value;
}

void XmlParserDelegator::fillPlaceholders(nlohmann::json& tree, const std::vector<Placeholder>& placeholders,
                                          const nlohmann::json& params) {
    for (const Placeholder& p : placeholders) {
        nlohmann::json* element = &tree;
        // Text children count in these indices too; an empty path means the root.
        for (const size_t index : p.path) {
            element = &(*element)["children"][index];
        }
        nlohmann::json& value = (*element)[p.key];
        // A "children" attribute gave way to real children.
        if (value.is_string()) {
            value = attributeValue(p.written, params);
        }
    }
}

void XmlParserDelegator::startElement(const char* name, const char** atts) {
    nlohmann::json element = nlohmann::json::object();
    // Set before the attributes, so an attribute named "type" replaces the tag name.
    element["type"] = name;
    const bool nested = !stack.empty();
    if (nested && m_placeholders != nullptr) {
        // Taken before the element is appended, so the current size is the index it will get.
        m_path.push_back(childrenOfInnermost().size());
    }
    for (const char** a = atts; a != nullptr && a[0] != nullptr && a[1] != nullptr; a += 2) {
        if (m_placeholders == nullptr) {
            element[a[0]] = attributeValue(a[1], params);
            continue;
        }
        if (std::strchr(a[1], '$') != nullptr) {
            m_placeholders->push_back({m_path, a[0], a[1]});
        }
        element[a[0]] = a[1];
    }
    if (!nested) {
        root = std::move(element);
        stack.push_back(&root);
        return;
    }
    nlohmann::json& children = childrenOfInnermost();
    children.push_back(std::move(element));
    stack.push_back(&children.back());
}

void XmlParserDelegator::endElement(const char* /*name*/) {
    if (!stack.empty()) {
        stack.pop_back();
    }
    // The root has no index, so once a nested element is popped both sizes agree: closing a
    // grandchild leaves two open elements and two indices, and the last index goes.
    if (m_placeholders != nullptr && !m_path.empty() && stack.size() == m_path.size()) {
        m_path.pop_back();
    }
}

void XmlParserDelegator::textHandler(const char* text, size_t length) {
    // Text outside the top-level element has nothing to belong to.
    if (stack.empty()) {
        return;
    }
    childrenOfInnermost().push_back({{"type", "Text"}, {"text", std::string(text, length)}});
}

} // namespace tessera
