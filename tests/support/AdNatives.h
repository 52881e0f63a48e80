#pragma once

namespace testsupport {

/// Registers natives of com/vexlo/ad/AdProvider, OpenAd and MapleAds that forward the desktop Java side's
/// ad answers and questions to AdManager::shared(). Needs the JVM; false (logged) when a class is missing.
/// Stands in until the library exports its own natives.
[[nodiscard]] bool registerAdNatives();

} // namespace testsupport
