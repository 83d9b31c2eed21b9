/*
 * Converts between UTF-8 bytes and wide strings, one code point per wchar_t, with no surrogate
 * pairs. When decoding, overlong forms, surrogates, values above U+10FFFF and broken sequences
 * become U+FFFD; when encoding, surrogate and out-of-range values are replaced the same way.
 */
#include "platform/Utf8.h"

namespace qv {

std::wstring Utf8ToWide(const std::string& s) {
    std::wstring out;
    // Each code point uses at least one input byte, so the result never has more characters than
    // the input has bytes.
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        int extra = 0;
        char32_t cp = 0;
        if (c < 0x80) {
            cp = c;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            cp = c & 0x07;
        } else {
            out += L'\xFFFD';
            ++i;
            continue;
        }
        bool ok = true;
        size_t j = 1;
        for (; ok && j <= static_cast<size_t>(extra); ++j) {
            if (i + j >= s.size()) {
                ok = false;
                break;
            }
            const unsigned char d = static_cast<unsigned char>(s[i + j]);
            if ((d & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (d & 0x3F);
        }
        static const char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
        // kMin rejects overlong forms: C0 80 decodes to 0, which is below 0x80, so both bytes
        // become a single U+FFFD.
        if (!ok || cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out += L'\xFFFD';
            // On a broken sequence only the lead byte and the good continuation bytes are skipped:
            // for E2 82 41, j is 2, so 41 is read again and decodes as 'A'.
            i += ok ? static_cast<size_t>(extra) + 1 : j;
            continue;
        }
        out += static_cast<wchar_t>(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

std::string WideToUtf8(const std::wstring& w) {
    std::string out;
    out.reserve(w.size());
    for (wchar_t wc : w) {
        char32_t c = static_cast<char32_t>(wc);
        // A negative wchar_t converts to a huge char32_t, so it also becomes U+FFFD, which encodes
        // as EF BF BD.
        if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF))
            c = 0xFFFD;
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

} // namespace qv
