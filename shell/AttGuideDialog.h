#pragma once

#include "framework/scene/DialogBase.h"

/// The scrollable text shown before the system's tracking request; "btn_close" closes it. A text taller
/// than the view gets a permanent scroll bar. Main thread only.
class AttGuideDialog : public tessera::DialogBase {
public:
    void makeContent() override;
};
