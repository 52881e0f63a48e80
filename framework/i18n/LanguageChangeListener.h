#pragma once

namespace tessera {

/// Told after the language changed and the string tables were reloaded. Registration does not own it:
/// remove it before it dies.
class LanguageChangeListener {
public:
    virtual void onLanguageChanged() = 0;

protected:
    ~LanguageChangeListener() = default;
};

} // namespace tessera
