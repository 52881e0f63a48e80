/*
 * Gives GoogleTest failure messages an IVec2 as "(3, 4)", found by argument-dependent lookup.
 */
#pragma once

#include "classic/IVec2.h"

#include <ostream>

inline void PrintTo(const IVec2& v, std::ostream* os) {
    *os << "(" << v.x << ", " << v.y << ")";
}
