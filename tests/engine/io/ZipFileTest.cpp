#include "engine/io/ZipFile.h"

#include "support/ZipWriter.h"

#include "engine/io/FileUtils.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TempDir.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace {

using Entries = testsupport::ZipEntries;

void makeZip(const std::string& path, const Entries& entries) {
    ASSERT_TRUE(testsupport::writeZip(path, entries));
}

class ZipFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        makeZip(zipPath, {{"b.png", "B"},
                          {"img/", ""},
                          {"img/a.png", std::string("\0\x01\xff", 3)},
                          {"img/deep/c.webp", "C"},
                          {"img/z.txt", "Z"},
                          {"top.txt", "T"}});
    }
    engine::testing::TempDir dir;
    std::string zipPath = dir.file("res.zip");
};

TEST_F(ZipFileTest, ListsExistsAndReads) {
    engine::ZipFile zip(zipPath);
    ASSERT_TRUE(zip.isOpen());
    EXPECT_EQ(zip.getEntryNames(),
              (std::vector<std::string>{"b.png", "img/", "img/a.png", "img/deep/c.webp", "img/z.txt", "top.txt"}));
    EXPECT_EQ(zip.listFiles("img"), (std::vector<std::string>{"a.png", "deep/", "z.txt"}));
    EXPECT_EQ(zip.listFiles(""), (std::vector<std::string>{"b.png", "img/", "top.txt"}));
    EXPECT_TRUE(zip.fileExists("img/a.png"));
    EXPECT_FALSE(zip.fileExists("img/A.png"));
    EXPECT_FALSE(zip.fileExists("img/deep/"));
    EXPECT_EQ(zip.getFileData("img/a.png").toString(), std::string("\0\x01\xff", 3));
    EXPECT_TRUE(zip.getFileData("missing").isNull());
}

TEST_F(ZipFileTest, FilterLimitsTheEntriesSeen) {
    engine::ZipFile zip(zipPath, "img/");
    EXPECT_EQ(zip.getEntryNames().size(), 4u);
    EXPECT_FALSE(zip.fileExists("top.txt"));
    EXPECT_TRUE(zip.getFileData("b.png").isNull());
}

TEST_F(ZipFileTest, BrokenOrMissingArchiveIsClosedAndEmpty) {
    ASSERT_TRUE(engine::FileUtils::shared().writeStringToFile("not a zip", dir.file("bad.zip")));
    engine::testing::LogCapture quiet;
    for (const std::string& path : {dir.file("bad.zip"), dir.file("none.zip")}) {
        engine::ZipFile zip(path);
        EXPECT_FALSE(zip.isOpen());
        EXPECT_TRUE(zip.getEntryNames().empty());
        EXPECT_TRUE(zip.getFileData("a").isNull());
    }
}

TEST_F(ZipFileTest, FileUtilsReadsOneEntry) {
    EXPECT_EQ(engine::FileUtils::shared().getFileDataFromZip(zipPath, "top.txt").toString(), "T");
    EXPECT_EQ(engine::FileUtils::shared().getFileDataFromZip("res.zip", "b.png").toString(), "B");
}

TEST_F(ZipFileTest, ExtractWritesFilesAndFolders) {
    std::string out = dir.file("out");
    ASSERT_TRUE(engine::extractZip(zipPath, out));
    auto& fu = engine::FileUtils::shared();
    EXPECT_EQ(fu.getStringFromFile(out + "/img/deep/c.webp"), "C");
    EXPECT_EQ(fu.getDataFromFile(out + "/img/a.png").getSize(), 3u);
    EXPECT_TRUE(fu.isDirectoryExist(out + "/img"));
}

TEST_F(ZipFileTest, ExtractRefusesUnsafeNamesBeforeWritingAnything) {
    const char* kUnsafe[] = {"../evil", "a/../../evil", "/etc/evil", "\\evil", "C:evil", "a\\..\\evil", ".."};
    for (const char* name : kUnsafe) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(engine::isSafeZipEntryName(name));
        std::string bad = dir.file("bad.zip");
        makeZip(bad, {{"ok.txt", "fine"}, {name, "pwned"}});
        engine::testing::LogCapture log;
        std::string out = dir.file("x/out");
        EXPECT_FALSE(engine::extractZip(bad, out));
        EXPECT_TRUE(log.contains("unsafe"));
        EXPECT_FALSE(engine::FileUtils::shared().isFileExist(out + "/ok.txt"));
        EXPECT_FALSE(engine::FileUtils::shared().isFileExist(dir.file("evil")));
    }
    for (const char* name : {"a..b", "..a/b", "dir/x.y"}) {
        EXPECT_TRUE(engine::isSafeZipEntryName(name)) << name;
    }
}

TEST_F(ZipFileTest, ExtractEnforcesCountAndSizeLimits) {
    engine::testing::LogCapture quiet;
    EXPECT_FALSE(engine::extractZip(zipPath, dir.file("o1"), {.maxEntries = 5, .maxTotalBytes = 1000}));
    EXPECT_FALSE(engine::extractZip(zipPath, dir.file("o2"), {.maxEntries = 100, .maxTotalBytes = 5}));
    EXPECT_TRUE(engine::extractZip(zipPath, dir.file("o3"), {.maxEntries = 6, .maxTotalBytes = 7}));
}

} // namespace
