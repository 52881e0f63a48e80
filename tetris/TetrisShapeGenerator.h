#pragma once

#include <string>

/// Draws falling-block pieces from the catalogue, each draw independent (no bag).
class TetrisShapeGenerator {
public:
    /// The pattern text of a uniformly drawn catalogue entry, from the shared random engine. Main thread only.
    static std::string generateShape();
};
