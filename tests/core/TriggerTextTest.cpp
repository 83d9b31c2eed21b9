/*
 * Checks the text that describes a trigger's condition in the trigger lists and in the report.
 * Each case fills record kRow of a fresh table, and at times other records or a port's protocol,
 * through small setters that write single fields. TextOf then asks TriggerConditionText for the
 * text in one style. The English cases cover every kind and the Japanese ones the translated words
 * and code-page names. Further tests cover the reference to another trigger and indexes outside
 * the table, each with its language set by ScopedLanguage.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "document/TriggerText.h"
#include "tests/core/LanguageFixture.h"

namespace qv {
namespace {

using test::ScopedLanguage;

// No case uses this record as a combination operand (0, 1, 2, 3, 6, 127, 128, 255), so an
// operand's name never overwrites the record under test.
constexpr size_t kRow = 10; // the record under test; others serve as operands

// The field is zeroed first, and at most kNameWidth bytes are copied. A name as long as the field
// is stored with no zero after it, and a longer one is cut.
void SetName(TriggerRecord& r, const char* bytes) {
    std::memset(r.data() + trig::kName, 0, kNameWidth);
    std::memcpy(r.data() + trig::kName, bytes, std::min(std::strlen(bytes), kNameWidth));
}

// Ports are 1-based here while PortRecordOffset takes a 0-based index. In the cases below,
// protocol 1 switches that port's addresses to the function-code form.
void SetProtocol(UnitBlock& unit, int port, uint8_t protocol) {
    unit.SetU8(unit::PortRecordOffset(port - 1) + portrec::kProtocol, protocol);
}

// A contact or register watched on a port, station and code.
void Watch(TriggerRecord& r, TriggerKind kind, uint8_t port, uint8_t station, uint8_t code,
           uint32_t address) {
    r.SetU8(trig::kKind, kind);
    r.SetU8(trig::kPort, port);
    r.SetU8(trig::kStation, station);
    r.SetU8(trig::kArea, code);
    r.SetU32(trig::kAddress, address);
}

// Each value is split into a low and a high 32-bit word. Narrower types read only the low word, so
// 0xFFFFFFFF as 16-bit signed prints -1.
void Compare(TriggerRecord& r, uint8_t type, uint8_t op, uint64_t first, uint64_t second = 0) {
    r.SetU8(trig::kRegDataType, type);
    r.SetU8(trig::kRegCompare, op);
    r.SetU32(trig::kRegValue1Low, static_cast<uint32_t>(first));
    r.SetU32(trig::kRegValue1High, static_cast<uint32_t>(first >> 32));
    r.SetU32(trig::kRegValue2Low, static_cast<uint32_t>(second));
    r.SetU32(trig::kRegValue2High, static_cast<uint32_t>(second >> 32));
}

// In the cases, unit 0 counts seconds, 1 minutes and 2 hours, and parts below the unit are
// dropped. Align 0 prints Aligned and any other value Free.
void Cycle(TriggerRecord& r, uint8_t d, uint8_t h, uint8_t m, uint8_t s, uint8_t unit,
           uint8_t align) {
    r.SetU8(trig::kKind, kTriggerCycle);
    r.SetU8(trig::kCycleDays, d);
    r.SetU8(trig::kCycleHours, h);
    r.SetU8(trig::kCycleMinutes, m);
    r.SetU8(trig::kCycleSeconds, s);
    r.SetU8(trig::kCycleUnit, unit);
    r.SetU8(trig::kCycleAlign, align);
}

// Repeat 0 to 6 gives every minute, hour, week, day, month, year and once. Year 24 prints 2024,
// and day 32 prints the last day. Weekdays is a mask with bit 0 Sunday: 0x85 gives Sun Tue, and
// bit 7 adds nothing.
void Date(TriggerRecord& r, uint8_t repeat, uint8_t year, uint8_t month, uint8_t day, uint8_t h,
          uint8_t m, uint8_t s, uint8_t weekdays = 0) {
    r.SetU8(trig::kKind, kTriggerDate);
    r.SetU8(trig::kDateRepeat, repeat);
    r.SetU8(trig::kDateYear, year);
    r.SetU8(trig::kDateMonth, month);
    r.SetU8(trig::kDateDay, day);
    r.SetU8(trig::kDateHour, h);
    r.SetU8(trig::kDateMinute, m);
    r.SetU8(trig::kDateSecond, s);
    r.SetU8(trig::kDateWeekdays, weekdays);
}

// Operands are 0-based indexes printed 1-based. Operator 0 is AND, 1 is OR, and 2 prints no word
// between two spaces.
void Combine(TriggerRecord& r, uint8_t first, uint8_t op, uint8_t second) {
    r.SetU8(trig::kKind, kTriggerCombination);
    r.SetU8(trig::kCombiFirst, first);
    r.SetU8(trig::kCombiOperator, op);
    r.SetU8(trig::kCombiSecond, second);
}

// fill gets the table, the record under test and the unit, so a case can name operand records or
// set a port's protocol.
struct TextCase {
    const char* what;
    void (*fill)(TriggerTable& table, TriggerRecord& r, UnitBlock& unit);
    const wchar_t* list;
    const wchar_t* report; // nullptr: as the list
};

// clang-format off
const TextCase kEnglishCases[] = {
    // cycle: the period counted in its unit, the parts below the unit ignored
    {"cycle 90 min", [](TriggerTable&, TriggerRecord& r, UnitBlock&) { Cycle(r, 0, 1, 30, 59, 1, 0); },
     L"90min Aligned", nullptr},
    {"cycle in seconds", [](TriggerTable&, TriggerRecord& r, UnitBlock&) { Cycle(r, 0, 0, 15, 0, 0, 0); },
     L"900s Aligned", nullptr},
    {"cycle in hours", [](TriggerTable&, TriggerRecord& r, UnitBlock&) { Cycle(r, 1, 2, 3, 4, 2, 1); },
     L"26h Free", nullptr},
    {"cycle of an unknown unit", [](TriggerTable&, TriggerRecord& r, UnitBlock&) { Cycle(r, 0, 0, 15, 0, 3, 7); },
     L"0 Free", nullptr},
    // date by repeat type
    {"every minute", [](TriggerTable&, TriggerRecord& r, UnitBlock&) { Date(r, 0, 0, 0, 0, 0, 0, 5); },
     L"Every minute __:__:05", nullptr},
    {"every hour", [](TriggerTable&, TriggerRecord& r, UnitBlock&) { Date(r, 1, 0, 0, 0, 3, 7, 5); },
     L"Every hour __:07:05", nullptr},
    {"every week", [](TriggerTable&, TriggerRecord& r, UnitBlock&) { Date(r, 2, 0, 0, 0, 8, 5, 0, 0x85); },
     L"Every week Sun Tue  08:05:00", nullptr},
    {"every week, no day", [](TriggerTable&, TriggerRecord& r, UnitBlock&) { Date(r, 2, 0, 0, 0, 8, 5, 0); },
     L"Every week  08:05:00", nullptr},
    {"every day", [](TriggerTable&, TriggerRecord& r, UnitBlock&) { Date(r, 3, 0, 0, 0, 23, 59, 0); },
     L"Every day 23:59:00", nullptr},
    {"every month, last day", [](TriggerTable&, TriggerRecord& r, UnitBlock&) { Date(r, 4, 0, 0, 32, 8, 5, 0); },
     L"Every month __/__/Last day 08:05:00", nullptr},
    {"every year", [](TriggerTable&, TriggerRecord& r, UnitBlock&) { Date(r, 5, 0, 12, 1, 0, 0, 0); },
     L"Every year __/12/01 00:00:00", nullptr},
    {"once", [](TriggerTable&, TriggerRecord& r, UnitBlock&) { Date(r, 6, 24, 3, 1, 8, 30, 0); },
     L"Once 2024/03/01 08:30:00", nullptr},
    {"unknown repeat", [](TriggerTable&, TriggerRecord& r, UnitBlock&) { Date(r, 7, 24, 3, 1, 8, 30, 0); },
     L"", nullptr},
    // contact: area form, function-code form of the trigger's own port
    {"contact on the unit", [](TriggerTable&, TriggerRecord& r, UnitBlock& u) {
         // Port 0 is the unit itself, so port 1's protocol does not apply. The area form prints
         // 26*16+5 as word 26 and hex bit 5, giving R265.
         SetProtocol(u, 1, 1); Watch(r, kTriggerContact, 0, 9, 2, 26 * 16 + 5); },
     L"Internal R265 Turns ON (OFF→ON) ", nullptr},
    {"contact, area form", [](TriggerTable&, TriggerRecord& r, UnitBlock&) {
         // Area code 0 prints X with the address. Condition 3 is the ON duration, its count read
         // as seconds.
         Watch(r, kTriggerContact, 1, 5, 0, 5); r.SetU8(trig::kContactCondition, 3);
         r.SetU32(trig::kContactCount, 10); },
     L"Serial port 1 St.05 X5 ON duration 10s", nullptr},
    {"contact, function codes", [](TriggerTable&, TriggerRecord& r, UnitBlock& u) {
         // Port 1 runs protocol 1, so code 2 is a function code. The list shows the code's name
         // and then the code with six hex digits (02001A); the report shows only the digits.
         SetProtocol(u, 1, 1); Watch(r, kTriggerContact, 1, 5, 2, 0x1A);
         r.SetU8(trig::kContactCondition, 4); r.SetU32(trig::kContactCount, 4000000000u); },
     L"Serial port 1 St.05 02: Read Discrete Inputs02001A ON count 4000000000 times",
     L"Serial port 1 St.05 02001A ON count 4000000000 times"},
    {"contact reads its own port's protocol", [](TriggerTable&, TriggerRecord& r, UnitBlock& u) {
         // Port 1 has the protocol, but the trigger watches port 2, so the area form stays. Code 1
         // prints Y, and 100 = 6*16+4 gives Y64.
         SetProtocol(u, 1, 1); Watch(r, kTriggerContact, 2, 12, 1, 100); },
     L"Serial port 2 St.12 Y64 Turns ON (OFF→ON) ", nullptr},
    {"contact of unknown codes", [](TriggerTable&, TriggerRecord& r, UnitBlock&) {
         // Port 7, code 200 and condition 9 leave only the address between the separating spaces.
         Watch(r, kTriggerContact, 7, 3, 200, 0); r.SetU8(trig::kContactCondition, 9); },
     L" 0  ", nullptr},
    // register: every data type, one or two values, both forms
    {"16-bit signed", [](TriggerTable&, TriggerRecord& r, UnitBlock&) {
         // Type 0 is 16-bit signed and operator 0 prints =.
         Watch(r, kTriggerRegister, 0, 0, 13, 100); Compare(r, 0, 0, 0xFFFFFFFFu); },
     L"Internal WR100 16-bit signed integer =-1", nullptr},
    {"16-bit hexadecimal", [](TriggerTable&, TriggerRecord& r, UnitBlock&) {
         // 16-bit hexadecimal pads to four digits, and operator 3 prints <>.
         Watch(r, kTriggerRegister, 0, 0, 13, 100); Compare(r, 2, 3, 0xFF); },
     L"Internal WR100 16-bit hexadecimal <>00FF", nullptr},
    {"32-bit unsigned, two values", [](TriggerTable&, TriggerRecord& r, UnitBlock&) {
         // Operator 2 (<=) takes two values, and the second prints as the full unsigned 32-bit
         // number. Code 15 is DT.
         Watch(r, kTriggerRegister, 1, 1, 15, 7); Compare(r, 4, 2, 10, 4294967295u); },
     L"Serial port 1 St.01 DT7 32-bit unsigned integer <=10 4294967295", nullptr},
    {"32-bit hexadecimal", [](TriggerTable&, TriggerRecord& r, UnitBlock&) {
         Watch(r, kTriggerRegister, 0, 0, 15, 0); Compare(r, 5, 0, 0xDEADBEEFu); },
     L"Internal DT0 32-bit hexadecimal =DEADBEEF", nullptr},
    {"float, two values", [](TriggerTable&, TriggerRecord& r, UnitBlock&) {
         // 0x3FC00000 and 0xC0100000 are the IEEE 754 single-precision bits of 1.5 and -2.25, and
         // operator 1 (>=) prints both values.
         Watch(r, kTriggerRegister, 0, 0, 13, 1); Compare(r, 6, 1, 0x3FC00000u, 0xC0100000u); },
     L"Internal WR1 32-bit floating point >=1.5 -2.25", nullptr},
    {"64-bit signed uses the high words", [](TriggerTable&, TriggerRecord& r, UnitBlock&) {
         // 64-bit types join the high and low words: all ones prints -1, and 0x100000000 prints
         // 4294967296.
         Watch(r, kTriggerRegister, 0, 0, 13, 1); Compare(r, 7, 1, ~0ull, 0x100000000ull); },
     L"Internal WR1 64-bit signed integer >=-1 4294967296", nullptr},
    {"64-bit unsigned", [](TriggerTable&, TriggerRecord& r, UnitBlock&) {
         Watch(r, kTriggerRegister, 0, 0, 13, 1); Compare(r, 8, 0, ~0ull); },
     L"Internal WR1 64-bit unsigned integer =18446744073709551615", nullptr},
    {"previous value replaces the single value", [](TriggerTable&, TriggerRecord& r, UnitBlock&) {
         // Option 1 with a one-value operator prints "previous value" in place of 5.
         Watch(r, kTriggerRegister, 0, 0, 13, 1); Compare(r, 3, 3, 5); r.SetU8(trig::kRegOption, 1); },
     L"Internal WR1 32-bit signed integer <>previous value", nullptr},
    {"previous value never replaces two values", [](TriggerTable&, TriggerRecord& r, UnitBlock&) {
         // Operator 1 takes two values, so option 1 changes nothing.
         Watch(r, kTriggerRegister, 0, 0, 13, 1); Compare(r, 3, 1, 5, 6); r.SetU8(trig::kRegOption, 1); },
     L"Internal WR1 32-bit signed integer >=5 6", nullptr},
    {"register, function codes and marker", [](TriggerTable&, TriggerRecord& r, UnitBlock& u) {
         // Bracket 1 adds [×] in the report only. Station 247 prints whole, while small stations
         // pad to two digits.
         SetProtocol(u, 2, 1); Watch(r, kTriggerRegister, 2, 247, 3, 0x64); Compare(r, 1, 0, 7);
         r.SetU8(trig::kRegBracket, 1); },
     L"Serial port 2 St.247 03: Read Holding Registers030064 16-bit unsigned integer =7",
     L"Serial port 2 St.247 030064 16-bit unsigned integer [×] =7"},
    {"a wide address keeps all its digits", [](TriggerTable&, TriggerRecord& r, UnitBlock& u) {
         // 0x12345 needs five hex digits and keeps all of them.
         SetProtocol(u, 2, 1); Watch(r, kTriggerRegister, 2, 1, 4, 0x12345); Compare(r, 1, 0, 7); },
     L"Serial port 2 St.01 04: Read Input Registers0412345 16-bit unsigned integer =7",
     L"Serial port 2 St.01 0412345 16-bit unsigned integer =7"},
    {"register word address beyond 31 bits", [](TriggerTable&, TriggerRecord& r, UnitBlock&) {
         // The full 32-bit address prints unsigned, and bracket 2 adds nothing to either style.
         Watch(r, kTriggerRegister, 0, 0, 13, 0xFFFFFFFFu); Compare(r, 1, 0, 7);
         r.SetU8(trig::kRegBracket, 2); },
     L"Internal WR4294967295 16-bit unsigned integer =7", nullptr},
    {"register of unknown codes", [](TriggerTable&, TriggerRecord& r, UnitBlock&) {
         // With code 99, type 9 and operator 4, only the address 5 remains between the spaces;
         // port and station print nothing.
         Watch(r, kTriggerRegister, 3, 1, 99, 5); Compare(r, 9, 4, 5); },
     L" 5  ", nullptr},
    // combination: operands are 0-based record indexes
    {"combination AND", [](TriggerTable& t, TriggerRecord& r, UnitBlock&) {
         // Records 2 and 6 print as No.3 and No.7 with their names.
         SetName(t[2], "Alpha"); SetName(t[6], "Beta"); Combine(r, 2, 0, 6); },
     L"No.3(Alpha) AND No.7(Beta)", nullptr},
    {"combination OR, empty name", [](TriggerTable& t, TriggerRecord& r, UnitBlock&) {
         // Record 0 has no name, so its brackets stay empty.
         SetName(t[3], "Pump"); Combine(r, 0, 1, 3); },
     L"No.1() OR No.4(Pump)", nullptr},
    {"combination, last record, full name", [](TriggerTable& t, TriggerRecord& r, UnitBlock&) {
         // The 32-byte name fills its field and prints in full in the list. The report leaves it
         // out because No.256 lies past the triggers it names.
         SetName(t[255], "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345"); t[255].SetU8(trig::kKind, 1);
         Combine(r, 255, 2, 255); },
     L"No.256(ABCDEFGHIJKLMNOPQRSTUVWXYZ012345)  No.256(ABCDEFGHIJKLMNOPQRSTUVWXYZ012345)",
     L"No.256()  No.256()"},
    // the report names triggers 1 to 128 only
    {"combination across the report's last trigger", [](TriggerTable& t, TriggerRecord& r, UnitBlock&) {
         // Record 127 is the report's last named trigger (No.128), and record 128 the first it
         // leaves unnamed.
         SetName(t[127], "Last"); SetName(t[128], "Beyond"); Combine(r, 127, 0, 128); },
     L"No.128(Last) AND No.129(Beyond)", L"No.128(Last) AND No.129()"},
    // kinds without a condition
    {"no kind", [](TriggerTable&, TriggerRecord& r, UnitBlock&) { SetName(r, "Named"); Date(r, 3, 0, 0, 0, 1, 1, 1);
         // Kind 0 gives no text even though the name and date fields are filled.
         r.SetU8(trig::kKind, 0); },
     L"", nullptr},
    {"unknown kind", [](TriggerTable&, TriggerRecord& r, UnitBlock&) { Cycle(r, 0, 0, 1, 0, 1, 0);
         // Kind 6 is not a known kind and gives no text, whatever its cycle fields hold.
         r.SetU8(trig::kKind, 6); },
     L"", nullptr},
};
// clang-format on

std::wstring TextOf(const TextCase& c, const TriggerTextStyle& style, uint32_t codePage) {
    // Each call fills its own table and unit, so the list and report texts of a case come from the
    // same fill and share nothing.
    TriggerTable table;
    UnitBlock unit;
    c.fill(table, table[kRow], unit);
    return TriggerConditionText(table, kRow, unit, codePage, style);
}

// Each case is checked in both styles, and SCOPED_TRACE names the case in any failure.
TEST(TriggerText, EveryKindInEnglishForListAndReport) {
    ScopedLanguage lang(test::kEnglish);
    for (const TextCase& c : kEnglishCases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(TextOf(c, kTriggerListStyle, kCodePageJapanese), c.list);
        EXPECT_EQ(TextOf(c, kTriggerReportStyle, kCodePageJapanese), c.report ? c.report : c.list);
    }
}

// clang-format off
const TextCase kJapaneseCases[] = {
    {"cycle", [](TriggerTable&, TriggerRecord& r, UnitBlock&) { Cycle(r, 0, 1, 30, 0, 1, 0); },
     L"90分 定刻", nullptr},
    {"every week", [](TriggerTable&, TriggerRecord& r, UnitBlock&) { Date(r, 2, 0, 0, 0, 8, 5, 0, 0x41); },
     L"毎週 日 土  08:05:00", nullptr},
    {"every month, last day", [](TriggerTable&, TriggerRecord& r, UnitBlock&) { Date(r, 4, 0, 0, 32, 8, 5, 0); },
     L"毎月 __/__/末日 08:05:00", nullptr},
    {"contact count", [](TriggerTable&, TriggerRecord& r, UnitBlock&) {
         // Condition 4 is the ON count, and the Japanese text closes the count with 回.
         Watch(r, kTriggerContact, 1, 5, 0, 5); r.SetU8(trig::kContactCondition, 4);
         r.SetU32(trig::kContactCount, 3); },
     L"シリアルポート1 局05 X5 ON回数 3回", nullptr},
    {"register, previous value", [](TriggerTable&, TriggerRecord& r, UnitBlock&) {
         // Previous value prints as 前回値 after ≠, which takes the place of <>.
         Watch(r, kTriggerRegister, 0, 0, 13, 1); Compare(r, 3, 3, 5); r.SetU8(trig::kRegOption, 1); },
     L"本体 WR1 32ビット符号付き整数 ≠前回値", nullptr},
    {"combination of code-page names", [](TriggerTable& t, TriggerRecord& r, UnitBlock&) {
         // Names are stored as bytes of the document's code page, two bytes per character here,
         // and are converted to wide text for the reference.
         SetName(t[0], "\x89\xB7\x93\x78"); SetName(t[1], "\x88\xB3\x97\xCD"); Combine(r, 0, 1, 1); },
     L"No.1(温度) OR No.2(圧力)", nullptr},
};
// clang-format on

TEST(TriggerText, JapaneseTextsAndNames) {
    // Only the list style is checked for Japanese.
    ScopedLanguage lang(test::kJapanese);
    for (const TextCase& c : kJapaneseCases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(TextOf(c, kTriggerListStyle, kCodePageJapanese), c.list);
    }
}

// The lists name every record; the report only the triggers a user can set
// up, and on some lines with blanks inside the brackets.
TEST(TriggerText, OneReferenceForTheListsAndTheReport) {
    // Every record is named T plus its 1-based number, so the text shows which record's name was
    // taken.
    auto table = std::make_unique<TriggerTable>();
    for (size_t i = 0; i < TriggerTable::kCount; ++i)
        SetName((*table)[i], ("T" + std::to_string(i + 1)).c_str());
    // named is the highest 1-based number whose name is printed: all kCount records for the lists,
    // kReportTriggerCount for the report.
    constexpr size_t kLists = TriggerTable::kCount, kReport = kReportTriggerCount;
    constexpr TriggerRefLook kTight = TriggerRefLook::Tight, kSpaced = TriggerRefLook::Spaced;
    struct Case {
        long long number;
        size_t named;
        TriggerRefLook look;
        const wchar_t* text;
    } cases[] = {
        {3, kLists, kTight, L"No.3(T3)"},        {3, kReport, kSpaced, L"No.3( T3 )"},
        {0, kLists, kTight, L"No.0()"},          {0, kReport, kSpaced, L"No.0(  )"},
        {128, kReport, kTight, L"No.128(T128)"}, {129, kReport, kTight, L"No.129()"},
        {200, kLists, kTight, L"No.200(T200)"},  {200, kReport, kSpaced, L"No.200(  )"},
        {256, kLists, kTight, L"No.256(T256)"},  {257, kLists, kTight, L"No.257()"},
    };
    // Number 0 and numbers above named print empty brackets. Spaced puts a blank on each side of
    // the name, which gives two blanks when the name is empty.
    for (const Case& c : cases)
        EXPECT_EQ(TriggerRefText(*table, c.number, kCodePageJapanese, c.named, c.look), c.text)
            << c.number << " of " << c.named;
}

// Every record holds a valid cycle, so an empty text can only come from the index check. Indexes
// -1, 256 and 100000 lie outside the records, while 255 still gives its text.
TEST(TriggerText, IndexOutsideTheTableGivesNoText) {
    ScopedLanguage lang(test::kEnglish);
    TriggerTable table;
    UnitBlock unit;
    for (TriggerRecord& r : table.records)
        Cycle(r, 0, 0, 1, 0, 1, 0);
    for (int index : {-1, 256, 100000})
        EXPECT_EQ(TriggerConditionText(table, index, unit, kCodePageJapanese, kTriggerListStyle),
                  L"")
            << index;
    EXPECT_EQ(TriggerConditionText(table, 255, unit, kCodePageJapanese, kTriggerListStyle),
              L"1min Aligned");
}

} // namespace
} // namespace qv
