#pragma once

#include <nlohmann/json.hpp>

#include <cstddef>
#include <regex>
#include <string>

namespace tessera::detail {

/// One placeholder "${name}" in a text: the whole match is [begin, end), the name [begin + 2, end - 1).
struct PlaceholderMatch {
    size_t begin = 0;
    size_t end = 0;
};

/// Finds the first placeholder that starts at or after `from` (a name is one or more characters other
/// than "}"). False when there is none.
using PlaceholderFinder = bool (*)(const std::string& text, size_t from, PlaceholderMatch& out);

/// The plain scan that paramReplace uses.
bool findPlaceholder(const std::string& text, size_t from, PlaceholderMatch& out);

/// The same search with the regular expression \$\{([^}]+)\}, always over the whole text. Kept as the
/// reference that the scan must agree with (tests) and be measured against (bench); the game never calls it.
inline bool findPlaceholderRegex(const std::string& text, size_t /*from*/, PlaceholderMatch& out) {
    static const std::regex kPattern(R"(\$\{([^}]+)\})", std::regex::ECMAScript);
    std::smatch match;
    if (!std::regex_search(text, match, kPattern)) {
        return false;
    }
    out.begin = static_cast<size_t>(match.position(0));
    out.end = out.begin + static_cast<size_t>(match.length(0));
    return true;
}

/// The most substitutions one text gets; a parameter that leads back to its own placeholder stops earlier.
inline constexpr int kMaxSubstitutions = 1000;

/// Replaces the first placeholder by the parameter's string value (empty when it is not a string member)
/// and searches again, until none is left, a substitution would give back a text already seen (a cycle),
/// or kMaxSubstitutions were made. A stop before the end logs one line and keeps what is left unchanged.
std::string expandPlaceholders(std::string text, const nlohmann::json& params, PlaceholderFinder find);

} // namespace tessera::detail
