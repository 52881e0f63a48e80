#pragma once

#include "framework/scene/DialogBase.h"

#include <vector>

namespace tessera {
class FlatButton;
}

/// The game's five-star rating prompt, due at the finished-game thresholds of the remote value "rate_interval".
/// Five stars and submit send the player to the store's rating page, fewer open the feedback form; either way
/// the prompt never comes back. Closing it lets the next threshold bring it back. Main thread only.
class RateDialog : public tessera::DialogBase {
public:
    /// Whether the prompt is due now; a true answer has already counted the showing (the caller shows the
    /// dialog exactly then). The argument is not used.
    static bool isReady(int n);

    using tessera::DialogBase::init;
    void makeContent() override;
    /// The board from "layout/common/rate_dialog.xml" with the active skin's values; its stars and submit bound.
    void createBoard();
    /// Lights the stars up to the chosen one and sets the text and the submit button for the choice.
    void updateStarButtons();
    /// Places the close button, the icon, the star row, the submit button and the text; the board's height
    /// follows the text.
    void doLayout();

    std::vector<tessera::FlatButton*> starButtons;
    /// -1 before a choice, else the index of the tapped star (4 is five stars).
    int selectedStar = -1;

private:
    void submit();
};
