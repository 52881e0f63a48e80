#pragma once

#include "engine/base/Ref.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {

class HttpClient;
class HttpResponse;

using HttpCallback = std::function<void(HttpClient* client, HttpResponse* response)>;

/// One HTTP request. Reference counted (main thread only); HttpClient::send keeps it alive until its
/// callback has run.
class HttpRequest : public Ref {
public:
    enum class Type { Get, Post, Put, Delete };

    HttpRequest() = default;

    void setUrl(const std::string& url) { m_url = url; }
    [[nodiscard]] const std::string& getUrl() const { return m_url; }
    void setRequestType(Type type) { m_type = type; }
    [[nodiscard]] Type getRequestType() const { return m_type; }
    /// Raw header lines sent exactly as given and in this order ("Name:value", no space added).
    void setHeaders(const std::vector<std::string>& headers) { m_headers = headers; }
    [[nodiscard]] const std::vector<std::string>& getHeaders() const { return m_headers; }
    /// The body is copied here and again at send; ignored for GET.
    void setRequestData(const char* data, size_t size) { m_data.assign(data, data + size); }
    [[nodiscard]] const std::vector<char>& getRequestData() const { return m_data; }
    void setResponseCallback(HttpCallback callback) { m_callback = std::move(callback); }
    [[nodiscard]] const HttpCallback& getResponseCallback() const { return m_callback; }
    void setTag(const std::string& tag) { m_tag = tag; }
    [[nodiscard]] const std::string& getTag() const { return m_tag; }

private:
    std::string m_url;
    Type m_type = Type::Get;
    std::vector<std::string> m_headers;
    std::vector<char> m_data;
    HttpCallback m_callback;
    std::string m_tag;
};

} // namespace engine
