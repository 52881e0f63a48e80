#pragma once

#include "framework/scene/DialogBase.h"

#include <string>

/// Thanks the player for a like or a follow and pays the social reward on "btn_claim". Created with
/// tessera::create<SNSRewardDialog>(text); the caller adds it at z 500 to the scene the player sees.
///
/// Not built in this version: init logs and fails, so create<> gives null and nothing opens.
class SNSRewardDialog : public tessera::DialogBase {
public:
    using tessera::DialogBase::init;
    /// Keeps `text` as the description, then initialises with no delay. False in this version.
    virtual bool init(std::string text);
    void makeContent() override;

private:
    std::string m_desc;
};
