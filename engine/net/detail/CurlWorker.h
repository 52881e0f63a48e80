#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace engine::detail {

/// What a finished transfer gives back (on the worker thread).
struct TransferResult {
    bool transferFailed = false;
    /// The failure was writing the local file, not the network.
    bool fileError = false;
    std::string error;
    long status = 0;
    std::vector<std::string> headers;
    std::string body;
};

/// One HTTP transfer. The body goes to memory, or to `file` when `filePath` is set.
struct Transfer {
    std::string url;
    std::string method = "GET";
    std::vector<std::string> headers;
    std::string body;
    double connectTimeout = 30;
    double readTimeout = 60;
    bool followRedirects = false;
    std::string filePath;
    std::function<void(TransferResult&&)> onDone;
};

/// A thread that runs many transfers at once over one libcurl multi handle. Destroying it aborts
/// what is running (their onDone never runs).
class CurlWorker {
public:
    explicit CurlWorker(size_t maxActive = 64);
    ~CurlWorker();
    CurlWorker(const CurlWorker&) = delete;
    CurlWorker& operator=(const CurlWorker&) = delete;

    void start(std::unique_ptr<Transfer> transfer);

    /// "GET http://host/path" without query, fragment or credentials, for logs.
    static std::string describe(const std::string& method, const std::string& url);

private:
    struct Active;
    void run();

    std::mutex m_mutex;
    std::deque<std::unique_ptr<Transfer>> m_incoming;
    bool m_stopping = false;
    size_t m_maxActive;
    void* m_multi = nullptr;
    std::thread m_thread;
};

} // namespace engine::detail
