#pragma once

#include "framework/scene/DialogBase.h"

namespace engine {
class RichText;
}

/// Asks the player to accept the terms of use and the privacy policy: the localised text with its two
/// links, and "btn_confirm", which stores "terms_confirm" and closes. The dialog grows with its text and
/// reports no result. No screen of this game opens it.
class TermsConfirmDialog : public tessera::DialogBase {
public:
    void makeContent() override;

    /// Owned by the content; null before makeContent or when the text could not be made.
    [[nodiscard]] engine::RichText* getRichText() const { return m_richText; }

private:
    void accept();

    engine::RichText* m_richText = nullptr;
};
