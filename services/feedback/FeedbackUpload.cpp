// The wire side of the feedback form: the signed message, the bare requests and the picture upload.
#include "engine/base/Clock.h"
#include "engine/io/FileUtils.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"

#include "framework/i18n/Localization.h"
#include "framework/util/Md5.h"
#include "services/feedback/FeedbackDialog.h"
#include "services/feedback/detail/FeedbackReplies.h"
#include "services/net/NetworkUtils.h"

#include "bridge/Maple.h"
#include "social/AccountStore.h"

#include <new>

namespace tessera {

namespace {

constexpr const char* kAccess = "2";
// Delay before each picture's step, the first one included.
constexpr float kUploadStepSeconds = 0.1f;

// Converts ASCII letters only, independent of the locale: "en" becomes "EN", while digits and
// separators stay as they are.
std::string feedbackLanguage() {
    std::string code = getFeedbackLang();
    for (char& c : code) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return code;
}

} // namespace

nlohmann::json FeedbackDialog::generateFeedbackMessage(FeedbackHelperBase* config, std::vector<std::string>& options,
                                                       std::string& content, std::string& email) {
    // The shortened text is copied into a temporary before it is assigned, so content is not
    // overwritten while it is still being read. With 989 single-byte characters followed by a
    // three-byte one, the result is 989 bytes, because the last character does not fit whole.
    content = std::string(detail::cutUtf8(content, 990));
    const std::time_t now = engine::wallclock::now();
    // Calls through a member pointer still reach the game's override. Without a configuration the
    // fields stay present but empty.
    const auto fromConfig = [config](std::string (FeedbackHelperBase::*read)()) {
        return config != nullptr ? (config->*read)() : std::string();
    };
    std::string status = "userId:" + std::to_string(AccountStore::shared()->getAccountId());
    // The analytics part is left out entirely when there is no id:
    // "userId:42;TA:abc;max_game_lv:..." shrinks to "userId:42;max_game_lv:...".
    if (const std::string distinctId = maple::getThinkingDistinctId(); !distinctId.empty()) {
        status += ";TA:" + distinctId;
    }
    status += ";" + fromConfig(&FeedbackHelperBase::getStatusProperties);
    const std::string time = std::to_string(now);
    // The same clock reading feeds "time" and "signature"; a second reading could fall into the
    // next second and the two would disagree. Arrays are spelt out with json::array because
    // nlohmann may read nested braces as an object. One chosen topic gives "option" as
    // [{"title":"1","answer":["Others"]}].
    return {
        {"package", maple::getPackage()},
        {"uid", maple::getFirebaseAnalyticsID()},
        {"option", nlohmann::json::array({{{"title", "1"}, {"answer", options}}})},
        {"appversion", maple::getVersion()},
        {"installversion", fromConfig(&FeedbackHelperBase::getFirstInstallVersion)},
        {"device", maple::getModel()},
        {"sysversion", maple::getOsVersion()},
        {"language", feedbackLanguage()},
        {"networktype", maple::getNetworkStatus()},
        {"email", email},
        {"content", nlohmann::json::array({{{"title", "1"}, {"answer", nlohmann::json::array({content})}}})},
        {"country", maple::getCountry()},
        {"other_infor", fromConfig(&FeedbackHelperBase::getOtherInfor)},
        {"value", fromConfig(&FeedbackHelperBase::getValueProperties)},
        {"status", status},
        {"time_user", fromConfig(&FeedbackHelperBase::getTimeProperties)},
        {"time", static_cast<int64_t>(now)},
        {"signature", computeMD5Hex(time + kMd5Key)},
    };
}

engine::HttpRequest* FeedbackDialog::createRequest(const std::string& url,
                                                   const std::map<std::string, std::string>& headers,
                                                   const Done& done) {
    // The time-outs belong to the shared client, not to this request, so they also apply to other
    // users of that client.
    auto& client = engine::HttpClient::shared();
    client.setTimeoutForConnect(kRequestTimeoutSeconds);
    client.setTimeoutForRead(kRequestTimeoutSeconds);
    auto* request = new (std::nothrow) engine::HttpRequest();
    if (request == nullptr) {
        return nullptr;
    }
    request->setUrl(url);
    std::vector<std::string> lines;
    for (const auto& [name, value] : headers) {
        lines.push_back(name + ":" + value);
    }
    request->setHeaders(lines);
    // A failed transfer reports false with an empty body. A reply with another status, such as
    // 404, also reports false but passes its body on.
    request->setResponseCallback([done](engine::HttpClient*, engine::HttpResponse* response) {
        if (!done) {
            return;
        }
        if (response == nullptr || response->isTransferFailed()) {
            done(false, "");
            return;
        }
        done(response->getResponseCode() == 200, response->getResponseDataString());
    });
    return request;
}

// If no request can be created, done runs before this call returns; otherwise it runs with the
// reply.
void FeedbackDialog::rawPost(const std::string& url, const std::vector<std::string>& headerLines,
                             const std::string& body, const Done& done) {
    engine::HttpRequest* request = createRequest(url, {}, done);
    if (request == nullptr) {
        if (done) {
            done(false, "");
        }
        return;
    }
    request->setRequestType(engine::HttpRequest::Type::Post);
    if (!body.empty()) {
        // Replaces the empty header list set by createRequest. The length counts bytes, not
        // characters: the body "{}" gives "Content-Length:2".
        std::vector<std::string> lines = {"Content-Length:" + std::to_string(body.size())};
        lines.insert(lines.end(), headerLines.begin(), headerLines.end());
        request->setHeaders(lines);
        request->setRequestData(body.data(), body.size());
    }
    engine::HttpClient::shared().send(request);
    // Gives back the caller's reference from createRequest, so the request must not be touched
    // after this.
    request->release();
}

void FeedbackDialog::POST(const std::string& url, const nlohmann::json& json, const Done& done) {
    // The replace handler matters because dump throws on invalid UTF-8 by default, and the message
    // contains text typed by the player.
    rawPost(url, {"Content-Type:application/json"}, json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace),
            done);
}

// The signature hashes user id, API key and package in exactly this order. The dialog is kept
// alive by the reference inside the caller's done, not by this method.
void FeedbackDialog::getToken(const Done& done) {
    const std::string uid = maple::getFirebaseAnalyticsID();
    const std::string package = maple::getPackage();
    POST(kGetTokenUrl,
         {{"uid", uid}, {"signature", computeMD5Hex(uid + config->getApiKey() + package)}, {"pkg", package}}, done);
}

// Rebuilds the queue from the attached pictures that have no URL yet. If two of three were stored
// before a failure, a new attempt queues only the third. With nothing to queue, one step still
// runs and reports success.
void FeedbackDialog::uploadImages(const std::function<void(bool ok)>& finished) {
    pendingUploads.clear();
    for (const PictureItem* picture : pictures) {
        if (uploadedUrls.find(picture->path) == uploadedUrls.end()) {
            pendingUploads.push_back(picture->path);
        }
    }
    preUploadImages(finished);
}

void FeedbackDialog::preUploadImages(const std::function<void(bool ok)>& finished) {
    const engine::RefPtr<FeedbackDialog> self(this);
    // onExit cancels the step by the name "uploadImage", so the two must stay the same.
    scheduleOnce([self, finished](float) { self->uploadStep(finished); }, kUploadStepSeconds, "uploadImage");
}

void FeedbackDialog::uploadStep(const std::function<void(bool ok)>& finished) {
    if (pendingUploads.empty()) {
        finished(true);
        return;
    }
    // Copied, because pop_front destroys the string that front refers to.
    const std::string path = pendingUploads.front();
    pendingUploads.pop_front();
    const engine::Data data = engine::FileUtils::shared().getDataFromFile(path);
    Md5 digest;
    // A file that yields no bytes skips the update, and the digest is then that of empty input.
    if (data.getSize() > 0) {
        digest.update(data.getBytes(), data.getSize());
    }
    const engine::RefPtr<FeedbackDialog> self(this);
    POST(kPreUploadFileUrl, {{"md5", Md5::toHex(digest.finish())}, {"access", kAccess}, {"token", uploadToken}},
         [self, path, finished](bool ok, const std::string& body) {
             if (!self->isLive()) {
                 self->config->showLoadingLayer(false);
                 return;
             }
             detail::PreUploadOutcome outcome = detail::readPreUpload(ok, body);
             // Stored already brings a URL, so no file is transferred; Upload sends the file
             // itself. Fail ends the whole pass, and the paths still queued are dropped when
             // uploadImages next starts.
             switch (outcome.next) {
             case detail::PreUploadOutcome::Next::Stored:
                 self->stored(path, outcome.url, finished);
                 break;
             case detail::PreUploadOutcome::Next::Upload:
                 self->upload(path, finished);
                 break;
             case detail::PreUploadOutcome::Next::Fail:
                 finished(false);
                 break;
             }
         });
}

// Sends the file with the same access value and token as the step before. A missing or unreadable
// URL in the reply ends the pass as a failure.
void FeedbackDialog::upload(const std::string& path, const std::function<void(bool ok)>& finished) {
    const engine::RefPtr<FeedbackDialog> self(this);
    NetworkUtils::UPLOAD(kUploadFileUrl, {"file", path}, {{"access", kAccess}, {"token", uploadToken}},
                         [self, path, finished](bool ok, const std::string& body) {
                             if (!self->isLive()) {
                                 self->config->showLoadingLayer(false);
                                 return;
                             }
                             std::optional<std::string> url = ok ? detail::readUploadUrl(body) : std::nullopt;
                             if (!url) {
                                 finished(false);
                                 return;
                             }
                             self->stored(path, *url, finished);
                         });
}

void FeedbackDialog::stored(const std::string& path, const std::string& url,
                            const std::function<void(bool ok)>& finished) {
    // Stored before finished is called, because finishUploadPass reads this map. After the last
    // picture it reports at once, without another delayed step.
    uploadedUrls[path] = url;
    if (!pendingUploads.empty()) {
        preUploadImages(finished);
    } else {
        finished(true);
    }
}

} // namespace tessera
