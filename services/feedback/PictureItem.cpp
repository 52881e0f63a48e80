/*
 * Turns a layout and a picture path into a tile with two actions: a tap on the layout's root opens
 * the picture over the current scene, and the delete button passes the request to onDelete. The
 * tile does not remove itself.
 */
#include "services/feedback/PictureItem.h"

#include "engine/scene/Scene.h"

#include "framework/layout/Align.h"
#include "framework/layout/CustomNodeMaker.h"
#include "framework/widgets/FlatButton.h"
#include "framework/widgets/PictureView.h"
#include "services/feedback/detail/RequiredNode.h"

namespace tessera {

bool PictureItem::init(const std::string& layout, const std::string& picture) {
    if (!Widget::init()) {
        return false;
    }
    path = picture;
    // path goes in as the layout's pic_src value, so it is set first.
    content = makeNodeWithXml(this, layout, {{"pic_src", path}});
    auto* button = dynamic_cast<FlatButton*>(content);
    auto* remove = detail::requiredNode<FlatButton>(content, layout, "delete_btn");
    if (button == nullptr || remove == nullptr) {
        if (content != nullptr && button == nullptr) {
            engine::logAt(engine::LogLevel::Error, "Feedback: the root of '%s' is not a button", layout.c_str());
        }
        return false;
    }
    setContentSize(content->getContentSize());
    // Centred by its middle, whatever anchor the layout's root has.
    content->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    Align(content).centerX(0).centerY(0);
    remove->setCallBack([this] {
        if (onDelete) {
            onDelete(0);
        }
    });
    button->setCallBack([this] { previewPicture(); });
    return true;
}

void PictureItem::previewPicture() {
    engine::Scene* scene = getSceneOnScreen();
    if (scene == nullptr) {
        return;
    }
    // The view is a child of the scene, not of this tile, so removing the tile leaves it open.
    if (auto* view = tessera::create<PictureView>(path)) {
        scene->addChild(view, kDialogZOrder);
    }
}

} // namespace tessera
