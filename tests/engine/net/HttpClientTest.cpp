/*
 * Sends requests through the shared HttpClient to a loopback server and compares what the server
 * recorded with what the response callback reported. The fixture's send() ties a request to an
 * Outcome slot and returns at once; the slot is filled by the callback, so tests call waitAll
 * before they read it. The client outlives a single test, which is why the fixture drains it and
 * puts its time-outs back. The cases cover exact bytes on the wire, the line between HTTP errors
 * and transfer failures, time-outs, resending, gzip, concurrency and request lifetime.
 */
#include "engine/net/HttpClient.h"

#include "engine/base/MainThread.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/LoopbackServer.h"
#include "engine/testing/MainThreadWait.h"

#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <netinet/in.h>
#include <set>
#include <sys/socket.h>
#include <unistd.h>
#include <zlib.h>

namespace {

using engine::HttpClient;
using engine::HttpRequest;
using engine::HttpResponse;
using engine::testing::LoopbackReply;
using engine::testing::LoopbackServer;

// A copy of what the callback saw, so that tests need not touch the response after the callback
// has returned. done tells a request that has not ended from one that ended with code 0 and no
// body.
struct Outcome {
    bool done = false;
    bool onMainThread = false;
    bool failed = false;
    long code = 0;
    std::string body;
    std::string error;
    std::vector<std::string> headers;
};

class HttpClientTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_savedTimeouts = {HttpClient::shared().getTimeoutForConnect(), HttpClient::shared().getTimeoutForRead()};
        HttpClient::shared().setTimeoutForConnect(5);
        HttpClient::shared().setTimeoutForRead(5);
    }
    // The order matters. Held replies are let go first so that their requests can end, then the
    // main thread runs until the client is idle. The callbacks write into this fixture's outcomes,
    // so none may still be pending when the fixture is destroyed.
    void TearDown() override {
        server.releaseHangs();
        EXPECT_TRUE(engine::testing::runMainThreadUntilHttpIdle());
        HttpClient::shared().setTimeoutForConnect(m_savedTimeouts.first);
        HttpClient::shared().setTimeoutForRead(m_savedTimeouts.second);
    }

    // Sends and keeps the outcome; the request is released at once, as callers do.
    Outcome& send(const std::string& url, HttpRequest::Type type = HttpRequest::Type::Get,
                  std::vector<std::string> headers = {}, const std::string& body = "") {
        // A new request starts with one reference, which belongs to this function. The client
        // takes its own in send(), so the release below does not end the request.
        auto* request = new HttpRequest();
        request->setUrl(url);
        request->setRequestType(type);
        request->setHeaders(headers);
        // An empty body leaves the request data unset, so the bodyless cases test a request that
        // was never given any data.
        if (!body.empty()) {
            request->setRequestData(body.data(), body.size());
        }
        // The callback keeps a reference to this slot while later sends add more. A std::map
        // leaves its elements in place on insertion; a vector could move them and leave the
        // reference dangling.
        Outcome& out = outcomes[next++];
        request->setResponseCallback([&out](HttpClient*, HttpResponse* response) {
            out.done = true;
            out.onMainThread = engine::mainthread::isMainThread();
            out.failed = response->isTransferFailed();
            out.code = response->getResponseCode();
            out.body = response->getResponseDataString();
            out.error = response->getErrorBuffer();
            out.headers = response->getResponseHeader();
        });
        HttpClient::shared().send(request);
        request->release();
        return out;
    }

    // With a short read time-out, a request to a hanging path fails as timed out.
    void expectReadTimeOutOn(const std::string& path) {
        // Replaces the 5 from SetUp and stays in force until TearDown, so the tests call this
        // helper as their last step.
        HttpClient::shared().setTimeoutForRead(0.2);
        engine::testing::LogCapture quiet;
        Outcome& out = send(server.url(path));
        // A failed ASSERT returns from this helper, not from the test that called it. TearDown
        // releases the hang in that case.
        ASSERT_TRUE(waitAll());
        // Released after the wait, so the failure cannot come from the server ending its reply.
        server.releaseHangs();
        EXPECT_TRUE(out.failed);
        EXPECT_NE(out.error.find("timed out"), std::string::npos) << out.error;
    }

    // Covers all requests made through send() so far, finished ones included. A request built by
    // hand has no slot and is not waited for.
    bool waitAll() {
        return engine::testing::runMainThreadUntil([&] {
            for (auto& [i, o] : outcomes) {
                if (!o.done) {
                    return false;
                }
            }
            return true;
        });
    }

    LoopbackServer server;
    std::map<int, Outcome> outcomes;
    int next = 0;
    std::pair<double, double> m_savedTimeouts;
};

TEST_F(HttpClientTest, ServerSeesExactHeaderLinesAndBodyBytes) {
    server.setReply("/api/user/update", LoopbackReply::make(200, "{\"ok\":1}", {"X-Reply: yes"}));
    // The length is passed explicitly because the body starts with a zero byte, where a C string
    // would end. The literal spells out 13 bytes; the 14th is its terminating zero, so the body
    // ends in a zero byte too.
    const std::string body("\x00\x01{\"a\":\"\xc3\xa9\"}\xff", 14);
    const std::vector<std::string> lines = {"a:1", "X-MTB-SESSION-TOKEN:secret-token", "Content-Type:application/json",
                                            "Content-Length:" + std::to_string(body.size())};
    engine::testing::LogCapture log;
    // The reply was set without the query string, so the 200 also shows that the server picks
    // replies by path alone.
    Outcome& out = send(server.url("/api/user/update?x=1&token=abc"), HttpRequest::Type::Post, lines, body);
    ASSERT_TRUE(waitAll());
    EXPECT_TRUE(out.onMainThread);
    EXPECT_FALSE(out.failed);
    EXPECT_EQ(out.code, 200);
    EXPECT_EQ(out.body, "{\"ok\":1}");
    EXPECT_NE(std::find(out.headers.begin(), out.headers.end(), "X-Reply: yes"), out.headers.end());

    auto requests = server.requests();
    ASSERT_EQ(requests.size(), 1u);
    const auto& seen = requests[0];
    EXPECT_EQ(seen.requestLine, "POST /api/user/update?x=1&token=abc HTTP/1.1");
    EXPECT_EQ(seen.body, body);
    // Our lines arrive verbatim and in order; curl adds only Host.
    std::vector<std::string> ours;
    for (const std::string& line : seen.headerLines) {
        // With position 0, rfind can match at the start of the line and nowhere else, so this is a
        // prefix test.
        if (line.rfind("Host:", 0) != 0) {
            ours.push_back(line);
        }
    }
    EXPECT_EQ(ours, lines);
    // The token in the header and the one in the query must both stay out of the log.
    for (const std::string& line : log.lines()) {
        EXPECT_EQ(line.find("secret-token"), std::string::npos) << line;
        EXPECT_EQ(line.find("token=abc"), std::string::npos) << line;
    }
}

TEST_F(HttpClientTest, MethodsAndBodylessPost) {
    server.setReply("/r", LoopbackReply::make(200, "r"));
    struct Case {
        HttpRequest::Type type;
        const char* method;
        const char* body;
    };
    const Case kCases[] = {{HttpRequest::Type::Get, "GET", ""},
                           {HttpRequest::Type::Post, "POST", ""},
                           {HttpRequest::Type::Put, "PUT", "put-body"},
                           {HttpRequest::Type::Delete, "DELETE", ""}};
    for (const Case& c : kCases) {
        send(server.url("/r"), c.type, {}, c.body);
        // Waiting inside the loop keeps the arrivals in the order of kCases, which the index
        // comparison below depends on. Sent together, they could arrive in any order.
        ASSERT_TRUE(waitAll());
    }
    auto requests = server.requests();
    ASSERT_EQ(requests.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(kCases[i].method);
        EXPECT_EQ(requests[i].method, kCases[i].method);
        EXPECT_EQ(requests[i].body, kCases[i].body);
        // Left to itself, curl gives a POST a form Content-Type and may add Expect to an upload.
        // The empty strings show that neither line reached the server.
        EXPECT_EQ(requests[i].header("Content-Type"), "");
        EXPECT_EQ(requests[i].header("Expect"), "");
    }
}

// A transfer counts as failed when no usable HTTP reply came back. A 404 or 500 is a complete
// reply, so callers must look at the code as well as at the failed flag.
TEST_F(HttpClientTest, HttpErrorStatusIsNotATransferFailure) {
    server.setReply("/missing", LoopbackReply::make(404, "nope"));
    server.setReply("/boom", LoopbackReply::make(500, ""));
    Outcome& missing = send(server.url("/missing"));
    Outcome& boom = send(server.url("/boom"));
    ASSERT_TRUE(waitAll());
    EXPECT_FALSE(missing.failed);
    EXPECT_EQ(missing.code, 404);
    EXPECT_EQ(missing.body, "nope");
    EXPECT_FALSE(boom.failed);
    EXPECT_EQ(boom.code, 500);
}

TEST_F(HttpClientTest, ConnectionRefusedIsATransferFailureWithText) {
    // A port that was just free: bind, read it, close.
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // The zeroed sin_port lets the kernel choose a free port, and getsockname then writes its
    // number into addr. Nothing listens there after the close, so the connection is refused.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    engine::testing::LogCapture quiet;
    // sin_port is in network byte order. Port 50000 is 0xC350, which a little-endian machine would
    // read as 20675 without ntohs.
    Outcome& out = send("http://127.0.0.1:" + std::to_string(ntohs(addr.sin_port)) + "/x");
    ASSERT_TRUE(waitAll());
    EXPECT_TRUE(out.failed);
    EXPECT_EQ(out.code, 0);
    EXPECT_FALSE(out.error.empty());
}

TEST_F(HttpClientTest, ReadTimeOutFailsAHangingReply) {
    server.setReply("/hang", LoopbackReply::hanging());
    expectReadTimeOutOn("/hang");
}

TEST_F(HttpClientTest, ReadTimeOutAlsoHoldsOnAReusedConnection) {
    server.setReply("/first", LoopbackReply::make(200, "ok"));
    server.setReply("/hang", LoopbackReply::hanging());
    // This request has to finish first, so that its connection is open and idle when the next one
    // starts. The short time-out must then hold on a connection opened under the longer one.
    Outcome& first = send(server.url("/first"));
    ASSERT_TRUE(waitAll());
    EXPECT_FALSE(first.failed);
    expectReadTimeOutOn("/hang");
}

// The loopback server's release: a test scripting a new hang after releasing the last one must get a hang
// (an empty reply instead made a later case of a fault table race its own overlay).
TEST_F(HttpClientTest, AHangScriptedAfterAReleaseHangsAgain) {
    server.setReply("/hang", LoopbackReply::hanging());
    // No request is waiting at this point. If the release stayed in force, the hang set next would
    // end early and the "timed out" check would fail.
    server.releaseHangs();
    server.setReply("/hang", LoopbackReply::hanging());
    expectReadTimeOutOn("/hang");
}

// The server closes a kept-alive connection as the request arrives on it: curl repeats a GET on a new
// connection, but whatever else reached the server once must fail, never arrive twice.
TEST_F(HttpClientTest, OnlyAGetIsSentAgainWhenAReusedConnectionClosesWithoutReply) {
    struct Case {
        HttpRequest::Type type;
        const char* method;
        size_t arrivals;
        bool failed;
    };
    const Case kCases[] = {{HttpRequest::Type::Get, "GET", 2, false},
                           {HttpRequest::Type::Post, "POST", 1, true},
                           {HttpRequest::Type::Put, "PUT", 1, true},
                           {HttpRequest::Type::Delete, "DELETE", 1, true}};
    server.setReply("/warm", LoopbackReply::make(200, "ok"));
    engine::testing::LogCapture quiet;
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.method);
        const std::string path = std::string("/once/") + c.method;
        // The first arrival is dropped and a second would get the 200. A GET therefore arrives
        // twice and succeeds, while a POST arrives once and fails without reaching the second
        // reply.
        server.setReplies(path, {LoopbackReply::dropped(), LoopbackReply::make(200, "again")});
        // Curl repeats a request only if a reused connection died under it, so each case first
        // needs a finished request that leaves a connection open.
        Outcome& warm = send(server.url("/warm"));
        ASSERT_TRUE(waitAll());
        ASSERT_FALSE(warm.failed);
        Outcome& out = send(server.url(path), c.type, {}, "body");
        ASSERT_TRUE(waitAll());
        EXPECT_EQ(out.failed, c.failed) << out.error;
        size_t arrivals = 0;
        // The server's record grows over the whole loop, warm-up requests included, so arrivals
        // are counted by the path that belongs to this method.
        for (const engine::testing::RecordedRequest& request : server.requests()) {
            arrivals += request.path == path ? 1u : 0u;
        }
        EXPECT_EQ(arrivals, c.arrivals);
    }
}

std::string gzip(const std::string& plain) {
    z_stream z{};
    // 15 is the largest window, and adding 16 makes zlib write a gzip header and trailer instead
    // of its own.
    deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    // One deflate call with Z_FINISH completes only if all the output fits. The 5003 bytes used
    // below get a buffer of 5067, and a long run of one letter shrinks far below that.
    std::string out(plain.size() + 64, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(plain.data()));
    z.avail_in = static_cast<uInt>(plain.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

TEST_F(HttpClientTest, GzipBodyArrivesDecodedWhenAsked) {
    // The different ending shows that decoding reaches the last bytes and does not stop within the
    // run.
    std::string plain(5000, 'x');
    plain += "end";
    server.setReply("/z", LoopbackReply::make(200, gzip(plain), {"Content-Encoding: gzip"}));
    Outcome& out = send(server.url("/z"), HttpRequest::Type::Get, {"Accept-Encoding:gzip"});
    ASSERT_TRUE(waitAll());
    EXPECT_EQ(out.body, plain);
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].header("Accept-Encoding"), "gzip");
}

TEST_F(HttpClientTest, ConcurrentRequestsFinishInAnyOrderAllOnTheMainThread) {
    server.setReply("/slow", LoopbackReply::heldUntilRelease(LoopbackReply::make(200, "slow")));
    server.setReply("/fast", LoopbackReply::make(200, "fast"));
    std::vector<std::string> order;
    // Built by hand rather than with send(), so that waitAll below does not wait for the held
    // request.
    auto* slow = new HttpRequest();
    slow->setUrl(server.url("/slow"));
    slow->setResponseCallback([&](HttpClient*, HttpResponse* r) { order.push_back(r->getResponseDataString()); });
    HttpClient::shared().send(slow);
    slow->release();
    // The slow request must be at the server before the fast ones are sent; otherwise they might
    // simply have overtaken it in a queue.
    ASSERT_TRUE(server.waitForRequests(1));
    for (int i = 0; i < 8; ++i) {
        send(server.url("/fast"));
    }
    ASSERT_TRUE(waitAll());
    EXPECT_TRUE(order.empty()) << "the first request is still held";
    server.releaseHangs();
    ASSERT_TRUE(engine::testing::runMainThreadUntil([&] { return order.size() == 1; }));
    EXPECT_EQ(order[0], "slow");
    for (auto& [i, o] : outcomes) {
        EXPECT_TRUE(o.onMainThread);
        EXPECT_EQ(o.body, "fast");
    }
}

TEST_F(HttpClientTest, RequestStaysAliveUntilItsCallback) {
    server.setReply("/a", LoopbackReply::make(200, "a"));
    auto* request = new HttpRequest();
    request->setUrl(server.url("/a"));
    request->setTag("kept");
    std::string tag;
    request->setResponseCallback([&](HttpClient*, HttpResponse* r) { tag = r->getHttpRequest()->getTag(); });
    HttpClient::shared().send(request);
    // One reference comes from new and one from the client. After the release below, the client's
    // reference alone keeps the request alive until the callback reads its tag.
    EXPECT_EQ(request->getReferenceCount(), 2u);
    request->release();
    ASSERT_TRUE(engine::testing::runMainThreadUntil([&] { return !tag.empty(); }));
    EXPECT_EQ(tag, "kept");
}

} // namespace
