#pragma once

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine::testing {

/// What the server answers on one path.
struct LoopbackReply {
    int status = 200;
    /// Raw lines ("Name: value"); Content-Length is added unless given.
    std::vector<std::string> headers;
    std::string body;
    /// Seconds to wait before answering (the test's own thread never waits for it).
    double delaySeconds = 0;
    /// Never answer; the connection is held until the server stops or releaseHangs().
    bool hang = false;
    /// Answer only once releaseHangs() is called: a slow reply whose moment the test chooses.
    bool held = false;
    /// Send the head with the full Content-Length but only this many body bytes, then close (-1: whole body).
    long truncateBodyAt = -1;
    /// Close the connection without sending anything.
    bool drop = false;

    static LoopbackReply make(int status, std::string body, std::vector<std::string> headers = {},
                              double delaySeconds = 0) {
        LoopbackReply r;
        r.status = status;
        r.body = std::move(body);
        r.headers = std::move(headers);
        r.delaySeconds = delaySeconds;
        return r;
    }
    static LoopbackReply hanging() {
        LoopbackReply r;
        r.hang = true;
        return r;
    }
    static LoopbackReply heldUntilRelease(LoopbackReply reply) {
        reply.held = true;
        return reply;
    }
    static LoopbackReply truncated(int status, std::string body, long sentBytes) {
        LoopbackReply r = make(status, std::move(body));
        r.truncateBodyAt = sentBytes;
        return r;
    }
    static LoopbackReply dropped() {
        LoopbackReply r;
        r.drop = true;
        return r;
    }
};

/// One request as it arrived, byte for byte.
struct RecordedRequest {
    std::string requestLine; // "POST /api/x?y=1 HTTP/1.1"
    std::string method;
    std::string target;                   // "/api/x?y=1"
    std::string path;                     // "/api/x"
    std::vector<std::string> headerLines; // in order, exactly as sent
    std::string body;
    /// The value of the first header of that name (case-insensitive), without surrounding blanks.
    [[nodiscard]] std::string header(const std::string& name) const;
};

/// An HTTP/1.1 server on 127.0.0.1 with an ephemeral port, in-process, for tests. Replies are scripted
/// per path (the target without its query); unscripted paths get 404. Keep-alive and chunked request
/// bodies are understood. It speaks plain HTTP only.
class LoopbackServer {
public:
    LoopbackServer();
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    [[nodiscard]] int port() const { return m_port; }
    /// "http://127.0.0.1:<port>" + path.
    [[nodiscard]] std::string url(const std::string& path) const;

    void setReply(const std::string& path, LoopbackReply reply);
    /// Answers the next requests on path with replies in order; the last one then stays as its reply.
    void setReplies(const std::string& path, std::vector<LoopbackReply> replies);
    [[nodiscard]] std::vector<RecordedRequest> requests() const;
    /// Waits until at least `count` requests arrived or `timeoutSeconds` passed; true when they did.
    bool waitForRequests(size_t count, double timeoutSeconds = 10) const;
    /// Lets hanging replies go (their connections are closed without an answer) and held replies answer:
    /// those waiting now and those arriving later, until a hanging or held reply is scripted again.
    void releaseHangs();

private:
    void acceptLoop();
    void serve(int fd);
    LoopbackReply replyFor(const std::string& path);

    int m_listenFd = -1;
    int m_port = 0;
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    std::map<std::string, LoopbackReply> m_replies;
    std::map<std::string, std::vector<LoopbackReply>> m_queued;
    std::vector<RecordedRequest> m_requests;
    std::vector<int> m_clients;
    std::vector<std::thread> m_threads;
    bool m_stopping = false;
    bool m_hangsReleased = false;
    unsigned m_releases = 0; // releaseHangs() calls, so a hang waiting at one goes even if a new hang is scripted
    std::thread m_acceptThread;
};

} // namespace engine::testing
