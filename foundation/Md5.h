#pragma once
// The MD5 digest (RFC 1321) of bytes given in pieces, for the game-box request stamps and file
// checks. Our own, so that the program does not map a cryptography library for it.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class Md5 {
public:
    Md5();
    /// Adds bytes after those given so far.
    void Update(const void* data, size_t size);
    void Update(std::string_view bytes) { Update(bytes.data(), bytes.size()); }
    /// The digest of everything given, as 32 lower-case hex digits; call once.
    std::string HexDigest();
    /// The digest of `bytes` at once.
    static std::string Hex(std::string_view bytes);

private:
    void Block(const uint8_t* block);
    std::array<uint32_t, 4> m_state;
    std::array<uint8_t, 64> m_buffer{};
    uint64_t m_length = 0; // bytes given
};
