// Parses random text; whatever parses must build, or refuse to build with build_error, and the built
// text must parse again and build to itself.
#include "services/net/Url.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>

namespace {

// Takes text through parse, build, parse and build, then compares the two built texts and the
// parts of both addresses. Refusals are accepted only on the first way through; once a text has
// been built, any standard exception from it is a failure.
[[noreturn]] void fail(const char* what, const std::string& a, const std::string& b) {
    std::fprintf(stderr, "%s\n  first:  '%s'\n  second: '%s'\n", what, a.c_str(), b.c_str());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    Url url(input);
    try {
        (void)url.host();
    } catch (const Url::parse_error&) {
        return 0;
    }
    std::string built;
    try {
        built = url.str();
    } catch (const Url::build_error&) {
        return 0;
    }
    Url again(built);
    std::string rebuilt;
    try {
        rebuilt = again.str();
        (void)again.path();
        // Builds once more after a part has been read; this is the text compared below.
        rebuilt = again.str();
    } catch (const std::exception& e) {
        fail(e.what(), input, built);
    }
    if (rebuilt != built) {
        fail("built text does not rebuild to itself", built, rebuilt);
    }
    // Equal texts are not enough: the first build could have altered a part and then stayed
    // stable.
    if (again.scheme() != url.scheme() || again.host() != url.host() || again.path() != url.path() ||
        again.query() != url.query() || again.fragment() != url.fragment()) {
        fail("parts changed on the way round", input, built);
    }
    std::ostringstream description;
    url.output(description);
    return 0;
}
