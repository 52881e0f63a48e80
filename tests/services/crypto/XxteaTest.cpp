/*
 * Checks the xxtea functions and their EncryptUtils wrappers against fixed blocks and by round
 * trips. The encrypt and decrypt helpers own the memory the C-style functions return, check the
 * byte behind it and hand back plain vectors, with null for a failed decryption. The tests build
 * on that to pin down the block layout, the treatment of key lengths and the answer to a wrong key
 * or a damaged block.
 */
#include "services/crypto/Xxtea.h"

#include "services/crypto/EncryptUtils.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

Bytes bytesOf(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

Bytes fromHex(const std::string& hex) {
    Bytes out;
    // Takes two digits at a time. Writing the bound as i + 1 keeps an empty string from wrapping
    // the unsigned size, and a last odd digit would be dropped.
    for (size_t i = 0; i + 1 < hex.size(); i += 2) {
        out.push_back(static_cast<uint8_t>(std::stoul(hex.substr(i, 2), nullptr, 16)));
    }
    return out;
}

// The returned blocks are released with free, so the default deleter of unique_ptr, which uses
// delete, would not match.
struct Freed {
    void operator()(uint8_t* p) const { std::free(p); }
};
using Block = std::unique_ptr<uint8_t, Freed>;

Bytes encrypt(const Bytes& data, const Bytes& key) {
    // Starts at a value the call has to overwrite, so a length that was never set would show.
    uint32_t len = 99;
    Block out(xxtea_encrypt(data.data(), static_cast<uint32_t>(data.size()), key.data(),
                            static_cast<uint32_t>(key.size()), &len));
    EXPECT_NE(out, nullptr);
    if (!out) {
        return {};
    }
    // This reads one byte past the reported length, so the block must be allocated at least one
    // byte longer than len says.
    EXPECT_EQ(out.get()[len], 0) << "a zero byte follows the block";
    return Bytes(out.get(), out.get() + len);
}

// Null stands for "did not check out".
std::unique_ptr<Bytes> decrypt(const Bytes& block, const Bytes& key) {
    uint32_t len = 99;
    Block out(xxtea_decrypt(block.data(), static_cast<uint32_t>(block.size()), key.data(),
                            static_cast<uint32_t>(key.size()), &len));
    if (!out) {
        EXPECT_EQ(len, 0u);
        return nullptr;
    }
    EXPECT_EQ(out.get()[len], 0) << "a zero byte follows the data";
    return std::make_unique<Bytes>(out.get(), out.get() + len);
}

// Vectors from an independent implementation of the stored layout (words little-endian, then the length
// word); it reproduces the published XXTEA vector 0,0 under the zero key -> 053704ab 575d8c80.
TEST(XxteaTest, MatchesStoredLayoutVectors) {
    struct Case {
        const char* name;
        std::string data;
        std::string key;
        const char* hex;
    };
    // Bytes 0 to 39 include a zero at the very start, so data treated as a C string would come out
    // empty.
    std::string counting;
    for (int i = 0; i < 40; ++i) {
        counting.push_back(static_cast<char>(i));
    }
    // Sizes follow from the layout: "hello world" has 11 bytes, which fill three words, and the
    // length word makes 16 bytes or 32 hex digits. Empty data leaves just the length word, 0,
    // which stays as it is.
    const Case kCases[] = {
        {"empty", "", "0123456789abcdef", "00000000"},
        {"one byte", "a", "0123456789abcdef", "5b218b7473eeecb6"},
        {"partial last word", "hello world", "0123456789abcdef", "85412a951b720b6e74798bc055b4d6b0"},
        {"short key", "{\"coins\":120}", "short-key", "e267ff4b7055b9b0ae202f9fcf892e46df5bd98b"},
        {"long key", counting, "0123456789abcdefXYZW",
         "7fb70f82643d02c7880873df5fd35d45abc7a5a12e2ae9128b8d6712aa5fcfa97c8abe2fd25243be6dc2c78c"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const Bytes block = encrypt(bytesOf(c.data), bytesOf(c.key));
        EXPECT_EQ(block, fromHex(c.hex));
        auto plain = decrypt(block, bytesOf(c.key));
        // Empty data does not survive the round trip: its four-byte block decrypts to null, the
        // same answer as for a wrong key.
        if (c.data.empty()) {
            EXPECT_EQ(plain, nullptr) << "four bytes decipher to nothing";
        } else {
            ASSERT_NE(plain, nullptr);
            EXPECT_EQ(*plain, bytesOf(c.data));
        }
    }
}

// The data is rounded up to whole words of four bytes and one word is added. Five bytes take two
// words plus one, 12 bytes in all; four bytes fill their word exactly and give 8.
TEST(XxteaTest, BlockLengthIsDataWordsPlusLengthWord) {
    const Bytes key = bytesOf("k");
    const struct {
        size_t dataLen;
        size_t blockLen;
    } kCases[] = {{1, 8}, {4, 8}, {5, 12}, {8, 12}, {9, 16}};
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.dataLen);
        const Bytes data(c.dataLen, 0x5a);
        const Bytes block = encrypt(data, key);
        EXPECT_EQ(block.size(), c.blockLen);
        auto plain = decrypt(block, key);
        ASSERT_NE(plain, nullptr);
        EXPECT_EQ(*plain, data);
    }
}

TEST(XxteaTest, KeysArePaddedOrCutToSixteenBytes) {
    const Bytes data = bytesOf("saved coins");
    Bytes ten = bytesOf("0123456789");
    Bytes tenPadded = ten;
    // Appends six zero bytes. Since both keys give the same block, a short key and its zero-padded
    // form are interchangeable.
    tenPadded.resize(16, 0);
    EXPECT_EQ(encrypt(data, ten), encrypt(data, tenPadded));

    const Bytes twenty = bytesOf("0123456789abcdefghij");
    const Bytes first16(twenty.begin(), twenty.begin() + 16);
    EXPECT_EQ(encrypt(data, twenty), encrypt(data, first16));
}

TEST(XxteaTest, WrongKeyOrDamageDoesNotCheckOut) {
    const Bytes data = bytesOf("{\"coins\":120,\"rotate\":3}");
    const Bytes block = encrypt(data, bytesOf("right key"));
    EXPECT_EQ(decrypt(block, bytesOf("wrong key")), nullptr);

    // The cut removes a whole word, so the size is still a multiple of four: 24 bytes of data give
    // a block of 28, cut here to 24.
    Bytes truncated(block.begin(), block.end() - 4);
    EXPECT_EQ(decrypt(truncated, bytesOf("right key")), nullptr);

    EXPECT_EQ(decrypt({}, bytesOf("right key")), nullptr);
    // One word leaves no room for data next to the length word.
    EXPECT_EQ(decrypt(Bytes{1, 2, 3, 4}, bytesOf("right key")), nullptr);
}

TEST(XxteaTest, WrappersReturnEmptyBufferOnFailure) {
    const Bytes key = bytesOf("key");
    const Bytes data = bytesOf("payload");
    engine::Data block = tessera::EncryptUtils::xxtea_Encrypt(data.data(), 7, key.data(), 3);
    // Seven bytes of data fill two words, and the length word brings the block to 12.
    ASSERT_EQ(block.getSize(), 12u);
    engine::Data plain = tessera::EncryptUtils::xxtea_Decrypt(block.getBytes(), 12, key.data(), 3);
    EXPECT_EQ(plain.toString(), "payload");

    const Bytes other = bytesOf("other");
    EXPECT_TRUE(tessera::EncryptUtils::xxtea_Decrypt(block.getBytes(), 12, other.data(), 5).isNull());
}

} // namespace
