#pragma once

#include "engine/base/Ref.h"
#include "engine/base/RefPtr.h"
#include "engine/net/HttpRequest.h"

#include <string>
#include <vector>

namespace engine {

/// What came back for a request; handed to its callback on the main thread.
class HttpResponse : public Ref {
public:
    explicit HttpResponse(HttpRequest* request) : m_request(request) {}

    [[nodiscard]] HttpRequest* getHttpRequest() const { return m_request.get(); }
    /// True when no HTTP response arrived (refused, DNS, TLS, time-out...): see getErrorBuffer().
    /// Any HTTP status, 404 and 500 included, is a completed transfer.
    [[nodiscard]] bool isTransferFailed() const { return m_transferFailed; }
    [[nodiscard]] bool isSucceed() const { return !m_transferFailed; }
    /// The HTTP status; 0 when the transfer failed.
    [[nodiscard]] long getResponseCode() const { return m_code; }
    /// Header lines of the final response as received ("Name: value"), without the status line.
    [[nodiscard]] const std::vector<std::string>& getResponseHeader() const { return m_headers; }
    /// The body exactly as received (a gzip-encoded body arrives decoded, see HttpClient).
    [[nodiscard]] const std::vector<char>& getResponseData() const { return m_data; }
    [[nodiscard]] std::string getResponseDataString() const { return {m_data.begin(), m_data.end()}; }
    /// libcurl's text for a failed transfer; empty otherwise.
    [[nodiscard]] const std::string& getErrorBuffer() const { return m_error; }

    void setResult(bool transferFailed, long code, std::vector<std::string> headers, std::vector<char> data,
                   std::string error) {
        m_transferFailed = transferFailed;
        m_code = code;
        m_headers = std::move(headers);
        m_data = std::move(data);
        m_error = std::move(error);
    }

private:
    RefPtr<HttpRequest> m_request;
    bool m_transferFailed = false;
    long m_code = 0;
    std::vector<std::string> m_headers;
    std::vector<char> m_data;
    std::string m_error;
};

} // namespace engine
