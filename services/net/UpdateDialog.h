#pragma once

#include "services/net/BaseUpdateDialog.h"

/// The game's look of the update announcement: "layout/common/update_dialog.xml" in the active skin, with a
/// green and a blue button and text links, sized to the message. Made by the launch's dialog factory with
/// tessera::create<UpdateDialog>(0.0f). Main thread only.
class UpdateDialog : public tessera::BaseUpdateDialog {
public:
    void makeContent() override;
    engine::Label* getTitleLabel() override;
    engine::Label* getMessageLabel() override;
    tessera::FlatButton* getButton(int index) override;
    void updateLayout() override;
};
