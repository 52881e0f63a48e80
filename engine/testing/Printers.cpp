/*
 * Writes the engine's geometry and colour values as readable text for GoogleTest failure messages,
 * with the type name in front.
 */
#include "engine/testing/Printers.h"

namespace engine {
void PrintTo(const Vec2& v, std::ostream* os) { *os << "Vec2(" << v.x << ", " << v.y << ")"; }
void PrintTo(const Size& s, std::ostream* os) { *os << "Size(" << s.width << " x " << s.height << ")"; }
void PrintTo(const Rect& r, std::ostream* os) {
    *os << "Rect(" << r.origin.x << ", " << r.origin.y << ", " << r.size.width << " x " << r.size.height << ")";
}
// Unary + promotes the components to int; a byte-sized one would otherwise print as a character,
// 65 as A.
void PrintTo(const Color3B& c, std::ostream* os) { *os << "Color3B(" << +c.r << ", " << +c.g << ", " << +c.b << ")"; }
void PrintTo(const Color4B& c, std::ostream* os) {
    *os << "Color4B(" << +c.r << ", " << +c.g << ", " << +c.b << ", " << +c.a << ")";
}
void PrintTo(const Color4F& c, std::ostream* os) {
    *os << "Color4F(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}
} // namespace engine
