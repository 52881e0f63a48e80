/*
 * Splits URL text into decoded, normalised parts and joins parts back into text, doing either as
 * late as it can. Two flags say which side counts: until m_parsed is set the text does, and once
 * it is set with m_textCurrent false the parts do and the text is stale. Getters and setters go
 * through parse_url first, setters that change a part mark the text stale, and str() calls
 * build_url to renew it. Text that can't be read throws parse_error; parts that can't be joined
 * throw build_error.
 */
#include "services/net/Url.h"

#include <charconv>
#include <optional>
#include <ostream>
#include <utility>

namespace {

// Each byte of the table has one of these bits or none, and a class is the set of bits it lets
// through. Bytes with no bit, such as "#", a space or anything above 127, fail every class.
constexpr std::uint8_t kPlain = 1 << 0; // unreserved and sub-delims
constexpr std::uint8_t kAt = 1 << 1;
constexpr std::uint8_t kColon = 1 << 2;
constexpr std::uint8_t kSlash = 1 << 3;
constexpr std::uint8_t kQuestion = 1 << 4;
constexpr std::uint8_t kPercent = 1 << 5;

// A host name has no "%" bit in its class, so percent escapes are refused there.
constexpr std::uint8_t kRegNameClass = kPlain;
constexpr std::uint8_t kUserInfoClass = kPlain | kColon;
constexpr std::uint8_t kParsePathClass = kPlain | kAt | kColon | kSlash | kPercent;
constexpr std::uint8_t kParseQueryClass = kParsePathClass | kQuestion;
// The build classes leave out "%" where the parse classes let it in: in text it starts an escape,
// but in a decoded part it is a plain character and must be written as "%25".
constexpr std::uint8_t kBuildPathClass = kPlain | kAt | kColon | kSlash;
constexpr std::uint8_t kBuildQueryClass = kBuildPathClass | kQuestion;

constexpr std::size_t kMaxText = 8000;
constexpr std::size_t kMaxPath = 8000;
constexpr std::size_t kMaxHost = 253;
constexpr std::size_t kMaxUserInfo = 256;
constexpr std::size_t kMaxFragment = 256;

constexpr std::array<std::uint8_t, 256> makeCharClass() {
    std::array<std::uint8_t, 256> table{};
    for (int c = 'a'; c <= 'z'; ++c) {
        table[static_cast<std::size_t>(c)] = kPlain;
        table[static_cast<std::size_t>(c - 'a' + 'A')] = kPlain;
    }
    for (int c = '0'; c <= '9'; ++c) {
        table[static_cast<std::size_t>(c)] = kPlain;
    }
    for (char c : std::string_view("-._~!$&'()*+,;=")) {
        table[static_cast<unsigned char>(c)] = kPlain;
    }
    table['@'] = kAt;
    table[':'] = kColon;
    table['/'] = kSlash;
    table['?'] = kQuestion;
    table['%'] = kPercent;
    return table;
}

constexpr char kUpperHex[] = "0123456789ABCDEF";
constexpr char kLowerHex[] = "0123456789abcdef";

// string_view::find_first_of calls memchr once per byte; the sets here are tiny.
template <char... Set> std::size_t findAny(std::string_view s, std::size_t from) {
    // A start at or past the end finds nothing and gives npos, so callers need no check of their
    // own.
    for (std::size_t i = from; i < s.size(); ++i) {
        const char c = s[i];
        if (((c == Set) || ...)) {
            return i;
        }
    }
    return std::string_view::npos;
}

// An empty string passes, which lets parse_url accept an empty path, query key or value without a
// special case.
bool inClass(std::string_view s, std::uint8_t mask) {
    for (char c : s) {
        if ((url_char_class[static_cast<unsigned char>(c)] & mask) == 0) {
            return false;
        }
    }
    return true;
}

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
bool isAlpha(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The -1 for other characters lets callers use this as a test as well as a conversion.
int hexValue(char c) {
    if (isDigit(c)) {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

bool allOf(std::string_view s, bool (*pred)(char)) {
    for (char c : s) {
        if (!pred(c)) {
            return false;
        }
    }
    return true;
}

bool isDigitOrDot(char c) {
    return isDigit(c) || c == '.';
}
bool isIpv6Char(char c) {
    return hexValue(c) >= 0 || c == '.' || c == ':';
}

// Works on ASCII letters alone, so the result doesn't depend on the locale and other bytes stay as
// they are.
std::string lowerAscii(std::string_view s) {
    std::string out(s);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return out;
}

bool validScheme(std::string_view s) {
    if (s.empty() || !isAlpha(s[0])) {
        return false;
    }
    for (char c : s.substr(1)) {
        if (!isAlpha(c) && !isDigit(c) && c != '+' && c != '-' && c != '.') {
            return false;
        }
    }
    return true;
}

// Decimal without a leading zero and at most `max`; a lone "0" is fine.
bool validNumber(std::string_view s, unsigned max) {
    // Five digits at most keep the number well inside unsigned, so from_chars below can't overflow
    // and its result needs no check. "65536" gets past this line and fails against max.
    if (s.empty() || s.size() > 5 || !allOf(s, isDigit) || (s.size() > 1 && s[0] == '0')) {
        return false;
    }
    unsigned value = 0;
    std::from_chars(s.data(), s.data() + s.size(), value);
    return value <= max;
}

bool validPort(std::string_view s) {
    return validNumber(s, 65535);
}

bool isDottedQuad(std::string_view s) {
    for (int i = 0; i < 4; ++i) {
        const std::size_t dot = s.find('.');
        // The first three fields must be followed by a dot and the fourth must not: "1.2.3" fails
        // at i = 2 and "1.2.3.4.5" at i = 3.
        if ((i < 3) == (dot == std::string_view::npos)) {
            return false;
        }
        if (!validNumber(s.substr(0, dot), 255)) {
            return false;
        }
        s = i < 3 ? s.substr(dot + 1) : std::string_view();
    }
    return true;
}

// Compares plain text, so scheme must already be in lower case. Ports have no leading zeros, so
// "80" has a single spelling.
bool isDefaultPort(std::string_view scheme, std::string_view port) {
    return (scheme == "http" && port == "80") || (scheme == "https" && port == "443");
}

// tail is a view into the text given to readIpv6, so that text must outlive this object.
struct Ipv6 {
    std::array<std::uint16_t, 8> groups{};
    std::size_t count = 0; // 8, or 6 when an IPv4 tail holds the last 32 bits
    std::string_view tail;
};

// Full structural check: 1-4 hex digits a group, at most one "::" standing for at least one zero group,
// eight groups in all, the last two of which may be a dotted quad.
std::optional<Ipv6> readIpv6(std::string_view a) {
    // The minimum of two characters also makes the reads of a[0] and a[1] below valid.
    if (a.size() < 2 || a.size() > 254 || !allOf(a, isIpv6Char)) {
        return std::nullopt;
    }
    Ipv6 ip;
    std::array<std::uint16_t, 8> read{};
    std::size_t count = 0;
    std::optional<std::size_t> gap;
    std::size_t i = 0;
    // A leading ":" is allowed just as half of "::". The gap then stands before group 0, and for
    // "::" alone the loop doesn't run and all eight groups stay zero.
    if (a[0] == ':') {
        if (a[1] != ':') {
            return std::nullopt;
        }
        gap = 0;
        i = 2;
    }
    while (i < a.size()) {
        std::size_t end = a.find(':', i);
        if (end == std::string_view::npos) {
            end = a.size();
        }
        const std::string_view field = a.substr(i, end - i);
        // A dotted quad must be the last field. It isn't counted as groups; ip.count drops to 6
        // instead.
        if (field.find('.') != std::string_view::npos) {
            if (end != a.size() || !isDottedQuad(field)) {
                return std::nullopt;
            }
            ip.tail = field;
            break;
        }
        // An empty field here means a third ":" in a row, as in ":::". The test of count also
        // keeps read[count++] inside the array.
        if (field.empty() || field.size() > 4 || count == 8) {
            return std::nullopt;
        }
        unsigned value = 0;
        std::from_chars(field.data(), field.data() + field.size(), value, 16);
        read[count++] = static_cast<std::uint16_t>(value);
        if (end == a.size()) {
            break;
        }
        // "::" is taken in one step, so i lands behind both colons. In "1::" that is the end of
        // the text, and the loop stops there.
        if (end + 1 < a.size() && a[end + 1] == ':') {
            if (gap) {
                return std::nullopt;
            }
            gap = count;
            i = end + 2;
        } else if (end + 1 == a.size()) {
            return std::nullopt; // a lone trailing ":"
        } else {
            i = end + 1;
        }
    }
    ip.count = ip.tail.empty() ? 8 : 6;
    // With a gap at least one group must be missing, so eight written groups plus "::" are
    // refused. Without a gap the count must match exactly.
    if (gap ? count >= ip.count : count != ip.count) {
        return std::nullopt;
    }
    // Groups after the gap move to the end. "2001:db8::1" reads 3 groups with the gap at 2, so
    // zeros = 5: the first two stay in place and the third goes from 2 to 7.
    const std::size_t before = gap.value_or(count);
    const std::size_t zeros = ip.count - count;
    for (std::size_t g = 0; g < count; ++g) {
        ip.groups[g < before ? g : g + zeros] = read[g];
    }
    return ip;
}

// The text form of RFC 5952: lower case, no leading zeros, the longest run of two or more zero groups
// (the first of equal runs) written as "::".
std::string compress_ipv6(std::string_view a) {
    const std::optional<Ipv6> ip = readIpv6(a);
    if (!ip) {
        throw Url::parse_error("IPv6 [" + std::string(a) + "] is invalid");
    }
    std::size_t bestStart = 0;
    std::size_t bestLen = 0;
    // Walks from one zero run to the next. In 2001:0:0:1:0:0:0:1 the run at 1 has length 2 and the
    // one at 4 has length 3, so the second wins and the text becomes "2001:0:0:1::1". The strict
    // ">" keeps the first of equal runs.
    for (std::size_t g = 0; g < ip->count;) {
        if (ip->groups[g] != 0) {
            ++g;
            continue;
        }
        std::size_t end = g;
        while (end < ip->count && ip->groups[end] == 0) {
            ++end;
        }
        if (end - g > bestLen) {
            bestStart = g;
            bestLen = end - g;
        }
        g = end;
    }
    std::string out;
    auto put = [&](std::size_t from, std::size_t to) {
        for (std::size_t g = from; g < to; ++g) {
            if (g > from) {
                out += ':';
            }
            // A 16-bit group has at most four hex digits, and to_chars writes no terminating null,
            // so four bytes are enough.
            char buf[4];
            const auto res = std::to_chars(buf, buf + 4, ip->groups[g], 16);
            out.append(buf, res.ptr);
        }
    };
    if (bestLen >= 2) {
        put(0, bestStart);
        out += "::";
        put(bestStart + bestLen, ip->count);
    } else {
        put(0, ip->count);
    }
    if (!ip->tail.empty()) {
        if (out.back() != ':') {
            out += ':';
        }
        out += ip->tail;
    }
    return out;
}

// plusIsSpace is for query keys and values, where "+" stands for a space. In paths and fragments
// "+" is an ordinary character.
std::string percent_decode(std::string_view s, bool plusIsSpace) {
    std::string out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        const std::size_t special = plusIsSpace ? findAny<'%', '+'>(s, i) : findAny<'%'>(s, i);
        // When nothing special is left, special is npos and special - i is still huge; substr cuts
        // it down to the rest of the text.
        out.append(s.substr(i, special - i));
        if (special == std::string_view::npos) {
            break;
        }
        i = special;
        if (s[i] == '+') {
            out += ' ';
            ++i;
            continue;
        }
        // Digits past the end count as -1, so a cut-off escape such as "%4" throws like "%zz"
        // does. "%41" gives 4 * 16 + 1 = 65, an "A".
        const int hi = i + 1 < s.size() ? hexValue(s[i + 1]) : -1;
        const int lo = i + 2 < s.size() ? hexValue(s[i + 2]) : -1;
        if (hi < 0 || lo < 0) {
            throw Url::parse_error("Invalid percent encoding");
        }
        out += static_cast<char>(hi * 16 + lo);
        i += 3;
    }
    return out;
}

// Drops "." and empty segments and lets ".." take away the segment before it, so "/a/./b//../c"
// becomes "/a/c". A ".." with nothing before it is dropped: "/../a" becomes "/a". The result has
// no "//" in it, so build_url can't write a path that reads back as a host.
std::string tidy_path(std::string_view p) {
    if (p.empty()) {
        return {};
    }
    std::vector<std::string_view> kept;
    std::size_t start = 0;
    while (true) {
        const std::size_t slash = p.find('/', start);
        const bool last = slash == std::string_view::npos;
        const std::string_view seg = p.substr(start, last ? std::string_view::npos : slash - start);
        if (seg == "..") {
            if (!kept.empty()) {
                kept.pop_back();
            }
        } else if (seg.empty() || seg == ".") {
            // An empty last segment makes the join below end in "/". "a/b/" keeps its slash, "a/."
            // becomes "a/", and "/" stays "/".
            if (last) {
                kept.emplace_back(); // keeps the trailing "/"
            }
        } else {
            kept.push_back(seg);
        }
        if (last) {
            break;
        }
        start = slash + 1;
    }
    std::string out;
    out.reserve(p.size());
    if (p[0] == '/') {
        out += '/';
    }
    for (std::size_t i = 0; i < kept.size(); ++i) {
        if (i > 0) {
            out += '/';
        }
        out += kept[i];
    }
    return out;
}

void encodeByte(std::string& out, unsigned char c) {
    out += '%';
    out += kUpperHex[c >> 4];
    out += kUpperHex[c & 0xF];
}

void encode(std::string& out, std::string_view s, std::uint8_t mask) {
    for (char c : s) {
        const auto u = static_cast<unsigned char>(c);
        if (url_char_class[u] & mask) {
            out += c;
        } else {
            encodeByte(out, u);
        }
    }
}

// "+" stands for a space here, so a real "+" must be escaped, and so must "&" and ";", which
// parse_url takes as separators. "=" ends a key but may stand in a value: key "a=b" with value
// "c=d e" gives "a%3Db=c=d+e".
void encodeQuery(std::string& out, std::string_view s, bool isKey) {
    for (char c : s) {
        const auto u = static_cast<unsigned char>(c);
        if (c == ' ') {
            out += '+';
        } else if (c == '&' || c == '+' || c == ';' || (isKey && c == '=')) {
            encodeByte(out, u);
        } else if (url_char_class[u] & kBuildQueryClass) {
            out += c;
        } else {
            encodeByte(out, u);
        }
    }
}

std::string quoted(std::string_view s) {
    return "'" + std::string(s) + "'";
}

} // namespace

// makeCharClass is constexpr, so the table is filled before any dynamic initialiser runs, and a
// Url in another file's global object can already use it.
extern const std::array<std::uint8_t, 256> url_char_class = makeCharClass();

// Only stores the text. Malformed text is reported by the first call that needs a part.
Url::Url(std::string text) : m_text(std::move(text)) {}

Url::Url(const Url& other) {
    assign(other);
}

Url::Url(Url&& other) noexcept {
    assign(std::move(other));
}

Url& Url::operator=(const Url& other) {
    return assign(other);
}

Url& Url::operator=(Url&& other) noexcept {
    return assign(std::move(other));
}

Url::~Url() = default;

// Copies just the side that counts: parts if they were parsed, text if it is still the source or
// is current. What isn't copied is cleared, so no old value of this object stays behind.
Url& Url::assign(const Url& other) {
    if (this == &other) {
        return *this;
    }
    m_parsed = other.m_parsed;
    m_textCurrent = other.m_textCurrent;
    if (other.m_parsed) {
        m_scheme = other.m_scheme;
        m_userInfo = other.m_userInfo;
        m_host = other.m_host;
        m_port = other.m_port;
        m_path = other.m_path;
        m_query = other.m_query;
        m_fragment = other.m_fragment;
        m_ipVersion = other.m_ipVersion;
    } else {
        clearParts();
    }
    if (!other.m_parsed || other.m_textCurrent) {
        m_text = other.m_text;
    } else {
        m_text.clear();
    }
    return *this;
}

// Follows the same rules as the copy, but moves the strings. The source keeps its flags while its
// strings are left unspecified, so assign to it or clear() it before reading it again.
Url& Url::assign(Url&& other) noexcept {
    if (this == &other) {
        return *this;
    }
    m_parsed = other.m_parsed;
    m_textCurrent = other.m_textCurrent;
    if (other.m_parsed) {
        m_scheme = std::move(other.m_scheme);
        m_userInfo = std::move(other.m_userInfo);
        m_host = std::move(other.m_host);
        m_port = std::move(other.m_port);
        m_path = std::move(other.m_path);
        m_query = std::move(other.m_query);
        m_fragment = std::move(other.m_fragment);
        m_ipVersion = other.m_ipVersion;
    } else {
        clearParts();
    }
    if (!other.m_parsed || other.m_textCurrent) {
        m_text = std::move(other.m_text);
    } else {
        m_text.clear();
    }
    return *this;
}

// The getters may parse and so write to members even though they are const. They can throw
// parse_error, and threads sharing one Url need a lock even to read it. The returned reference
// shows later changes made by setters.
const std::string& Url::scheme() const {
    parse_url();
    return m_scheme;
}

const std::string& Url::user_info() const {
    parse_url();
    return m_userInfo;
}

const std::string& Url::host() const {
    parse_url();
    return m_host;
}

std::int8_t Url::ip_version() const {
    parse_url();
    return m_ipVersion;
}

const std::string& Url::port() const {
    parse_url();
    return m_port;
}

const std::string& Url::path() const {
    parse_url();
    return m_path;
}

const std::vector<Url::KeyVal>& Url::query() const {
    parse_url();
    return m_query;
}

const std::string& Url::fragment() const {
    parse_url();
    return m_fragment;
}

const std::string& Url::str() const {
    if (m_parsed && !m_textCurrent) {
        build_url();
    }
    return m_text;
}

Url& Url::scheme(std::string_view s) {
    if (!validScheme(s)) {
        throw parse_error("Invalid scheme " + quoted(s));
    }
    // The old text must be parsed before a part is replaced; otherwise a later parse would
    // overwrite the new value. The argument is checked earlier, so a bad one leaves the object
    // unchanged.
    parse_url();
    std::string lowered = lowerAscii(s);
    if (lowered == m_scheme) {
        return *this;
    }
    m_scheme = std::move(lowered);
    // A port that was explicit under the old scheme may be the default under the new one: "443"
    // disappears when the scheme becomes "https".
    if (isDefaultPort(m_scheme, m_port)) {
        m_port.clear();
    }
    m_textCurrent = false;
    return *this;
}

// Takes the text undecoded and doesn't check its characters; build_url escapes those that can't
// stand as they are.
Url& Url::user_info(std::string_view s) {
    if (s.size() > kMaxUserInfo) {
        throw parse_error("User info is longer than 256 characters " + quoted(s));
    }
    parse_url();
    if (s != m_userInfo) {
        m_userInfo = s;
        m_textCurrent = false;
    }
    return *this;
}

Url& Url::host(std::string_view h, std::uint8_t kind) {
    if (h.size() > kMaxHost) {
        throw parse_error("Host is longer than 253 characters " + quoted(h));
    }
    std::string newHost;
    std::int8_t newKind = 0;
    if (h.empty()) {
        // An empty host means there is no authority, which -1 records. build_url relies on a
        // non-empty host having a real kind.
        newKind = -1;
    } else if (h.size() >= 7 && allOf(h, isDigitOrDot)) {
        if (!isDottedQuad(h)) {
            throw parse_error("Invalid IPv4 address " + quoted(h));
        }
        newHost = h;
        newKind = 4;
    } else if (kind != 0 && kind != 4 && kind != 6) {
        // The version is written back as one hex digit, so larger kinds could never be parsed again.
        if (kind > 15 || h.size() < 2 || h.size() > 254 || !allOf(h, isIpv6Char)) {
            throw parse_error("Invalid IPvFuture address " + quoted(h));
        }
        newHost = h;
        newKind = static_cast<std::int8_t>(kind);
    } else if (h.find(':') != std::string_view::npos && allOf(h, isIpv6Char)) {
        // Every IPv6 address has a ":"; names like "cafe" or "dead.beef" stay registered names.
        if (!readIpv6(h)) {
            throw parse_error("Invalid IPv6 address " + quoted(h));
        }
        // Different spellings of one address are stored alike, so setting "2001:DB8:0:0:0:0:0:1"
        // over "2001:db8::1" counts as no change.
        newHost = compress_ipv6(h);
        newKind = 6;
    } else {
        if (!inClass(h, kRegNameClass)) {
            throw parse_error("Invalid host " + quoted(h));
        }
        newHost = lowerAscii(h);
        newKind = 0;
    }
    parse_url();
    // The kind is compared too, as the same characters can be of two kinds: "dead.beef" is a name
    // with kind 0 but not with kind 7.
    if (newHost != m_host || newKind != m_ipVersion) {
        m_host = std::move(newHost);
        m_ipVersion = newKind;
        m_textCurrent = false;
    }
    return *this;
}

Url& Url::port(std::string_view p) {
    if (!validPort(p)) {
        throw parse_error("Invalid port " + quoted(p));
    }
    parse_url();
    // Needs m_scheme, so it must come after parse_url. A default port is stored as no port: "443"
    // on an https URL leaves m_port empty.
    const std::string_view stored = isDefaultPort(m_scheme, p) ? std::string_view() : p;
    if (stored != m_port) {
        m_port = stored;
        m_textCurrent = false;
    }
    return *this;
}

// p is the decoded path, so a "%" in it is an ordinary character and is written out as "%25". The
// length limit applies before tidying.
Url& Url::path(std::string_view p) {
    if (p.size() > kMaxPath) {
        throw parse_error("Path is longer than 8000 characters " + quoted(p));
    }
    std::string tidied = tidy_path(p);
    parse_url();
    if (tidied != m_path) {
        m_path = std::move(tidied);
        m_textCurrent = false;
    }
    return *this;
}

Url& Url::fragment(std::string_view f) {
    if (f.size() > kMaxFragment) {
        throw parse_error("Fragment is longer than 256 characters " + quoted(f));
    }
    parse_url();
    if (f != m_fragment) {
        m_fragment = f;
        m_textCurrent = false;
    }
    return *this;
}

// Empty parts and empty text agree, so both flags are set and the next str() returns the empty
// text without building.
Url& Url::clear() {
    clearParts();
    m_text.clear();
    m_parsed = true;
    m_textCurrent = true;
    return *this;
}

// Leaves m_text and the flags alone; callers set those to match.
void Url::clearParts() const {
    m_scheme.clear();
    m_userInfo.clear();
    m_host.clear();
    m_port.clear();
    m_path.clear();
    m_query.clear();
    m_fragment.clear();
    m_ipVersion = -1;
}

// Works on views into m_text and stores nothing until all checks have passed. After a parse_error
// m_parsed is still false, so the next getter parses and throws again.
void Url::parse_url() const {
    if (m_parsed) {
        return;
    }
    if (m_text.empty()) {
        clearParts();
        m_parsed = true;
        m_textCurrent = true;
        return;
    }
    if (m_text.size() > kMaxText) {
        throw parse_error("URI is longer than 8000 characters");
    }
    constexpr auto npos = std::string_view::npos;
    const std::string_view text = m_text;
    // Messages quote the whole text: built only on failure, as it may be 8000 bytes long.
    const auto in = [&] { return quoted(text); };
    std::string_view scheme, userInfo, host, port, path, query, fragment;
    bool hasQuery = false;
    std::int8_t kind = -1;

    // A ":" ends a scheme if it comes before any "/", "?" or "#". So "/a:b" has no scheme, while
    // "localhost:8080" has scheme "localhost" and path "8080".
    const std::size_t first = findAny<':', '/', '?', '#'>(text, 0);
    std::size_t i = 0;
    if (first != npos && text[first] == ':') {
        scheme = text.substr(0, first);
        if (!validScheme(scheme)) {
            throw parse_error("Scheme in " + in() + " is invalid");
        }
        i = first + 1;
    }
    if (text.substr(i).starts_with("//")) {
        const std::size_t authStart = i + 2;
        // findAny gives npos when the authority runs to the end of the text; min turns that into a
        // usable end position.
        const std::size_t authEnd = std::min(findAny<'/', '?', '#'>(text, authStart), text.size());
        std::string_view hostPort = text.substr(authStart, authEnd - authStart);
        kind = 0;
        // Splits at the first "@". A second one stays in the host or port and is refused there,
        // since neither may contain it.
        if (const std::size_t at = hostPort.find('@'); at != npos) {
            userInfo = hostPort.substr(0, at);
            if (!inClass(userInfo, kUserInfoClass)) {
                throw parse_error("User info in " + in() + " is invalid");
            }
            hostPort.remove_prefix(at + 1);
        }
        const auto badHost = [&] { return parse_error("Host address in " + in() + " is invalid"); };
        bool hasPort = false;
        if (hostPort.starts_with('[')) {
            const std::size_t close = hostPort.find(']');
            if (close == npos) {
                throw parse_error("Missing ] in " + in());
            }
            const std::string_view literal = hostPort.substr(1, close - 1);
            if (literal.starts_with('v') || literal.starts_with('V')) {
                // Versions 0, 4 and 6 would read back as a name, IPv4 or IPv6 address.
                const int version = literal.size() < 3 ? -1 : hexValue(literal[1]);
                // The order matters: version is -1 for literals under three characters, so
                // literal[2] is read only when it exists. "[v7.ab:c]" gives version 7 and host
                // "ab:c".
                if (version < 0 || version == 0 || version == 4 || version == 6 || literal[2] != '.' ||
                    !inClass(literal.substr(3), kUserInfoClass)) {
                    throw badHost();
                }
                host = literal.substr(3);
                kind = static_cast<std::int8_t>(version);
            } else {
                // A quick look at length and characters; the groups themselves are checked by
                // compress_ipv6 further down, which throws its own message.
                if (literal.size() < 2 || literal.size() > 254 || !allOf(literal, isIpv6Char)) {
                    throw badHost();
                }
                host = literal;
                kind = 6;
            }
            // Text after "]" that is not a port would be silently lost: refuse it.
            const std::string_view rest = hostPort.substr(close + 1);
            if (!rest.empty()) {
                if (rest[0] != ':') {
                    throw badHost();
                }
                hasPort = true;
                port = rest.substr(1);
            }
        } else {
            // Splits at the first ":", so an IPv6 address without brackets leaves colons in the
            // port and is refused.
            const std::size_t colon = hostPort.find(':');
            host = hostPort.substr(0, colon);
            if (colon != npos) {
                hasPort = true;
                port = hostPort.substr(colon + 1);
            }
            if (host.size() >= 7 && host.size() <= 254 && allOf(host, isDigitOrDot)) {
                kind = 4;
            } else if (!inClass(host, kRegNameClass)) {
                throw badHost();
            }
        }
        if (hasPort && !validPort(port)) {
            throw parse_error("Port " + quoted(port) + " in " + in() + " is invalid");
        }
        i = authEnd;
    }
    const std::size_t pathEnd = std::min(findAny<'?', '#'>(text, i), text.size());
    path = text.substr(i, pathEnd - i);
    if (!inClass(path, kParsePathClass)) {
        throw parse_error("Path " + quoted(path) + " in " + in() + " is invalid");
    }
    i = pathEnd;
    if (i < text.size() && text[i] == '?') {
        // The query runs to the first "#" and may contain more "?" characters. A second "#" would
        // fall into the fragment, whose class refuses it.
        const std::size_t queryEnd = std::min(text.find('#', i + 1), text.size());
        hasQuery = true;
        query = text.substr(i + 1, queryEnd - i - 1);
        i = queryEnd;
    }
    if (i < text.size() && text[i] == '#') {
        fragment = text.substr(i + 1);
        if (!inClass(fragment, kParseQueryClass)) {
            throw parse_error("Fragment " + quoted(fragment) + " in " + in() + " is invalid");
        }
    }

    // Everything that can still throw a parse_error goes into locals first, so a failure in a late
    // query item leaves the members as they were.
    std::string newScheme = lowerAscii(scheme);
    std::string newHost = kind == 6 ? compress_ipv6(host) : kind == 0 ? lowerAscii(host) : std::string(host);
    // Decoding comes before tidying, so "%2E%2E" acts as "..".
    std::string newPath = tidy_path(percent_decode(path, false));
    std::vector<KeyVal> items;
    if (hasQuery && !query.empty()) {
        std::size_t pos = 0;
        while (true) {
            // For "a=1&b;c=2=3" the items are a with "1", b with an empty value and c with "2=3":
            // the first "=" ends the key and later ones belong to the value.
            const std::size_t keyEnd = findAny<'&', ';', '='>(query, pos);
            const std::string_view key = query.substr(pos, keyEnd == npos ? npos : keyEnd - pos);
            if (!inClass(key, kParseQueryClass)) {
                throw parse_error("Query key " + quoted(key) + " in " + in() + " is invalid");
            }
            std::string_view val;
            std::size_t sep = keyEnd;
            if (keyEnd != npos && query[keyEnd] == '=') {
                sep = findAny<'&', ';'>(query, keyEnd + 1);
                val = query.substr(keyEnd + 1, sep == npos ? npos : sep - keyEnd - 1);
                if (!inClass(val, kParseQueryClass)) {
                    throw parse_error("Query value " + quoted(val) + " in " + in() + " is invalid");
                }
            }
            items.push_back({percent_decode(key, true), percent_decode(val, true)});
            if (sep == npos) {
                break;
            }
            pos = sep + 1; // a separator at the very end gives one more, empty item
        }
    }
    std::string newFragment = percent_decode(fragment, false);

    m_scheme = std::move(newScheme);
    m_userInfo = userInfo;
    m_host = std::move(newHost);
    m_port = port;
    m_path = std::move(newPath);
    m_query = std::move(items);
    m_fragment = std::move(newFragment);
    m_ipVersion = kind;
    m_parsed = true;
    // The parts may differ from the text they came from, in case, dots or escapes, so str() has to
    // rebuild it.
    m_textCurrent = false;
}

// Writes to a local string and replaces m_text at the end, so a build_error leaves the old text
// and its stale mark in place.
void Url::build_url() const {
    parse_url();
    std::string out;
    // A starting size only; escapes and the query can make the string grow past it.
    out.reserve(m_scheme.size() + m_host.size() + m_path.size() + m_fragment.size() + 32);
    if (!m_scheme.empty()) {
        out += m_scheme;
        out += ':';
    }
    if (!m_host.empty()) {
        out += "//";
        if (!m_userInfo.empty()) {
            encode(out, m_userInfo, kUserInfoClass);
            out += '@';
        }
        if (m_ipVersion == 0 || m_ipVersion == 4) {
            out += m_host;
        } else if (m_ipVersion == 6) {
            out += '[';
            out += m_host;
            out += ']';
        } else {
            // Reached for kinds other than 0, 4 and 6, which both parse_url and host() keep
            // between 1 and 15, so one hex digit holds the version.
            out += "[v";
            out += kLowerHex[m_ipVersion & 0xF];
            out += '.';
            out += m_host;
            out += ']';
        }
        // The setters drop a default port, but parse_url stores the port as written, so it has to
        // be left out here as well.
        if (!m_port.empty() && !isDefaultPort(m_scheme, m_port)) {
            out += ':';
            out += m_port;
        }
    } else {
        if (!m_userInfo.empty()) {
            throw build_error("User info defined, but host is empty");
        }
        if (!m_port.empty()) {
            throw build_error("Port defined, but host is empty");
        }
        // The path "a:b/c" is refused because, with no scheme before it, it would read back as
        // scheme "a". "/a:b" passes, as its first segment is empty.
        const std::string_view firstSegment = std::string_view(m_path).substr(0, m_path.find('/'));
        if (firstSegment.find(':') != std::string_view::npos) {
            throw build_error("The first segment of the relative path can't contain ':'");
        }
    }
    if (!m_path.empty()) {
        // Without the slash, host "h" and path "a" would run together as "//ha".
        if (!m_host.empty() && m_path[0] != '/') {
            throw build_error("Path must start with '/' when host is not empty");
        }
        encode(out, m_path, kBuildPathClass);
    }
    if (!m_query.empty()) {
        out += '?';
        for (std::size_t i = 0; i < m_query.size(); ++i) {
            const KeyVal& item = m_query[i];
            if (item.key.empty()) {
                throw build_error(i == 0 ? "First query entry has no key" : "A query entry has no key");
            }
            if (i > 0) {
                out += '&';
            }
            encodeQuery(out, item.key, true);
            // An empty value is written without "=", so "a=" and "a" both come out as "a".
            if (!item.val.empty()) {
                out += '=';
                encodeQuery(out, item.val, false);
            }
        }
    }
    if (!m_fragment.empty()) {
        out += '#';
        encode(out, m_fragment, kBuildQueryClass);
    }
    m_text = std::move(out);
    m_textCurrent = true;
}

void Url::output(std::ostream& out) const {
    // Parsing first makes str() give the rebuilt text instead of the raw input.
    parse_url();
    out << "Url:{url(" << str() << ")";
    if (!m_scheme.empty()) {
        out << " scheme(" << m_scheme << ")";
    }
    if (!m_userInfo.empty()) {
        out << " user_info(" << m_userInfo << ")";
    }
    // Tests the kind rather than the host, so an empty host in an existing authority is printed
    // too. The cast is needed because an int8_t would be printed as a character.
    if (m_ipVersion != -1) {
        out << " host(" << m_host << ") IPv(" << static_cast<int>(m_ipVersion) << ")";
    }
    if (!m_port.empty()) {
        out << " port(" << m_port << ")";
    }
    if (!m_path.empty()) {
        out << " path(" << m_path << ")";
    }
    if (!m_query.empty()) {
        out << " query(";
        for (std::size_t i = 0; i < m_query.size(); ++i) {
            out << (i > 0 ? " " : "") << "<key(" << m_query[i].key << ") val(" << m_query[i].val << ")>";
        }
        out << ")";
    }
    if (!m_fragment.empty()) {
        out << "fragment(" << m_fragment << ") ";
    }
    out << "}";
}
