/*
 * Checks that a key-value store keeps its entries across instances, converts between types on
 * reading, sets a damaged file aside, and writes when it should. The fixture gives a test a fresh
 * temporary folder and a file path in it. Persistence is proved by opening another store on the
 * same path, or by looking at the file itself, since reading back through the writing store would
 * show just its memory. The last test leaves the fixture and uses the shared store, whose file
 * moves with the current temporary folder.
 */
#include "engine/io/KeyValueStore.h"

#include "engine/io/FileUtils.h"
#include "engine/io/TaskPool.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

namespace {

using engine::KeyValueStore;

class KeyValueStoreTest : public ::testing::Test {
protected:
    engine::testing::TempDir dir;
    // Built from dir, so it must stay declared after it: members are initialised in declaration
    // order.
    std::string path = dir.file("kv.bin");
};

TEST_F(KeyValueStoreTest, ValuesSurviveARestart) {
    // The explicit length keeps the bytes after the embedded NUL; without it the string would end
    // after "a".
    const std::string binary("a\0\xff\xfe", 4);
    {
        KeyValueStore store(path);
        store.setBoolForKey("music", false);
        // The lowest 32-bit integer, spelled as a subtraction because 2147483648 does not fit in
        // an int before the minus sign applies.
        store.setIntegerForKey("cur_level", -2147483647 - 1);
        store.setStringForKey("token", binary);
        store.setStringForKey("gone", "x");
        store.deleteValueForKey("gone");
        ASSERT_TRUE(store.flush());
    }
    KeyValueStore reopened(path);
    EXPECT_FALSE(reopened.getBoolForKey("music", true));
    EXPECT_EQ(reopened.getIntegerForKey("cur_level", 7), -2147483647 - 1);
    EXPECT_EQ(reopened.getStringForKey("token"), binary);
    EXPECT_FALSE(reopened.hasKey("gone"));
    EXPECT_EQ(reopened.getStringForKey("gone", "dflt"), "dflt");
}

TEST_F(KeyValueStoreTest, TypeMismatchesReadSensibly) {
    KeyValueStore store(path);
    store.setIntegerForKey("n", 5);
    store.setBoolForKey("b", true);
    store.setStringForKey("s", "12");
    EXPECT_TRUE(store.getBoolForKey("n"));
    EXPECT_EQ(store.getIntegerForKey("b"), 1);
    // Text is not parsed as a number: "12" gives the caller's default, while integers and booleans
    // convert into each other.
    EXPECT_EQ(store.getIntegerForKey("s", -1), -1);
    EXPECT_EQ(store.getStringForKey("n", "d"), "d");
}

TEST_F(KeyValueStoreTest, RemoveAllIsPersisted) {
    {
        KeyValueStore store(path);
        store.setIntegerForKey("a", 1);
        // Puts "a" on disk first, so its absence at the end can come only from the second flush.
        ASSERT_TRUE(store.flush());
        store.removeAll();
        ASSERT_TRUE(store.flush());
    }
    EXPECT_FALSE(KeyValueStore(path).hasKey("a"));
}

TEST_F(KeyValueStoreTest, CorruptFileReadsEmptyAndIsKeptAside) {
    // The literal is split because a hex escape takes as many hex digits as follow, and a, b and c
    // are hex digits.
    std::ofstream(path, std::ios::binary) << "\x81\xa3" "abc"; // a map whose value is cut off
    // Must exist before the store, whose constructor may already report the bad file.
    engine::testing::LogCapture log;
    KeyValueStore store(path);
    EXPECT_FALSE(store.hasKey("abc"));
    EXPECT_TRUE(log.contains("kv.bin"));
    EXPECT_TRUE(engine::FileUtils::shared().isFileExist(path + ".corrupt"));
    store.setIntegerForKey("fresh", 3);
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(KeyValueStore(path).getIntegerForKey("fresh"), 3);
}

TEST_F(KeyValueStoreTest, FlushWithoutChangesDoesNotWrite) {
    KeyValueStore store(path);
    store.setIntegerForKey("a", 1);
    ASSERT_TRUE(store.flushToDisk());
    // With the file gone, a needless write would show up as the file coming back.
    engine::FileUtils::shared().removeFile(path);
    store.setIntegerForKey("a", 1); // same value: nothing changed
    ASSERT_TRUE(store.flushToDisk());
    EXPECT_FALSE(engine::FileUtils::shared().isFileExist(path));
}

TEST_F(KeyValueStoreTest, ASetReachesTheFileWithoutAFlush) {
    KeyValueStore store(path);
    store.setIntegerForKey("a", 7);
    // The write runs on the IO queue, so reading before it is idle could find no file yet.
    engine::TaskPool::shared().waitIdle(engine::TaskPool::Queue::IO);
    std::ifstream file(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const std::string expected = {'\x81', '\xa1', 'a', '\x07'}; // {"a": 7}
    EXPECT_EQ(bytes, expected);
}

// The folder is missing, so every write fails until it appears.
TEST_F(KeyValueStoreTest, AFailedWriteIsLoggedOnceAndRetried) {
    const std::string folder = dir.file("later/");
    KeyValueStore store(folder + "kv.bin");
    engine::testing::LogCapture log;
    store.setIntegerForKey("a", 1);
    EXPECT_FALSE(store.flushToDisk());
    store.setIntegerForKey("b", 2);
    EXPECT_FALSE(store.flushToDisk());
    EXPECT_FALSE(store.flush());
    // Three failed attempts through two different calls, yet a single message.
    EXPECT_EQ(log.count("KeyValueStore"), 1u);
    ASSERT_TRUE(engine::FileUtils::shared().createDirectory(folder));
    // No setter runs between the last failure and this call, so the store must still count its
    // data as unsaved.
    EXPECT_TRUE(store.flushToDisk()) << "nothing changed since the failure, but the change was not written";
    KeyValueStore reopened(folder + "kv.bin");
    EXPECT_EQ(reopened.getIntegerForKey("a"), 1);
    EXPECT_EQ(reopened.getIntegerForKey("b"), 2);
}

TEST(KeyValueStoreShared, FollowsTheWritableDirectory) {
    {
        engine::testing::TempDir first;
        KeyValueStore::shared().setIntegerForKey("lang", 4);
        KeyValueStore::shared().flush();
        EXPECT_EQ(KeyValueStore::shared().getFilePath(), first.file("keyvalue.bin"));
    }
    engine::testing::TempDir second;
    // The shared store outlives the first folder; a missing "lang" shows it dropped the old values
    // when the folder changed.
    EXPECT_FALSE(KeyValueStore::shared().hasKey("lang"));
}

} // namespace
