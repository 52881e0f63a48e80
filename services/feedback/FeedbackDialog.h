#pragma once

#include "engine/base/RefPtr.h"
#include "engine/ui/EditBoxDelegate.h"

#include "framework/scene/DialogBase.h"
#include "services/feedback/FeedbackHelper.h"
#include "services/feedback/FeedbackHelperBase.h"
#include "services/feedback/FeedbackItem.h"
#include "services/feedback/FeedbackUrls.h"
#include "services/feedback/PictureItem.h"

#include <nlohmann/json.hpp>

#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine {
class HttpRequest;
namespace ui {
class EditBox;
class ListView;
} // namespace ui
} // namespace engine

namespace tessera {

class FlatButton;

/// The in-app feedback form: topics, a message, an e-mail address and up to the configuration's maximum of
/// pictures from the device's picker, sent to the feedback service (pictures go to the file service first).
/// Open it with create<>/show<> and `FeedbackHelper::shared()`; results: 1 closed, 0 sent. Main thread only.
///
/// Every request and upload step holds a reference to the dialog. A reply that arrives after the dialog left
/// the running scene only hides the loading overlay. Picked files inside the app's writable folder are deleted
/// when the dialog leaves the scene; files elsewhere (a gallery's own) are never touched.
class FeedbackDialog : public DialogBase, public engine::ui::EditBoxDelegate {
public:
    /// (ok, body): ok only for HTTP status 200; body empty when no reply came. Main thread, once per request.
    using Done = std::function<void(bool ok, const std::string& body)>;

    using DialogBase::init;
    /// False (logged with the document and the id) when a layout lacks an id the form needs. `config` is
    /// borrowed and must outlive the dialog.
    bool init(FeedbackHelperBase* config);
    void makeContent() override;
    void onEnter() override;
    void onExit() override;

    /// "btn_clear" shows while the e-mail box has text.
    void editBoxTextChanged(engine::ui::EditBox* editBox, const std::string& text) override;
    void editBoxReturn(engine::ui::EditBox* editBox) override;

    void setAddPictureBtnVisible(bool visible);
    /// Deletes the picked files that lie inside the writable folder; the list is kept.
    void clearCachedPictures();

    // The upload of a submission with pictures: token, then one step per picture 0.1 s apart on the dialog.
    void getToken(const Done& done);
    void uploadImages(const std::function<void(bool ok)>& finished);
    void preUploadImages(const std::function<void(bool ok)>& finished);

    /// The signed feedback message. content is cut in place to 990 bytes at a whole character.
    static nlohmann::json generateFeedbackMessage(FeedbackHelperBase* config, std::vector<std::string>& options,
                                                  std::string& content, std::string& email);
    /// A POST-less request on the shared client (time-outs set to the game's request setting) with the header
    /// lines "name:value" in key order; one reference is the caller's.
    [[nodiscard]] static engine::HttpRequest*
    createRequest(const std::string& url, const std::map<std::string, std::string>& headers, const Done& done);
    /// A non-empty body goes with "Content-Length:n" then headerLines; an empty one with no lines at all.
    static void rawPost(const std::string& url, const std::vector<std::string>& headerLines, const std::string& body,
                        const Done& done);
    /// json as compact UTF-8 (invalid bytes replaced, never thrown) with "Content-Type:application/json".
    static void POST(const std::string& url, const nlohmann::json& json, const Done& done);

    FlatButton* addPictureButton = nullptr;
    engine::ui::ListView* pictureList = nullptr;
    engine::ui::EditBox* emailBox = nullptr;
    nlohmann::json message;
    FeedbackHelperBase* config = nullptr;
    std::vector<FeedbackItem*> items;
    std::vector<PictureItem*> pictures;
    std::vector<std::string> cachedPictures;
    std::map<std::string, std::string> uploadedUrls;
    std::deque<std::string> pendingUploads;
    std::string uploadToken;

private:
    void onPicked(const std::string& path, int code);
    void removePicture(PictureItem* item);
    void submit();
    void uploadStep(const std::function<void(bool ok)>& finished);
    void upload(const std::string& path, const std::function<void(bool ok)>& finished);
    void stored(const std::string& path, const std::string& url, const std::function<void(bool ok)>& finished);
    void finishUploadPass(bool ok);
    void finish(bool ok);
    /// In the running scene: a reply may act on the form. Otherwise it only hides the overlay.
    [[nodiscard]] bool isLive() const;

    bool m_built = false;
    bool m_submitting = false;
};

} // namespace tessera
