/*
 * Drives the desktop Java side through static calls on one Java class, with structured values
 * crossing as JSON text. Reading the calls also takes them, so a test that needs both calls and
 * events takes once and filters that result with eventsIn.
 */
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

nlohmann::json JavaSide::eventsIn(const nlohmann::json& calls) {
    nlohmann::json events = nlohmann::json::array();
    for (const nlohmann::json& call : calls) {
        if (call["method"] != "onFirebaseEvent") {
            continue;
        }
        const nlohmann::json& args = call["args"];
        nlohmann::json event = nlohmann::json::array({args[0]});
        if (args.size() == 2) {
            // Parsed with exceptions off: malformed parameter text becomes a discarded value in
            // the event instead of throwing. A call with one argument stays a bare [name].
            event.push_back(nlohmann::json::parse(args[1].get<std::string>(), nullptr, false));
        }
        events.push_back(std::move(event));
    }
    return events;
}

nlohmann::json JavaSide::takeEvents() {
    return eventsIn(takeCalls());
}

int JavaSide::runFrame() {
    return engine::JvmHost::runPending();
}

} // namespace testing_jni
