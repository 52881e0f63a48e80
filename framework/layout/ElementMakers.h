#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace engine {
class Label;
}

// Makers of the layout elements that carry many attributes of their own. Each returns an autoreleased
// node that is not attached; the node maker attaches and aligns it. Main thread only.

namespace tessera {

class SpineAnimation;

/// The "Label" element: the localised "text" in the face chosen by "font", "system", "bold" and "light",
/// sized by "textSize" (24), fitted or wrapped by "width"/"height"/"autoScale", with colour, shadow,
/// alignment and outline. Null only when no font can be loaded.
engine::Label* createLabel(const nlohmann::json& element);
/// The "BMFont" element: the localised "text" in the bitmap font file "font". Null when the font is missing.
engine::Label* createBMFontLabel(const nlohmann::json& element);
/// The element's "font" when not empty, else the app's bold or regular font name by "bold".
[[nodiscard]] std::string getFontName(const nlohmann::json& element);
/// The "Spine" element: the skeleton "src" (".json" added unless it ends in ".json" or ".skel") with the atlas
/// "atlas" (else src + ".atlas"), its "Animation" and "Random" children and "skin". Null when it cannot load.
SpineAnimation* createSpine(const nlohmann::json& element);

} // namespace tessera
