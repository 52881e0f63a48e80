#pragma once

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

#include <ostream>

// GoogleTest finds these by argument-dependent lookup, so failures print values, not bytes.
namespace engine {
void PrintTo(const Vec2& v, std::ostream* os);
void PrintTo(const Size& s, std::ostream* os);
void PrintTo(const Rect& r, std::ostream* os);
void PrintTo(const Color3B& c, std::ostream* os);
void PrintTo(const Color4B& c, std::ostream* os);
void PrintTo(const Color4F& c, std::ostream* os);
} // namespace engine
