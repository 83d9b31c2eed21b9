/*
 * Holds the per-character rules of the number edits and the strict readers of their texts.
 * AcceptsChar is the single check: CharsOfDataType picks its class, while FilterPasted, the digit
 * helpers and ParseDigitText apply it. ReadDecimal and ReadHex refuse an out-of-range text rather
 * than clamp it; ParseDigitText saturates instead.
 */
#include "document/EditChars.h"

#include <limits>

#include "document/HexDigit.h"
#include "document/Records.h"
#include "document/TextChecks.h"

namespace qv {

bool AcceptsChar(CharClass cls, wchar_t c) {
    const bool digit = c >= L'0' && c <= L'9';
    switch (cls) {
    case CharClass::Digits:
        return digit;
    case CharClass::SignedDigits:
        return digit || c == L'-' || c == L'+';
    case CharClass::Hex:
        return digit || (c >= L'A' && c <= L'F') || (c >= L'a' && c <= L'f');
    case CharClass::DecimalNumber:
        return digit || c == L'-' || c == L'+' || c == L'.';
    }
    return false;
}

CharClass CharsOfDataType(int dataType) {
    switch (dataType) {
    case kTypeS16:
    case kTypeS32:
    case kTypeS64:
        return CharClass::SignedDigits;
    case kTypeH16:
    case kTypeH32:
        return CharClass::Hex;
    case kTypeFloat:
        return CharClass::DecimalNumber;
    default:
        return CharClass::Digits;
    }
}

std::wstring FilterPasted(CharClass cls, const std::wstring& text) {
    return KeepAccepted(text, [cls](wchar_t c) { return AcceptsChar(cls, c); });
}

bool ReadDecimal(const std::wstring& text, uint64_t highest, uint64_t& value) {
    if (text.empty())
        return false;
    uint64_t v = 0;
    for (wchar_t c : text) {
        if (c < L'0' || c > L'9')
            return false;
        const uint64_t digit = static_cast<uint64_t>(c - L'0');
        // Overflow is caught before multiplying: with highest 255 and text "256", v is 25 at the
        // last digit and (255 - 6) / 10 is 24, so 25 > 24 refuses. A single digit above highest is
        // refused by the first test.
        if (digit > highest || v > (highest - digit) / 10)
            return false;
        v = v * 10 + digit;
    }
    value = v;
    return true;
}

bool ReadHex(const std::wstring& text, size_t maxDigits, uint32_t& value) {
    // Eight hex digits fill a uint32_t, so maxDigits above 8 is refused; "FFFFFFFF" with maxDigits
    // 8 reads as 0xFFFFFFFF.
    if (text.empty() || text.size() > maxDigits || maxDigits > 8)
        return false;
    uint32_t v = 0;
    for (wchar_t c : text) {
        // Characters above 0x7F are refused before the narrowing cast, so a wide character cannot
        // shrink into something that reads as a hex digit.
        if (c > 0x7F)
            return false;
        const int d = HexDigitValue(static_cast<char>(c));
        if (d < 0)
            return false;
        v = v << 4 | static_cast<uint32_t>(d);
    }
    value = v;
    return true;
}

bool AcceptsDigitChar(wchar_t c) {
    return AcceptsChar(CharClass::Digits, c);
}

std::wstring KeepDigitChars(const std::wstring& pasted) {
    return FilterPasted(CharClass::Digits, pasted);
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
        // Once value reaches kMax it stays there, since (kMax - digit) / 10 is always below kMax.
        value = value > (kMax - digit) / 10 ? kMax : value * 10 + digit;
    }
    return value;
}

} // namespace qv
