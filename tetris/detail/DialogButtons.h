#pragma once

#include <string>

namespace engine {
class Node;
}
namespace tessera {
class DialogBase;
class FlatButton;
} // namespace tessera

namespace tetris_detail {

/// The button `id` under content dismisses the dialog and then reports `code`. Null (logged) when there is none.
tessera::FlatButton* bindResult(tessera::DialogBase* dialog, engine::Node* content, const std::string& id, int code);

} // namespace tetris_detail
