// The program's one printf for shown texts and its hexadecimal.
#include <gtest/gtest.h>

#include <string>

#include "document/TextFormat.h"

namespace qv {
namespace {

// Each Printf runs while the case array is built, and the results are compared afterwards. The
// 300-character word and the 200-digit zero padding go past a first buffer. The 0xB5 case checks
// that one byte above ASCII becomes the wide character of the same value, not a decoded sequence.
TEST(TextFormat, PrintfPrintsAsPrintfDoesIntoWideText) {
    // Kept alive for the whole test so its c_str() is valid while the cases are formatted.
    const std::string longWord(300, 'x');
    struct Case {
        std::wstring text, expected;
    } cases[] = {
        {Printf("%02u", 7u), L"07"},
        {Printf("%d / %d", 3, 300), L"3 / 300"},
        {Printf("%X/%02X", 0x2024u, 5u), L"2024/05"},
        {Printf("%5d|%-4d|%+d", 42, 7, -3), L"   42|7   |-3"},
        {Printf("%lld", -9223372036854775807LL - 1), L"-9223372036854775808"},
        {Printf("%.6e", 12345678.0), L"1.234568e+07"},
        {Printf("%.*f", 2, 3.14159), L"3.14"},
        {Printf("100%%"), L"100%"},
        {Printf("%s", ""), L""},
        // Longer than the first buffer: nothing is cut.
        {Printf("<%s>", longWord.c_str()), L"<" + std::wstring(300, L'x') + L">"},
        {Printf("%0200d", 1), std::wstring(199, L'0') + L"1"},
        // A byte above ASCII stays one character.
        {Printf("%s", "\xB5"), std::wstring(1, static_cast<wchar_t>(0xB5))},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.text, c.expected);
}

// HexText pads with zeros up to the asked digits but never cuts. 0xABCDE with 4 digits keeps all
// 5, and 0 with 0 digits still gives one "0".
TEST(TextFormat, HexTextIsUpperCaseWithAtLeastItsDigits) {
    struct Case {
        uint32_t value;
        int digits;
        const wchar_t* text;
    } cases[] = {
        {0, 0, L"0"},
        {0, 4, L"0000"},
        {0x1a, 2, L"1A"},
        {0x3, 2, L"03"},
        {0x64, 4, L"0064"},
        {0xABCDE, 4, L"ABCDE"},
        {0xFFFFFFFFu, 4, L"FFFFFFFF"},
        {0xFFFFFFFFu, 10, L"00FFFFFFFF"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HexText(c.value, c.digits), c.text) << c.value << "/" << c.digits;
}

} // namespace
} // namespace qv
