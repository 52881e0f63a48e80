#pragma once

#include "engine/testing/TempDir.h"

#include "framework/i18n/Localization.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>

namespace shelltest {

/// String tables of a test, merged over the packaged ones through the extra string directory, as
/// "i18n/<code>.json" files; gone with the object.
class FixtureStrings {
public:
    /// Writes the table of `code` ("en", "de", ...) and reloads the tables.
    void set(const std::string& code, const nlohmann::json& table) {
        std::filesystem::create_directories(m_dir.path() + "i18n");
        std::ofstream(m_dir.path() + "i18n/" + code + ".json") << table.dump();
        tessera::setExtraStringTableDir(m_dir.path());
        tessera::loadStrings();
    }
    ~FixtureStrings() { tessera::setExtraStringTableDir(""); }

private:
    engine::testing::TempDir m_dir{false};
};

} // namespace shelltest
