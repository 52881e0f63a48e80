#pragma once

#include "engine/ui/Widget.h"

#include <nlohmann/json.hpp>

#include <string>

namespace tessera {

/// One topic row of the feedback form: a label and a check box; a tap anywhere on the row toggles it. Sized
/// as its layout's root. Owned by the topic list. Main thread only.
class FeedbackItem : public engine::ui::Widget {
public:
    using engine::ui::Widget::init;
    /// False (logged with the document and the id) when the layout lacks "label_text", "check_box" or
    /// "btn_item". `option` goes into the message; `label` is shown.
    bool init(const std::string& layout, const nlohmann::json& params, const std::string& option,
              const std::string& label);
    [[nodiscard]] bool isSelected() const;

    std::string option;
    engine::Node* content = nullptr;
};

} // namespace tessera
