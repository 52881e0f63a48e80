#pragma once

namespace tessera {

/// A page of a GoodPageView that builds its content the first time it becomes visible, once in its
/// lifetime. Implemented beside a widget base.
class GoodPageItem {
public:
    virtual ~GoodPageItem() = default;
    virtual void loadContent() = 0;
    /// Calls loadContent the first time only.
    void onPageVisible() {
        if (!built) {
            built = true;
            loadContent();
        }
    }
    [[nodiscard]] bool isBuilt() const { return built; }

protected:
    bool built = false;
};

} // namespace tessera
