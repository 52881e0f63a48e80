#pragma once

#include "framework/scene/DialogBase.h"

#include <string>

/// Thanks the player for a like or a follow and pays the social reward on "btn_claim", reporting result 1
/// then. Closing it another way (Back, or its scene going away) grants nothing and reports nothing. Created
/// with tessera::create<SNSRewardDialog>(text); the caller adds it at z 500 to the scene the player sees.
class SNSRewardDialog : public tessera::DialogBase {
public:
    static constexpr int kRewardCoins = 50;

    using tessera::DialogBase::init;
    /// Keeps `text` as the description, then initialises with no delay.
    virtual bool init(std::string text);
    void makeContent() override;

private:
    void claim();

    std::string m_desc;
};
