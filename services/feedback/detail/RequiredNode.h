#pragma once

#include "engine/base/Log.h"
#include "engine/scene/Node.h"

#include "framework/scene/NodeTemplates.h"

#include <string>

namespace tessera::detail {

/// The node `id` of kind T under root; null, logged with the document and the id, when it is missing.
template <typename T> T* requiredNode(const engine::Node* root, const std::string& document, const char* id) {
    T* found = root != nullptr ? ::tessera::findChildById<T>(root, id) : nullptr;
    if (found == nullptr) {
        engine::logAt(engine::LogLevel::Error, "Feedback: '%s' has no '%s' of the kind the form needs",
                      document.c_str(), id);
    }
    return found;
}

} // namespace tessera::detail
