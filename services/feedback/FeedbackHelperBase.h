#pragma once

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace tessera {

/// What the feedback form, its upload and the rating dialog take from the game: layouts, topics, messages, the
/// overlay and the facts that go into a message. Borrowed by the dialogs; it must outlive every one of them.
/// Every operation answers at once and never fails. Main thread only.
class FeedbackHelperBase {
public:
    /// The largest number of pictures a feedback may carry.
    int maxAttachedPictureCount = 3;

    /// The add-picture button's layout (no parameters); empty offers no pictures at all.
    virtual std::string getAddPictureButtonXml() = 0;
    virtual uint8_t getBgOpacity() = 0;
    /// The form's layout, built with getSkinConfig().
    virtual std::string getDialogXml() = 0;
    /// One topic row's layout, built with getSkinConfig().
    virtual std::string getDialogItemXml() = 0;
    /// The topics' localised names, in the order of getOptions().
    virtual std::vector<std::string> getLSTROptions() = 0;
    /// The topic keys, the texts that go into the message.
    virtual const std::vector<std::string>& getOptions() = 0;
    /// One attached picture's layout, built with {"pic_src": path}.
    virtual std::string getPictureItemXml() = 0;
    virtual std::string getOtherInfor() = 0;
    /// "name:value" pairs joined by ";" (values decimal), or empty; likewise the next two.
    virtual std::string getValueProperties() = 0;
    virtual std::string getStatusProperties() = 0;
    virtual std::string getTimeProperties() = 0;
    virtual void showErrorNoOption() = 0;
    virtual void showErrorNoPermission() = 0;
    virtual void showErrorNoEmail() = 0;
    virtual void showThanks() = 0;
    /// The file service's API key (16 hex digits). Never log it.
    virtual std::string getApiKey() = 0;
    /// The player's session token; empty without an account. Never log it.
    virtual std::string getToken() = 0;
    virtual std::string getFirstInstallVersion() = 0;
    /// Shows or hides the one loading overlay; showing twice keeps one.
    virtual void showLoadingLayer(bool show) = 0;
    virtual nlohmann::json getSkinConfig() = 0;
    virtual int getMaxAttachedPictureCount();

protected:
    FeedbackHelperBase() = default;
    FeedbackHelperBase(const FeedbackHelperBase&) = default;
    FeedbackHelperBase& operator=(const FeedbackHelperBase&) = default;
    /// Not deleted through the base: configurations live for the whole run.
    ~FeedbackHelperBase() = default;
};

} // namespace tessera
