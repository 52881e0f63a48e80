#pragma once

/// Told by the tray about the game; the classic scene listens. Not owned.
class DrawerStatusListener {
public:
    /// No piece of the tray fits on the board.
    virtual void onAllShapeDisabled() = 0;
    /// A new set was dealt.
    virtual void onNewShapeGenerated() = 0;

protected:
    ~DrawerStatusListener() = default;
};
