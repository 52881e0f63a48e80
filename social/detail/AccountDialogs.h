#pragma once

#include <nlohmann/json_fwd.hpp>

#include <functional>
#include <string>

namespace engine {
class Node;
}

// What the account dialogs share. Main thread.
namespace social::detail {

/// The layout at `path` built with a copy of the active skin's values plus `extra`'s keys; not attached.
/// Null (logged, naming `who`) when it builds nothing.
engine::Node* makeSkinnedLayout(const char* who, const std::string& path, const nlohmann::json& extra);
/// Binds `onTap` to the flat button `id` under root; a missing button is logged.
void bindButton(const char* who, const engine::Node* root, const std::string& id, const std::function<void()>& onTap);
/// Takes the Apple button off: the Java side cannot sign in with Apple.
void removeAppleButton(const engine::Node* root);
/// Puts the description's centre 86 points below the icon's bottom edge, whatever its number of lines.
void placeUnderIcon(const engine::Node* root, const std::string& labelId, const std::string& iconId);

} // namespace social::detail
