// A layout document from random text: converting it must give a tree or null, and building it under the
// null renderer must give a node or null, without faults; the built tree must survive a few frames.
#include "FuzzSupport.h"

#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"

#include "framework/layout/CustomNodeMaker.h"
#include "framework/layout/XmlToJson.h"

#include <nlohmann/json.hpp>

namespace {
engine::testing::Harness* g_harness = nullptr;
engine::Scene* g_scene = nullptr;
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::setUpProcess(true);
    g_harness = new engine::testing::Harness({750, 1334});
    g_scene = g_harness->runScene(engine::Scene::create());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string xml(reinterpret_cast<const char*>(data), size);
    const nlohmann::json params = {{"title", "T"}, {"w", "10"}};
    const nlohmann::json tree = tessera::xmlDataToJson(xml, params);
    if (!tree.is_null() && !tree.is_object()) {
        fuzz::fail("xmlDataToJson gave neither a tree nor null");
    }
    if (engine::Node* root = tessera::makeNodeWithXmlData(g_scene, xml, params)) {
        if (root->getParent() != g_scene) {
            fuzz::fail("the built root was not added to its parent");
        }
        g_harness->step(0.25f, 2);
        root->removeFromParent();
    }
    fuzz::drainPool();
    return 0;
}
