/*
 * Wraps a skin's JSON config and loads or frees the pictures that belong to it. The getters read
 * the config by key, the state questions go to SkinManager, and loadRes() and unloadRes() both
 * work from the lists that sheetFiles() and imageFiles() compute afresh on each call. Those lists
 * depend on the config and on the files found in the skin's folder.
 */
#include "economy/Skin.h"

#include "engine/io/FileUtils.h"

#include "framework/layout/LayoutValues.h"

#include "economy/SkinManager.h"
#include "economy/detail/SkinSheets.h"

namespace {

bool isImageFileName(const std::string& name) {
    const auto endsWith = [&](const std::string& suffix) {
        // The length test comes first, as the subtraction would wrap for a name shorter than the
        // suffix. The match is case-sensitive: "a.PNG" does not count.
        return name.size() >= suffix.size() && name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
    };
    return endsWith(".png") || endsWith(".jpg");
}

} // namespace

Skin* Skin::create(int id, const nlohmann::json& config) {
    auto* skin = new Skin(id, config);
    // Autoreleased: a caller that keeps the skin must retain it.
    skin->autorelease();
    return skin;
}

Skin::Skin(int id, nlohmann::json config) : m_id(id), m_config(std::move(config)) {
    // Later lookups can rely on an object, whatever the config passed in was.
    if (!m_config.is_object()) {
        m_config = nlohmann::json::object();
    }
    auto it = m_config.find("path");
    if (it != m_config.end() && it->is_string()) {
        m_path = it->get<std::string>();
    }
}

std::string Skin::getString(const std::string& key) const {
    return tessera::getString(m_config, key);
}

engine::Color4B Skin::getColor4B(const std::string& key) const {
    return tessera::getColor(m_config, key);
}

engine::Color4F Skin::getColor4F(const std::string& key) const {
    return engine::Color4F(getColor4B(key));
}

engine::Color3B Skin::getColor3B(const std::string& key) const {
    return engine::Color3B(getColor4B(key));
}

int Skin::getInt(const std::string& key, int defaultValue) const {
    return tessera::getInt(m_config, key, defaultValue);
}

bool Skin::isActive() const {
    // Compares identity: another Skin with the same id is not the active one.
    return SkinManager::shared()->getActiveSkin() == this;
}

bool Skin::isLocked() const {
    return SkinManager::shared()->isLocked(this);
}

bool Skin::isViewed() const {
    return SkinManager::shared()->isViewed(this);
}

std::vector<std::string> Skin::sheetFiles() const {
    std::vector<std::string> sheets;
    // Without a folder "images.plist" would resolve at the resource root.
    if (!m_path.empty()) {
        // The path is joined as it stands, so it needs its trailing slash: "a/" gives
        // "a/images.plist".
        sheets.push_back(m_path + "images.plist");
    }
    const std::string ui = getString("ui");
    if (!ui.empty()) {
        sheets.push_back(ui + ".plist");
    }
    return sheets;
}

std::vector<std::string> Skin::imageFiles() const {
    std::vector<std::string> images;
    if (m_path.empty()) {
        return images;
    }
    const engine::FileUtils& files = engine::FileUtils::shared();
    const std::string folder = files.fullPathForFilename(m_path);
    if (folder.empty()) {
        return images;
    }
    for (const std::string& file : files.listFiles(folder)) {
        if (isImageFileName(file)) {
            images.push_back(file);
        }
    }
    return images;
}

void Skin::loadRes() {
    const std::vector<std::string> sheets = sheetFiles();
    const std::vector<std::string> images = imageFiles();
    // A skin is a few large pictures: decoded one after the other they were most of the splash's start.
    skin_detail::prefetch(sheets, images);
    for (const std::string& sheet : sheets) {
        skin_detail::addSpriteFrames(sheet);
    }
    for (const std::string& image : images) {
        skin_detail::addImage(image);
    }
}

void Skin::unloadRes() {
    // Both lists are computed again, so what is freed matches what loadRes() added as long as the
    // config and the folder have not changed.
    for (const std::string& sheet : sheetFiles()) {
        skin_detail::removeSpriteFrames(sheet);
    }
    for (const std::string& image : imageFiles()) {
        skin_detail::removeTexture(image);
    }
}
