// What the number edits of the editors take, character by character, and
// the strict readers of their texts: the one home of these rules (trigger
// and device pages, data sets, the settings wizard, the unit's settings, the
// PC's LAN link settings).
#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace qv {

// What an edit lets through, character by character.
enum class CharClass {
    Digits,        // 0-9
    SignedDigits,  // 0-9 and a sign
    Hex,           // 0-9, A-F, a-f
    DecimalNumber, // 0-9, a sign and the decimal point
};
bool AcceptsChar(CharClass cls, wchar_t c);
// What a register value of a data type (DataType) takes: a sign for the
// signed types, hexadecimal digits for the hexadecimal ones, a sign and a
// point for a float, digits for the rest and for a type no box lists.
CharClass CharsOfDataType(int dataType);
// A pasted text with every character the edit refuses taken out.
std::wstring FilterPasted(CharClass cls, const std::wstring& text);

// The digits-only edits (CharClass::Digits), as plain functions a text
// control's filter takes.
bool AcceptsDigitChar(wchar_t c);
std::wstring KeepDigitChars(const std::wstring& pasted);

// Strict readers: the whole text must be the number, nothing around it.
// 1 or more decimal digits, value up to `highest`.
bool ReadDecimal(const std::wstring& text, uint64_t highest, uint64_t& value);
// 1 to maxDigits hexadecimal digits.
bool ReadHex(const std::wstring& text, size_t maxDigits, uint32_t& value);
// The number of a text that is digits only; nothing for an empty text or a
// text with any other character ("1a", "5 ", "1,000", "-3"). Very long
// digit runs stop at UINT64_MAX rather than wrap.
std::optional<uint64_t> ParseDigitText(const std::wstring& text);

} // namespace qv
