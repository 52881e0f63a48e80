#include "services/net/UrlImageLoader.h"

namespace tessera {

UrlImageLoader* UrlImageLoader::getInstance() {
    static UrlImageLoader* loader = new UrlImageLoader();
    return loader;
}

void UrlImageLoader::setBuiltinCache(const std::string& urlPrefix, const std::string& localFolder) {
    m_builtinPrefix = urlPrefix;
    m_builtinFolder = localFolder;
}

} // namespace tessera
