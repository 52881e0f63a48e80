#include "framework/layout/detail/ParamReplace.h"

#include "engine/base/Log.h"

#include "analytics/JsonOpt.h"

#include <functional>
#include <vector>

namespace tessera::detail {

bool findPlaceholder(const std::string& text, size_t from, PlaceholderMatch& out) {
    for (size_t at = text.find("${", from); at != std::string::npos; at = text.find("${", at + 1)) {
        const size_t close = text.find('}', at + 2);
        if (close == std::string::npos) {
            // A later "${" would need a closing brace too.
            return false;
        }
        if (close > at + 2) {
            out.begin = at;
            out.end = close + 1;
            return true;
        }
    }
    return false;
}

namespace {

std::string substitute(const std::string& text, const PlaceholderMatch& m, const nlohmann::json& params) {
    const std::string value = opt<std::string>(params, text.substr(m.begin + 2, m.end - m.begin - 3), "");
    std::string next;
    next.reserve(text.size() - (m.end - m.begin) + value.size());
    next.append(text, 0, m.begin);
    next.append(value);
    next.append(text, m.end, std::string::npos);
    return next;
}

// Text before a match is left as it was, and a new match can begin at most one character before the
// inserted value (a "$" followed by a value that starts with "{"), so the next search starts there.
size_t resumeAt(const PlaceholderMatch& m) {
    return m.begin > 0 ? m.begin - 1 : 0;
}

// Hashes of the texts so far, index = substitutions made; the usual few stay off the heap.
class SeenHashes {
public:
    void add(size_t hash) {
        if (m_count < kInline) {
            m_inline[m_count] = hash;
        } else {
            m_more.push_back(hash);
        }
        ++m_count;
    }
    [[nodiscard]] size_t size() const { return m_count; }
    [[nodiscard]] size_t at(size_t i) const { return i < kInline ? m_inline[i] : m_more[i - kInline]; }

private:
    static constexpr size_t kInline = 8;
    size_t m_inline[kInline] = {};
    std::vector<size_t> m_more;
    size_t m_count = 0;
};

} // namespace

std::string expandPlaceholders(std::string text, const nlohmann::json& params, PlaceholderFinder find) {
    PlaceholderMatch match;
    if (!find(text, 0, match)) {
        return text;
    }
    // Cycles are found by hash; a hit is confirmed by replaying the steps from the original text, so the
    // memory stays small even when each step makes the text longer.
    const std::string original = text;
    SeenHashes seen;
    seen.add(std::hash<std::string>{}(text));
    auto replay = [&](size_t steps) {
        std::string t = original;
        PlaceholderMatch m;
        for (size_t i = 0; i < steps && find(t, 0, m); ++i) {
            t = substitute(t, m, params);
        }
        return t;
    };
    int substitutions = 0;
    const char* why = nullptr;
    do {
        if (substitutions == kMaxSubstitutions) {
            why = "too many substitutions";
            break;
        }
        std::string next = substitute(text, match, params);
        const size_t hash = std::hash<std::string>{}(next);
        bool cycle = false;
        for (size_t i = 0; i < seen.size() && !cycle; ++i) {
            cycle = seen.at(i) == hash && replay(i) == next;
        }
        if (cycle) {
            why = "a placeholder leads back to itself";
            break;
        }
        seen.add(hash);
        text.swap(next);
        ++substitutions;
    } while (find(text, resumeAt(match), match));
    if (why != nullptr) {
        engine::logAt(engine::LogLevel::Warning, "paramReplace: stopped after %d substitutions in '%s' (%s)",
                      substitutions, original.c_str(), why);
    }
    return text;
}

} // namespace tessera::detail
