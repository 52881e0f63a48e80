#pragma once

/// Starts the game over after the account was signed out (the sign-out dialog, a refused token, the account
/// deletion): hides the banner, then a fresh splash scene replaces the running scene at once, without a
/// transition. Main thread.
void restartFromSplash();
