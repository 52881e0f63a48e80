#pragma once

#include "services/feedback/FeedbackHelperBase.h"

/// The game's feedback configuration: its layouts, four topics, the player's progress for the message, its
/// toasts, loading overlay and permission prompt. Process-wide, created on first use, never freed.
class FeedbackHelper final : public tessera::FeedbackHelperBase {
public:
    static FeedbackHelper* shared();

    std::string getAddPictureButtonXml() override;
    uint8_t getBgOpacity() override;
    std::string getDialogXml() override;
    std::string getDialogItemXml() override;
    std::vector<std::string> getLSTROptions() override;
    const std::vector<std::string>& getOptions() override;
    std::string getPictureItemXml() override;
    /// Six lines: level, best score, coins, piggy-bank coins, rotate items, skin name.
    std::string getOtherInfor() override;
    std::string getValueProperties() override;
    std::string getStatusProperties() override;
    std::string getTimeProperties() override;
    void showErrorNoOption() override;
    /// Opens the permission prompt on the scene on screen; nothing without one.
    void showErrorNoPermission() override;
    void showErrorNoEmail() override;
    void showThanks() override;
    std::string getApiKey() override;
    std::string getToken() override;
    std::string getFirstInstallVersion() override;
    void showLoadingLayer(bool show) override;
    nlohmann::json getSkinConfig() override;

private:
    FeedbackHelper() = default;
};
