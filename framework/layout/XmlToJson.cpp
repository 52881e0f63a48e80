/*
 * Feeds a document's bytes, from a file or from memory, through one parse with a fresh delegator
 * and hands back the tree it built.
 */
#include "framework/layout/XmlToJson.h"

#include "engine/base/Data.h"
#include "engine/io/FileUtils.h"
#include "engine/io/SaxParser.h"

#include "framework/layout/XmlParserDelegator.h"
#include "framework/layout/detail/ParamReplace.h"

namespace tessera {

namespace {

nlohmann::json convert(const char* bytes, size_t size, const nlohmann::json& params) {
    XmlParserDelegator delegator(params);
    engine::SaxParser parser;
    parser.setDelegator(&delegator);
    if (!parser.parse(bytes, size)) {
        return nullptr;
    }
    // root is a member, so a plain return would copy the whole tree.
    return std::move(delegator.root);
}

} // namespace

nlohmann::json xmlToJson(const std::string& path, const nlohmann::json& params) {
    engine::FileUtils& files = engine::FileUtils::shared();
    // A missing document is an ordinary answer here, not worth the file utilities' notice.
    const std::string fullPath = files.fullPathForFilename(path);
    if (fullPath.empty()) {
        return nullptr;
    }
    const engine::Data data = files.getDataFromFile(fullPath);
    // data owns the bytes and lives until convert has returned the finished tree.
    return convert(reinterpret_cast<const char*>(data.getBytes()), data.getSize(), params);
}

nlohmann::json xmlDataToJson(const std::string& xml, const nlohmann::json& params) {
    return convert(xml.data(), xml.size(), params);
}

// With {"who": "you"}, "Hi ${who}" becomes "Hi you"; "${}" has no name and stays as it is.
std::string paramReplace(std::string text, const nlohmann::json& params) {
    return detail::expandPlaceholders(std::move(text), params, &detail::findPlaceholder);
}

} // namespace tessera
