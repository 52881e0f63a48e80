#pragma once

#include <array>
#include <cstdint>
#include <iosfwd>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

/// Character classes of URL text, one entry per byte. Bit 0: letters, digits, "-._~" and "!$&'()*+,;=";
/// bit 1 "@"; bit 2 ":"; bit 3 "/"; bit 4 "?"; bit 5 "%". Controls, space and bytes 128-255 have no bit.
extern const std::array<std::uint8_t, 256> url_char_class;

/// One URL (URI reference), held as text and as decoded parts. The text is split only when a part is
/// first read, and rebuilt only when it is read after a part changed, so getters may throw too.
/// Bad text raises `parse_error`, parts that cannot be written as one URL raise `build_error`; a failing
/// call leaves the object as it was. One thread at a time: const getters update the cache.
class Url {
public:
    struct KeyVal {
        std::string key;
        std::string val;

        friend bool operator==(const KeyVal&, const KeyVal&) = default;
    };

    class parse_error : public std::invalid_argument {
    public:
        using std::invalid_argument::invalid_argument;
    };

    class build_error : public std::runtime_error {
    public:
        using std::runtime_error::runtime_error;
    };

    /// Keeps the text as given; nothing is checked until a part is read.
    explicit Url(std::string text = {});
    Url(const Url& other);
    Url(Url&& other) noexcept;
    Url& operator=(const Url& other);
    Url& operator=(Url&& other) noexcept;
    ~Url();

    Url& assign(const Url& other);
    Url& assign(Url&& other) noexcept;

    /// Lower case.
    const std::string& scheme() const;
    /// Decoded.
    const std::string& user_info() const;
    /// Registered names in lower case, IPv6 in its compressed form, IPv4 and IPvFuture as written.
    const std::string& host() const;
    /// -1 without authority, 0 registered name (or empty host), 4 IPv4, 6 IPv6, else the IPvFuture version.
    std::int8_t ip_version() const;
    /// Decimal digits as written; empty when absent.
    const std::string& port() const;
    /// Decoded, with empty, "." and ".." segments resolved.
    const std::string& path() const;
    /// Decoded items in text order; duplicate keys stay.
    const std::vector<KeyVal>& query() const;
    /// Decoded.
    const std::string& fragment() const;
    /// The text: as given until parsed, then rebuilt from the parts (normalised) when read.
    const std::string& str() const;

    /// Setters check their argument before anything else and throw `parse_error` when it is refused.
    Url& scheme(std::string_view s);
    Url& user_info(std::string_view s);
    /// kind 0, 4 or 6: whatever the text is (name, IPv4, IPv6); 1-15 other than 4 and 6: IPvFuture version.
    Url& host(std::string_view h, std::uint8_t kind = 0);
    /// The default port of http and https is stored empty.
    Url& port(std::string_view p);
    /// Stored tidied, not decoded.
    Url& path(std::string_view p);
    Url& fragment(std::string_view f);

    Url& clear();

    void parse_url() const;
    void build_url() const;

    /// Writes a one-line description of the text and every non-empty part.
    void output(std::ostream& out) const;

private:
    void clearParts() const;

    mutable std::string m_scheme;
    mutable std::string m_userInfo;
    mutable std::string m_host;
    mutable std::string m_port;
    mutable std::string m_path;
    mutable std::vector<KeyVal> m_query;
    mutable std::string m_fragment;
    mutable std::string m_text;
    mutable bool m_parsed = false;
    mutable bool m_textCurrent = false;
    mutable std::int8_t m_ipVersion = -1;
};
