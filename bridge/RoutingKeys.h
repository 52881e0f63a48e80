#pragma once

/// `name` itself when it begins with "Game_", "Level_" or "Revive_" (the in-house reporter keeps these);
/// null otherwise, and for null.
const char* getSTesseraKey(const char* name);

/// The attribution token of an event name (matched exactly), or null when it has none. The tokens are read
/// from the packaged "config/adjust_tokens.json" on first use; the text lives for the whole run.
const char* getAdjustKey(const char* name);
