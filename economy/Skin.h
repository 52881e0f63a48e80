#pragma once

#include "engine/base/Color.h"
#include "engine/base/Ref.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

/// One entry of the skin catalogue: a complete look of the game. Owned by SkinManager's catalogue; hold it
/// with RefPtr beyond the current call. Main thread only.
class Skin : public engine::Ref {
public:
    /// An autoreleased skin; `config` is copied (it should be an object of texts).
    static Skin* create(int id, const nlohmann::json& config);

    [[nodiscard]] int getId() const { return m_id; }
    /// The resource folder as a prefix ending in "/" ("" when the entry gives none).
    [[nodiscard]] const std::string& getPath() const { return m_path; }
    /// Every layout gets this object as its parameters.
    [[nodiscard]] const nlohmann::json& getConfig() const { return m_config; }

    /// The attribute's text ("\n" pairs become newlines); empty when absent or not text.
    [[nodiscard]] std::string getString(const std::string& key) const;
    /// "#AARRGGBB", "#RRGGBB" or "#RGB"; opaque white for anything else.
    [[nodiscard]] engine::Color4B getColor4B(const std::string& key) const;
    [[nodiscard]] engine::Color4F getColor4F(const std::string& key) const;
    [[nodiscard]] engine::Color3B getColor3B(const std::string& key) const;
    /// `defaultValue` when the key is absent; else the decimal integer leading its text (0 when there is none,
    /// also for a value that is not text).
    [[nodiscard]] int getInt(const std::string& key, int defaultValue) const;

    [[nodiscard]] bool isActive() const;
    [[nodiscard]] bool isLocked() const;
    [[nodiscard]] bool isViewed() const;

    /// Puts the skin's sheets (path + "images.plist", "ui" + ".plist") in the sprite-frame cache and every
    /// ".png"/".jpg" of its folder in the texture cache; unloadRes takes the same out again.
    void loadRes();
    void unloadRes();

private:
    Skin(int id, nlohmann::json config);
    [[nodiscard]] std::vector<std::string> sheetFiles() const;
    [[nodiscard]] std::vector<std::string> imageFiles() const;

    int m_id = 0;
    std::string m_path;
    nlohmann::json m_config;
};
