#include "engine/io/KeyValueStore.h"

#include "engine/io/FileUtils.h"
#include "engine/testing/LogCapture.h"
#include "engine/testing/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace {

using engine::KeyValueStore;

class KeyValueStoreTest : public ::testing::Test {
protected:
    engine::testing::TempDir dir;
    std::string path = dir.file("kv.bin");
};

TEST_F(KeyValueStoreTest, ValuesSurviveARestart) {
    const std::string binary("a\0\xff\xfe", 4);
    {
        KeyValueStore store(path);
        store.setBoolForKey("music", false);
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
    EXPECT_EQ(store.getIntegerForKey("s", -1), -1);
    EXPECT_EQ(store.getStringForKey("n", "d"), "d");
}

TEST_F(KeyValueStoreTest, RemoveAllIsPersisted) {
    {
        KeyValueStore store(path);
        store.setIntegerForKey("a", 1);
        ASSERT_TRUE(store.flush());
        store.removeAll();
        ASSERT_TRUE(store.flush());
    }
    EXPECT_FALSE(KeyValueStore(path).hasKey("a"));
}

TEST_F(KeyValueStoreTest, CorruptFileReadsEmptyAndIsKeptAside) {
    std::ofstream(path, std::ios::binary) << "\x81\xa3" "abc"; // a map whose value is cut off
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
    ASSERT_TRUE(store.flush());
    engine::FileUtils::shared().removeFile(path);
    store.setIntegerForKey("a", 1); // same value: nothing changed
    ASSERT_TRUE(store.flush());
    EXPECT_FALSE(engine::FileUtils::shared().isFileExist(path));
}

TEST(KeyValueStoreShared, FollowsTheWritableDirectory) {
    {
        engine::testing::TempDir first;
        KeyValueStore::shared().setIntegerForKey("lang", 4);
        KeyValueStore::shared().flush();
        EXPECT_EQ(KeyValueStore::shared().getFilePath(), first.file("keyvalue.bin"));
    }
    engine::testing::TempDir second;
    EXPECT_FALSE(KeyValueStore::shared().hasKey("lang"));
}

} // namespace
