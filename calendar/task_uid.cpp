#include "calendar/task_uid.h"

#include <array>
#include <cstdint>

namespace ruru {
namespace {

constexpr std::uint64_t kFnvPrime = 0x100000001b3;

std::uint64_t Fnv1a(std::uint64_t hash, std::string_view bytes)
{
    for (const char byte : bytes) {
        hash ^= static_cast<unsigned char>(byte);
        hash *= kFnvPrime;
    }
    return hash;
}

// splitmix64's finaliser: FNV-1a alone changes few bits for keys that differ only at the end.
std::uint64_t Mixed(std::uint64_t value)
{
    value = (value ^ (value >> 30)) * 0xbf58476d1ce4e5b9;
    value = (value ^ (value >> 27)) * 0x94d049bb133111eb;
    return value ^ (value >> 31);
}

} // namespace

std::string TaskUid(std::string_view listPath, std::size_t position)
{
    // The position after a NUL, which no path holds, so no two (path, position) pairs meet.
    std::string key(listPath);
    key += '\0';
    key += std::to_string(position);
    const std::uint64_t high = Mixed(Fnv1a(0xcbf29ce484222325, key));
    const std::uint64_t low = Mixed(Fnv1a(0x84222325cbf29ce4, key));
    std::array<unsigned char, 16> bytes{};
    for (std::size_t i = 0; i < 8; ++i) {
        bytes[i] = static_cast<unsigned char>(high >> (56 - 8 * i));
        bytes[8 + i] = static_cast<unsigned char>(low >> (56 - 8 * i));
    }
    bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x80); // version 8
    bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80); // the RFC's variant
    constexpr std::string_view kDigits = "0123456789abcdef";
    std::string uid;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10)
            uid += '-';
        uid += kDigits[bytes[i] >> 4];
        uid += kDigits[bytes[i] & 0xF];
    }
    return uid;
}

} // namespace ruru
