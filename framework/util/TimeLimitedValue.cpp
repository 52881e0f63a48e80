#include "framework/util/TimeLimitedValue.h"

#include "framework/util/detail/JsonRead.h"

namespace tessera {

void to_json(nlohmann::json& j, const TimeLimitedValue& v) {
    j = nlohmann::json{{"c", v.count}, {"t", v.expiry}};
}

void from_json(const nlohmann::json& j, TimeLimitedValue& v) {
    if (!j.is_object()) {
        return;
    }
    detail::readInt(j, "c", v.count, true);
    detail::readInt(j, "t", v.expiry, true);
}

} // namespace tessera
