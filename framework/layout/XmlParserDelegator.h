#pragma once

#include "engine/io/SaxParser.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <string>
#include <vector>

namespace tessera {

/// Builds the JSON tree of one XML document from the engine's SAX events: every element becomes an object
/// with "type", one member per attribute (placeholders substituted) and, when it has content, "children".
/// One per conversion, on the converting function's stack; main thread only.
class XmlParserDelegator : public engine::SaxDelegator {
public:
    /// An attribute value that holds "$", kept as written: `path` is the child indices from the root.
    struct Placeholder {
        std::vector<size_t> path;
        std::string key;
        std::string written;
    };

    explicit XmlParserDelegator(const nlohmann::json& parameters) : params(parameters) {}
    /// Substitutes nothing: attribute values stay as written, and each one holding "$" is listed in
    /// `placeholders` for fillPlaceholders.
    explicit XmlParserDelegator(std::vector<Placeholder>* placeholders) : m_placeholders(placeholders) {}

    /// The value an attribute written as `written` takes with `params`.
    static nlohmann::json attributeValue(const std::string& written, const nlohmann::json& params);
    /// Puts the filled value of every placeholder into `tree`, a tree converted with a placeholder list.
    static void fillPlaceholders(nlohmann::json& tree, const std::vector<Placeholder>& placeholders,
                                 const nlohmann::json& params);

    void startElement(const char* name, const char** atts) override;
    void endElement(const char* name) override;
    void textHandler(const char* text, size_t length) override;

    nlohmann::json params;
    /// The converted top-level element; null until the first element starts.
    nlohmann::json root;
    /// The open elements, innermost last. A parent's "children" only grows while it is innermost, so
    /// these pointers stay valid.
    std::vector<nlohmann::json*> stack;

private:
    nlohmann::json& childrenOfInnermost();

    std::vector<Placeholder>* m_placeholders = nullptr;
    /// The child index of each open element but the root, when listing placeholders.
    std::vector<size_t> m_path;
};

} // namespace tessera
