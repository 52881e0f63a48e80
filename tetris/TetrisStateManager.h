#pragma once

/// The falling-block mode's saved state. In this build it holds only the mode's lock rule; the saved game
/// comes with the mode's scene. Process-wide, created on first use. Main thread only.
class TetrisStateManager {
public:
    static TetrisStateManager* shared();

    /// The mode opens at classic level 5.
    [[nodiscard]] bool isLocked() const;

    static constexpr int kUnlockLevel = 5;

private:
    TetrisStateManager() = default;
};
