/*
 * Keeps parsed layout trees by path, with the list of values that still need parameters.
 * fillLayout first checks that language and search paths are unchanged, then finds or loads the
 * entry, and returns either the shared tree or a filled copy. The map holds the entries and the
 * list their order of use; the two and the byte total must change together.
 */
#include "framework/layout/detail/LayoutCache.h"

#include "engine/base/Data.h"
#include "engine/io/FileUtils.h"
#include "engine/io/SaxParser.h"

#include "framework/i18n/Localization.h"
#include "framework/layout/XmlParserDelegator.h"
#include "framework/layout/XmlToJson.h"

#include <list>
#include <unordered_map>
#include <utility>
#include <vector>

namespace tessera::detail {

namespace {

// The size counted is that of the document text, not of the tree. The list iterator stays valid
// while other entries come and go, because list nodes do not move.
struct Entry {
    std::shared_ptr<const nlohmann::json> tree; // the placeholders as written; a null json when malformed
    std::vector<XmlParserDelegator::Placeholder> placeholders;
    size_t bytes = 0;
    std::list<std::string>::iterator recent;
};

struct Cache {
    bool enabled = true;
    std::unordered_map<std::string, Entry> entries;
    std::list<std::string> recent; // most recently built first
    size_t bytes = 0;
    std::vector<std::string> searchPaths;
    engine::LanguageType lang = engine::LanguageType::English;
};

// Allocated once and never freed, so it stays usable while other statics are destroyed at exit.
Cache& cache() {
    static auto* c = new Cache();
    return *c;
}

// Trees still held by a FilledLayout survive this through their shared pointer.
void dropAll(Cache& c) {
    c.entries.clear();
    c.recent.clear();
    c.bytes = 0;
}

// Drops everything when what a path resolves to, or the texts built into documents, may have changed.
void checkContext(Cache& c) {
    const engine::LanguageType lang = getLang();
    std::vector<std::string> paths = engine::FileUtils::shared().getSearchPaths();
    if (lang != c.lang || paths != c.searchPaths) {
        dropAll(c);
        c.lang = lang;
        c.searchPaths = std::move(paths);
    }
}

void evictBeyondBudget(Cache& c) {
    // The front entry is kept even when it alone exceeds the budget, so the pointer load returns
    // stays valid.
    while (c.bytes > kMaxLayoutCacheBytes && c.recent.size() > 1) {
        // The path is looked up before pop_back, which destroys the string.
        auto it = c.entries.find(c.recent.back());
        c.bytes -= it->second.bytes;
        c.entries.erase(it);
        c.recent.pop_back();
    }
}

// Call this for a path that is not cached yet; otherwise the list would hold it twice.
Entry* load(Cache& c, const std::string& path) {
    engine::FileUtils& files = engine::FileUtils::shared();
    const std::string fullPath = files.fullPathForFilename(path);
    if (fullPath.empty()) {
        return nullptr; // not remembered: the file may appear later
    }
    const engine::Data data = files.getDataFromFile(fullPath);
    Entry entry;
    XmlParserDelegator delegator(&entry.placeholders);
    engine::SaxParser parser;
    parser.setDelegator(&delegator);
    const bool parsed = parser.parse(reinterpret_cast<const char*>(data.getBytes()), data.getSize());
    entry.tree = std::make_shared<const nlohmann::json>(parsed ? std::move(delegator.root) : nlohmann::json());
    // A malformed document is remembered as null. Placeholders gathered before the error must go,
    // since filling them would turn the null tree into an object.
    if (!parsed) {
        entry.placeholders.clear();
    }
    entry.bytes = data.getSize();
    c.recent.push_front(path);
    entry.recent = c.recent.begin();
    c.bytes += entry.bytes;
    Entry& stored = c.entries.insert_or_assign(path, std::move(entry)).first->second;
    evictBeyondBudget(c);
    return &stored;
}

} // namespace

FilledLayout fillLayout(const std::string& path, const nlohmann::json& params) {
    FilledLayout out;
    Cache& c = cache();
    if (!c.enabled) {
        out.m_filled = std::make_unique<nlohmann::json>(xmlToJson(path, params));
        return out;
    }
    checkContext(c);
    auto found = c.entries.find(path);
    Entry* entry = nullptr;
    if (found != c.entries.end()) {
        entry = &found->second;
        // Relinks the node without copying it, so entry->recent still points to it.
        c.recent.splice(c.recent.begin(), c.recent, entry->recent);
    } else {
        entry = load(c, path);
    }
    if (entry == nullptr) {
        out.m_filled = std::make_unique<nlohmann::json>(nullptr);
        return out;
    }
    // Nothing depends on params, so builds can share one tree without a copy.
    if (entry->placeholders.empty()) {
        out.m_shared = entry->tree;
        return out;
    }
    // The cached tree must keep its placeholders as written for the next call's params, so a copy
    // is filled.
    out.m_filled = std::make_unique<nlohmann::json>(*entry->tree);
    XmlParserDelegator::fillPlaceholders(*out.m_filled, entry->placeholders, params);
    return out;
}

void setLayoutCacheEnabled(bool enabled) {
    cache().enabled = enabled;
    if (!enabled) {
        dropAll(cache());
    }
}

void clearLayoutCache() {
    dropAll(cache());
}

} // namespace tessera::detail
