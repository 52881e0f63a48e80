#pragma once

#include "engine/base/RefPtr.h"

#include "framework/scene/DialogBase.h"
#include "framework/widgets/ShallowTouches.h"

#include <string>

namespace engine {
class Node;
}
namespace tessera {
class SpineAnimation;
} // namespace tessera

/// The end of a falling-block game: the final score counting up, a celebration, and "btn_new" (0, a new game)
/// or "btn_back" (1, home), each dismissing first. The buttons stay blocked until the entrance document calls
/// "finish" (at once when the document does not run). Made with init(score); main thread only.
class TetrisDoneDialog : public tessera::DialogBase {
public:
    static constexpr int kNewGame = 0;
    static constexpr int kBack = 1;

    using tessera::DialogBase::init;
    bool init(int score);
    void makeContent() override;
    using tessera::DialogBase::showEnterAnimation;
    /// The backdrop fades in after delay + 0.3 s, then the celebration.
    void showEnterAnimation(float delay) override;

    /// "spine/done/done_best_<name>" (.json, .atlas) added to parent: "done_<name>_start" on track 1, then
    /// "done_<name>_stop" looping on track 2. Null when the skeleton does not load.
    static tessera::SpineAnimation* createDoneSpine(engine::Node* parent, const std::string& name);
    /// The crown, the two speakers and the flowers; at every end of a game.
    void showNewRecordAnimation();
    void onEnterAnimationFinished();

    [[nodiscard]] int getScore() const { return m_score; }
    /// Non-null while the buttons are blocked.
    [[nodiscard]] tessera::ShallowTouches* getBlocker() const { return m_blocker.get(); }

private:
    void removeBlocker();

    int m_score = 0;
    engine::RefPtr<tessera::ShallowTouches> m_blocker;
};
