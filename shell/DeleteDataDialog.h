#pragma once

#include "framework/scene/DialogBase.h"

#include <memory>

/// One page of the two-step question before the player's data is deleted: page 0 warns, page 1 asks for the
/// final confirmation. "btn_yes" on the warning page opens the confirmation page over it and hides itself;
/// the chain ends with one result to the caller: 0 confirmed on the last page, 1 cancelled on either page.
/// Both pages then close. The back key closes neither. Main thread only.
class DeleteDataDialog : public tessera::DialogBase {
public:
    static constexpr int kWarningPage = 0;
    static constexpr int kConfirmPage = 1;

    using tessera::DialogBase::init;
    /// Note: an int picks the page, a float the base's enter delay.
    virtual bool init(int page);
    void makeContent() override;
    /// Sizes the content's height to its texts and places the icon, the texts and the buttons.
    virtual void updateLayout();
    /// Hides the page without closing it: the content shrinks to nothing and the page fades out.
    virtual void hideDialog();

    [[nodiscard]] int getPage() const { return m_page; }

private:
    void onYes();

    int m_page = kWarningPage;
    // Goes with the page: the confirmation page outlives a scene change, this page does not.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
