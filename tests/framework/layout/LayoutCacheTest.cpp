/*
 * Builds layout documents with the document cache in play and checks that caching changes nothing
 * but the file reads. One test builds the packaged documents with the cache off and then on,
 * flattens each tree to text and compares the strings. The other rewrites a probe document between
 * builds, so the text that comes back tells which reading of the file was used. The fixture
 * replaces shared state (search paths, languages, skin manager, cache switch), so set-up and
 * tear-down have to stay paired.
 */
#include "framework/layout/detail/LayoutCache.h"

#include "engine/base/RefPtr.h"
#include "engine/io/FileUtils.h"
#include "engine/render/SpriteFrameCache.h"
#include "engine/scene/Node.h"
#include "engine/testing/Harness.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TempDir.h"
#include "engine/text/Label.h"

#include "framework/i18n/Localization.h"
#include "framework/i18n/detail/LocalizationTesting.h"
#include "framework/layout/CustomNodeMaker.h"

#include "economy/detail/SkinManagerTesting.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

using engine::Node;
using L = engine::LanguageType;

const std::string kResources = TESSERA_SOURCE_DIR "/resources/";

/// One line per node, depth first: its kind, id, geometry and text.
void dump(const Node* node, int depth, std::ostringstream& out) {
    // The kind comes from `typeid`, whose text depends on the compiler; that is enough because
    // both dumps come from the same run. Numbers print with the stream's default six significant
    // digits, so finer differences don't show.
    out << std::string(static_cast<size_t>(depth) * 2, ' ') << typeid(*node).name() << " '" << node->getName()
        << "' at " << node->getPosition().x << "," << node->getPosition().y << " size "
        << node->getContentSize().width << "x" << node->getContentSize().height << " scale " << node->getScaleX()
        << "," << node->getScaleY() << " rot " << node->getRotation() << " z " << node->getLocalZOrder()
        << (node->isVisible() ? "" : " hidden");
    // The text is what tells two builds with different parameters apart, since their geometry may
    // well be equal.
    if (const auto* label = dynamic_cast<const engine::Label*>(node)) {
        out << " text '" << label->getString() << "'";
    }
    out << "\n";
    for (const Node* child : node->getChildren()) {
        dump(child, depth + 1, out);
    }
}

// Returns the dump of the whole tree, root included. A null result from the maker gives an empty
// string, so a document that can't be built in either mode still compares equal.
std::string built(const std::string& path, const nlohmann::json& params) {
    engine::RefPtr<Node> root(Node::create());
    root->setContentSize({750, 1334});
    std::ostringstream out;
    if (tessera::makeNodeWithXml(root.get(), path, params) != nullptr) {
        dump(root.get(), 0, out);
    }
    return out.str();
}

/// Every "${name}" of the document, each given a text of its own.
nlohmann::json paramsFor(const std::string& fullPath, const std::string& prefix) {
    std::ifstream in(fullPath);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    nlohmann::json params = nlohmann::json::object();
    // Group 1 is the name without its braces: "${title}" with the prefix "one:" gives the entry
    // "title" = "one:title". A name that occurs twice writes the same entry again.
    static const std::regex kPlaceholder(R"(\$\{([^}]+)\})");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), kPlaceholder); it != std::sregex_iterator(); ++it) {
        params[(*it)[1].str()] = prefix + (*it)[1].str();
    }
    return params;
}

// The packaged resources and sheets, English; the cache empty and on.
class LayoutCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The paths live in the shared `FileUtils`, so they are kept before being replaced and put
        // back in `TearDown`.
        m_savedPaths = engine::FileUtils::shared().getSearchPaths();
        engine::FileUtils::shared().setSearchPaths({TESSERA_BUILD_RESOURCE_DIR "/", kResources});
        // The sheets have relative names, so the search paths must be set first.
        for (const char* sheet : {"res/main.plist", "res/shop.plist", "res/tangram.plist"}) {
            engine::SpriteFrameCache::shared().addSpriteFramesWithFile(sheet);
        }
        tessera::detail::resetLocalizationForTesting();
        // German is there so that a test can switch away from English.
        tessera::setSupportedLangs({L::English, L::German});
        tessera::loadStrings();
        tessera::detail::clearLayoutCache();
    }
    void TearDown() override {
        tessera::detail::setLayoutCacheEnabled(true);
        tessera::detail::clearLayoutCache();
        tessera::detail::resetLocalizationForTesting();
        // The skin sheets the documents loaded go with the harness; the manager must not remember them.
        resetSkinManagerForTesting();
        engine::FileUtils::shared().setSearchPaths(m_savedPaths);
    }

    engine::testing::TempDir m_dir;
    engine::testing::Harness m_harness;

private:
    std::vector<std::string> m_savedPaths;
};

TEST_F(LayoutCacheTest, EveryPackagedLayoutBuildsTheSameTreeWithAndWithoutTheCache) {
    engine::testing::LogCapture quiet; // some documents want game state a bare build lacks; both ways alike
    size_t documents = 0;
    for (const char* folder : {"layout", "maple/layout"}) {
        // This iterator throws when its folder doesn't exist, so both folders have to be present.
        for (const auto& file : std::filesystem::recursive_directory_iterator(kResources + folder)) {
            if (file.path().extension() != ".xml") {
                continue;
            }
            const std::string path = std::filesystem::relative(file.path(), kResources).string();
            SCOPED_TRACE(path);
            ++documents;
            // Same names, different texts: if the cache kept substituted text, the second build
            // would show "one:title" where "two:title" is due.
            const nlohmann::json first = paramsFor(file.path().string(), "one:");
            const nlohmann::json second = paramsFor(file.path().string(), "two:");
            tessera::detail::setLayoutCacheEnabled(false);
            // These builds run with the cache off and serve as the reference. The null parameters
            // cover a build without substitution.
            const std::string uncached[] = {built(path, first), built(path, second), built(path, nullptr)};
            tessera::detail::setLayoutCacheEnabled(true);
            // The first build fills the cache; the others build from it with other values.
            EXPECT_EQ(built(path, first), uncached[0]);
            EXPECT_EQ(built(path, second), uncached[1]);
            EXPECT_EQ(built(path, nullptr), uncached[2]);
        }
    }
    // Without this count the test would also pass on folders that hold no document.
    EXPECT_GT(documents, 0u);
}

TEST_F(LayoutCacheTest, ASecondBuildReadsNoFileButSeesANewResourceRootOrLanguage) {
    const std::string folder = m_dir.path() + "/";
    const std::string path = "layout/cache_probe.xml";
    std::filesystem::create_directories(folder + "layout");
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // next build.
    auto write = [&](const char* text) {
        std::ofstream(folder + path) << "<Container><Label id=\"probe\" text=\"" << text << "\"/></Container>";
    };
    // "(none)" stands for a failed build, a missing child or a child that isn't a label, and
    // differs from the texts written below.
    auto text = [&] {
        engine::RefPtr<Node> root(tessera::makeNodeWithXml(nullptr, path, nullptr));
        const auto* label = root != nullptr ? dynamic_cast<engine::Label*>(root->getChildByName("probe")) : nullptr;
        return label != nullptr ? label->getString() : std::string("(none)");
    };
    engine::FileUtils::shared().setSearchPaths({folder, TESSERA_BUILD_RESOURCE_DIR "/", kResources});
    write("first");
    EXPECT_EQ(text(), "first");
    write("second");
    EXPECT_EQ(text(), "first") << "the second build parsed the file again";

    // The same folders in another order: the probe itself hasn't moved, so the changed list alone
    // must make the cache give way.
    engine::FileUtils::shared().setSearchPaths({TESSERA_BUILD_RESOURCE_DIR "/", folder, kResources});
    EXPECT_EQ(text(), "second");
    // The cache holds "second" again by now, so "third" can only appear if the language switch
    // causes a new read.
    write("third");
    {
        engine::testing::LogCapture quiet;
        tessera::setLang(L::German);
    }
    EXPECT_EQ(text(), "third");
}

} // namespace
