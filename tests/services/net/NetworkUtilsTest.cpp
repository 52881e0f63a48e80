/*
 * Sends requests through NetworkUtils to a loopback HTTP server and compares the request line, the
 * header lines and the body byte for byte, then checks what the caller's callback was told. A test
 * hands record() to a verb, lets finish() run the main-thread queue until the answer arrives, and
 * only then reads the Outcome and the server's list of requests. The base URL and the time-outs
 * are process-wide, so the fixture puts them back after each test. Table tests start a new server
 * for each case, which lets them expect exactly one request.
 */
#include "services/net/NetworkUtils.h"

#include "engine/base/MainThread.h"
#include "engine/net/HttpClient.h"
#include "engine/testing/LoopbackServer.h"
#include "engine/testing/MainThreadWait.h"
#include "engine/testing/TempDir.h"

#include "shell/BaseUrl.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <functional>
#include <memory>
#include <thread>
#include <utility>

namespace {

using engine::testing::LoopbackReply;
using engine::testing::LoopbackServer;
using engine::testing::RecordedRequest;
using nlohmann::json;
using tessera::NetworkUtils;

// Expected on the wire as it stands here. In the body two more dashes go before it, and two after
// it in the closing delimiter.
const std::string kBoundary = "--------------------------987836195764361469452437";

// Holds what one callback reported. `calls` tells no answer from one or two, and `onMainThread`
// starts true so that a single call on another thread turns it false for good.
struct Outcome {
    int calls = 0;
    bool ok = false;
    std::string body;
    bool onMainThread = true;
};

// Without the Java side the device values are empty and no account is registered, so the game's lines are these.
const std::vector<std::string> kStandardLines = {"Accept-Encoding:gzip", "X-CLIENT:android//"};

// The Host line depends on the address of the server in use, so a fixed table cannot hold it. The
// other lines keep their order, and the comparisons are strict about that order.
std::vector<std::string> withoutHost(const RecordedRequest& request) {
    std::vector<std::string> lines;
    for (const std::string& line : request.headerLines) {
        if (line.rfind("Host:", 0) != 0) {
            lines.push_back(line);
        }
    }
    return lines;
}

class NetworkUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_savedBaseUrl = kBaseUrl;
        kBaseUrl = m_server.url("/api/");
        m_savedTimeouts = {engine::HttpClient::shared().getTimeoutForConnect(),
                           engine::HttpClient::shared().getTimeoutForRead()};
    }
    // Runs after a failed ASSERT too, so a case that stopped halfway with a short time-out does
    // not pass it on to the next test. The request time-out goes back to a literal, the other
    // values to what SetUp saved.
    void TearDown() override {
        m_server.releaseHangs();
        kBaseUrl = m_savedBaseUrl;
        tessera::kRequestTimeoutSeconds = 15;
        engine::HttpClient::shared().setTimeoutForConnect(m_savedTimeouts.first);
        engine::HttpClient::shared().setTimeoutForRead(m_savedTimeouts.second);
    }

    // The callback writes through a reference, so the Outcome has to live until the answer has
    // come. A second call overwrites `ok` and `body`; only `calls` shows that it happened.
    tessera::HttpDone record(Outcome& out) {
        return [&out](bool ok, const std::string& body) {
            ++out.calls;
            out.ok = ok;
            out.body = body;
            out.onMainThread = out.onMainThread && engine::mainthread::isMainThread();
        };
    }

    /// Runs the main-thread queue until the callback ran, then a little more so that a second call would show.
    void finish(const Outcome& out) {
        ASSERT_TRUE(engine::testing::runMainThreadUntil([&] { return out.calls > 0; }));
        // The condition never holds, so the queue runs for the whole 0.05 limit, and a repeated
        // answer in that span raises `calls` to 2.
        engine::testing::runMainThreadUntil([] { return false; }, 0.05);
    }

    RecordedRequest onlyRequest() {
        const auto requests = m_server.requests();
        EXPECT_EQ(requests.size(), 1u);
        return requests.empty() ? RecordedRequest{} : requests.back();
    }

    engine::testing::TempDir m_dir;
    LoopbackServer m_server;
    std::string m_savedBaseUrl;
    std::pair<double, double> m_savedTimeouts;
};

TEST_F(NetworkUtilsTest, VerbsSendExactlyTheirLinesAndBytes) {
    // `extraLines` holds what is expected besides kStandardLines. It must be of one kind, the
    // caller's headers or the Content- lines, because its first entry decides where the standard
    // lines go.
    struct Case {
        const char* name;
        std::function<void(const tessera::HttpDone&)> send;
        const char* requestLine;
        std::vector<std::string> extraLines;
        std::string body;
    };
    // Includes a zero byte and 255, so a body cut at the first NUL or treated as text would not
    // match.
    const std::vector<uint8_t> bytes = {0, 1, 2, 255};
    // Lengths count bytes, not characters: the invalid string goes out as a quote, `a`, the three
    // bytes of U+FFFD and a quote, which makes 6. JSON null, {} and [] count as no body and send
    // no Content- lines, while the JSON string x sends 3 bytes, quotes included.
    const Case kCases[] = {
        {"GET", [](auto& d) { NetworkUtils::GET("a/b?x=1", d); }, "GET /api/a/b?x=1 HTTP/1.1", {}, ""},
        {"GET with headers in key order",
         [](auto& d) {
             NetworkUtils::GET("a", {{"b", "2"}, {"a", "1"}}, d);
         },
         "GET /api/a HTTP/1.1",
         {"a:1", "b:2"},
         ""},
        {"POST text",
         [](auto& d) { NetworkUtils::POST("p", std::string("hello"), d); },
         "POST /api/p HTTP/1.1",
         {"Content-Type:application/octet-stream", "Content-Length:5"},
         "hello"},
        {"POST empty text", [](auto& d) { NetworkUtils::POST("p", std::string(), d); }, "POST /api/p HTTP/1.1", {}, ""},
        {"POST bytes",
         [&](auto& d) { NetworkUtils::POST("p", bytes, d); },
         "POST /api/p HTTP/1.1",
         {"Content-Type:application/octet-stream", "Content-Length:4"},
         std::string("\0\1\2\377", 4)},
        {"POST JSON null", [](auto& d) { NetworkUtils::POST("p", json(), d); }, "POST /api/p HTTP/1.1", {}, ""},
        {"POST JSON {}", [](auto& d) { NetworkUtils::POST("p", json::object(), d); }, "POST /api/p HTTP/1.1", {}, ""},
        {"POST JSON []", [](auto& d) { NetworkUtils::POST("p", json::array(), d); }, "POST /api/p HTTP/1.1", {}, ""},
        {"POST JSON string",
         [](auto& d) { NetworkUtils::POST("p", json("x"), d); },
         "POST /api/p HTTP/1.1",
         {"Content-Type:application/json", "Content-Length:3"},
         "\"x\""},
        {"POST JSON object compact",
         [](auto& d) {
             // The keys are given as b, a and leave as a, b, since a json object keeps them
             // sorted. The accented letter takes two bytes, which brings the compact text to 16.
             NetworkUtils::POST("p", json{{"b", 1}, {"a", "\xc3\xa9"}}, d);
         },
         "POST /api/p HTTP/1.1",
         {"Content-Type:application/json", "Content-Length:16"},
         "{\"a\":\"\xc3\xa9\",\"b\":1}"},
        {"POST JSON invalid UTF-8 replaced",
         [](auto& d) { NetworkUtils::POST("p", json("a\xff"), d); },
         "POST /api/p HTTP/1.1",
         {"Content-Type:application/json", "Content-Length:6"},
         "\"a\xef\xbf\xbd\""},
        {"DELETE", [](auto& d) { NetworkUtils::DELETE("user", d); }, "DELETE /api/user HTTP/1.1", {}, ""},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        LoopbackServer server;
        kBaseUrl = server.url("/api/");
        // Only the first case has a reply of its own. This test judges what was sent, so it checks
        // that an answer came but not whether it was a success.
        server.setReply("/api/a/b", LoopbackReply::make(200, "ok"));
        Outcome out;
        c.send(record(out));
        finish(out);
        const auto requests = server.requests();
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].requestLine, c.requestLine);
        std::vector<std::string> lines = c.extraLines;
        // The caller's headers go before the standard lines and the Content- lines after them. GET
        // with headers gives a:1, b:2, Accept-Encoding, X-CLIENT; POST text gives Accept-Encoding,
        // X-CLIENT, Content-Type, Content-Length.
        if (c.extraLines.empty() || c.extraLines[0].rfind("Content-", 0) != 0) {
            lines.insert(lines.end(), kStandardLines.begin(), kStandardLines.end());
        } else {
            lines.insert(lines.begin(), kStandardLines.begin(), kStandardLines.end());
        }
        EXPECT_EQ(withoutHost(requests[0]), lines);
        EXPECT_EQ(requests[0].body, c.body);
        EXPECT_EQ(out.calls, 1);
    }
}

TEST_F(NetworkUtilsTest, RawPostSendsOnlyTheGivenLines) {
    struct Case {
        const char* name;
        std::vector<std::string> headers;
        std::string data;
        int size;
        std::vector<std::string> lines;
    };
    // With a size of 0 or below not even the caller's X-A line is expected, yet the request still
    // goes out and its reply still counts as a success.
    const Case kCases[] = {
        {"with a body", {"X-A: 1"}, "abc", 3, {"X-A: 1", "Content-Length:3"}},
        {"size 0", {"X-A: 1"}, "abc", 0, {}},
        {"negative size", {"X-A: 1"}, "abc", -4, {}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        LoopbackServer server;
        server.setReply("/up", LoopbackReply::make(200, "done"));
        Outcome out;
        // The pointer leads into kCases, which outlives finish(), so the bytes stay valid for as
        // long as the request runs.
        NetworkUtils::POST(server.url("/up"), c.headers, c.data.data(), c.size, record(out));
        finish(out);
        const auto requests = server.requests();
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].requestLine, "POST /up HTTP/1.1");
        EXPECT_EQ(withoutHost(requests[0]), c.lines);
        // The sign is tested before the cast, as -4 turned into a size_t would be a huge length.
        EXPECT_EQ(requests[0].body, c.size > 0 ? c.data.substr(0, static_cast<size_t>(c.size)) : "");
        EXPECT_TRUE(out.ok);
        EXPECT_EQ(out.body, "done");
    }
}

TEST_F(NetworkUtilsTest, UploadBuildsTheMultipartBody) {
    const std::string picture = m_dir.file("shot.png");
    // The length is given because the literal has a NUL inside: 3 letters, the NUL, CR and LF make
    // 6. The temporary stream closes at the end of the statement, so the file is complete before
    // the upload reads it.
    std::ofstream(picture, std::ios::binary) << std::string("PNG\0\r\n", 6);
    const std::string crlf = "\r\n";
    // Each delimiter brings its own leading line break, so the body starts with CRLF even before
    // the first part.
    const std::string delimiter = crlf + "--" + kBoundary;
    // The file's bytes follow the blank line directly, with no line break added after them; the
    // next delimiter supplies it.
    auto head = [&](const std::string& fileName) {
        return delimiter + crlf + "Content-Disposition: form-data; name=\"file\"; filename=\"" + fileName + "\"" +
               crlf + "Content-Type: application/octet-stream" + crlf + crlf;
    };
    // A field's value, unlike the file's bytes, gets a CRLF of its own, so together with the next
    // delimiter two line breaks follow it.
    auto field = [&](const std::string& key, const std::string& value) {
        return delimiter + crlf + "Content-Disposition: form-data; name=\"" + key + "\"" + crlf + crlf + value + crlf;
    };
    const std::string closing = delimiter + "--";
    struct Case {
        const char* name;
        std::string path;
        std::map<std::string, std::string> fields;
        std::string body;
    };
    // A missing file does not stop the upload: the part goes out with its name and no bytes, and
    // the caller still hears success when the server answers 200.
    const Case kCases[] = {
        {"no fields", picture, {}, head("shot.png") + std::string("PNG\0\r\n", 6) + closing},
        {"fields in key order",
         picture,
         {{"token", "t"}, {"name", "n"}},
         head("shot.png") + std::string("PNG\0\r\n", 6) + field("name", "n") + field("token", "t") + closing},
        {"missing file", m_dir.file("none.png"), {}, head("none.png") + closing},
        // Found through the file utilities (the writable folder), named "" by its base-name rule.
        {"path without a slash", "shot.png", {}, head("") + std::string("PNG\0\r\n", 6) + closing},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        LoopbackServer server;
        server.setReply("/upload", LoopbackReply::make(200, "{}"));
        Outcome out;
        NetworkUtils::UPLOAD(server.url("/upload"), {"file", c.path}, c.fields, record(out));
        finish(out);
        const auto requests = server.requests();
        ASSERT_EQ(requests.size(), 1u);
        // Exact text again: the Content-Type line has a space after its colon and the
        // Content-Length line has none.
        EXPECT_EQ(withoutHost(requests[0]),
                  (std::vector<std::string>{"Content-Type: multipart/form-data; boundary=" + kBoundary,
                                            "Content-Length:" + std::to_string(c.body.size())}));
        EXPECT_EQ(requests[0].body, c.body);
        EXPECT_TRUE(out.ok);
    }
}

// What a caller hears for each way a reply can go. `send` gets the server's root URL; `raw` is the raw POST.
void checkFaults(bool raw, const std::function<void(const std::string&, const tessera::HttpDone&)>& send,
                 const std::function<tessera::HttpDone(Outcome&)>& record) {
    struct Case {
        const char* name;
        LoopbackReply reply;
        bool ok;
        const char* body; // nullptr: the engine's error text (raw: empty)
        bool stopServer = false;
    };
    // Only status 200 is a success. 201 and 500 are reported as failures but still hand over the
    // body they came with.
    const Case kCases[] = {
        {"200", LoopbackReply::make(200, "fine"), true, "fine"},
        {"201", LoopbackReply::make(201, "made"), false, "made"},
        {"500", LoopbackReply::make(500, "broken"), false, "broken"},
        {"slow under the time-out", LoopbackReply::heldUntilRelease(LoopbackReply::make(200, "late")), true, "late"},
        {"time-out", LoopbackReply::hanging(), false, nullptr},
        {"truncated body", LoopbackReply::truncated(200, "0123456789", 4), false, nullptr},
        {"dropped connection", LoopbackReply::dropped(), false, nullptr},
        {"connection refused", LoopbackReply::make(200, "x"), false, nullptr, true},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // Short only for the hang: a quick or held reply must never lose a race with it.
        const double timeout = c.reply.hang ? 0.5 : 15;
        tessera::kRequestTimeoutSeconds = timeout;
        // The raw POST keeps the client's time-outs as they were last set.
        engine::HttpClient::shared().setTimeoutForConnect(timeout);
        engine::HttpClient::shared().setTimeoutForRead(timeout);
        // Held by pointer so that a case can stop the server and still use the address it had; the
        // root URL is therefore read before the reset.
        auto server = std::make_unique<LoopbackServer>();
        server->setReply("/api/f", c.reply);
        server->setReply("/f", c.reply);
        const std::string root = server->url("");
        if (c.stopServer) {
            server.reset(); // a stopped server's port refuses
        }
        kBaseUrl = root + "/api/";
        Outcome out;
        send(root, record(out));
        // Once the request has arrived and the queue is drained, the callback must still be
        // silent. Only then is the reply let go, so the order does not depend on timing.
        if (c.reply.held) {
            ASSERT_TRUE(server->waitForRequests(1));
            engine::mainthread::drain();
            EXPECT_EQ(out.calls, 0) << "the caller waits for the reply";
            server->releaseHangs();
        }
        ASSERT_TRUE(engine::testing::runMainThreadUntil([&] { return out.calls > 0; }));
        // Waits until the client has no work left, so an answer given twice would have been
        // counted by the time `calls` is checked.
        ASSERT_TRUE(engine::testing::runMainThreadUntilHttpIdle());
        EXPECT_EQ(out.calls, 1);
        EXPECT_TRUE(out.onMainThread);
        EXPECT_EQ(out.ok, c.ok);
        if (c.body != nullptr) {
            EXPECT_EQ(out.body, c.body);
        } else {
            // The engine's error text, never a partial body.
            EXPECT_EQ(out.body.empty(), raw) << out.body;
            // These are the first four bytes of the truncated case's body, which must not reach
            // the caller as if they were a reply.
            EXPECT_EQ(out.body.find("0123"), std::string::npos);
        }
        if (server) {
            server->releaseHangs();
        }
    }
}

TEST_F(NetworkUtilsTest, ApiRequestsReportEveryFaultOnce) {
    // The root URL is ignored here, since GET builds its address from kBaseUrl, which checkFaults
    // sets for each case.
    checkFaults(
        false, [](const std::string&, const tessera::HttpDone& done) { NetworkUtils::GET("f", done); },
        [this](Outcome& out) { return record(out); });
}

TEST_F(NetworkUtilsTest, RawPostsReportEveryFaultOnceWithoutText) {
    checkFaults(
        true,
        [](const std::string& root, const tessera::HttpDone& done) {
            NetworkUtils::POST(root + "/f", {}, "a", 1, done);
        },
        [this](Outcome& out) { return record(out); });
}

TEST_F(NetworkUtilsTest, WithoutBaseUrlNothingIsSentAndTheCallerHearsLater) {
    kBaseUrl.clear();
    const std::function<void(const tessera::HttpDone&)> verbs[] = {
        [](auto& d) { NetworkUtils::GET("a", d); },
        [](auto& d) {
            NetworkUtils::GET("a", {{"k", "v"}}, d);
        },
        [](auto& d) { NetworkUtils::POST("a", std::string("x"), d); },
        [](auto& d) { NetworkUtils::POST("a", std::vector<uint8_t>{1}, d); },
        [](auto& d) {
            NetworkUtils::POST("a", json{{"k", 1}}, d);
        },
        [](auto& d) { NetworkUtils::DELETE("a", d); },
    };
    for (const auto& send : verbs) {
        Outcome out;
        send(record(out));
        // The callback must not run inside the verb even when nothing can be sent, so callers can
        // rely on it coming later from the main-thread queue.
        EXPECT_EQ(out.calls, 0) << "called inside the verb";
        finish(out);
        EXPECT_EQ(out.calls, 1);
        EXPECT_FALSE(out.ok);
        EXPECT_EQ(out.body, "");
    }
    EXPECT_TRUE(m_server.requests().empty());
}

TEST_F(NetworkUtilsTest, AVerbFromAWorkerRunsOnTheMainThread) {
    m_server.setReply("/api/w", LoopbackReply::make(200, "w"));
    Outcome out;
    std::thread worker([&] { NetworkUtils::GET("w", record(out)); });
    // The join comes before the queue is run, so a verb that waited for the main thread would
    // block here for good. It has to hand its work over and return.
    worker.join();
    finish(out);
    EXPECT_EQ(out.calls, 1);
    EXPECT_TRUE(out.onMainThread);
    EXPECT_TRUE(out.ok);
}

} // namespace
