/*
 * Maps a colour to its one-byte pixel number by linear search, adding new colours at the end so
 * numbers already handed out stay valid.
 */
#include "tangram/Palette.h"

#include "engine/base/Log.h"

#include <algorithm>

uint8_t Palette::pixelOf(uint32_t color) {
    auto it = std::find(m_colors.begin(), m_colors.end(), color);
    if (it != m_colors.end()) {
        return static_cast<uint8_t>(it - m_colors.begin() + 1);
    }
    // A pixel is one byte: 255 colours at most.
    ENGINE_CHECK_RETURN(m_colors.size() < 255, 0, "Palette: full (255 colours); colour %08x dropped", color);
    m_colors.push_back(color);
    return static_cast<uint8_t>(m_colors.size());
}
