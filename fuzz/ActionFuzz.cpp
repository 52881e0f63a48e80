// An action or transition document from random text, run on a small tree under the manual clock for a few
// frames: whatever it describes must run or be refused without faults, and the tree must stay usable.
#include "FuzzSupport.h"

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/testing/Harness.h"

#include "framework/anim/XmlAction.h"

#include <nlohmann/json.hpp>

namespace {
engine::testing::Harness* g_harness = nullptr;
engine::Scene* g_scene = nullptr;
int g_calls = 0;
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::setUpProcess(false);
    g_harness = new engine::testing::Harness({750, 1334});
    g_scene = g_harness->runScene(engine::Scene::create());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The document is read by name through the file search, which ends in the writable folder.
    fuzz::writeFile(fuzz::writableDir() + "fuzz_action.xml",
                    std::string_view(reinterpret_cast<const char*>(data), size));
    // Held here: a "RemoveSelf" step takes the node out of the tree, and the next frame would free it.
    engine::Node* node = engine::Node::create();
    node->retain();
    node->setName("root");
    for (const char* id : {"a", "b"}) {
        engine::Node* child = engine::Node::create();
        child->setName(id);
        node->addChild(child);
    }
    g_scene->addChild(node);
    const tessera::ActionCallbacks callbacks = {{"done", [] { ++g_calls; }},
                                                {"remove", [node] { node->removeAllChildren(); }}};
    tessera::runActionWithXml(node, "fuzz_action", nlohmann::json{{"d", "0.1"}, {"x", "5"}}, callbacks);
    g_harness->step(0.2f, 6);
    node->stopAllActions();
    node->removeFromParent();
    node->release();
    fuzz::drainPool();
    return 0;
}
