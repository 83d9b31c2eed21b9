/*
 * Decides which characters a number edit keeps and turns a digits-only text into a saturating
 * 64-bit number.
 */
#include "editors/shared/DigitEditModel.h"

#include <limits>

#include "document/TextChecks.h"

namespace qv {

bool AcceptsDigitChar(wchar_t c) {
    return c >= L'0' && c <= L'9';
}

std::wstring KeepDigitChars(const std::wstring& pasted) {
    return KeepAccepted(pasted, AcceptsDigitChar);
}

std::optional<uint64_t> ParseDigitText(const std::wstring& text) {
    if (text.empty())
        return std::nullopt;
    constexpr uint64_t kMax = std::numeric_limits<uint64_t>::max();
    uint64_t value = 0;
    for (wchar_t c : text) {
        if (!AcceptsDigitChar(c))
            return std::nullopt;
        const uint64_t digit = static_cast<uint64_t>(c - L'0');
        // Saturates instead of wrapping: with value 1844674407370955161, digit 6 exceeds (kMax -
        // 6) / 10 and gives kMax, while digit 5 gives exactly kMax; once at kMax it stays there.
        value = value > (kMax - digit) / 10 ? kMax : value * 10 + digit;
    }
    return value;
}

} // namespace qv
