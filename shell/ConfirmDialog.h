#pragma once

#include "framework/scene/DialogBase.h"

#include <string>

/// An information message with one OK button that closes it, without a result. It survives the next scene
/// change, so a message that arrives while scenes switch is still seen. Shown with
/// tessera::show<ConfirmDialog>(key). Main thread only.
class ConfirmDialog : public tessera::DialogBase {
public:
    using tessera::DialogBase::init;
    /// `message` is a string key.
    virtual bool init(const std::string& message);
    /// Shows the localised text of the key (the key itself when it has no text).
    virtual void setMessage(const std::string& message);
    void makeContent() override;
};
