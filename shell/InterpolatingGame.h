#pragma once

#include "engine/scene/Node.h"

/// A strip of four of the maker's other games, each button opening its store page. Its children are the
/// layout's, placed at the strip's origin; it never closes or changes. Main thread only.
class InterpolatingGame : public engine::Node {
public:
    /// Builds the content; false only when the node cannot be made.
    bool init() override;
    void makeContent();
};
