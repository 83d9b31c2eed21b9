/*
 * Formats printf-style into a byte buffer and widens each byte to one character; the hexadecimal
 * helper is built on that, so HexText(0x1A, 4) gives "001A".
 */
#include "document/TextFormat.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace qv {

std::wstring Printf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list again;
    // The first vsnprintf consumes args, so the copy feeds a second pass: a 200-character text
    // returns 200, the buffer grows to 201, and the text is printed again.
    va_copy(again, args);
    // Most texts fit here; a longer one is printed again into a buffer of its size.
    std::vector<char> buffer(128);
    int n = std::vsnprintf(buffer.data(), buffer.size(), format, args);
    va_end(args);
    if (n >= 0 && static_cast<size_t>(n) >= buffer.size()) {
        buffer.resize(static_cast<size_t>(n) + 1);
        n = std::vsnprintf(buffer.data(), buffer.size(), format, again);
    }
    va_end(again);
    std::wstring out;
    if (n <= 0)
        return out;
    out.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
        out += static_cast<wchar_t>(static_cast<unsigned char>(buffer[static_cast<size_t>(i)]));
    return out;
}

std::wstring HexText(uint32_t value, int digits) {
    return Printf("%0*X", digits, static_cast<unsigned>(value));
}

} // namespace qv
