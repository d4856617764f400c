// The MD5 digest against the test suite of RFC 1321, and bytes given in pieces.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "foundation/Md5.h"

// Hashes known texts in one call and compares the lowercase hex digests; the second test feeds the
// same bytes through Update in pieces and expects the one-call result.
TEST(Md5Test, DigestsTheReferenceTexts) {
    struct Case {
        std::string text, digest;
    } cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Md5::Hex(c.text), c.digest) << '"' << c.text << '"';
}

TEST(Md5Test, BytesGivenInPiecesDigestAsAtOnce) {
    std::string bytes;
    // 37 is odd, so 256 bytes in a row take 256 different values, zero included.
    for (int i = 0; i < 1000; ++i)
        bytes += char(i * 37 % 256);
    const std::string whole = Md5::Hex(bytes);
    // MD5 works in blocks of 64 bytes: 55 is the longest tail that leaves room for the padding and
    // length, 56 needs another block, 63 to 65 straddle the block size, and 300 spans several
    // blocks.
    for (size_t piece : {1u, 7u, 55u, 56u, 63u, 64u, 65u, 300u}) {
        Md5 md5;
        for (size_t at = 0; at < bytes.size(); at += piece)
            md5.Update(bytes.data() + at, std::min(piece, bytes.size() - at));
        EXPECT_EQ(md5.HexDigest(), whole) << "pieces of " << piece;
    }
}
