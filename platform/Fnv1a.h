// The 64-bit FNV-1a hash: short names for temporary files, and the check sum
// that tells a whole copy from a damaged one.
#pragma once
#include <cstddef>
#include <cstdint>

namespace qv {

constexpr uint64_t kFnv1aStart = 0xcbf29ce484222325u;

// Continues `hash` over the bytes; start with kFnv1aStart.
inline uint64_t Fnv1a64(const void* data, size_t size, uint64_t hash = kFnv1aStart) {
    const auto* p = static_cast<const uint8_t*>(data);
    for (size_t i = 0; i < size; ++i)
        hash = (hash ^ p[i]) * 0x100000001b3u;
    return hash;
}

} // namespace qv
