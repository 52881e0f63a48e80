#include "social/SNSRewardDialog.h"

#include "engine/base/Log.h"

bool SNSRewardDialog::init(std::string text) {
    m_desc = std::move(text);
    engine::logAt(engine::LogLevel::Warning,
                  "SNSRewardDialog: the social reward is not in this build; it opens nothing");
    return false;
}

void SNSRewardDialog::makeContent() {}
