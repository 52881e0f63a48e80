/*
 * Checks reading and extracting zip archives built on the spot in a temporary folder. The fixture
 * writes one small archive of six entries, and the tests list and read it, filter it, and extract
 * it under limits. Others feed in damaged archives and hostile entry names. Reading answers a bad
 * or absent entry with null data, while extraction returns false and must refuse before it has
 * written a file.
 */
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

// Returns void because the ASSERT macros need that; a failure here leaves this helper but not the
// test calling it.
void makeZip(const std::string& path, const Entries& entries) {
    ASSERT_TRUE(testsupport::writeZip(path, entries));
}

class ZipFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Six entries, counting the folder, with 1 + 0 + 3 + 1 + 1 + 1 = 7 bytes of content; the
        // limits test depends on both totals.
        makeZip(zipPath, {{"b.png", "B"},
                          {"img/", ""},
                          {"img/a.png", std::string("\0\x01\xff", 3)},
                          {"img/deep/c.webp", "C"},
                          {"img/z.txt", "Z"},
                          {"top.txt", "T"}});
    }
    engine::testing::TempDir dir;
    // Needs dir to be initialised first, so the two must keep this order.
    std::string zipPath = dir.file("res.zip");
};

TEST_F(ZipFileTest, ListsExistsAndReads) {
    engine::ZipFile zip(zipPath);
    ASSERT_TRUE(zip.isOpen());
    EXPECT_EQ(zip.getEntryNames(),
              (std::vector<std::string>{"b.png", "img/", "img/a.png", "img/deep/c.webp", "img/z.txt", "top.txt"}));
    // Lists direct children with the prefix removed. The archive has no entry for img/deep/
    // itself; "deep/" is derived from the file below it.
    EXPECT_EQ(zip.listFiles("img"), (std::vector<std::string>{"a.png", "deep/", "z.txt"}));
    EXPECT_EQ(zip.listFiles(""), (std::vector<std::string>{"b.png", "img/", "top.txt"}));
    EXPECT_TRUE(zip.fileExists("img/a.png"));
    // Names are matched by exact case, whatever the file system does.
    EXPECT_FALSE(zip.fileExists("img/A.png"));
    // A folder is not a file, even though something lies beneath it.
    EXPECT_FALSE(zip.fileExists("img/deep/"));
    EXPECT_EQ(zip.getFileData("img/a.png").toString(), std::string("\0\x01\xff", 3));
    EXPECT_TRUE(zip.getFileData("missing").isNull());
}

TEST_F(ZipFileTest, FilterLimitsTheEntriesSeen) {
    engine::ZipFile zip(zipPath, "img/");
    // The folder entry img/ itself counts too, along with the three files under it.
    EXPECT_EQ(zip.getEntryNames().size(), 4u);
    EXPECT_FALSE(zip.fileExists("top.txt"));
    // The entry is in the archive, but outside the prefix it reads just like a missing one.
    EXPECT_TRUE(zip.getFileData("b.png").isNull());
}

TEST_F(ZipFileTest, BrokenOrMissingArchiveIsClosedAndEmpty) {
    ASSERT_TRUE(engine::FileUtils::shared().writeStringToFile("not a zip", dir.file("bad.zip")));
    engine::testing::LogCapture quiet;
    // One path exists without being an archive and the other does not exist; both must end in the
    // same closed, empty state.
    for (const std::string& path : {dir.file("bad.zip"), dir.file("none.zip")}) {
        engine::ZipFile zip(path);
        EXPECT_FALSE(zip.isOpen());
        EXPECT_TRUE(zip.getEntryNames().empty());
        EXPECT_TRUE(zip.getFileData("a").isNull());
    }
}

// Found by fuzzing: an entry declaring 3 GB (with 9 bytes of data) was allocated at its declared size up
// front. Its reads must fail like any damaged entry; the buffer now grows with the bytes that arrive.
TEST_F(ZipFileTest, EntryDeclaringMoreThanItHoldsReadsAsMissing) {
    // The length is passed explicitly because the bytes contain NULs, which would otherwise end
    // the string early.
    const std::string archive(
        "\x50\x4b\x03\x04\x14\x00\x00\x00\x00\x00\x90\x50\x9f\x5d\x8b\x73\x95\xac\x09\x00\x00\x00\x09\x00"
        "\x00\x00\x0e\x03\x04\x14\x00\x00\x00\x00\x00\x90\x50\x9f\x5d\x00\x00\x00\x00\x00\x00\x00\x00\x00"
        "\x00\x00\x00\x09\x00\x00\x4b\x03\x04\x14\x00\x00\x00\x00\x00\x90\x50\x9f\x5d\x00\x00\x00\x00\x00"
        "\x00\x00\x00\x00\x00\x00\x00\x09\x00\x00\x00\x65\x6d\x70\x74\x79\x2e\x62\x69\x6e\x50\x4b\x01\x02"
        "\x14\x03\x14\x00\x00\x00\x00\x00\x90\x50\x9f\x5d\x8b\x73\x95\xac\x09\x00\x00\x00\x09\x00\x00\xc9"
        "\x0e\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x80\x01\x00\x00\x00\x00\x64\x61\x74\x61\x2f\x68"
        "\x65\x6c\x6c\x6f\x2e\x74\x78\x74\x50\x4b\x01\x02\x14\x03\x14\x00\x00\x00\x00\x00\x90\x50\x9f\x5d"
        "\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x09\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00"
        "\x80\x01\x35\x00\x00\x00\x65\x6d\x70\x74\x79\x2e\x62\x69\x6e\x50\x4b\x05\x06\x00\x00\x00\x00\x02"
        "\x00\x02\x00\x73\x00\x00\x00\x5c\x00\x00\x00\x00\x00",
        229);
    ASSERT_TRUE(engine::FileUtils::shared().writeStringToFile(archive, dir.file("bomb.zip")));
    engine::testing::LogCapture quiet;
    engine::ZipFile zip(dir.file("bomb.zip"));
    for (const std::string& name : zip.getEntryNames()) {
        SCOPED_TRACE(name);
        const engine::Data bytes = zip.getFileData(name);
        // Null data passes as well as a short read; a buffer of the declared size would be far
        // above the 229 bytes of the archive.
        EXPECT_LE(bytes.getSize(), archive.size());
    }
}

TEST_F(ZipFileTest, FileUtilsReadsOneEntry) {
    EXPECT_EQ(engine::FileUtils::shared().getFileDataFromZip(zipPath, "top.txt").toString(), "T");
    // A bare name works too: it is looked up by FileUtils and found in the temporary folder.
    EXPECT_EQ(engine::FileUtils::shared().getFileDataFromZip("res.zip", "b.png").toString(), "B");
}

TEST_F(ZipFileTest, ExtractWritesFilesAndFolders) {
    std::string out = dir.file("out");
    // The target folder does not exist beforehand, so extraction has to create it and the nested
    // ones.
    ASSERT_TRUE(engine::extractZip(zipPath, out));
    auto& fu = engine::FileUtils::shared();
    EXPECT_EQ(fu.getStringFromFile(out + "/img/deep/c.webp"), "C");
    EXPECT_EQ(fu.getDataFromFile(out + "/img/a.png").getSize(), 3u);
    EXPECT_TRUE(fu.isDirectoryExist(out + "/img"));
}

TEST_F(ZipFileTest, ExtractRefusesUnsafeNamesBeforeWritingAnything) {
    // Covers climbing out at the start, in the middle and as the whole name, absolute paths, a
    // drive prefix, and backslashes as separators. "a/../../evil" goes one level down and two up,
    // so it ends outside the target.
    const char* kUnsafe[] = {"../evil", "a/../../evil", "/etc/evil", "\\evil", "C:evil", "a\\..\\evil", ".."};
    for (const char* name : kUnsafe) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(engine::isSafeZipEntryName(name));
        std::string bad = dir.file("bad.zip");
        // The harmless entry comes first, so a missing ok.txt shows that names are checked before
        // any file is written.
        makeZip(bad, {{"ok.txt", "fine"}, {name, "pwned"}});
        engine::testing::LogCapture log;
        std::string out = dir.file("x/out");
        EXPECT_FALSE(engine::extractZip(bad, out));
        EXPECT_TRUE(log.contains("unsafe"));
        EXPECT_FALSE(engine::FileUtils::shared().isFileExist(out + "/ok.txt"));
        EXPECT_FALSE(engine::FileUtils::shared().isFileExist(dir.file("evil")));
    }
    // Two dots count as a step up only when they are a whole path component, so these stay
    // allowed.
    for (const char* name : {"a..b", "..a/b", "dir/x.y"}) {
        EXPECT_TRUE(engine::isSafeZipEntryName(name)) << name;
    }
}

TEST_F(ZipFileTest, ExtractEnforcesCountAndSizeLimits) {
    engine::testing::LogCapture quiet;
    // Six entries against a limit of five.
    EXPECT_FALSE(engine::extractZip(zipPath, dir.file("o1"), {.maxEntries = 5, .maxTotalBytes = 1000}));
    // Seven bytes of content against a limit of five.
    EXPECT_FALSE(engine::extractZip(zipPath, dir.file("o2"), {.maxEntries = 100, .maxTotalBytes = 5}));
    // Both limits are inclusive: exactly six entries and seven bytes still pass.
    EXPECT_TRUE(engine::extractZip(zipPath, dir.file("o3"), {.maxEntries = 6, .maxTotalBytes = 7}));
}

} // namespace
