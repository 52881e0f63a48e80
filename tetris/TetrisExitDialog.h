#pragma once

#include "framework/scene/DialogBase.h"

/// The falling-block pause dialog. Reports 0 for "btn_replay" (a new game), 1 for "btn_exit" (home) and 2 for
/// "btn_play" (play on), each after dismissing. Made with init(0); main thread only.
class TetrisExitDialog : public tessera::DialogBase {
public:
    static constexpr int kReplay = 0;
    static constexpr int kExit = 1;
    static constexpr int kPlay = 2;

    using tessera::DialogBase::init;
    void makeContent() override;
};
