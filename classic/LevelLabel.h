#pragma once

#include <string>

namespace engine {
class Label;
class Node;
} // namespace engine

/// The golden outlined label of the level pages: Kanit Bold where the language's TrueType fonts serve,
/// else the bold system font. Added to parent when it is not null; null when the font cannot be loaded
/// (logged). `size` in points. Main thread only.
engine::Label* makeLevelLabel(engine::Node* parent, const std::string& text, float size);
