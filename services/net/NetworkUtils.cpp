/*
 * Turns the verbs into HTTP requests sent from the main thread. The API verbs go through sendApi
 * and createRequest, which add the base URL, the session token, the device lines and a handler
 * that turns the reply into done. The raw POST, and UPLOAD which ends in it, bypass that path:
 * they take an absolute URL and add no token or device lines. Each request is released right after
 * it is sent.
 */
#include "services/net/NetworkUtils.h"

#include "engine/base/MainThread.h"
#include "engine/io/FileUtils.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"

#include "framework/anim/AnimUtils.h"

#include "bridge/Maple.h"
#include "shell/BaseUrl.h"
#include "social/AccountStore.h"

#include <nlohmann/json.hpp>

#include <memory>
#include <new>

namespace tessera {

double kRequestTimeoutSeconds = 15;

namespace {

constexpr const char* kBoundary = "--------------------------987836195764361469452437";

// HttpClient::send is main-thread only; a verb called from a worker runs there a frame later.
bool postedToMainThread(std::function<void()> verb) {
    // True means the verb was handed over and the caller must return at once, or the request would
    // go out twice. The posted lambda calls the same verb again, which gets false here and goes
    // on. The verbs capture by value because their reference parameters may be gone by then.
    if (engine::mainthread::isMainThread()) {
        return false;
    }
    engine::mainthread::post(std::move(verb));
    return true;
}

void sendAndRelease(engine::HttpRequest* request) {
    engine::HttpClient::shared().send(request);
    // Gives up the reference that new left with the creator; request must not be touched after
    // this.
    request->release();
}

// Builds and sends one API request; without a base URL the caller still hears once, never from inside its call.
void sendApi(const std::string& path, const std::map<std::string, std::string>& headers, engine::HttpRequest::Type type,
             const std::string& contentType, const char* data, size_t size, const HttpDone& done) {
    engine::HttpRequest* request = createRequest(path, headers, done);
    if (request == nullptr) {
        // done is captured by value, since the caller's object may be gone when the posted
        // function runs.
        engine::mainthread::post([done] {
            if (done) {
                done(false, "");
            }
        });
        return;
    }
    request->setRequestType(type);
    // With size 0 no content line and no body are set, which is why GET and DELETE can pass an
    // empty content type and a null pointer.
    if (size > 0) {
        std::vector<std::string> lines = request->getHeaders();
        lines.push_back("Content-Type:" + contentType);
        lines.push_back("Content-Length:" + std::to_string(size));
        request->setHeaders(lines);
        request->setRequestData(data, size);
    }
    sendAndRelease(request);
}

void postBytes(const std::string& path, const char* data, size_t size, const HttpDone& done) {
    sendApi(path, {}, engine::HttpRequest::Type::Post, "application/octet-stream", data, size, done);
}

} // namespace

engine::HttpRequest* createRequest(const std::string& path, const std::map<std::string, std::string>& headers,
                                   const HttpDone& done) {
    auto& client = engine::HttpClient::shared();
    // Set before the base URL is tested, so even a call that returns null changes the client. The
    // raw POST sets no time-outs and goes out with whatever the client holds.
    client.setTimeoutForConnect(kRequestTimeoutSeconds);
    client.setTimeoutForRead(kRequestTimeoutSeconds);
    if (kBaseUrl.empty()) {
        return nullptr;
    }
    auto* request = new engine::HttpRequest();
    request->setUrl(kBaseUrl + path);

    std::vector<std::string> lines;
    for (const auto& [key, value] : headers) {
        lines.push_back(key + ":" + value);
    }
    lines.emplace_back("Accept-Encoding:gzip");
    std::string token = AccountStore::shared()->getToken();
    if (!token.empty()) {
        lines.push_back("X-MTB-SESSION-TOKEN:" + token);
    }
    lines.push_back("X-CLIENT:android/" + maple::getVersion() + "/" + maple::getBuild());
    const std::pair<const char*, std::string> device[] = {
        {"X-DEVICE-AD-ID:", maple::getAdjustId()},
        {"X-GOOGLE-ID:", maple::getGoogleAdId()},
        {"X-COUNTRY:", maple::getCountry()},
    };
    // The names carry their colon already; an empty value drops its whole line.
    for (const auto& [name, value] : device) {
        if (!value.empty()) {
            lines.push_back(name + value);
        }
    }
    request->setHeaders(lines);

    // The token that went out decides about a refusal, not the one current when the reply lands.
    request->setResponseCallback(
        [sentToken = std::move(token), done](engine::HttpClient*, engine::HttpResponse* response) {
            if (response->isTransferFailed()) {
                if (done) {
                    done(false, response->getErrorBuffer());
                }
                return;
            }
            const long status = response->getResponseCode();
            const std::string body = response->getResponseDataString();
            // Example: a request goes out with token A, the player signs in again and gets B, and
            // the 403 then arrives: the store hears A, not B. A 403 to a request without a token
            // is just a failed call. The store is told before done runs.
            if (status == 403 && !sentToken.empty()) {
                AccountStore::shared()->onTokenRefused(sentToken);
            }
            if (done) {
                done(status == 200, body);
            }
        });
    return request;
}

void NetworkUtils::GET(const std::string& path, const HttpDone& done) {
    GET(path, {}, done);
}

void NetworkUtils::GET(const std::string& path, const std::map<std::string, std::string>& headers,
                       const HttpDone& done) {
    if (postedToMainThread([=] { GET(path, headers, done); })) {
        return;
    }
    sendApi(path, headers, engine::HttpRequest::Type::Get, "", nullptr, 0, done);
}

void NetworkUtils::POST(const std::string& path, const std::string& body, const HttpDone& done) {
    if (postedToMainThread([=] { POST(path, body, done); })) {
        return;
    }
    postBytes(path, body.data(), body.size(), done);
}

void NetworkUtils::POST(const std::string& path, const std::vector<uint8_t>& body, const HttpDone& done) {
    if (postedToMainThread([=] { POST(path, body, done); })) {
        return;
    }
    postBytes(path, reinterpret_cast<const char*>(body.data()), body.size(), done);
}

void NetworkUtils::POST(const std::string& path, const nlohmann::json& body, const HttpDone& done) {
    if (postedToMainThread([=] { POST(path, body, done); })) {
        return;
    }
    std::string text;
    // empty() holds for null, {} and [] but not for a JSON "", which goes out as two quote
    // characters. Without the replace handler dump would throw on invalid UTF-8.
    if (!body.empty()) {
        text = body.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
    sendApi(path, {}, engine::HttpRequest::Type::Post, "application/json", text.data(), text.size(), done);
}

void NetworkUtils::DELETE(const std::string& path, const HttpDone& done) {
    if (postedToMainThread([=] { DELETE(path, done); })) {
        return;
    }
    sendApi(path, {}, engine::HttpRequest::Type::Delete, "", nullptr, 0, done);
}

void NetworkUtils::POST(const std::string& url, std::vector<std::string> headers, const char* data, int size,
                        const HttpDone& done) {
    if (!engine::mainthread::isMainThread()) {
        // The bytes at data belong to the caller: keep a copy for the main thread.
        std::string copy = size > 0 ? std::string(data, static_cast<size_t>(size)) : std::string();
        // data() is called inside the lambda, so it points into the lambda's own copy of the
        // string, which lives until the inner POST returns.
        engine::mainthread::post([=] { POST(url, headers, copy.data(), size, done); });
        return;
    }
    auto* request = new engine::HttpRequest();
    request->setUrl(url);
    request->setRequestType(engine::HttpRequest::Type::Post);
    if (size > 0) {
        headers.push_back("Content-Length:" + std::to_string(size));
        request->setHeaders(headers);
        request->setRequestData(data, static_cast<size_t>(size));
    }
    request->setResponseCallback([done](engine::HttpClient*, engine::HttpResponse* response) {
        if (!done) {
            return;
        }
        if (response->isTransferFailed()) {
            done(false, "");
        } else {
            done(response->getResponseCode() == 200, response->getResponseDataString());
        }
    });
    sendAndRelease(request);
}

void NetworkUtils::UPLOAD(const std::string& url, const MultipartFile& file,
                          const std::map<std::string, std::string>& fields, const HttpDone& done) {
    if (postedToMainThread([=] { UPLOAD(url, file, fields, done); })) {
        return;
    }
    const engine::Data content = engine::FileUtils::shared().getDataFromFile(file.path);
    // The leading line break belongs to the delimiter, so it ends the file's bytes without
    // becoming part of them. The two dashes come on top of kBoundary, while the Content-Type line
    // below names kBoundary without them.
    const std::string delimiter = std::string("\r\n--") + kBoundary;
    const std::string head = delimiter + "\r\nContent-Disposition: form-data; name=\"" + file.name + "\"; filename=\"" +
                             baseFileName(file.path) + "\"\r\nContent-Type: application/octet-stream\r\n\r\n";
    std::string tail;
    for (const auto& [key, value] : fields) {
        tail += delimiter + "\r\nContent-Disposition: form-data; name=\"" + key + "\"\r\n\r\n" + value + "\r\n";
    }
    tail += delimiter + "--";

    const size_t total = head.size() + content.getSize() + tail.size();
    // The raw POST takes an int size, so a total above 2147483647 bytes would not survive the
    // cast. done is called right here, before this function returns.
    if (total > static_cast<size_t>(std::numeric_limits<int>::max())) {
        if (done) {
            done(false, "");
        }
        return;
    }
    std::unique_ptr<char[]> buffer(new (std::nothrow) char[total]);
    if (!buffer) {
        if (done) {
            done(false, "");
        }
        return;
    }
    char* out = std::copy(head.begin(), head.end(), buffer.get());
    if (content.getSize() > 0) {
        out = std::copy_n(reinterpret_cast<const char*>(content.getBytes()), content.getSize(), out);
    }
    std::copy(tail.begin(), tail.end(), out);
    // This already runs on the main thread, so POST uses buffer directly. buffer is freed on
    // return, so the request relies on setRequestData having taken the bytes.
    POST(url, {std::string("Content-Type: multipart/form-data; boundary=") + kBoundary}, buffer.get(),
         static_cast<int>(total), done);
}

} // namespace tessera
