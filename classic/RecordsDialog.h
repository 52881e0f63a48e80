#pragma once

#include "framework/scene/DialogBase.h"

/// The player's five classic records (today, week, month, year, all time), each shown as the larger of the
/// record and the running game's score. One close button, no result; built afresh each time it opens.
/// Main thread only.
class RecordsDialog : public tessera::DialogBase {
public:
    /// The four period captions shrink, all by one scale, to fit this width (points).
    static constexpr float kLabelMaxWidth = 364;
    /// The four period scores shrink, all by one scale, to fit this width (points).
    static constexpr float kScoreMaxWidth = 136;

    void makeContent() override;
};
