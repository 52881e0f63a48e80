#pragma once

#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"

#include <atomic>
#include <cstddef>
#include <memory>

namespace engine {

namespace detail {
class CurlWorker;
}

/// The shared HTTP client (libcurl). Requests run concurrently on the client's own thread and may finish
/// in any order; every callback runs on the main thread (engine::mainthread). TLS certificates are
/// verified. A request that carries an "Accept-Encoding:" line gets its body decoded transparently
/// (gzip, deflate), so callers see the plain bytes. Header values are never logged: a debug line shows
/// the method, the URL without its query and the outcome. Besides the request's own header lines only Host
/// is sent (a body adds nothing either: the caller gives its Content-Type and Content-Length lines).
class HttpClient {
public:
    static HttpClient& shared();

    /// Main thread. Retains the request until its callback has run; the URL, headers, body and the
    /// current time-outs are taken now, so later changes to the request do not affect this send.
    void send(HttpRequest* request);

    /// Seconds, fractions allowed; apply to requests sent afterwards. Connect: to have a connection.
    /// Read: the longest wait for the next byte once connected. Either expiring is a transfer failure.
    void setTimeoutForConnect(double seconds) { m_connectTimeout = seconds; }
    [[nodiscard]] double getTimeoutForConnect() const { return m_connectTimeout; }
    void setTimeoutForRead(double seconds) { m_readTimeout = seconds; }
    [[nodiscard]] double getTimeoutForRead() const { return m_readTimeout; }

    /// Main thread. Requests sent whose callbacks have not run yet (tests wait for 0 between cases).
    [[nodiscard]] size_t getPendingCount() const { return m_pending; }

    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

private:
    HttpClient();
    ~HttpClient();

    std::atomic<double> m_connectTimeout{30};
    std::atomic<double> m_readTimeout{60};
    size_t m_pending = 0;
    std::unique_ptr<detail::CurlWorker> m_worker;
};

} // namespace engine
