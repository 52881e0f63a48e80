#pragma once

#include "framework/widgets/TableViewCell.h"

/// The spinner row at the end of a board while further rows may come. Main thread.
class LeaderboardLoadingCell : public tessera::TableViewCell {
public:
    bool init() override;
};
