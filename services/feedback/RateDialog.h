#pragma once

#include "framework/scene/DialogBase.h"

/// The five-star rating prompt. Not built yet: the prompt is never due, nothing is counted, and init fails
/// (logged once), so opening it shows nothing. Main thread only.
class RateDialog : public tessera::DialogBase {
public:
    using tessera::DialogBase::init;

    /// Whether the prompt is due now; the argument is not used. False in this build, and nothing is stored.
    static bool isReady(int n);

    /// False in this build: there is no prompt to show.
    bool init(float delay) override;
    void makeContent() override;
};
