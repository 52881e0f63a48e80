/*
 * Checks the MD5 helpers against known digests, in hex and Base64, for whole strings, for input
 * fed in pieces and for files. The last test covers the path helper basename().
 */
#include "framework/util/Md5.h"

#include "engine/io/FileUtils.h"
#include "engine/testing/TempDir.h"

#include "framework/util/DeviceHelpers.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

namespace {

// RFC 1321, appendix A.5, with the Base64 form of each digest.
struct Vector {
    std::string text;
    const char* hex;
    const char* base64;
};

// The lengths matter too: 62 bytes leave no room in the first 64-byte block for the padding and
// length field, and 80 bytes fill more than one block.
const Vector kRfcVectors[] = {
    {"", "d41d8cd98f00b204e9800998ecf8427e", "1B2M2Y8AsgTpgAmY7PhCfg=="},
    {"a", "0cc175b9c0f1b6a831c399e269772661", "DMF1ucDxtqgxw5niaXcmYQ=="},
    {"abc", "900150983cd24fb0d6963f7d28e17f72", "kAFQmDzST7DWlj99KOF/cg=="},
    {"message digest", "f96b697d7cb7938d525a2f31aaf161d0", "+WtpfXy3k41SWi8xqvFh0A=="},
    {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b", "w/zT12GS5AB9+0lsymfhOw=="},
    {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f",
     "0XSrmNJ32fWlYRwsn0Gdnw=="},
    {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
     "57edf4a22be3c955ac49da2e2107b67a", "V+30oivjyVWsSdouIQe2eg=="},
};

TEST(Md5Test, MatchesRfcVectorsInBothEncodings) {
    for (const Vector& v : kRfcVectors) {
        SCOPED_TRACE(v.text);
        EXPECT_EQ(tessera::computeMD5Hex(v.text), v.hex);
        EXPECT_EQ(tessera::computeMD5(v.text), v.base64);
    }
}

TEST(Md5Test, FeedingInPiecesGivesTheSameDigest) {
    std::string bytes;
    for (int i = 0; i < 10000; ++i) {
        bytes.push_back(static_cast<char>(i % 251));
    }
    tessera::Md5 md5;
    for (size_t pos = 0; pos < bytes.size(); pos += 777) {
        // 777 is 12 * 64 + 9, so pieces end inside a block and the remainder must be carried to
        // the next call. The thirteenth piece has only 676 bytes, which substr() cuts by itself.
        md5.update(std::string_view(bytes).substr(pos, 777));
    }
    EXPECT_EQ(tessera::Md5::toHex(md5.finish()), "bbf1c77538f97ceeb1e03126edaa3594");
}

TEST(Md5Test, FileDigestStreamsTheBytesAndFailsEmpty) {
    engine::testing::TempDir dir(false);
    std::string bytes;
    for (int i = 0; i < 10000; ++i) {
        bytes.push_back(static_cast<char>(i % 251));
    }
    std::ofstream(dir.file("blob.bin"), std::ios::binary) << bytes;
    std::ofstream(dir.file("empty.bin"), std::ios::binary).flush();

    // The same 10000 bytes as in the test above, so this is the Base64 form of that digest.
    EXPECT_EQ(tessera::computeFileMD5(dir.file("blob.bin")), "u/HHdTj5fO6x4DEm7ao1lA==");
    // An empty file has a real digest, so an empty result is reserved for a file that could not be
    // read.
    EXPECT_EQ(tessera::computeFileMD5(dir.file("empty.bin")), "1B2M2Y8AsgTpgAmY7PhCfg==");
    EXPECT_EQ(tessera::computeFileMD5(dir.file("missing.bin")), "");
    EXPECT_EQ(tessera::computeFileMD5(dir.path()), "") << "a folder is not a file";
}

TEST(BasenameTest, ReturnsTheFolderPart) {
    // The path is cut at its last separator, slash or backslash: a/b\c gives a/b. Without a
    // separator the whole input comes back, while /x gives an empty folder.
    const struct {
        const char* path;
        const char* folder;
    } kCases[] = {
        {"a/b/c.png", "a/b"}, {"a/b/", "a/b"},   {"/x", ""}, {"c.png", "c.png"},
        {"a\\b\\c", "a\\b"},  {"a/b\\c", "a/b"}, {"", ""},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(tessera::basename(c.path), c.folder);
    }
}

} // namespace
