/*
 * Serves scripted HTTP replies on a loopback port, with one thread that accepts and one more for
 * each connection. A connection's thread reads a request, picks its reply, records the request and
 * wakes waiters, then holds, delays, drops, cuts or sends the reply, and loops while the
 * connection lasts. m_mutex guards the scripts, the records, the client list and the stop and
 * release state; m_changed announces arrivals, releases and shutdown. The destructor shuts the
 * sockets down to unblock the threads, then joins them.
 */
#include "engine/testing/LoopbackServer.h"

#include <algorithm>
#include <arpa/inet.h>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <netinet/in.h>
#include <stdexcept>
#include <sys/socket.h>
#include <unistd.h>

namespace engine::testing {

namespace {

std::string lower(std::string s) {
    for (char& c : s) {
        // tolower is undefined for negative values, which a plain char may hold.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return s;
}

std::string trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t");
    size_t e = s.find_last_not_of(" \t");
    // For " a b " b is 1 and e is 3, which keeps three characters. A blank or empty string has no
    // b and gives an empty result.
    return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

const char* reason(int status) {
    switch (status) {
    case 200:
        return "OK";
    case 201:
        return "Created";
    case 204:
        return "No Content";
    case 302:
        return "Found";
    case 400:
        return "Bad Request";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 500:
        return "Internal Server Error";
    default:
        return "Status";
    }
}

// send may take only part of the bytes, hence the loop. MSG_NOSIGNAL turns a peer that has gone
// into a false return instead of a signal that ends the process.
bool sendAll(int fd, const std::string& bytes) {
    size_t sent = 0;
    while (sent < bytes.size()) {
        ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) {
            return false;
        }
        sent += static_cast<size_t>(n);
    }
    return true;
}

// Reads from fd into buffer until `done` says enough; false on close or error.
template <typename Pred> bool readUntil(int fd, std::string& buffer, Pred done) {
    char chunk[8192];
    // The test comes before the first recv: bytes read ahead with an earlier request may already
    // be enough, and waiting for more could block forever.
    while (!done()) {
        ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
        if (n <= 0) {
            return false;
        }
        buffer.append(chunk, static_cast<size_t>(n));
    }
    return true;
}

} // namespace

// Names match in any case and the first match wins. A missing header and an empty one both give an
// empty string.
std::string RecordedRequest::header(const std::string& name) const {
    std::string wanted = lower(name);
    for (const std::string& line : headerLines) {
        size_t colon = line.find(':');
        if (colon != std::string::npos && lower(line.substr(0, colon)) == wanted) {
            return trim(line.substr(colon + 1));
        }
    }
    return {};
}

LoopbackServer::LoopbackServer() {
    m_listenFd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_listenFd < 0) {
        throw std::runtime_error("LoopbackServer: socket failed");
    }
    int one = 1;
    ::setsockopt(m_listenFd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port, which getsockname reads back below.
    addr.sin_port = 0;
    // The destructor does not run when a constructor throws, so the socket is closed here by hand.
    if (::bind(m_listenFd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(m_listenFd, 64) != 0) {
        ::close(m_listenFd);
        throw std::runtime_error("LoopbackServer: cannot listen on 127.0.0.1");
    }
    socklen_t len = sizeof addr;
    ::getsockname(m_listenFd, reinterpret_cast<sockaddr*>(&addr), &len);
    m_port = ntohs(addr.sin_port);
    m_acceptThread = std::thread([this] { acceptLoop(); });
}

LoopbackServer::~LoopbackServer() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // Set before any socket is shut down, so that a thread woken by the shutdown finds it
        // true.
        m_stopping = true;
        // Only shut down, which wakes a blocked recv; serve still owns the descriptor and closes
        // it.
        for (int fd : m_clients) {
            ::shutdown(fd, SHUT_RDWR);
        }
    }
    m_changed.notify_all();
    ::shutdown(m_listenFd, SHUT_RDWR);
    // Once this thread has ended, no connection threads are added and the list taken below is
    // final.
    m_acceptThread.join();
    ::close(m_listenFd);
    std::vector<std::thread> threads;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        threads.swap(m_threads);
    }
    // Joined without the lock, because serve takes it on its way out and would otherwise deadlock
    // with this.
    for (std::thread& t : threads) {
        t.join();
    }
}

std::string LoopbackServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(m_port) + path;
}

void LoopbackServer::setReply(const std::string& path, LoopbackReply reply) {
    std::lock_guard<std::mutex> lock(m_mutex);
    // A hang scripted after releaseHangs() hangs again.
    m_hangsReleased = m_hangsReleased && !reply.hang && !reply.held;
    m_replies[path] = std::move(reply);
}

void LoopbackServer::setReplies(const std::string& path, std::vector<LoopbackReply> replies) {
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const LoopbackReply& reply : replies) {
        m_hangsReleased = m_hangsReleased && !reply.hang && !reply.held;
    }
    // Replaces whatever was still queued for the path.
    m_queued[path] = std::move(replies);
}

std::vector<RecordedRequest> LoopbackServer::requests() const {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_requests;
}

// Counts requests since the server started, including those whose reply is still held back; false
// on timeout.
bool LoopbackServer::waitForRequests(size_t count, double timeoutSeconds) const {
    std::unique_lock<std::mutex> lock(m_mutex);
    return m_changed.wait_for(lock, std::chrono::duration<double>(timeoutSeconds),
                              [&] { return m_requests.size() >= count; });
}

void LoopbackServer::releaseHangs() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_hangsReleased = true;
        // The flag lets later hangs through until a new one is scripted. The counter frees a
        // thread already waiting even if setReply clears the flag before that thread wakes.
        ++m_releases;
    }
    m_changed.notify_all();
}

LoopbackReply LoopbackServer::replyFor(const std::string& path) {
    std::lock_guard<std::mutex> lock(m_mutex);
    if (auto queued = m_queued.find(path); queued != m_queued.end() && !queued->second.empty()) {
        // A queued reply becomes the standing one, so the last of the queue keeps being served:
        // 500 then 200 answers 500, 200, 200 and so on.
        m_replies[path] = queued->second.front();
        queued->second.erase(queued->second.begin());
    }
    auto it = m_replies.find(path);
    if (it != m_replies.end()) {
        return it->second;
    }
    LoopbackReply missing;
    missing.status = 404;
    missing.body = "no reply scripted for " + path;
    return missing;
}

void LoopbackServer::acceptLoop() {
    for (;;) {
        int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_CLOEXEC);
        // Taken after the blocking accept and held to the end of the pass, so a new connection is
        // either closed here or already listed when the destructor shuts the clients down.
        std::lock_guard<std::mutex> lock(m_mutex);
        if (m_stopping) {
            if (fd >= 0) {
                ::close(fd);
            }
            return;
        }
        if (fd < 0) {
            continue;
        }
        m_clients.push_back(fd);
        m_threads.emplace_back([this, fd] { serve(fd); });
    }
}

void LoopbackServer::serve(int fd) {
    std::string buffer;
    for (;;) {
        size_t headEnd = std::string::npos;
        if (!readUntil(fd, buffer, [&] { return (headEnd = buffer.find("\r\n\r\n")) != std::string::npos; })) {
            break;
        }
        RecordedRequest req;
        std::string head = buffer.substr(0, headEnd);
        // What follows the blank line stays in the buffer: the body, or the start of the next
        // request.
        buffer.erase(0, headEnd + 4);
        size_t lineEnd = head.find("\r\n");
        req.requestLine = head.substr(0, lineEnd);
        while (lineEnd != std::string::npos) {
            size_t start = lineEnd + 2;
            lineEnd = head.find("\r\n", start);
            req.headerLines.push_back(
                head.substr(start, lineEnd == std::string::npos ? std::string::npos : lineEnd - start));
        }
        size_t sp1 = req.requestLine.find(' ');
        size_t sp2 = req.requestLine.find(' ', sp1 + 1);
        req.method = req.requestLine.substr(0, sp1);
        req.target = req.requestLine.substr(sp1 + 1, sp2 - sp1 - 1);
        // Replies are looked up without the query: "/a?b=1" uses the script for "/a".
        req.path = req.target.substr(0, req.target.find('?'));

        bool ok = true;
        if (lower(req.header("Transfer-Encoding")) == "chunked") {
            for (;;) {
                size_t eol = std::string::npos;
                ok = readUntil(fd, buffer, [&] { return (eol = buffer.find("\r\n")) != std::string::npos; });
                if (!ok) {
                    break;
                }
                // Chunk sizes are hexadecimal: "1a" means 26 bytes, and the wait below is for 28
                // to include the line break after the data.
                size_t size = std::strtoul(buffer.substr(0, eol).c_str(), nullptr, 16);
                buffer.erase(0, eol + 2);
                ok = readUntil(fd, buffer, [&] { return buffer.size() >= size + 2; });
                if (!ok) {
                    break;
                }
                req.body.append(buffer, 0, size);
                buffer.erase(0, size + 2);
                // The chunk of size 0 ends the body; its closing line break has just been removed,
                // so the buffer is ready for the next request.
                if (size == 0) {
                    break;
                }
            }
        } else if (std::string length = req.header("Content-Length"); !length.empty()) {
            size_t size = std::strtoul(length.c_str(), nullptr, 10);
            ok = readUntil(fd, buffer, [&] { return buffer.size() >= size; });
            if (ok) {
                req.body = buffer.substr(0, size);
                buffer.erase(0, size);
            }
        }
        if (!ok) {
            break;
        }
        // Chosen before the request is recorded, so a test that sees the request and then scripts
        // a new reply does not change this one.
        LoopbackReply reply = replyFor(req.path);
        // Read now, because req is moved away below.
        bool close = lower(req.header("Connection")) == "close";
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            m_requests.push_back(std::move(req));
        }
        m_changed.notify_all();

        if (reply.hang || reply.held || reply.delaySeconds > 0) {
            std::unique_lock<std::mutex> lock(m_mutex);
            const unsigned releasesAtArrival = m_releases;
            auto released = [&] {
                return m_stopping ||
                       ((reply.hang || reply.held) && (m_hangsReleased || m_releases != releasesAtArrival));
            };
            if (reply.hang || reply.held) {
                m_changed.wait(lock, released);
            }
            // A hang ends with the connection closed and no answer, while a held reply goes on to
            // be sent after its release.
            if (reply.hang) {
                break;
            }
            // A held reply that was just released already meets the condition and skips its delay;
            // a plain delay is cut short only by shutdown.
            m_changed.wait_for(lock, std::chrono::duration<double>(reply.delaySeconds), released);
            if (m_stopping) {
                break;
            }
        }
        if (reply.drop) {
            break;
        }
        std::string out = "HTTP/1.1 " + std::to_string(reply.status) + " " + reason(reply.status) + "\r\n";
        bool hasLength = false;
        for (const std::string& line : reply.headers) {
            // A scripted length is sent as given, even if it differs from the body's size.
            hasLength = hasLength || lower(line).rfind("content-length:", 0) == 0;
            out += line + "\r\n";
        }
        if (!hasLength) {
            out += "Content-Length: " + std::to_string(reply.body.size()) + "\r\n";
        }
        // With a body of 10 bytes and truncateBodyAt = 4, the header made above still says 10 but
        // 4 bytes follow. A negative value, or one not below the body's size, cuts nothing.
        const bool cut = reply.truncateBodyAt >= 0 && static_cast<size_t>(reply.truncateBodyAt) < reply.body.size();
        out += "\r\n" + (cut ? reply.body.substr(0, static_cast<size_t>(reply.truncateBodyAt)) : reply.body);
        // A cut reply must close the connection, or the client would go on waiting for the rest.
        if (!sendAll(fd, out) || close || cut) {
            break;
        }
    }
    // Unlisting and closing share one lock, so the destructor cannot shut down a descriptor number
    // that has since been reused.
    std::lock_guard<std::mutex> lock(m_mutex);
    m_clients.erase(std::remove(m_clients.begin(), m_clients.end(), fd), m_clients.end());
    ::close(fd);
}

} // namespace engine::testing
