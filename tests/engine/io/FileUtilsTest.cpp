/*
 * Checks file lookup, reading, listing and folder handling, and then the atomic write that
 * replaces a file whole or not at all. The fixture sets up one temporary folder as the writable
 * path and another as a packaged resource folder on the search path. Tests make files with plain
 * streams where they can, so that the code under test is not checking itself. The atomic write
 * tests provoke failures and then look at both the target's content and the number of entries left
 * in the folder.
 */
#include "engine/io/FileUtils.h"

#include "engine/io/AtomicFile.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using engine::FileUtils;

// The stream is a temporary that closes at the end of the statement, so the text is in the file
// before the next line runs. Binary mode keeps the bytes unchanged.
void writeRaw(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// Reads every byte up to the end of the file. A file that cannot be opened gives an empty string.
std::string readRaw(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Creates "res" along with "sub", so it has to come before the file written into "res".
        fu.createDirectory(resources.path() + "res/sub");
        writeRaw(resources.path() + "res/a.txt", "packaged");
        fu.setSearchPaths({resources.path() + "res"});
    }
    // The FileUtils object is shared, so the search path is cleared before the folder it points to
    // is destroyed.
    void TearDown() override { fu.setSearchPaths({}); }

    FileUtils& fu = FileUtils::shared();
    engine::testing::TempDir writable;
    // Built after writable, but with false it does not take over as the writable path.
    engine::testing::TempDir resources{false};
};

TEST_F(FileUtilsTest, WritablePathIsTheTestFolderWithSeparator) {
    EXPECT_EQ(fu.getWritablePath(), writable.path());
    EXPECT_EQ(fu.getWritablePath().back(), '/');
}

TEST_F(FileUtilsTest, NamesResolveSearchPathsFirstThenWritable) {
    writeRaw(writable.file("a.txt"), "writable");
    writeRaw(writable.file("only-here.txt"), "mine");
    // Both folders have an a.txt, and the search path wins. The writable folder is used only for
    // names that are not found there.
    EXPECT_EQ(fu.fullPathForFilename("a.txt"), resources.path() + "res/a.txt");
    EXPECT_EQ(fu.getStringFromFile("a.txt"), "packaged");
    EXPECT_EQ(fu.getStringFromFile("only-here.txt"), "mine");
    EXPECT_EQ(fu.fullPathForFilename("nope.txt"), "");
    EXPECT_TRUE(fu.isFileExist("a.txt"));
    // "sub" resolves to a folder, which does not count as a file.
    EXPECT_FALSE(fu.isFileExist("sub"));
    EXPECT_TRUE(fu.isDirectoryExist("sub"));
}

TEST_F(FileUtilsTest, MissingFileReadsEmptyWithANoticeThatCanBeTurnedOff) {
    {
        engine::testing::LogCapture log;
        EXPECT_EQ(fu.getStringFromFile("missing.json"), "");
        EXPECT_TRUE(fu.getDataFromFile("missing.json").isNull());
        EXPECT_TRUE(log.contains("missing.json"));
    }
    fu.setPopupNotify(false);
    engine::testing::LogCapture log;
    EXPECT_EQ(fu.getStringFromFile("missing.json"), "");
    // The switch sits on the shared object, so it is turned back on for later tests.
    fu.setPopupNotify(true);
    EXPECT_FALSE(log.contains("missing.json"));
}

TEST_F(FileUtilsTest, BinaryBytesRoundTrip) {
    // Zero bytes at the start and in the middle would cut the data short if it were handled as a C
    // string.
    const char raw[] = {'\0', '\xff', 'a', '\0', '\n'};
    engine::Data data(raw, sizeof raw);
    ASSERT_TRUE(fu.writeDataToFile(data, writable.file("bin")));
    EXPECT_EQ(fu.getDataFromFile(writable.file("bin")), data);
}

TEST_F(FileUtilsTest, ListFilesGivesFullPathsWithFolderSlashesAndDotEntries) {
    std::string dir = writable.file("cache");
    ASSERT_TRUE(fu.createDirectory(dir + "/inner"));
    writeRaw(dir + "/f1", "1");
    std::vector<std::string> listed = fu.listFiles(dir);
    // A folder's entries come in no fixed order, so both lists are sorted before they are
    // compared.
    std::sort(listed.begin(), listed.end());
    std::vector<std::string> expected = {dir + "/../", dir + "/./", dir + "/f1", dir + "/inner/"};
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(listed, expected);
    EXPECT_TRUE(fu.listFiles(writable.file("none")).empty());
}

TEST_F(FileUtilsTest, CreateNestedRenameAndRemoveTree) {
    std::string deep = writable.file("x/y/z");
    ASSERT_TRUE(fu.createDirectory(deep));
    writeRaw(deep + "/f", "v");
    // This form takes the folder and two names within it; the two-argument form below takes full
    // paths.
    EXPECT_TRUE(fu.renameFile(deep, "f", "g"));
    EXPECT_EQ(readRaw(deep + "/g"), "v");
    EXPECT_FALSE(fu.renameFile(deep + "/missing", deep + "/h"));
    EXPECT_TRUE(fu.removeFile(deep + "/g"));
    EXPECT_FALSE(fu.removeFile(deep + "/g"));
    writeRaw(deep + "/again", "v");
    // The tree still holds a file three levels down, and the path ends in a slash; neither
    // prevents its removal.
    EXPECT_TRUE(fu.removeDirectory(writable.file("x/")));
    EXPECT_FALSE(fu.isDirectoryExist(writable.file("x")));
}

TEST_F(FileUtilsTest, RemoveDirectoryDoesNotFollowLinks) {
    std::string outside = resources.path() + "res/a.txt";
    ASSERT_TRUE(fu.createDirectory(writable.file("d")));
    // Following this link would delete the resource folder's content; only the link itself may go.
    ASSERT_EQ(::symlink(resources.path().c_str(), writable.file("d/link").c_str()), 0);
    EXPECT_TRUE(fu.removeDirectory(writable.file("d")));
    EXPECT_EQ(readRaw(outside), "packaged");
}

TEST(FileUtilsExtension, TakenFromTheLastDotOfTheWholePath) {
    struct Case {
        const char* path;
        const char* ext;
    };
    // The result is in lower case and starts at the last dot anywhere in the path. For
    // "res.d/readme" that dot is in the folder's name, which gives ".d/readme".
    const Case kCases[] = {{"a/b.PNG", ".png"}, {"res.d/readme", ".d/readme"}, {"noext", ""},
                           {"x.tar.gz", ".gz"}, {".hidden", ".hidden"}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(FileUtils::shared().getFileExtension(c.path), c.ext);
    }
}

class AtomicFileTest : public ::testing::Test {
protected:
    engine::testing::TempDir dir;
};

TEST_F(AtomicFileTest, StaleTemporaryNeverReplacesTarget) {
    std::string target = dir.file("state");
    ASSERT_TRUE(engine::writeFileAtomically(target, std::string_view("old")));
    // What a crash mid-write could leave behind, under the names a writer would pick.
    for (const std::string& stale : {target + ".tmp", target + ".tmp-1-0", target + ".tmp-" + std::to_string(getpid()) + "-0"}) {
        writeRaw(stale, "torn");
    }
    ASSERT_TRUE(engine::writeFileAtomically(target, std::string_view("new")));
    EXPECT_EQ(readRaw(target), "new");
    ASSERT_TRUE(engine::writeFileAtomically(target, std::string_view("newer")));
    EXPECT_EQ(readRaw(target), "newer");
}

TEST_F(AtomicFileTest, FailingWriteKeepsOldContentAndLeavesNoTemporary) {
    std::string target = dir.file("state");
    ASSERT_TRUE(engine::writeFileAtomically(target, std::string_view("old")));
    // A file size limit makes the write fail midway, even for root (a full disk behaves the same).
    struct rlimit saved {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    struct rlimit small = saved;
    // Only the soft limit is lowered, to 1000 bytes, so the saved value can be set again
    // afterwards. The write below asks for 5000.
    small.rlim_cur = 1000;
    // By default this signal ends the process when a write passes the limit. Ignoring it before
    // the limit is set makes the write return an error instead.
    auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    engine::testing::LogCapture log;
    bool wrote = engine::writeFileAtomically(target, std::string(5000, 'n'));
    ::setrlimit(RLIMIT_FSIZE, &saved);
    // The limit is already back up here, so the signal is no longer ignored only once it cannot be
    // raised by these writes.
    std::signal(SIGXFSZ, previousHandler);
    EXPECT_FALSE(wrote);
    EXPECT_EQ(readRaw(target), "old");
    EXPECT_EQ(FileUtils::shared().listFiles(dir.path()).size(), 3u); // ".", "..", state
}

TEST_F(AtomicFileTest, TargetThatIsAFolderFailsAndRemovesItsTemporary) {
    ASSERT_TRUE(FileUtils::shared().createDirectory(dir.file("busy")));
    engine::testing::LogCapture log;
    EXPECT_FALSE(engine::writeFileAtomically(dir.file("busy"), std::string_view("x")));
    // The entries are ".", ".." and the busy folder. A fourth would be a temporary file left
    // behind by the failed write.
    EXPECT_EQ(FileUtils::shared().listFiles(dir.path()).size(), 3u);
}

} // namespace
