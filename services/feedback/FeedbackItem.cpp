/*
 * Builds one topic row from a layout and keeps the topic key beside its check box, so the form can
 * ask each row whether it is selected and read its key.
 */
#include "services/feedback/FeedbackItem.h"

#include "engine/text/Label.h"
#include "engine/ui/CheckBox.h"

#include "framework/layout/Align.h"
#include "framework/layout/CustomNodeMaker.h"
#include "framework/widgets/FlatButton.h"
#include "services/feedback/detail/RequiredNode.h"

namespace tessera {

bool FeedbackItem::init(const std::string& layout, const nlohmann::json& params, const std::string& topic,
                        const std::string& label) {
    if (!Widget::init()) {
        return false;
    }
    option = topic;
    content = makeNodeWithXml(this, layout, params);
    auto* text = detail::requiredNode<engine::Label>(content, layout, "label_text");
    auto* check = detail::requiredNode<engine::ui::CheckBox>(content, layout, "check_box");
    auto* row = detail::requiredNode<FlatButton>(content, layout, "btn_item");
    // content is dereferenced only after this test, so a layout that yields none of these nodes
    // ends here.
    if (text == nullptr || check == nullptr || row == nullptr) {
        return false;
    }
    text->setString(label);
    // Only the row's button toggles, so a tap on the box itself does not count twice.
    check->setTouchEnabled(false);
    // The bare pointer is sound because the button and the box belong to the same row.
    row->setCallBack([check] { check->setSelected(!check->isSelected()); });
    setContentSize(content->getContentSize());
    // Centred by its middle, whatever anchor the layout's root has.
    content->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    Align(content).centerX(0).centerY(0);
    return true;
}

// Looks the box up by id at each call, and answers false if there is none.
bool FeedbackItem::isSelected() const {
    const auto* check = findChildById<engine::ui::CheckBox>(this, "check_box");
    return check != nullptr && check->isSelected();
}

} // namespace tessera
