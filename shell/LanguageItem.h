#pragma once

#include "framework/widgets/FlatButton.h"

#include <string>

/// One 580 x 92 row of the language list: the select box at the right, the language's own name in the
/// system bold font, a separator line along the bottom. Owned by the list.
class LanguageItem : public tessera::FlatButton {
public:
    using tessera::FlatButton::init;
    /// False when the name's label cannot be made.
    bool init(const std::string& name) override;

    static constexpr float kWidth = 580;
    static constexpr float kHeight = 92;
};
