#include "services/feedback/FeedbackDialog.h"

#include "engine/base/Log.h"

namespace tessera {

int FeedbackHelperBase::getMaxAttachedPictureCount() {
    return maxAttachedPictureCount;
}

bool FeedbackDialog::init(FeedbackHelperBase* /*config*/) {
    static bool logged = false;
    if (!logged) {
        logged = true;
        engine::logAt(engine::LogLevel::Warning,
                      "FeedbackDialog: the feedback form is not in this build; it opens nothing");
    }
    return false;
}

} // namespace tessera

FeedbackHelper* FeedbackHelper::shared() {
    static auto* helper = new FeedbackHelper();
    return helper;
}
