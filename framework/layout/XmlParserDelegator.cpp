#include "framework/layout/XmlParserDelegator.h"

#include "framework/layout/XmlToJson.h"

#include <string>
#include <utility>

namespace tessera {

nlohmann::json& XmlParserDelegator::childrenOfInnermost() {
    nlohmann::json& children = (*stack.back())["children"];
    // An attribute named "children" gives way to real children (appending to a string would throw).
    if (!children.is_array()) {
        children = nlohmann::json::array();
    }
    return children;
}

void XmlParserDelegator::startElement(const char* name, const char** atts) {
    nlohmann::json element = nlohmann::json::object();
    element["type"] = name;
    for (const char** a = atts; a != nullptr && a[0] != nullptr && a[1] != nullptr; a += 2) {
        std::string value = paramReplace(a[1], params);
        // "$name" as the whole value takes the parameter itself, whatever its JSON type.
        if (!value.empty() && value[0] == '$' && params.is_object()) {
            const auto it = params.find(std::string_view(value).substr(1));
            if (it != params.end()) {
                element[a[0]] = *it;
                continue;
            }
        }
        element[a[0]] = std::move(value);
    }
    if (stack.empty()) {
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
}

void XmlParserDelegator::textHandler(const char* text, size_t length) {
    // Text outside the top-level element has nothing to belong to.
    if (stack.empty()) {
        return;
    }
    childrenOfInnermost().push_back({{"type", "Text"}, {"text", std::string(text, length)}});
}

} // namespace tessera
