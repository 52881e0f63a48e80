#pragma once

#include "framework/scene/DialogBase.h"

#include <string>

namespace tessera {
class ShallowTouches;
}

/// The game-over dialog: the final score, the record it broke and the next one to reach, the player-level bar
/// that the game's experience flies into, a new game and the leaderboard. Creating it stores the score in the
/// dated records and clears the saved game. Reports 1 when "btn_new" is pressed. Main thread only.
class DoneDialog : public tessera::DialogBase {
public:
    using tessera::DialogBase::init;
    using tessera::DialogBase::showEnterAnimation;
    using tessera::DialogBase::showExitAnimation;

    static constexpr uint8_t kBackdropOpacity = 178;

    /// The records are read (title, next record) before this score is stored in them.
    bool init(int score, float delay = 0);
    void makeContent() override;
    /// Reads "continue used" of the saved game, which init clears only afterwards.
    void showEnterAnimation(float delay) override;
    void showExitAnimation() override;
    /// Crown, light, speakers and flowers for a broken record.
    void showNewRecordAnimation();
    void onEnterAnimationFinished();

    int score = 0;
    bool recordBroken = false;
    /// The points level and its experience when the dialog was made.
    int pointsLevel = 1;
    int pointsExp = 0;
    /// The broken record's type, 0 to 5, as the content was built.
    int recordType = 0;

private:
    void onExp();
    void onButtonParticle();
    void onFinish();

    tessera::ShallowTouches* m_shield = nullptr;
};

/// The "spine" value of a broken record type (0 to 5), from the Christmas folder when christmas.
[[nodiscard]] std::string doneSpineFor(int recordType, bool christmas);
