#pragma once

#include "framework/scene/DialogBase.h"

namespace tessera {

/// What the feedback form takes from the game. Not owned by the form; it outlives every form.
///
/// This version holds only the picture limit: the form is not in this build.
class FeedbackHelperBase {
public:
    /// The largest number of pictures a feedback may carry.
    int maxAttachedPictureCount = 3;

    virtual int getMaxAttachedPictureCount();

protected:
    ~FeedbackHelperBase() = default;
};

/// The in-app feedback form: topics, a message, an e-mail address and pictures, sent to the feedback service.
///
/// Not built in this version: init logs once and fails, so create<> and show<> give null and nothing opens.
class FeedbackDialog : public DialogBase {
public:
    using DialogBase::init;
    /// False in this version. `config` is borrowed.
    bool init(FeedbackHelperBase* config);
};

} // namespace tessera

/// The game's feedback configuration. Process-wide, created on first use, never freed.
class FeedbackHelper final : public tessera::FeedbackHelperBase {
public:
    static FeedbackHelper* shared();
};
