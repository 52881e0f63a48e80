#pragma once

#include <functional>
#include <string>

namespace engine {
class Node;
}

namespace shell_detail {

/// The layout document at `path` built with a copy of the current skin's values as its parameters, not
/// attached. Null (logged) when it builds nothing.
engine::Node* makeSkinnedLayout(const std::string& path);
/// Binds `onTap` to the flat button `id` under root; false (logged) when root has no such button.
bool bindButton(const engine::Node* root, const std::string& id, const std::function<void()>& onTap);

} // namespace shell_detail
