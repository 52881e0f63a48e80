#pragma once

#include "framework/widgets/GoodPageView.h"

/// The picture pages: laid out as a list, spaced by a margin that grows on screens wider than the design
/// width, and drawing each page on its first visibility. Main thread only.
class PuzzlePageView : public tessera::GoodPageView {
public:
    bool init() override;
    void ensureVisiblePage() override;

protected:
    void remedyLayoutParameter(engine::ui::Widget* item) override;
};
