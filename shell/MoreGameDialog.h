#pragma once

#include "framework/scene/DialogBase.h"

/// The more-games dialog: six of the maker's other games, each button opening its store page. Its events and
/// campaign tell whether it was opened from a classic game or from home. Stays open after taps; no result.
class MoreGameDialog : public tessera::DialogBase {
public:
    void makeContent() override;
};
