/*
 * Runs HTTP transfers on one background thread over a libcurl multi handle. Callers queue work
 * with `start`, which passes it through the mutex-guarded `m_incoming`. The loop in `run` moves it
 * to a private waiting list, launches up to `m_maxActive` transfers and drives them until each
 * ends or times out. Curl's callbacks fill an `Active` record, and `finish` turns that record into
 * the result given to `onDone`. Only the incoming queue and the stop flag are shared under the
 * lock; everything else in `run` belongs to the worker thread, so `onDone` runs there too.
 */
#include "engine/net/detail/CurlWorker.h"

#include "engine/base/Clock.h"
#include "engine/base/Log.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <unistd.h>

namespace engine::detail {

namespace {

// A function-local static is initialised once even when several threads arrive together, so many
// workers can be created without running curl's global set-up twice.
void globalInit() {
    static const bool done = [] {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        return true;
    }();
    (void)done;
}

bool startsWithNoCase(const std::string& line, const char* prefix) {
    size_t n = std::strlen(prefix);
    if (line.size() < n) {
        return false;
    }
    for (size_t i = 0; i < n; ++i) {
        if (std::tolower(static_cast<unsigned char>(line[i])) != std::tolower(static_cast<unsigned char>(prefix[i]))) {
            return false;
        }
    }
    return true;
}

} // namespace

// State of one running transfer. Curl keeps raw pointers to this object, its error buffer and the
// request body, so it lives behind a unique_ptr: its address stays the same when the `active`
// vector grows or shrinks.
struct CurlWorker::Active {
    std::unique_ptr<Transfer> transfer;
    CURL* easy = nullptr;
    curl_slist* headers = nullptr;
    std::FILE* file = nullptr;
    // Non-empty only while a temporary file exists that this object must delete.
    std::string tempPath;
    TransferResult result;
    char error[CURL_ERROR_SIZE] = {};
    // Steady-clock time of the last sign of life; the read time-out is measured from here.
    double lastActivity = 0;
    // Negative until the loop in `run` first sees the connection up. The read time-out does not
    // apply before that.
    double connectedAt = -1;
    bool fileError = false;

    // The easy handle goes first because it still refers to the header list and to this object.
    // The file is closed before its name is removed. This also cleans up transfers cut short by
    // shutdown, which never pass through `finish`.
    ~Active() {
        if (easy != nullptr) {
            curl_easy_cleanup(easy);
        }
        curl_slist_free_all(headers);
        if (file != nullptr) {
            std::fclose(file);
        }
        if (!tempPath.empty()) {
            ::unlink(tempPath.c_str());
        }
    }

    static size_t onBody(char* data, size_t size, size_t count, void* user) {
        auto* self = static_cast<Active*>(user);
        size_t n = size * count;
        self->lastActivity = steadyclock::now();
        if (self->file != nullptr) {
            if (std::fwrite(data, 1, n, self->file) != n) {
                self->fileError = true;
                // Returning fewer bytes than were offered makes curl abort the transfer. `finish`
                // then sees `fileError` and puts a message about the file in place of curl's own.
                return 0;
            }
            return n;
        }
        self->result.body.append(data, n);
        return n;
    }

    static size_t onHeader(char* data, size_t size, size_t count, void* user) {
        auto* self = static_cast<Active*>(user);
        size_t n = size * count;
        self->lastActivity = steadyclock::now();
        std::string line(data, n);
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) {
            line.pop_back();
        }
        // The status line itself is not stored, nor is the blank line that ends a header block, so
        // `headers` holds only the header lines of the last response.
        if (line.compare(0, 5, "HTTP/") == 0) {
            // A new response (after 100 Continue or a redirect) starts its own header list.
            self->result.headers.clear();
        } else if (!line.empty()) {
            self->result.headers.push_back(std::move(line));
        }
        return n;
    }

    // Covers uploads as well, which the body and header callbacks never see. The test is for any
    // change rather than growth, so a counter that starts again from zero also counts as activity.
    // A non-zero return would abort the transfer.
    static int onProgress(void* user, curl_off_t, curl_off_t dlnow, curl_off_t, curl_off_t ulnow) {
        auto* self = static_cast<Active*>(user);
        curl_off_t moved = dlnow + ulnow;
        if (moved != self->lastMoved) {
            self->lastMoved = moved;
            self->lastActivity = steadyclock::now();
        }
        return 0;
    }
    curl_off_t lastMoved = 0;
};

// The multi handle must exist before the thread starts, because `run` reads `m_multi` without a
// lock as its first step.
CurlWorker::CurlWorker(size_t maxActive) : m_maxActive(maxActive) {
    globalInit();
    m_multi = curl_multi_init();
    m_thread = std::thread([this] { run(); });
}

CurlWorker::~CurlWorker() {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_stopping = true;
    }
    // Cuts short the poll the worker may be sleeping in, so that it sees the flag without waiting
    // out the time-out. The multi handle can be cleaned up only after the join, when no other code
    // on the worker uses it.
    curl_multi_wakeup(m_multi);
    if (m_thread.joinable()) {
        m_thread.join();
    }
    curl_multi_cleanup(m_multi);
}

// Returns at once. A wake-up sent while the worker is not polling is kept for its next poll, so a
// transfer queued just before the worker sleeps is still picked up promptly.
void CurlWorker::start(std::unique_ptr<Transfer> transfer) {
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_incoming.push_back(std::move(transfer));
    }
    curl_multi_wakeup(m_multi);
}

std::string CurlWorker::describe(const std::string& method, const std::string& url) {
    // Cutting at the first '?' or '#' comes first, so an '@' or '/' inside the query cannot
    // confuse the search below. With no match, `substr` keeps the whole string.
    std::string shown = url.substr(0, url.find_first_of("?#"));
    size_t scheme = shown.find("://");
    size_t hostStart = scheme == std::string::npos ? 0 : scheme + 3;
    size_t at = shown.find('@', hostStart);
    size_t slash = shown.find('/', hostStart);
    // An '@' counts as the end of credentials only before the first slash of the path. For
    // "u:p@host/a?q=1" the cut leaves "u:p@host/a", '@' is at 3 and the slash at 8, so four
    // characters go and "host/a" remains.
    if (at != std::string::npos && (slash == std::string::npos || at < slash)) {
        shown.erase(hostStart, at + 1 - hostStart);
    }
    return method + " " + shown;
}

void CurlWorker::run() {
    auto* multi = static_cast<CURLM*>(m_multi);
    std::vector<std::unique_ptr<Active>> active;
    std::deque<std::unique_ptr<Transfer>> waiting;

    // Ends the transfer at index `i` and reports it. The entry leaves `active` first, so later
    // indices shift down by one and callers must not step past `i` afterwards. `a` keeps the
    // record alive until the callback has returned.
    auto finish = [&](size_t i, CURLcode code) {
        std::unique_ptr<Active> a = std::move(active[i]);
        active.erase(active.begin() + static_cast<std::ptrdiff_t>(i));
        curl_multi_remove_handle(multi, a->easy);
        TransferResult& r = a->result;
        if (code == CURLE_OK) {
            curl_easy_getinfo(a->easy, CURLINFO_RESPONSE_CODE, &r.status);
        } else if (!r.transferFailed) {
            r.transferFailed = true;
            r.error = a->error[0] != '\0' ? a->error : curl_easy_strerror(code);
        }
        if (a->fileError) {
            r.transferFailed = true;
            r.fileError = true;
            r.error = "cannot write '" + a->tempPath + "'";
        }
        if (a->file != nullptr) {
            // Data is forced to disk before the rename, so the final name is not given to a file
            // whose content is still only in memory.
            bool ok = std::fflush(a->file) == 0 && ::fsync(::fileno(a->file)) == 0;
            // `fclose` stands left of the && so that it runs even after a failed flush. Clearing
            // `file` then keeps the destructor from closing it again.
            ok = std::fclose(a->file) == 0 && ok;
            a->file = nullptr;
            // Only a 2xx answer replaces the target file. A 404 leaves the target as it was and
            // drops the temporary file, yet is not a failed transfer: the caller gets status 404
            // and no error.
            bool good = ok && !r.transferFailed && r.status >= 200 && r.status < 300;
            if (!ok && !r.transferFailed) {
                r.transferFailed = true;
                r.fileError = true;
                r.error = "cannot write '" + a->tempPath + "'";
            }
            if (good && std::rename(a->tempPath.c_str(), a->transfer->filePath.c_str()) == 0) {
                // The temporary name no longer exists, so forgetting it stops the unlink below.
                a->tempPath.clear();
            } else if (good) {
                r.transferFailed = true;
                r.fileError = true;
                r.error = "cannot rename to '" + a->transfer->filePath + "': " + std::strerror(errno);
            }
        }
        // A failed download's partial file goes before anyone hears of the failure, so a waiter never sees it.
        if (!a->tempPath.empty()) {
            ::unlink(a->tempPath.c_str());
            a->tempPath.clear();
        }
        // Logged before the callback, because `r` is moved into it.
        logAt(LogLevel::Debug, "HTTP %s -> %s", describe(a->transfer->method, a->transfer->url).c_str(),
              r.transferFailed ? r.error.c_str() : std::to_string(r.status).c_str());
        if (a->transfer->onDone) {
            a->transfer->onDone(std::move(r));
        }
    };

    // Sets up one transfer and adds it to the multi handle. If the temporary file cannot be
    // created, `onDone` hears of it right here and no active slot is taken.
    auto launch = [&](std::unique_ptr<Transfer> t) {
        auto a = std::make_unique<Active>();
        a->transfer = std::move(t);
        Transfer& tr = *a->transfer;
        a->lastActivity = steadyclock::now();
        if (!tr.filePath.empty()) {
            // The counter separates downloads within this process and the process id separates
            // processes, so two downloads to one target never share a temporary file. Keeping it
            // beside the target lets a plain rename put it in place.
            static std::atomic<unsigned> counter{0};
            a->tempPath =
                tr.filePath + ".download-" + std::to_string(::getpid()) + "-" + std::to_string(counter.fetch_add(1));
            a->file = std::fopen(a->tempPath.c_str(), "wb");
            if (a->file == nullptr) {
                a->result.transferFailed = true;
                a->result.fileError = true;
                a->result.error = "cannot create '" + a->tempPath + "': " + std::strerror(errno);
                a->tempPath.clear();
                if (tr.onDone) {
                    tr.onDone(std::move(a->result));
                }
                return;
            }
        }
        CURL* e = curl_easy_init();
        a->easy = e;
        curl_easy_setopt(e, CURLOPT_URL, tr.url.c_str());
        curl_easy_setopt(e, CURLOPT_PRIVATE, a.get());
        curl_easy_setopt(e, CURLOPT_ERRORBUFFER, a->error);
        // Curl must not use signals for its time-outs here, since this is not the only thread in
        // the process.
        curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
        curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
        curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
        // Curl wants whole milliseconds: the default of 30 seconds becomes 30000.
        curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(tr.connectTimeout * 1000));
        curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Active::onBody);
        curl_easy_setopt(e, CURLOPT_WRITEDATA, a.get());
        curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &Active::onHeader);
        curl_easy_setopt(e, CURLOPT_HEADERDATA, a.get());
        curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, &Active::onProgress);
        curl_easy_setopt(e, CURLOPT_XFERINFODATA, a.get());
        curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
        if (tr.followRedirects) {
            curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 1L);
            curl_easy_setopt(e, CURLOPT_MAXREDIRS, 5L);
            curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        }
        bool hasContentType = false;
        bool hasAccept = false;
        for (const std::string& line : tr.headers) {
            std::string sent = line;
            // curl drops a header given as "Name:"; "Name;" is its way to send it with an empty value.
            if (!sent.empty() && sent.back() == ':') {
                sent.back() = ';';
            }
            if (startsWithNoCase(line, "Content-Type:")) {
                hasContentType = true;
            }
            // The colon is part of the prefix, so an "Accept-Encoding:" line does not count as an
            // Accept header.
            hasAccept = hasAccept || startsWithNoCase(line, "Accept:");
            if (startsWithNoCase(line, "Accept-Encoding:")) {
                // Let curl decode what the caller asked the server for; the caller's line is what is sent.
                std::string value = line.substr(std::strlen("Accept-Encoding:"));
                curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, value.c_str());
            }
            a->headers = curl_slist_append(a->headers, sent.c_str());
        }
        bool sendsBody = tr.method != "GET";
        if (sendsBody) {
            // curl sends a request again on a new connection when a reused one closes without a reply; only a
            // GET may reach the server twice, so anything else never rides a reused connection.
            curl_easy_setopt(e, CURLOPT_FRESH_CONNECT, 1L);
            // The explicit length lets a body contain zero bytes. Curl does not copy the data
            // given by POSTFIELDS, so `tr.body` must stay unchanged until the handle is gone;
            // `Active` owns the transfer for that reason.
            curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(tr.body.size()));
            curl_easy_setopt(e, CURLOPT_POSTFIELDS, tr.body.data());
            if (tr.method != "POST") {
                // POSTFIELDS already makes the request a POST; this only replaces the method word
                // on the request line.
                curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, tr.method.c_str());
            }
            // Send only the headers the caller chose: no form content type, no 100-continue wait.
            if (!hasContentType) {
                a->headers = curl_slist_append(a->headers, "Content-Type:");
            }
            a->headers = curl_slist_append(a->headers, "Expect:");
            if (tr.body.empty()) {
                // A request without a body needs no length line (HTTP/1.1 reads no body then).
                a->headers = curl_slist_append(a->headers, "Content-Length:");
            }
        } else {
            curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
        }
        if (!hasAccept) {
            // Nothing but Host beyond the caller's lines.
            a->headers = curl_slist_append(a->headers, "Accept:");
        }
        curl_easy_setopt(e, CURLOPT_HTTPHEADER, a->headers);
        curl_multi_add_handle(multi, e);
        active.push_back(std::move(a));
    };

    for (;;) {
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            if (m_stopping) {
                break;
            }
            while (!m_incoming.empty()) {
                // Moved out under the lock, launched after it is released. `onDone` therefore runs
                // without the mutex held and may call `start` itself.
                waiting.push_back(std::move(m_incoming.front()));
                m_incoming.pop_front();
            }
        }
        while (!waiting.empty() && active.size() < m_maxActive) {
            std::unique_ptr<Transfer> t = std::move(waiting.front());
            waiting.pop_front();
            launch(std::move(t));
        }
        int running = 0;
        curl_multi_perform(multi, &running);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
            if (msg->msg != CURLMSG_DONE) {
                continue;
            }
            for (size_t i = 0; i < active.size(); ++i) {
                if (active[i]->easy == msg->easy_handle) {
                    // The result code is passed by value, which matters because removing the
                    // handle inside `finish` invalidates `msg`.
                    finish(i, msg->data.result);
                    break;
                }
            }
        }
        // Read time-out: once connected, no byte in either direction for that long.
        double now = steadyclock::now();
        for (size_t i = 0; i < active.size();) {
            Active& a = *active[i];
            if (a.connectedAt < 0) {
                curl_off_t connectUs = 0;
                long requestBytes = 0;
                // A reused keep-alive connection reports no connect time; the request going out shows it too.
                const bool connected =
                    (curl_easy_getinfo(a.easy, CURLINFO_CONNECT_TIME_T, &connectUs) == CURLE_OK && connectUs > 0) ||
                    (curl_easy_getinfo(a.easy, CURLINFO_REQUEST_SIZE, &requestBytes) == CURLE_OK && requestBytes > 0);
                if (connected) {
                    a.connectedAt = now;
                    // Time spent connecting does not count against the read time-out. If
                    // connecting takes 25 seconds and `readTimeout` is 60, a silent server is
                    // given up on about 85 seconds after launch.
                    a.lastActivity = std::max(a.lastActivity, now);
                }
            }
            if (a.connectedAt >= 0 && now - a.lastActivity > a.transfer->readTimeout) {
                a.result.transferFailed = true;
                char text[96];
                std::snprintf(text, sizeof text, "Read timed out: no data for %.3g seconds", a.transfer->readTimeout);
                a.result.error = text;
                finish(i, CURLE_OPERATION_TIMEDOUT);
                // `finish` erased entry `i`, so the next transfer now sits at that index and `i`
                // must not advance.
                continue;
            }
            ++i;
        }
        // With transfers running, the wait is capped at 20 ms so that the time-out check above
        // runs regularly even when no socket has news.
        int timeoutMs = active.empty() ? 1000 : 20;
        curl_multi_poll(multi, nullptr, 0, timeoutMs, nullptr);
    }
    // Handles must leave the multi handle before `clear` destroys them. Transfers still in
    // `waiting` or `m_incoming` are dropped without a callback as well.
    for (auto& a : active) {
        curl_multi_remove_handle(multi, a->easy);
    }
    active.clear();
}

} // namespace engine::detail
