#pragma once

#include "shell/MoreGameProduct.h"

#include <string>

namespace engine {
class Node;
}
namespace tessera {
class FlatButton;
}

namespace shell_detail {

/// Binds the catalogue button of `type` under root: a tap sends eventPrefix + the product's word, then opens
/// its store link with `campaign` (nothing opens when the catalogue has no link). The button, or null (logged)
/// when the catalogue or the layout lacks it.
tessera::FlatButton* bindProductButton(const engine::Node* root, kMoreGameProductType type,
                                       const std::string& eventPrefix, const std::string& campaign);

} // namespace shell_detail
