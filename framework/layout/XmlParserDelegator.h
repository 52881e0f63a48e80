#pragma once

#include "engine/io/SaxParser.h"

#include <nlohmann/json.hpp>

#include <cstddef>
#include <vector>

namespace tessera {

/// Builds the JSON tree of one XML document from the engine's SAX events: every element becomes an object
/// with "type", one member per attribute (placeholders substituted) and, when it has content, "children".
/// One per conversion, on the converting function's stack; main thread only.
class XmlParserDelegator : public engine::SaxDelegator {
public:
    explicit XmlParserDelegator(const nlohmann::json& parameters) : params(parameters) {}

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
};

} // namespace tessera
