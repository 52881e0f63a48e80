#pragma once

#include "engine/ui/Widget.h"

#include <functional>
#include <string>

namespace tessera {

/// One attached picture: shows the picture, opens it full-screen on a tap, and asks to be removed through
/// "delete_btn". Owned by the picture list. Main thread only.
class PictureItem : public engine::ui::Widget {
public:
    using engine::ui::Widget::init;
    /// False (logged) when the layout builds nothing, its root is not a button, or it lacks "delete_btn".
    bool init(const std::string& layout, const std::string& path);
    /// Shows the picture full-screen over the scene on screen; nothing without one or when it cannot load.
    void previewPicture();

    /// Called with 0 by "delete_btn"; empty until the form sets it.
    std::function<void(int)> onDelete;
    engine::Node* content = nullptr;
    std::string path;
};

} // namespace tessera
