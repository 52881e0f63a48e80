#include "services/net/FileCache.h"

#include "engine/io/FileUtils.h"
#include "engine/testing/TempDir.h"

#include "services/net/detail/CacheTrim.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <set>
#include <string>
#include <sys/stat.h>

namespace {

using tessera::FileCache;
using tessera::detail::CacheEntry;

constexpr long kMiB = 1024 * 1024;

std::set<std::string> namesIn(const std::string& folder) {
    std::set<std::string> names;
    for (const std::string& path : engine::FileUtils::shared().listFiles(folder)) {
        names.insert(path.substr(folder.size() + 1));
    }
    return names;
}

long statSize(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 ? static_cast<long>(status.st_size) : 0;
}

void writeBytes(const std::string& path, size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << std::string(size, 'x');
}

class FileCacheTest : public ::testing::Test {
protected:
    engine::testing::TempDir dir;
};

TEST_F(FileCacheTest, NamesLiveInAFolderOfTheWritableDirectory) {
    FileCache cache("imgTest", kMiB);
    EXPECT_TRUE(engine::FileUtils::shared().isDirectoryExist(dir.file("imgTest")));
    EXPECT_EQ(cache.getFullName("abc"), dir.file("imgTest/abc"));
    EXPECT_FALSE(cache.isExists("abc"));
    writeBytes(cache.getFullName("abc"), 3);
    EXPECT_TRUE(cache.isExists("abc"));
    EXPECT_EQ(FileCache::getImages()->getName(), "imgCache");
    EXPECT_EQ(FileCache::getImages()->getQuota(), 20 * kMiB);
    EXPECT_EQ(FileCache::getLevels()->getName(), "lvCache");
    EXPECT_EQ(FileCache::getLevels()->getQuota(), 2 * kMiB);
}

// 25 files of 1 MiB written in order, with empty files among them: the oldest go until the folder, its own
// entries counted, fits 20 MiB; the empty ones and "." and ".." stay.
TEST_F(FileCacheTest, ATrimDeletesTheOldestUntilTheFolderFits) {
    FileCache cache("imgCache", 20 * kMiB);
    const std::string folder = dir.file("imgCache");
    for (int i = 0; i < 25; ++i) {
        char name[8];
        std::snprintf(name, sizeof name, "f%02d", i);
        writeBytes(cache.getFullName(name), static_cast<size_t>(kMiB));
        if (i == 2 || i == 20) {
            writeBytes(cache.getFullName(std::string("empty") + name), 0);
        }
    }
    // The folder's own entries count: where the file system gives them a size, a sixth file has to go.
    const long over = 5 * kMiB + statSize(folder + "/.") + statSize(folder + "/..");
    const int deleted = static_cast<int>((over + kMiB - 1) / kMiB);
    cache.checkQuota();

    const std::set<std::string> left = namesIn(folder);
    for (int i = 0; i < 25; ++i) {
        char name[8];
        std::snprintf(name, sizeof name, "f%02d", i);
        EXPECT_EQ(left.count(name), i >= deleted ? 1u : 0u) << name;
    }
    EXPECT_EQ(left.count("emptyf02"), 1u);
    EXPECT_EQ(left.count("emptyf20"), 1u);
    EXPECT_EQ(left.count("./"), 1u);
    EXPECT_EQ(left.count("../"), 1u);

    // Within the quota, a pass deletes nothing.
    cache.checkQuota();
    EXPECT_EQ(namesIn(folder), left);
}

TEST_F(FileCacheTest, TheNewestEntrySurvivesEvenAboveTheQuota) {
    FileCache cache("tiny", 10);
    // Change times come from a clock that moves by ticks; within one tick the greater path counts as newer,
    // so the names agree with the order of writing.
    writeBytes(cache.getFullName("1-old"), 100);
    writeBytes(cache.getFullName("2-new"), 100);
    // Written in place, so that it is newer than the folder's own entry too.
    std::ofstream(cache.getFullName("2-new"), std::ios::app) << "more";
    cache.checkQuota();
    const std::set<std::string> left = namesIn(dir.file("tiny"));
    EXPECT_EQ(left, (std::set<std::string>{"./", "../", "2-new"}));
}

TEST_F(FileCacheTest, AMissingFolderTrimsNothing) {
    FileCache cache("gone", 10);
    ASSERT_TRUE(engine::FileUtils::shared().removeDirectory(dir.file("gone")));
    cache.checkQuota();
    EXPECT_FALSE(engine::FileUtils::shared().isDirectoryExist(dir.file("gone")));
}

// Order and bookkeeping of a trim, apart from the file system.
TEST(CacheTrimTest, PlansOldestFirstByFullChangeTime) {
    struct Case {
        const char* name;
        std::vector<CacheEntry> entries;
        int64_t quota;
        std::vector<std::string> doomed;
    };
    const Case kCases[] = {
        {"within the quota", {{"d/a", 5, 1, 0}, {"d/b", 5, 2, 0}}, 10, {}},
        {"whole seconds", {{"d/new", 5, 3, 0}, {"d/old", 5, 1, 0}, {"d/mid", 5, 2, 0}}, 6, {"d/old", "d/mid"}},
        {"within one second the nanoseconds order", {{"d/a", 5, 7, 900}, {"d/b", 5, 7, 100}}, 6, {"d/b"}},
        {"a tie goes by path", {{"d/b", 5, 7, 1}, {"d/a", 5, 7, 1}}, 6, {"d/a"}},
        {"unreadable entries are oldest but count nothing",
         {{"d/x", 0, 0, 0}, {"d/a", 5, 1, 0}, {"d/b", 5, 2, 0}},
         6,
         {"d/a"}},
        {"folder entries are passed over", {{"d/./", 4096, 0, 0}, {"d/../", 4096, 0, 0}, {"d/a", 5, 9, 0}}, 100, {}},
        {"a sub-folder is an entry like a file", {{"d/sub/", 4096, 1, 0}, {"d/a", 5, 9, 0}}, 100, {"d/sub/"}},
        {"one entry always stays", {{"d/a", 50, 1, 0}, {"d/b", 50, 2, 0}}, 0, {"d/a"}},
        {"nothing listed", {}, 0, {}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(tessera::detail::planTrim(c.entries, c.quota), c.doomed);
    }
}

TEST(CacheTrimTest, PlainRelativePaths) {
    struct Case {
        std::string path;
        bool plain;
    };
    const Case kCases[] = {
        {"img_portrait_1.png", true},
        {"sub/pic.png", true},
        {"a..b.png", true},
        {"./pic.png", true},
        {"", false},
        {"..", false},
        {"../../guid", false},
        {"sub/../../guid", false},
        {"sub/..", false},
        {"/etc/passwd", false},
        {"sub\\..\\guid", false},
        {std::string("a\0b", 3), false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(tessera::detail::isPlainRelativePath(c.path), c.plain);
    }
}

} // namespace
