/*
 * Runs RC4 through the EncryptUtils wrappers and, in the last test, through the cipher object
 * itself. The wrapper tests feed strings in as bytes with explicit lengths and compare the result
 * as hex or as text. The cipher test compares raw key streams, because there the state left behind
 * by a call matters.
 */
#include "services/crypto/RC4.h"

#include "engine/testing/LogCapture.h"

#include "services/crypto/EncryptUtils.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string hexOf(const engine::Data& data) {
    static const char* kDigits = "0123456789ABCDEF";
    std::string out;
    for (size_t i = 0; i < data.getSize(); ++i) {
        // The high half goes first, so byte 0x1F becomes "1F". The digits are upper case, as in
        // the expected strings.
        out.push_back(kDigits[data.getBytes()[i] >> 4]);
        out.push_back(kDigits[data.getBytes()[i] & 15]);
    }
    return out;
}

engine::Data rc4(const std::string& data, const std::string& key) {
    return tessera::EncryptUtils::RC4_Encrypt(
        reinterpret_cast<const uint8_t*>(data.data()), static_cast<uint32_t>(data.size()),
        reinterpret_cast<const uint8_t*>(key.data()), static_cast<uint32_t>(key.size()));
}

TEST(RC4Test, MatchesPublishedVectors) {
    const struct {
        const char* key;
        const char* plain;
        const char* cipherHex;
    } kCases[] = {
        {"Key", "Plaintext", "BBF316E8D940AF0AD3"},
        {"Wiki", "pedia", "1021BF0420"},
        {"Secret", "Attack at dawn", "459448701A190F4FA514250A38D4"},
    };
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(hexOf(rc4(c.plain, c.key)), c.cipherHex);
    }
}

TEST(RC4Test, DecryptUndoesEncrypt) {
    // The explicit length keeps the zero in the middle, where a plain C string would end after
    // "zero ". It counts 23 characters plus the literal's own closing zero, so the text also ends
    // in a zero byte.
    const std::string text("zero \0 inside, and more", 24);
    const std::string key = "k";
    engine::Data once = rc4(text, key);
    engine::Data twice = tessera::EncryptUtils::RC4_Decrypt(once.getBytes(), static_cast<uint32_t>(once.getSize()),
                                                            reinterpret_cast<const uint8_t*>(key.data()), 1);
    EXPECT_EQ(twice.toString(), text);
}

TEST(RC4Test, EmptyKeyGivesNoBytes) {
    // The capture must exist before the call, or the logged line would be missed.
    engine::testing::LogCapture log;
    EXPECT_TRUE(rc4("data", "").isNull());
    EXPECT_TRUE(log.contains("RC4 needs a key"));
}

TEST(RC4Test, KeyStreamRestartsCountersButKeepsPermutation) {
    const uint8_t key[] = {'K', 'e', 'y'};
    tessera::RC4 cipher(key, 3);
    cipher.KeyStream(4);
    const auto first = cipher.getKeyStream();
    cipher.KeyStream(4);
    const auto second = cipher.getKeyStream();
    ASSERT_EQ(first.size(), 4u);
    EXPECT_NE(first, second) << "the permutation moved on";

    // The first object can no longer repeat its opening bytes, so only a new cipher with the same
    // key gives them again.
    tessera::RC4 fresh(key, 3);
    fresh.KeyStream(4);
    EXPECT_EQ(fresh.getKeyStream(), first);
}

} // namespace
