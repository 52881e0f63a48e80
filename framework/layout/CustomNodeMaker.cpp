#include "framework/layout/CustomNodeMaker.h"

#include "engine/base/Log.h"

namespace tessera {

engine::Node* makeNodeWithXml(engine::Node* /*parent*/, const std::string& path, const nlohmann::json& /*params*/) {
    static bool logged = false;
    if (!logged) {
        logged = true;
        engine::logAt(engine::LogLevel::Warning, "makeNodeWithXml: the layout element maker is not built yet; '%s' makes no node",
                      path.c_str());
    }
    return nullptr;
}

} // namespace tessera
