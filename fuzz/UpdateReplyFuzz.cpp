// Random bytes as the body of the update check's reply: the parse, the checker's verification and, for an
// accepted reply, what the dialog reads from it (the id and the texts).
#include "FuzzSupport.h"

#include "services/net/UpdateCheckerImpl.h"
#include "services/net/detail/AnnouncementId.h"

#include "shell/Settings.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::setUpProcess(false);
    Settings::set("skip_update", 5);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    tessera::UpdateCheckerImpl checker;
    checker.onReply(true, std::string(reinterpret_cast<const char*>(data), size));
    const nlohmann::json& result = checker.getResponse();
    if (result.is_null()) {
        return 0;
    }
    if (!result.is_object()) {
        fuzz::fail("accepted a result that is no object");
    }
    if (const auto id = result.find("id"); id != result.end()) {
        const std::optional<int> value = tessera::detail::readAnnouncementId(*id);
        if (!value || *value == 5) {
            fuzz::fail("accepted no id or the skipped one", id->dump());
        }
    }
    for (const nlohmann::json& button : result.at("buttons")) {
        (void)button.at("title").get<std::string>();
        (void)button.at("action").get<std::string>();
    }
    return 0;
}
