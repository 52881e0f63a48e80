#pragma once

namespace testsupport {

/// Stand-ins for the Java side's sign-in natives (Maple.onFacebookSignInRsp, onGoogleSignInRsp) until the
/// bridge has its own: they hand the scripted replies to the account store. False (logged) when the class or a
/// method is missing. Call once the JVM runs.
bool registerSignInNatives();

} // namespace testsupport
