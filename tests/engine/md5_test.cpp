// MD5: the RFC 1321 suite, and lengths on each side of the padding's block boundaries.

#include "engine/base/md5.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Hashes strings with engine::Md5Hex and compares the hex text with fixed digests. The first test
// walks a table of input and digest pairs, with lengths picked around the 64-byte block; the
// second repeats one input to check letter case.
struct Known {
    std::string input;
    const char* digest;
};

TEST(Md5, MatchesKnownDigests) {
    std::string allBytes;
    // The counter is an int because a char could not count up to 256. The first byte added is
    // zero, which a std::string keeps as data, so the input really is 256 bytes long.
    for (int i = 0; i < 256; ++i) allBytes += static_cast<char>(i);
    const Known known[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
        // The length field fits after 55 bytes, not after 56; 64 and 120 fill blocks exactly.
        {std::string(55, 'a'), "ef1772b6dff9a122358552954ad0df65"},
        {std::string(56, 'a'), "3b0c8ac703f828b04c6c197006d17218"},
        {std::string(63, 'a'), "b06521f39153d618550606be297466d5"},
        {std::string(64, 'a'), "014842d480b571495a4a0363793f7367"},
        {std::string(65, 'a'), "c743a45e0d2e6a95cb859adae0248435"},
        {std::string(119, 'a'), "8a7bd0732ed6a28ce75f6dabc90e1613"},
        {std::string(120, 'a'), "5f61c0ccad4cac44c75ff505e1f1e537"},
        {std::string(1000000, 'a'), "7707d6ae4e027c70eea2a935c2296f21"},
        {allBytes, "e2c865db4162bed963bfaa9ef6ac18f0"}, // bytes above 127 are not sign-extended
    };
    // The length printed on failure tells apart the rows made of the same repeated letter.
    for (const Known& k : known) EXPECT_EQ(engine::Md5Hex(k.input), k.digest) << k.input.size() << " bytes";
}

TEST(Md5, WritesUppercaseWhenAsked) {
    // Same digest as the "abc" row above, so nothing but the case of the letters may differ.
    EXPECT_EQ(engine::Md5Hex("abc", true), "900150983CD24FB0D6963F7D28E17F72");
}

} // namespace
