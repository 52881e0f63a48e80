#pragma once

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace engine {
class HttpRequest;
}

namespace tessera {

/// (ok, body): ok only for HTTP status 200; body is the reply as received, or the engine's error text when no
/// reply came. Called exactly once per request, on the main thread.
using HttpDone = std::function<void(bool ok, const std::string& body)>;

/// Connect and read time-out of the game's requests, in seconds: a setting (15), tests lower it. Written to the
/// whole HTTP client every time an API request is built.
extern double kRequestTimeoutSeconds;

/// A request to kBaseUrl + path with the game's standard header lines (`headers` first, in key order) and the
/// standard response handler; the method is left to the caller. One reference is the caller's. Null when
/// kBaseUrl is empty. Main thread.
[[nodiscard]] engine::HttpRequest*
createRequest(const std::string& path, const std::map<std::string, std::string>& headers, const HttpDone& done);

/// The game's HTTP verbs. Each sends at once and reports only through `done`. Without a base URL nothing is
/// sent and `done(false, "")` runs later on the main thread. Callable from any thread: off the main thread a
/// verb posts itself there first.
class NetworkUtils {
public:
    /// The file part of an upload; the path is read through the engine's file utilities.
    struct MultipartFile {
        std::string name;
        std::string path;
    };

    static void GET(const std::string& path, const HttpDone& done);
    static void GET(const std::string& path, const std::map<std::string, std::string>& headers, const HttpDone& done);
    /// An empty body sends a POST without body and without content lines.
    static void POST(const std::string& path, const std::string& body, const HttpDone& done);
    static void POST(const std::string& path, const std::vector<uint8_t>& body, const HttpDone& done);
    /// Null, {} and [] send no body; anything else goes as compact JSON (invalid UTF-8 replaced by U+FFFD).
    static void POST(const std::string& path, const nlohmann::json& body, const HttpDone& done);
    static void DELETE(const std::string& path, const HttpDone& done);
    /// To an absolute URL with exactly the given header lines (plus "Content-Length:" when size > 0), none of
    /// the game's; done(false, "") when no reply came. Never signs anyone out.
    static void POST(const std::string& url, std::vector<std::string> headers, const char* data, int size,
                     const HttpDone& done);
    /// multipart/form-data to an absolute URL through the raw POST; a missing file uploads an empty part.
    static void UPLOAD(const std::string& url, const MultipartFile& file,
                       const std::map<std::string, std::string>& fields, const HttpDone& done);
};

} // namespace tessera
