#pragma once

#include "engine/scene/Node.h"

/// The banner that celebrates breaking one of the five period records during play; fades and removes itself
/// when its light has played. Main thread only.
class BreakRecordsAnim : public engine::Node {
public:
    /// Shows the banner of the record that score breaks, on the current classic scene; nothing without one or
    /// without a broken record.
    static void show(int score);

    using engine::Node::init;
    /// False when score breaks no record.
    bool init(int score);
};
