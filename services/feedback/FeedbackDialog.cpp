/*
 * Builds the feedback form from layouts, collects topics, text, an address and pictures, and sends
 * them as one JSON message. A valid submission takes one of two paths: without pictures the
 * message is posted at once, with pictures a token is fetched, the files are uploaded, and their
 * URLs are added before the same post. The configuration must be stored before the content is
 * built, and the content must be complete before the input handlers run. Pending callbacks hold a
 * reference to the dialog, so they check that it is still in the running scene before they touch
 * the form.
 */
#include "services/feedback/FeedbackDialog.h"

#include "engine/base/Log.h"
#include "engine/event/Event.h"
#include "engine/event/EventDispatcher.h"
#include "engine/io/FileUtils.h"
#include "engine/ui/EditBox.h"
#include "engine/ui/ListView.h"

#include "framework/layout/CustomNodeMaker.h"
#include "framework/scene/NodeTemplates.h"
#include "framework/widgets/FlatButton.h"
#include "services/feedback/detail/FeedbackReplies.h"
#include "services/feedback/detail/RequiredNode.h"

#include "analytics/Stats.h"
#include "bridge/ImageEvents.h"
#include "bridge/Maple.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace tessera {

namespace {

// Compared with the attached pictures only, not with the add button. At the default maximum of 3
// the count never reaches 4, so the bar stays off unless a configuration raises that maximum.
constexpr int kScrollingPictureCount = 4;
constexpr int kScrollingTopicCount = 5;

/// True when path, resolved, lies inside folder (resolved too).
bool isInside(const std::string& path, const std::string& folder) {
    // Whole path elements are compared, not characters: with the folder /data/app, /data/app/a.jpg
    // is inside, but /data/app2/a.jpg differs at the third element and is not. The folder itself
    // is not inside either, because nothing of the path remains after the match. Resolving first
    // keeps ".." and symbolic links from misleading the comparison, and a path that cannot be
    // resolved counts as outside, so its file is kept.
    std::error_code error;
    const std::filesystem::path file = std::filesystem::weakly_canonical(path, error);
    if (error) {
        return false;
    }
    const std::filesystem::path root = std::filesystem::weakly_canonical(folder, error);
    if (error || root.empty()) {
        return false;
    }
    const auto [rootEnd, fileAt] = std::mismatch(root.begin(), root.end(), file.begin(), file.end());
    // Past the root's last element, ignoring the empty one a trailing "/" leaves.
    const bool rootConsumed = rootEnd == root.end() || (std::next(rootEnd) == root.end() && rootEnd->empty());
    return rootConsumed && fileAt != file.end();
}

} // namespace

// The pointer is stored before the base class is initialised because makeContent dereferences it
// unchecked. m_built turns true only on makeContent's last line, so a form that was given up
// halfway makes init return false.
bool FeedbackDialog::init(FeedbackHelperBase* configuration) {
    ENGINE_CHECK_RETURN(configuration != nullptr, false, "FeedbackDialog: pass the game's FeedbackHelper::shared()");
    config = configuration;
    return DialogBase::init(0.0f) && m_built;
}

void FeedbackDialog::makeContent() {
    bgOpacity = config->getBgOpacity();
    const nlohmann::json params = config->getSkinConfig();
    const std::string document = config->getDialogXml();
    engine::Node* root = makeNodeWithXml(nullptr, document, params);
    if (root == nullptr) {
        engine::logAt(engine::LogLevel::Error, "FeedbackDialog: '%s' builds nothing", document.c_str());
        return;
    }
    // All seven lookups run before the test, so a single attempt logs each missing id instead of
    // stopping at the first.
    auto* topicList = detail::requiredNode<engine::ui::ListView>(root, document, "list");
    pictureList = detail::requiredNode<engine::ui::ListView>(root, document, "pic_list");
    emailBox = detail::requiredNode<engine::ui::EditBox>(root, document, "edit_email");
    auto* messageBox = detail::requiredNode<engine::ui::EditBox>(root, document, "edit_content");
    auto* close = detail::requiredNode<FlatButton>(root, document, "btn_close");
    auto* clear = detail::requiredNode<FlatButton>(root, document, "btn_clear");
    auto* send = detail::requiredNode<FlatButton>(root, document, "btn_submit");
    if (topicList == nullptr || pictureList == nullptr || emailBox == nullptr || messageBox == nullptr ||
        close == nullptr || clear == nullptr || send == nullptr) {
        return;
    }

    const std::vector<std::string> labels = config->getLSTROptions();
    const std::vector<std::string>& options = config->getOptions();
    const std::string itemDocument = config->getDialogItemXml();
    for (size_t i = 0; i < options.size(); ++i) {
        // A configuration short of labels shows the key, which is also the English name.
        const std::string& label = i < labels.size() ? labels[i] : options[i];
        auto* item = make<FeedbackItem>(topicList, itemDocument, params, options[i], label);
        if (item == nullptr) {
            engine::logAt(engine::LogLevel::Error, "FeedbackDialog: the topic row '%s' could not be built",
                          itemDocument.c_str());
            return;
        }
        items.push_back(item);
    }
    // Four topics fit without scrolling; the bar stays enabled from the fifth on.
    if (items.size() < kScrollingTopicCount) {
        topicList->setScrollBarEnabled(false);
    }
    pictureList->setScrollBarEnabled(false);
    // From here on editBoxTextChanged and submit can find their nodes, since both search below
    // content.
    content = root;
    setAddPictureBtnVisible(true);

    close->setCallBack([this] {
        notifyCallback(1);
        Stats::onEvent("Feedback_dialog_close");
        dismiss();
    });
    emailBox->setDelegate(this);
    clear->setVisible(false);
    // The button hides itself here, so the result does not depend on the edit box reporting a text
    // that was set by code.
    clear->setCallBack([this, clear] {
        emailBox->setText("");
        clear->setVisible(false);
    });
    send->setCallBack([this] { submit(); });
    Stats::onEvent("Feedback_dialog_show");
    m_built = true;
}

void FeedbackDialog::onEnter() {
    DialogBase::onEnter();
    // The listener captures a bare this, so it must not outlast the dialog's time in the scene;
    // onExit removes it.
    getEventDispatcher()->addCustomEventListener(kImagePickerEvent, [this](engine::EventCustom* event) {
        if (const auto* picked = static_cast<const ImagePickerEvent*>(event->getUserData())) {
            onPicked(picked->path, picked->code);
        }
    });
}

void FeedbackDialog::onExit() {
    DialogBase::onExit();
    clearCachedPictures();
    // Removal goes by event name, so it takes out the other listeners for this event on the same
    // dispatcher too.
    getEventDispatcher()->removeCustomEventListeners(kImagePickerEvent);
    // A pending step would never run off the scene: the submission ends here.
    unschedule("uploadImage");
    // The overlay is shared, so it is hidden here only if this dialog's own submission is still
    // open.
    if (m_submitting) {
        m_submitting = false;
        config->showLoadingLayer(false);
    }
}

void FeedbackDialog::editBoxTextChanged(engine::ui::EditBox* /*editBox*/, const std::string& text) {
    if (auto* clear = findChildById<FlatButton>(content, "btn_clear")) {
        clear->setVisible(!text.empty());
    }
}

void FeedbackDialog::editBoxReturn(engine::ui::EditBox* /*editBox*/) {}

// Can be called repeatedly with the same value: addPictureButton is non-null exactly while the
// button is in the list, and it doubles as the state. The pointer is therefore cleared together
// with the removal.
void FeedbackDialog::setAddPictureBtnVisible(bool visible) {
    if (pictureList == nullptr) {
        return;
    }
    if (!visible) {
        if (addPictureButton != nullptr) {
            pictureList->removeItem(pictureList->getIndex(addPictureButton));
            addPictureButton = nullptr;
        }
        return;
    }
    if (addPictureButton != nullptr) {
        return;
    }
    const std::string document = config->getAddPictureButtonXml();
    if (document.empty()) {
        return;
    }
    auto* button = dynamic_cast<FlatButton*>(makeNodeWithXml(nullptr, document, nullptr));
    if (button == nullptr) {
        engine::logAt(engine::LogLevel::Error, "FeedbackDialog: the root of '%s' is not a button", document.c_str());
        return;
    }
    button->setCallBack([] { maple::pickImage(); });
    addPictureButton = button;
    pictureList->pushBackCustomItem(button);
}

void FeedbackDialog::clearCachedPictures() {
    const engine::FileUtils& files = engine::FileUtils::shared();
    const std::string writable = files.getWritablePath();
    for (const std::string& path : cachedPictures) {
        // A picker may hand over the gallery's own file: only our copies are ours to delete.
        if (isInside(path, writable)) {
            files.removeFile(path);
        }
    }
}

// Code 2 asks for the missing permission, code 0 delivers a picture, and other codes are ignored.
// The maximum is checked again here because the picker's answer arrives as an event, independent
// of whether the add button is still shown.
void FeedbackDialog::onPicked(const std::string& path, int code) {
    if (code == 2) {
        config->showErrorNoPermission();
        return;
    }
    const int maximum = config->getMaxAttachedPictureCount();
    if (code != 0 || static_cast<int>(pictures.size()) >= maximum) {
        return;
    }
    // Recorded before the item is built, so the copy is cleaned up on exit even if the item fails
    // or the player removes it later.
    cachedPictures.push_back(path);
    auto* item = tessera::create<PictureItem>(config->getPictureItemXml(), path);
    if (item == nullptr) {
        return;
    }
    // The item belongs to the list, which belongs to the dialog: neither pointer outlives the other.
    item->onDelete = [this, item](int deleteCode) {
        if (deleteCode == 0) {
            removePicture(item);
        }
    };
    pictures.push_back(item);
    if (static_cast<int>(pictures.size()) == maximum) {
        setAddPictureBtnVisible(false);
    }
    if (pictures.size() >= kScrollingPictureCount) {
        pictureList->setScrollBarEnabled(true);
    }
    // New pictures go to the front, which keeps the add button last. The pictures vector stays in
    // picking order, and the URLs in the message follow that order.
    pictureList->insertCustomItem(item, 0);
    pictureList->requestDoLayout();
}

// The vector shrinks first, so both limits are tested against what is left: at a maximum of 3,
// going from 3 to 2 brings the add button back. The list entry goes last because its index is
// looked up through the item.
void FeedbackDialog::removePicture(PictureItem* item) {
    pictures.erase(std::remove(pictures.begin(), pictures.end(), item), pictures.end());
    if (static_cast<int>(pictures.size()) < config->getMaxAttachedPictureCount()) {
        setAddPictureBtnVisible(true);
    }
    if (pictures.size() < kScrollingPictureCount) {
        pictureList->setScrollBarEnabled(false);
    }
    pictureList->removeItem(pictureList->getIndex(item));
}

void FeedbackDialog::submit() {
    std::vector<std::string> selected;
    for (const FeedbackItem* item : items) {
        if (item->isSelected()) {
            selected.push_back(item->option);
        }
    }
    if (selected.empty()) {
        config->showErrorNoOption();
        return;
    }
    // Local copies are needed because generateFeedbackMessage takes references it may change; it
    // shortens the text in place.
    std::string email = emailBox->getText();
    if (!detail::isValidFeedbackEmail(email)) {
        config->showErrorNoEmail();
    } else {
        const auto* messageBox = findChildById<engine::ui::EditBox>(content, "edit_content");
        std::string text = messageBox != nullptr ? messageBox->getText() : std::string();
        // Kept in a member because finishUploadPass adds "url" to it after the uploads. Without
        // pictures it goes out with no such field.
        message = generateFeedbackMessage(config, selected, text, email);
        m_submitting = true;
        const engine::RefPtr<FeedbackDialog> self(this);
        if (pictures.empty()) {
            POST(kFeedbackUrl, message,
                 [self](bool ok, const std::string& body) { self->finish(ok && detail::isFeedbackAccepted(body)); });
        } else {
            getToken([self](bool ok, const std::string& body) {
                if (!self->isLive()) {
                    self->config->showLoadingLayer(false);
                    return;
                }
                std::optional<std::string> token = ok ? detail::readUploadToken(body) : std::nullopt;
                // Without a token the submission ends but the form keeps its entries, so the
                // player can send again.
                if (!token) {
                    self->m_submitting = false;
                    self->config->showLoadingLayer(false);
                    return;
                }
                self->uploadToken = std::move(*token);
                self->uploadImages([self](bool passOk) { self->finishUploadPass(passOk); });
            });
        }
        config->showLoadingLayer(true);
    }
    Stats::onEvent("Feedback_dialog_submit");
}

// Ends the upload pass. After a failure uploadedUrls keeps what was stored, so the next attempt
// sends only the rest.
void FeedbackDialog::finishUploadPass(bool ok) {
    if (!ok) {
        m_submitting = false;
        config->showLoadingLayer(false);
        return;
    }
    std::string urls;
    for (size_t i = 0; i < pictures.size(); ++i) {
        // URLs are found by path and joined without a trailing separator: three stored pictures
        // give "a;b;c".
        if (const auto found = uploadedUrls.find(pictures[i]->path); found != uploadedUrls.end()) {
            urls += found->second;
            if (i + 1 < pictures.size()) {
                urls += ";";
            }
        }
    }
    message["url"] = urls;
    const engine::RefPtr<FeedbackDialog> self(this);
    POST(kFeedbackUrl, message,
         [self](bool sent, const std::string& body) { self->finish(sent && detail::isFeedbackAccepted(body)); });
}

// A rejected or failed post hides the overlay and leaves the form open with its entries. The
// caller's reference keeps the object alive through dismiss.
void FeedbackDialog::finish(bool ok) {
    config->showLoadingLayer(false);
    if (!isLive()) {
        return;
    }
    m_submitting = false;
    if (ok) {
        config->showThanks();
        notifyCallback(0);
        dismiss();
        Stats::onEvent("Feedback_dialog_submit_success");
    }
}

bool FeedbackDialog::isLive() const {
    return isRunning();
}

} // namespace tessera
