#pragma once

#include "framework/scene/DialogBase.h"

#include <string>

/// The Christmas season's offer of the Christmas skin: a highlighted text, "btn_try" (opens the skin list)
/// and "btn_close". The classic scene opens it when isReady() says so; building it counts the showing.
class ChristmasDialog : public tessera::DialogBase {
public:
    /// In season (26 November to 25 January, local date), from level 3, at most two showings a season, the
    /// second from the second local day after the first; the viewed Christmas skin stops it until more
    /// than 90 days have passed since the last showing, which also starts the count again (stored).
    [[nodiscard]] static bool isReady();

    /// Builds "layout/common/christmas_dialog.xml" and records the showing (count and time), whatever the
    /// player then taps.
    void makeContent() override;
};

/// "<B>" and "</B>" of a localised text turned into a font element in the active skin's colour
/// "richtextHighLight"; every marker is replaced, matched or not, and nothing else changes.
[[nodiscard]] std::string formatChristmasText(std::string text);
