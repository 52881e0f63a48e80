/*
 * Checks a URL class mainly through tables, where a row holds an input and the parts, text or
 * exact error message it must give. A Url keeps its text unparsed until a part is first read or
 * set, and bad text raises parse_error at that point, not in the constructor. Once parsed, str()
 * builds a normalised text from the parts, and raises build_error when they cannot stand together
 * in one URL. The later tests look at that change of state itself: after setters, clear(), copies
 * and moves.
 */
#include "services/net/Url.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

// Found by argument-dependent lookup, so failing query comparisons print the items.
void PrintTo(const Url::KeyVal& kv, std::ostream* os) {
    *os << "(" << kv.key << ", " << kv.val << ")";
}

namespace {

using Items = std::vector<Url::KeyVal>;

// Parts are expected decoded and normalised, while the built text is encoded again: the path
// /b/c/{foo} is written as /b/c/%7Bfoo%7D.
struct ParseCase {
    const char* name;
    const char* text;
    const char* scheme;
    const char* userInfo;
    const char* host;
    // The value of ip_version(): -1 without an authority, 0 for a name or an empty host, 4 or 6
    // for an address. An IPvFuture host gives its hexadecimal version digit as a number, so
    // [vA.abc] is 10 and [v1.] is 1.
    int kind;
    const char* port;
    const char* path;
    // Items keep the order of the text, with duplicates and empty keys. Both & and ; separate
    // them, and + reads as a space: x=1&y=a+b;z gives x with 1, y with "a b" and z with an empty
    // value.
    Items query;
    const char* fragment;
    const char* built; // the rebuilt text, or the build_error message when buildFails
    bool buildFails = false;
};

// clang-format off
const ParseCase kParseCases[] = {
    {"all parts", "APP://HostX:80/a/./b/../c?x=1&y=a+b;z#frag", "app", "", "hostx", 0, "80", "/a/c",
     {{"x", "1"}, {"y", "a b"}, {"z", ""}}, "frag", "app://hostx:80/a/c?x=1&y=a+b&z#frag"},
    {"http default port", "http://h:80/p", "http", "", "h", 0, "80", "/p", {}, "", "http://h/p"},
    {"https default port", "https://h:443/p", "https", "", "h", 0, "443", "/p", {}, "", "https://h/p"},
    {"default port of another scheme", "https://h:80/p", "https", "", "h", 0, "80", "/p", {}, "", "https://h:80/p"},
    {"deep link", "stesseraplindor://b/abc123", "stesseraplindor", "", "b", 0, "", "/abc123", {}, "",
     "stesseraplindor://b/abc123"},
    {"no authority", "mailto:someone", "mailto", "", "", -1, "", "someone", {}, "", "mailto:someone"},
    {"no scheme", "//h/p", "", "", "h", 0, "", "/p", {}, "", "//h/p"},
    {"only a path", "a/b/../c", "", "", "", -1, "", "a/c", {}, "", "a/c"},
    {"empty host", "app:///etc", "app", "", "", 0, "", "/etc", {}, "", "app:/etc"},
    {"empty text", "", "", "", "", -1, "", "", {}, "", ""},
    {"user info", "app://u:pw@h/", "app", "u:pw", "h", 0, "", "/", {}, "", "app://u:pw@h/"},
    {"port zero", "app://h:0/", "app", "", "h", 0, "0", "/", {}, "", "app://h:0/"},
    {"highest port", "app://h:65535", "app", "", "h", 0, "65535", "", {}, "", "app://h:65535"},

    // Hosts of each kind.
    {"ipv4", "http://192.168.0.1:8080/", "http", "", "192.168.0.1", 4, "8080", "/", {}, "",
     "http://192.168.0.1:8080/"},
    {"ipv4 numbers unchecked", "app://1.2.3.4567/", "app", "", "1.2.3.4567", 4, "", "/", {}, "",
     "app://1.2.3.4567/"},
    {"short dotted name", "app://1.2.3/", "app", "", "1.2.3", 0, "", "/", {}, "", "app://1.2.3/"},
    {"ipv6", "app://[2001:DB8:0:0:0:0:0:1]/", "app", "", "2001:db8::1", 6, "", "/", {}, "", "app://[2001:db8::1]/"},
    {"ipv6 with port", "app://[::1]:8080/x", "app", "", "::1", 6, "8080", "/x", {}, "", "app://[::1]:8080/x"},
    {"ipvfuture", "app://[vA.abc]/", "app", "", "abc", 10, "", "/", {}, "", "app://[va.abc]/"},
    {"ipvfuture upper v", "app://[VB.x:y]/", "app", "", "x:y", 11, "", "/", {}, "", "app://[vb.x:y]/"},
    {"ipvfuture empty address", "app://[v1.]/p", "app", "", "", 1, "", "/p", {}, "", "app:/p"},

    // Examples of RFC 3986, 1.1.2.
    {"rfc ftp", "ftp://ftp.is.co.za/rfc/rfc1808.txt", "ftp", "", "ftp.is.co.za", 0, "", "/rfc/rfc1808.txt", {}, "",
     "ftp://ftp.is.co.za/rfc/rfc1808.txt"},
    {"rfc ldap", "ldap://[2001:db8::7]/c=GB?objectClass?one", "ldap", "", "2001:db8::7", 6, "", "/c=GB",
     {{"objectClass?one", ""}}, "", "ldap://[2001:db8::7]/c=GB?objectClass?one"},
    {"rfc mailto", "mailto:John.Doe@example.com", "mailto", "", "", -1, "", "John.Doe@example.com", {}, "",
     "mailto:John.Doe@example.com"},
    {"rfc news", "news:comp.infosystems.www.servers.unix", "news", "", "", -1, "",
     "comp.infosystems.www.servers.unix", {}, "", "news:comp.infosystems.www.servers.unix"},
    {"rfc tel", "tel:+1-816-555-1212", "tel", "", "", -1, "", "+1-816-555-1212", {}, "", "tel:+1-816-555-1212"},
    {"rfc telnet", "telnet://192.0.2.16:80/", "telnet", "", "192.0.2.16", 4, "80", "/", {}, "",
     "telnet://192.0.2.16:80/"},
    {"rfc urn cannot be rebuilt", "urn:oasis:names:tc:docbook:dtd:xml:4.1.2", "urn", "", "", -1, "",
     "oasis:names:tc:docbook:dtd:xml:4.1.2", {}, "",
     "The first segment of the relative path can't contain ':'", true},

    // Normalisation of RFC 3986, 6.2.2 and 5.2.4.
    {"case", "HTTP://www.Example.com/", "http", "", "www.example.com", 0, "", "/", {}, "", "http://www.example.com/"},
    {"percent case and dots", "eXAMPLE://a/./b/../b/%63/%7bfoo%7d", "example", "", "a", 0, "", "/b/c/{foo}", {}, "",
     "example://a/b/c/%7Bfoo%7D"},
    {"unreserved decoded", "http://h/%7Euser", "http", "", "h", 0, "", "/~user", {}, "", "http://h/~user"},
    {"dot segments", "http://h/a/b/c/./../../g", "http", "", "h", 0, "", "/a/g", {}, "", "http://h/a/g"},
    {"relative dot segments", "mid/content=5/../6", "", "", "", -1, "", "mid/6", {}, "", "mid/6"},
    {"empty segments dropped", "app://h//a//b/", "app", "", "h", 0, "", "/a/b/", {}, "", "app://h/a/b/"},
    {"climbing above the root", "app://h/../../x", "app", "", "h", 0, "", "/x", {}, "", "app://h/x"},

    // Percent coding of each part.
    {"path coding", "app://h/%E2%82%AC%20x%3F%25", "app", "", "h", 0, "", "/\xE2\x82\xAC x?%", {}, "",
     "app://h/%E2%82%AC%20x%3F%25"},
    {"encoded slash joins the path", "app://h/a%2Fb", "app", "", "h", 0, "", "/a/b", {}, "", "app://h/a/b"},
    {"query coding", "app://h?k%3Dx=v%3D1+2%2B3&a%26b=c%3Bd=e", "app", "", "h", 0, "", "",
     {{"k=x", "v=1 2+3"}, {"a&b", "c;d=e"}}, "", "app://h?k%3Dx=v=1+2%2B3&a%26b=c%3Bd=e"},
    {"fragment coding", "app://h#f%23%25?/", "app", "", "h", 0, "", "", {}, "f#%?/", "app://h#f%23%25?/"},

    // Query items.
    {"lone question mark", "app://h/?", "app", "", "h", 0, "", "/", {}, "", "app://h/"},
    {"duplicate keys stay", "app://h/?a=1&a=2", "app", "", "h", 0, "", "/", {{"a", "1"}, {"a", "2"}}, "",
     "app://h/?a=1&a=2"},
    {"empty value drops =", "app://h/?a=&b", "app", "", "h", 0, "", "/", {{"a", ""}, {"b", ""}}, "", "app://h/?a&b"},
    {"trailing separator", "app://h/?a=1&", "app", "", "h", 0, "", "/", {{"a", "1"}, {"", ""}}, "",
     "A query entry has no key", true},
    {"first item without key", "app://h/?=x", "app", "", "h", 0, "", "/", {{"", "x"}}, "",
     "First query entry has no key", true},

    // Parts that parse but cannot be written as one URL.
    {"user info without host", "app://u@/x", "app", "u", "", 0, "", "/x", {}, "",
     "User info defined, but host is empty", true},
    {"port without host", "app://:8/x", "app", "", "", 0, "8", "/x", {}, "", "Port defined, but host is empty", true},
    {"colon in first segment", "app:a%3Ab/c", "app", "", "", -1, "", "a:b/c", {}, "",
     "The first segment of the relative path can't contain ':'", true},
};
// clang-format on

TEST(UrlTest, ParsesPartsAndRebuildsNormalisedText) {
    for (const ParseCase& c : kParseCases) {
        SCOPED_TRACE(c.name);
        // The constructor parses nothing; scheme() below is the first read and does the work. A
        // row whose text is refused would throw there, outside the try block.
        const Url url(c.text);
        EXPECT_EQ(url.scheme(), c.scheme);
        EXPECT_EQ(url.user_info(), c.userInfo);
        EXPECT_EQ(url.host(), c.host);
        EXPECT_EQ(url.ip_version(), c.kind);
        EXPECT_EQ(url.port(), c.port);
        // Dot segments and empty segments are gone and percent codes are decoded: /a/./b/../c
        // reads /a/c. An encoded slash can't be told from a real one afterwards, so /a%2Fb reads
        // and builds as /a/b.
        EXPECT_EQ(url.path(), c.path);
        EXPECT_EQ(url.query(), c.query);
        EXPECT_EQ(url.fragment(), c.fragment);
        if (c.buildFails) {
            try {
                (void)url.str();
                ADD_FAILURE() << "built " << url.str();
            } catch (const Url::build_error& e) {
                // Both sides are C strings, and EXPECT_EQ would compare their addresses instead of
                // their characters.
                EXPECT_STREQ(e.what(), c.built);
            }
        } else {
            EXPECT_EQ(url.str(), c.built);
            EXPECT_EQ(Url(url.str()).str(), c.built) << "rebuilt text must be stable";
        }
    }
}

// The literal stands without brackets: the test adds them for the parser and passes the bare text
// to the host setter.
struct Ipv6Case {
    const char* literal;
    const char* host; // nullptr: refused
};

// clang-format off
const Ipv6Case kIpv6Cases[] = {
    // Text form: leading zeros, longest run, first of equal runs, single zero group kept, lower case.
    {"2001:0db8::0001", "2001:db8::1"},
    {"2001:db8:0:0:0:0:2:1", "2001:db8::2:1"},
    {"2001:db8:0:1:1:1:1:1", "2001:db8:0:1:1:1:1:1"},
    {"2001:0:0:1:0:0:0:1", "2001:0:0:1::1"},
    {"2001:DB8:0:0:1:0:0:1", "2001:db8::1:0:0:1"},
    {"2001:DB8::ABCD", "2001:db8::abcd"},
    {"1:0:2:3:4:5:6:7", "1:0:2:3:4:5:6:7"},
    {"0:0:0:0:0:0:0:1", "::1"},
    {"0:0:0:0:0:0:0:0", "::"},
    {"::", "::"},
    {"1:0:0:0:0:0:0:0", "1::"},
    {"1:2:3:4:5:6:7::", "1:2:3:4:5:6:7:0"},
    {"::2:3:4:5:6:7:8", "0:2:3:4:5:6:7:8"},
    {"::FFFF:1.2.3.4", "::ffff:1.2.3.4"},
    {"::1.2.3.4", "::1.2.3.4"},
    {"1:2:3:4:5:6:1.2.3.4", "1:2:3:4:5:6:1.2.3.4"},
    {"1::5:0:0:0.0.0.0", "1::5:0:0:0.0.0.0"},
    // Refused: each of these once overran the group buffer or gave a wrong address.
    {"1:2:3:4:5:6:7:8:9", nullptr},
    {"1:1:1:1:1:1:1:1:1:1:1:1:1:1:1:1:1:1:1:1:1:1:1:1:1:1:1:1:1:1:1:1:1:1:1:1", nullptr},
    {"12345::1", nullptr},
    {"1::2::3", nullptr},
    {"1:2:3:4::5:6:7:8", nullptr},
    {"1:2:3:4:5:6:7", nullptr},
    {":1::2", nullptr},
    {"1::2:", nullptr},
    {":::", nullptr},
    {"::1.2.3.256", nullptr},
    {"::1.2.3", nullptr},
    {"::01.2.3.4", nullptr},
    {"::1.2.3.4:5", nullptr},
    {"1:2:3:4:5:6:7:1.2.3.4", nullptr},
    {"1:2:3:4:5::6:1.2.3.4", nullptr},
    {"1.2::3", nullptr},
};
// clang-format on

TEST(UrlTest, Ipv6LiteralsAreCompressedOrRefused) {
    for (const Ipv6Case& c : kIpv6Cases) {
        SCOPED_TRACE(c.literal);
        const std::string literal = c.literal;
        const Url url("app://[" + literal + "]/");
        if (c.host) {
            EXPECT_EQ(url.host(), c.host);
            EXPECT_EQ(url.ip_version(), 6);
            EXPECT_EQ(Url().host(literal).host(), c.host) << "the host setter agrees with the parser";
        } else {
            try {
                (void)url.host();
                ADD_FAILURE() << "parsed as " << url.host();
            } catch (const Url::parse_error& e) {
                // The parser and the setter word the same refusal differently, so each has its own
                // expected text.
                EXPECT_EQ(e.what(), "IPv6 [" + literal + "] is invalid");
            }
            try {
                Url().host(literal);
                ADD_FAILURE() << "host setter took it";
            } catch (const Url::parse_error& e) {
                EXPECT_EQ(e.what(), "Invalid IPv6 address '" + literal + "'");
            }
        }
    }
}

// These are strings and not C pointers because the last row is put together at run time. Messages
// quote the whole text, and for ports, paths, query items and fragments also the refused piece,
// still undecoded. Bad percent codes and excess length have fixed messages.
struct ErrorCase {
    std::string text;
    std::string message;
};

const std::string k8000 = "app://h/" + std::string(8000 - 8, 'a');

// clang-format off
const ErrorCase kParseErrors[] = {
    {"1ab:x", "Scheme in '1ab:x' is invalid"},
    {":x", "Scheme in ':x' is invalid"},
    {"a_b://h/", "Scheme in 'a_b://h/' is invalid"},
    {"app://u%20@h/", "User info in 'app://u%20@h/' is invalid"},
    {"app://[::1/x", "Missing ] in 'app://[::1/x'"},
    {"app://[v12.x]/", "Host address in 'app://[v12.x]/' is invalid"},
    {"app://[v1]/", "Host address in 'app://[v1]/' is invalid"},
    {"app://[v4.:2]/", "Host address in 'app://[v4.:2]/' is invalid"},
    {"app://[v6.::1]/", "Host address in 'app://[v6.::1]/' is invalid"},
    {"app://[v0.x]/", "Host address in 'app://[v0.x]/' is invalid"},
    {"app://[v1.a/b]/", "Missing ] in 'app://[v1.a/b]/'"},
    {"app://[v1.a%20]/", "Host address in 'app://[v1.a%20]/' is invalid"},
    {"app://[:]/", "Host address in 'app://[:]/' is invalid"},
    {"app://[::g]/", "Host address in 'app://[::g]/' is invalid"},
    {"app://[::1]x/", "Host address in 'app://[::1]x/' is invalid"},
    {"app://h%41/", "Host address in 'app://h%41/' is invalid"},
    {"app://h x/", "Host address in 'app://h x/' is invalid"},
    {"app://h@i@j/", "Host address in 'app://h@i@j/' is invalid"},
    {"app://h:/", "Port '' in 'app://h:/' is invalid"},
    {"app://h:080/", "Port '080' in 'app://h:080/' is invalid"},
    {"app://h:65536/", "Port '65536' in 'app://h:65536/' is invalid"},
    {"app://h:8:8/", "Port '8:8' in 'app://h:8:8/' is invalid"},
    {"app://[::1]:x/", "Port 'x' in 'app://[::1]:x/' is invalid"},
    {"app://h/a b", "Path '/a b' in 'app://h/a b' is invalid"},
    {"a b", "Path 'a b' in 'a b' is invalid"},
    {"app://h/\xC3\xA9", "Path '/\xC3\xA9' in 'app://h/\xC3\xA9' is invalid"},
    {"app://h/?a b=1", "Query key 'a b' in 'app://h/?a b=1' is invalid"},
    {"app://h/?a=1 2&b", "Query value '1 2' in 'app://h/?a=1 2&b' is invalid"},
    {"app://h/#a#b", "Fragment 'a#b' in 'app://h/#a#b' is invalid"},
    {"app://h/%4", "Invalid percent encoding"},
    {"app://h/%zz", "Invalid percent encoding"},
    {"app://h/?a=%", "Invalid percent encoding"},
    {"app://h/#%G0", "Invalid percent encoding"},
    {k8000 + "a", "URI is longer than 8000 characters"},
};
// clang-format on

TEST(UrlTest, BadTextRaisesParseErrorNamingThePart) {
    for (const ErrorCase& c : kParseErrors) {
        SCOPED_TRACE(c.text.substr(0, 60));
        const Url url(c.text);
        // Reading the path parses the whole text, so a bad scheme, port or fragment raises its
        // error here as well.
        try {
            (void)url.path();
            ADD_FAILURE() << "parsed";
        } catch (const Url::parse_error& e) {
            EXPECT_EQ(e.what(), c.message);
        }
        // The object stays unparsed: the same error again, and the text as given.
        EXPECT_THROW((void)url.scheme(), Url::parse_error);
        // On text that failed to parse, str() does not throw but gives the text back as it came.
        EXPECT_EQ(url.str(), c.text);
    }
}

TEST(UrlTest, LengthLimitIs8000Characters) {
    const Url url(k8000);
    EXPECT_EQ(url.path().size(), 8000u - 7u);
    EXPECT_EQ(url.str(), k8000);
}

struct SetterCase {
    const char* name;
    const char* text;
    std::function<void(Url&)> change;
    std::string built; // the rebuilt text, or the exception's message when raises is set
    // Tells which exception the row expects. Parse means the setter refuses its argument; Build
    // means the argument is fine by itself but does not fit the other parts, such as a port
    // without a host. Rows that leave it out expect a text.
    enum { None, Parse, Build } raises = None;
};

// One above the limit of 256 that holds for user info and fragment. The host string below is
// exactly at its limit of 253, and a row adds one letter to pass it.
const std::string k257(257, 'a');
const std::string k253(253, 'a');

// clang-format off
const SetterCase kSetterCases[] = {
    {"scheme lower-cased", "app://h/x", [](Url& u) { u.scheme("HTTP"); }, "http://h/x"},
    {"scheme change drops default port", "app://h:443/x", [](Url& u) { u.scheme("https"); }, "https://h/x"},
    {"invalid scheme", "app://h/", [](Url& u) { u.scheme("1x"); }, "Invalid scheme '1x'", SetterCase::Parse},
    {"empty scheme", "app://h/", [](Url& u) { u.scheme(""); }, "Invalid scheme ''", SetterCase::Parse},
    {"user info encoded", "app://h/", [](Url& u) { u.user_info("a b@c:d"); }, "app://a%20b%40c:d@h/"},
    {"user info too long", "app://h/", [](Url& u) { u.user_info(k257); },
     "User info is longer than 256 characters '" + std::string(257, 'a') + "'", SetterCase::Parse},
    {"user info without host", "app:/x", [](Url& u) { u.user_info("u"); }, "User info defined, but host is empty",
     SetterCase::Build},
    {"host lower-cased", "app://h/x", [](Url& u) { u.host("Ex.COM"); }, "app://ex.com/x"},
    {"host of hex letters is a name", "app://h/x", [](Url& u) { u.host("dead.beef", 6); }, "app://dead.beef/x"},
    {"ipv4 host", "app://h/x", [](Url& u) { u.host("10.0.0.255", 6); }, "app://10.0.0.255/x"},
    {"ipv4 out of range", "app://h/", [](Url& u) { u.host("1.2.3.4567"); }, "Invalid IPv4 address '1.2.3.4567'",
     SetterCase::Parse},
    {"ipv4 leading zero", "app://h/", [](Url& u) { u.host("010.0.0.1"); }, "Invalid IPv4 address '010.0.0.1'",
     SetterCase::Parse},
    {"ipv4 five numbers", "app://h/", [](Url& u) { u.host("1.2.3.4.5"); }, "Invalid IPv4 address '1.2.3.4.5'",
     SetterCase::Parse},
    {"ipv6 host", "app://h/x", [](Url& u) { u.host("2001:DB8::0:1"); }, "app://[2001:db8::1]/x"},
    {"ipvfuture host", "app://h/x", [](Url& u) { u.host("ab:c.d", 7); }, "app://[v7.ab:c.d]/x"},
    {"ipvfuture too short", "app://h/", [](Url& u) { u.host("a", 7); }, "Invalid IPvFuture address 'a'",
     SetterCase::Parse},
    {"ipvfuture bad char", "app://h/", [](Url& u) { u.host("a-b", 7); }, "Invalid IPvFuture address 'a-b'",
     SetterCase::Parse},
    {"ipvfuture version beyond one digit", "app://h/", [](Url& u) { u.host("ab", 16); },
     "Invalid IPvFuture address 'ab'", SetterCase::Parse},
    {"invalid host", "app://h/", [](Url& u) { u.host("a b"); }, "Invalid host 'a b'", SetterCase::Parse},
    {"longest host", "app://h/", [](Url& u) { u.host(k253); }, "app://" + std::string(253, 'a') + "/"},
    {"host too long", "app://h/", [](Url& u) { u.host(k253 + "a"); },
     "Host is longer than 253 characters '" + std::string(254, 'a') + "'", SetterCase::Parse},
    {"empty host", "app://h/x", [](Url& u) { u.host(""); }, "app:/x"},
    {"host on a relative path", "app:x", [](Url& u) { u.host("h"); }, "Path must start with '/' when host is not empty",
     SetterCase::Build},
    {"port", "app://h/", [](Url& u) { u.port("8080"); }, "app://h:8080/"},
    {"default port stored empty", "http://h:8/", [](Url& u) { u.port("80"); }, "http://h/"},
    {"port with leading zero", "app://h/", [](Url& u) { u.port("080"); }, "Invalid port '080'", SetterCase::Parse},
    {"port out of range", "app://h/", [](Url& u) { u.port("65536"); }, "Invalid port '65536'", SetterCase::Parse},
    {"port of many digits", "app://h/", [](Url& u) { u.port("1000000000000000000000"); },
     "Invalid port '1000000000000000000000'", SetterCase::Parse},
    {"empty port", "app://h/", [](Url& u) { u.port(""); }, "Invalid port ''", SetterCase::Parse},
    {"port without host", "app:/x", [](Url& u) { u.port("1"); }, "Port defined, but host is empty", SetterCase::Build},
    {"path tidied and encoded", "app://h/", [](Url& u) { u.path("/a/./b/../c d?"); }, "app://h/a/c%20d%3F"},
    {"path not decoded", "app://h/", [](Url& u) { u.path("/%41"); }, "app://h/%2541"},
    {"relative path on a host", "app://h/", [](Url& u) { u.path("x"); },
     "Path must start with '/' when host is not empty", SetterCase::Build},
    {"colon in first segment", "app:/x", [](Url& u) { u.path("a:b/c"); },
     "The first segment of the relative path can't contain ':'", SetterCase::Build},
    {"path too long", "app://h/", [](Url& u) { u.path(std::string(8001, 'a')); },
     "Path is longer than 8000 characters '" + std::string(8001, 'a') + "'", SetterCase::Parse},
    {"fragment encoded", "app://h/", [](Url& u) { u.fragment("a b#%?"); }, "app://h/#a%20b%23%25?"},
    {"fragment too long", "app://h/", [](Url& u) { u.fragment(k257); },
     "Fragment is longer than 256 characters '" + std::string(257, 'a') + "'", SetterCase::Parse},
    {"chained setters", "", [](Url& u) { u.scheme("https").host("Example.com").port("443").path("/p").fragment("f"); },
     "https://example.com/p#f"},
};
// clang-format on

TEST(UrlTest, SettersValidateAndBuildingChecksConsistency) {
    for (const SetterCase& c : kSetterCases) {
        SCOPED_TRACE(c.name);
        Url url(c.text);
        try {
            // Setters are stricter than the parser: parsing takes 1.2.3.4567 as an IPv4 host
            // without checking its numbers, while host() refuses it. They also take plain text,
            // not percent codes: in path("/%41") the % is an ordinary character and is built as
            // %25, which gives /%2541.
            c.change(url);
            // This belongs inside the try: str() is where parts that contradict one another raise
            // build_error.
            const std::string built = url.str();
            EXPECT_EQ(c.raises, SetterCase::None) << "built " << built;
            EXPECT_EQ(built, c.built);
        } catch (const Url::parse_error& e) {
            EXPECT_EQ(c.raises, SetterCase::Parse);
            EXPECT_EQ(e.what(), c.built);
            EXPECT_EQ(url.str(), Url(c.text).str()) << "a refused setter changes nothing";
        } catch (const Url::build_error& e) {
            EXPECT_EQ(c.raises, SetterCase::Build);
            EXPECT_EQ(e.what(), c.built);
        }
    }
}

// The parser keeps the port it found, while setters empty a default one. HTTPS is lower-cased to
// the scheme already there, so 443 stays. Going from app to https is a change that makes 443 the
// default, so it is emptied, and port("80") on an http URL leaves the port empty too.
TEST(UrlTest, SchemeChangeEmptiesDefaultPortOnlyWhenItChanges) {
    Url same("https://h:443/");
    same.scheme("HTTPS");
    EXPECT_EQ(same.port(), "443");
    Url changed("app://h:443/");
    changed.scheme("https");
    EXPECT_EQ(changed.port(), "");
    Url http("http://h/");
    http.port("80");
    EXPECT_EQ(http.port(), "");
}

TEST(UrlTest, TextIsParsedOnFirstReadAndRebuiltAfterChange) {
    Url url("APP://H/a/../b");
    EXPECT_EQ(url.str(), "APP://H/a/../b") << "nothing parsed before a part is read";
    // This read parses the text. From here on str() builds from the parts, with scheme and host in
    // lower case and a/../ removed.
    EXPECT_EQ(url.host(), "h");
    EXPECT_EQ(url.str(), "app://h/b");
    url.path("/c");
    EXPECT_EQ(url.str(), "app://h/c");

    Url bad("app://h:99999/");
    EXPECT_EQ(bad.str(), "app://h:99999/") << "construction never throws";
    // The argument 1 is a valid port; the throw is for the old text, whose port 99999 is above
    // 65535. The failed call leaves that text as it was.
    EXPECT_THROW(bad.port("1"), Url::parse_error) << "the setter parses first";
    EXPECT_EQ(bad.str(), "app://h:99999/");
}

TEST(UrlTest, ClearEmptiesEverything) {
    Url url("app://u@h:1/p?q#f");
    url.clear();
    EXPECT_EQ(url.str(), "");
    EXPECT_EQ(url.host(), "");
    EXPECT_EQ(url.ip_version(), -1);
    EXPECT_TRUE(url.query().empty());
    // A cleared Url can be filled again. The short result shows that the old user info, port,
    // path, query and fragment are gone, as any of them would appear in it or make str() throw.
    url.scheme("app").host("x");
    EXPECT_EQ(url.str(), "app://x");
}

TEST(UrlTest, CopiesAndMovesKeepChangedParts) {
    Url source("app://h/p");
    source.path("/changed");
    Url copy(source);
    EXPECT_EQ(copy.str(), "app://h/changed");
    Url moved(std::move(copy));
    EXPECT_EQ(moved.path(), "/changed");
    EXPECT_EQ(moved.str(), "app://h/changed");

    // The other state an object can be copied in: not parsed yet. The copy returns the text as
    // written and parses it at its own first read. Assigning source afterwards replaces the
    // contents of an object that has already been parsed.
    Url unparsed("APP://H/");
    Url assigned;
    assigned = unparsed;
    EXPECT_EQ(assigned.str(), "APP://H/");
    EXPECT_EQ(assigned.host(), "h");
    assigned = source;
    EXPECT_EQ(assigned.str(), "app://h/changed");
}

TEST(UrlTest, OutputDescribesEveryPart) {
    struct Case {
        const char* text;
        const char* description;
    };
    const Case kCases[] = {
        {"APP://u@HostX:80/a/./b/../c?x=1&y=a+b;z#frag",
         "Url:{url(app://u@hostx:80/a/c?x=1&y=a+b&z#frag) scheme(app) user_info(u) host(hostx) IPv(0) port(80) "
         "path(/a/c) query(<key(x) val(1)> <key(y) val(a b)> <key(z) val()>)fragment(frag) }"},
        {"mailto:a%20b", "Url:{url(mailto:a%20b) scheme(mailto) path(a b)}"},
        {"app:///x", "Url:{url(app:/x) scheme(app) host() IPv(0) path(/x)}"},
        {"//[v3.z]", "Url:{url(//[v3.z]) host(z) IPv(3)}"},
        {"", "Url:{url()}"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.text);
        std::ostringstream out;
        Url(c.text).output(out);
        EXPECT_EQ(out.str(), c.description);
    }
}

// Each class has a bit of its own, so several can be tested with one mask. The checks are for
// equality, so a character that also got a second class would fail.
TEST(UrlTest, CharClassTableMatchesTheGenericSyntax) {
    // Where char is signed, \x80 and \xFF are negative and would index before the table; the cast
    // keeps the index between 0 and 255.
    const auto bits = [](char c) { return url_char_class[static_cast<unsigned char>(c)]; };
    for (char c : std::string_view("azAZ09-._~!$&'()*+,;=")) {
        EXPECT_EQ(bits(c), 1) << c;
    }
    EXPECT_EQ(bits('@'), 2);
    EXPECT_EQ(bits(':'), 4);
    EXPECT_EQ(bits('/'), 8);
    EXPECT_EQ(bits('?'), 16);
    EXPECT_EQ(bits('%'), 32);
    // The length is spelled out because the text contains a NUL: a view made from the pointer
    // alone would end there, and the character 0 would go untested.
    for (char c : std::string_view(" #[]\"<\\^`{|\x7F\x80\xFF\0", 16)) {
        EXPECT_EQ(bits(c), 0) << static_cast<int>(c);
    }
}

} // namespace
