#include "engine/net/HttpClient.h"

#include "engine/base/Log.h"
#include "engine/base/MainThread.h"
#include "engine/net/detail/CurlWorker.h"

namespace engine {

namespace {
const char* methodName(HttpRequest::Type type) {
    switch (type) {
    case HttpRequest::Type::Get:
        return "GET";
    case HttpRequest::Type::Post:
        return "POST";
    case HttpRequest::Type::Put:
        return "PUT";
    case HttpRequest::Type::Delete:
        return "DELETE";
    }
    return "GET";
}
} // namespace

HttpClient& HttpClient::shared() {
    static auto* instance = new HttpClient();
    return *instance;
}

HttpClient::HttpClient() : m_worker(std::make_unique<detail::CurlWorker>()) {}

HttpClient::~HttpClient() = default;

void HttpClient::send(HttpRequest* request) {
    ENGINE_CHECK_RETURN(request != nullptr, , "HttpClient::send: pass a request");
    ENGINE_CHECK_RETURN(mainthread::isMainThread(), , "HttpClient::send: call it on the main thread");
    auto transfer = std::make_unique<detail::Transfer>();
    transfer->url = request->getUrl();
    transfer->method = methodName(request->getRequestType());
    transfer->headers = request->getHeaders();
    transfer->body.assign(request->getRequestData().begin(), request->getRequestData().end());
    transfer->connectTimeout = m_connectTimeout;
    transfer->readTimeout = m_readTimeout;
    // The worker never touches the request: it is retained and released here, on the main thread.
    request->retain();
    ++m_pending;
    transfer->onDone = [this, request](detail::TransferResult&& result) {
        auto shared = std::make_shared<detail::TransferResult>(std::move(result));
        mainthread::post([this, request, shared] {
            auto* response = new HttpResponse(request);
            response->setResult(shared->transferFailed, shared->status, std::move(shared->headers),
                                std::vector<char>(shared->body.begin(), shared->body.end()), std::move(shared->error));
            if (const HttpCallback& callback = request->getResponseCallback()) {
                callback(this, response);
            }
            response->release();
            request->release();
            --m_pending;
        });
    };
    m_worker->start(std::move(transfer));
}

} // namespace engine
