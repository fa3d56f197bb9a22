// SHA-1 (FIPS 180-4) without OpenSSL, for the web build (engine/platform/Sha1.cpp is the native
// one on OpenSSL's libcrypto).
#include <array>
#include <cstdint>

#include "engine/platform/Sha1.h"

namespace engine {

namespace {

// n must lie between 1 and 31, since a shift by 32 is undefined; the calls here use 1, 5 and 30.
std::uint32_t rotl(std::uint32_t x, int n) {
    return (x << n) | (x >> (32 - n));
}

// Mixes one 64-byte block into h in place. Sums are meant to wrap at 32 bits, which the unsigned
// type guarantees.
void compress(std::array<std::uint32_t, 5>& h, const unsigned char* block) {
    std::uint32_t w[80];
    // Bytes are joined most significant first whatever the byte order of the machine: 61 62 63 80
    // in hex becomes 0x61626380.
    for (int i = 0; i < 16; ++i)
        w[i] = std::uint32_t(block[4 * i]) << 24 | std::uint32_t(block[4 * i + 1]) << 16 |
               std::uint32_t(block[4 * i + 2]) << 8 | std::uint32_t(block[4 * i + 3]);
    for (int i = 16; i < 80; ++i)
        w[i] = rotl(w[i - 3] ^ w[i - 8] ^ w[i - 14] ^ w[i - 16], 1);
    std::uint32_t a = h[0], b = h[1], c = h[2], d = h[3], e = h[4];
    for (int i = 0; i < 80; ++i) {
        std::uint32_t f, k;
        if (i < 20) {
            f = (b & c) | (~b & d);
            k = 0x5A827999;
        } else if (i < 40) {
            f = b ^ c ^ d;
            k = 0x6ED9EBA1;
        } else if (i < 60) {
            f = (b & c) | (b & d) | (c & d);
            k = 0x8F1BBCDC;
        } else {
            f = b ^ c ^ d;
            k = 0xCA62C1D6;
        }
        const std::uint32_t t = rotl(a, 5) + f + e + k + w[i];
        e = d;
        d = c;
        c = rotl(b, 30);
        b = a;
        a = t;
    }
    h[0] += a;
    h[1] += b;
    h[2] += c;
    h[3] += d;
    h[4] += e;
}

}  // namespace

std::string sha1Hex(std::string_view text, bool upperCase) {
    std::array<std::uint32_t, 5> h{0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    std::size_t full = text.size() / 64;
    for (std::size_t i = 0; i < full; ++i)
        compress(h, bytes + 64 * i);
    // Room for the leftover bytes, the 0x80 marker and the length. The zeros set here are the
    // padding between marker and length.
    unsigned char tail[128] = {};
    const std::size_t rest = text.size() - 64 * full;
    for (std::size_t i = 0; i < rest; ++i)
        tail[i] = bytes[64 * full + i];
    tail[rest] = 0x80;
    // The marker and the 8 length bytes need 9 more bytes: 55 leftover bytes just fill one block
    // (64), while 56 need a second.
    const std::size_t tailBlocks = rest + 9 > 64 ? 2 : 1;
    const std::uint64_t bits = std::uint64_t(text.size()) * 8;
    // Writes the length in bits backwards from the end of the last block, so it reads most
    // significant byte first. For "abc" the last byte is 24 and the other seven are 0.
    for (int i = 0; i < 8; ++i)
        tail[tailBlocks * 64 - 1 - i] = static_cast<unsigned char>(bits >> (8 * i));
    for (std::size_t i = 0; i < tailBlocks; ++i)
        compress(h, tail + 64 * i);
    const char* digits = upperCase ? "0123456789ABCDEF" : "0123456789abcdef";
    std::string out;
    out.reserve(40);
    // Five words of eight digits give 40 characters; shifting from 28 down to 0 puts the highest
    // digit first.
    for (std::uint32_t word : h)
        for (int shift = 28; shift >= 0; shift -= 4)
            out.push_back(digits[(word >> shift) & 15]);
    return out;
}

}  // namespace engine
