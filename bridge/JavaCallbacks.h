#pragma once

#include <string>
#include <vector>

/// The Java classes whose native methods the library exports under their JNI names
/// ("Java_com_vexlo_maple_Maple_isMusicOn"), for engine::JvmHost::registerExportedNatives.
///
/// Defined beside the natives: a program that links the static library and calls this links them too (the
/// linker would otherwise leave out an object file that nothing references).
const std::vector<std::string>& javaCallbackClasses();

/// Stored under "inst_ref_reported": the install referrer reached the game's server.
inline constexpr const char* kInstallReferrerReportedKey = "inst_ref_reported";
/// Ad-revenue milestone flags are stored under this prefix and the Java side's key, so that no key it names
/// can overwrite one of the game's own settings.
inline constexpr const char* kAdRevenueFlagPrefix = "adrev_";
