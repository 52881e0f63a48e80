#include "tests/support/JavaSide.h"

#include "engine/jni/JniHelper.h"
#include "engine/jni/JvmHost.h"

namespace testing_jni {

void JavaSide::setConfig(const nlohmann::json& config) {
    engine::JniHelper::callStaticVoidMethod("com/vexlo/desktop/Desktop", "setConfig", config.dump());
}

void JavaSide::set(const std::string& path, const nlohmann::json& value) {
    engine::JniHelper::callStaticVoidMethod("com/vexlo/desktop/Desktop", "set", path, value.dump());
}

nlohmann::json JavaSide::takeCalls() {
    return nlohmann::json::parse(engine::JniHelper::callStaticStringMethod("com/vexlo/desktop/Desktop", "takeCalls"));
}

int JavaSide::runFrame() {
    return engine::JvmHost::runPending();
}

} // namespace testing_jni
