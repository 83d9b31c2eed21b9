/*
 * Builds the one-line condition texts of trigger records and the names of triggers.
 * TriggerConditionText picks a builder by the record's kind byte. Each builder reads its fields
 * through the record's U8 and U32 accessors. It joins formatted numbers with message texts looked
 * up by id in the active string table, so those parts come out empty when no table is active. The
 * style passed in decides function-code naming, the register marker and how many triggers a
 * combination may name.
 */
#include "document/TriggerText.h"

#include <algorithm>

#include "document/CodePageText.h"
#include "document/CodeText.h"
#include "document/CyclePeriod.h"
#include "document/PlaceText.h"
#include "document/StringTable.h"
#include "document/TextFormat.h"
#include "document/ValueText.h"

namespace qv {

namespace {

// The repeat byte picks one of seven consecutive messages, type 3 using kMsgRepeatFirst + 3.
constexpr unsigned kMsgRepeatFirst = 4001; // 4001..4007: repeat types 0..6
constexpr int kRepeatTypes = 7;
constexpr unsigned kMsgSeconds = 4060; // 4060..4062: cycle units 0..2
constexpr unsigned kMsgTimes = 4063;
constexpr unsigned kMsgWeekdayFirst = 4064; // 4064..4070: weekday bits 0..6
constexpr unsigned kMsgLastDay = 4071;
constexpr unsigned kMsgPreviousValue = 4079;
constexpr unsigned kMsgAligned = 5145, kMsgFree = 5146;

// A day byte of 32 is printed as the last-day message instead of two digits.
constexpr uint8_t kLastDayOfMonth = 32;
constexpr int kCountSeconds = 3, kCountTimes = 4; // contact conditions with a count

// Pads to two digits with a leading zero: 5 gives "05", while 123 keeps all three digits.
std::wstring Two(unsigned value) {
    return Printf("%02u", value);
}

// The place a contact or register trigger watches.
std::wstring WatchedPlace(const TriggerRecord& r, bool contact, const UnitBlock& unit,
                          const TriggerTextStyle& style) {
    return PlaceText(r.U8(trig::kPort), r.U8(trig::kStation), r.U8(trig::kArea),
                     r.U32(trig::kAddress), contact, unit,
                     style.funcCodeName ? CodeNaming::NameJoined : CodeNaming::DigitsOnly);
}

// Only conditions 3 and 4 carry a count. A count of 10 with condition 4 gives "10" followed by the
// times message; any other condition leaves this part empty.
std::wstring CountText(const TriggerRecord& r) {
    const int condition = r.U8(trig::kContactCondition);
    if (condition != kCountSeconds && condition != kCountTimes)
        return {};
    return Printf("%u", r.U32(trig::kContactCount)) +
           ResString(condition == kCountSeconds ? kMsgSeconds : kMsgTimes);
}

// Puts the high word above the low one, so high 1 and low 2 make 0x100000002; the data-type byte
// decides which width is formatted.
std::wstring ValueText(const TriggerRecord& r, size_t low, size_t high) {
    const uint32_t value32 = r.U32(low);
    const uint64_t value64 = static_cast<uint64_t>(r.U32(high)) << 32 | value32;
    return FormatValueByType(r.U8(trig::kRegDataType), value32, value64);
}

// Operators 0 and 3 take one operand, or the previous-value message when bit 0 of the option byte
// is set. Operators 1 and 2 take two values separated by a blank. Any other operator drops the
// operator name as well.
std::wstring ComparisonText(const TriggerRecord& r) {
    const int op = r.U8(trig::kRegCompare);
    const std::wstring opName = GetCompareOpName(op);
    switch (op) {
    case 0:
    case 3:
        return opName + ((r.U8(trig::kRegOption) & 1)
                             ? ResString(kMsgPreviousValue)
                             : ValueText(r, trig::kRegValue1Low, trig::kRegValue1High));
    case 1:
    case 2:
        return opName + ValueText(r, trig::kRegValue1Low, trig::kRegValue1High) + L" " +
               ValueText(r, trig::kRegValue2Low, trig::kRegValue2High);
    default:
        return {};
    }
}

// Walks bits 0 to 6 in order, so bits 0x05 list weekday messages 0 and 2, each followed by a
// blank; bit 7 is ignored.
std::wstring WeekdayList(uint8_t bits) {
    std::wstring list;
    for (unsigned b = 0; b < 7; ++b)
        if (bits & (1u << b))
            list += ResString(kMsgWeekdayFirst + b) + L" ";
    return list;
}

} // namespace

std::wstring TriggerNameText(const TriggerRecord& record, uint32_t codePage) {
    return ReadTextField(record.data() + trig::kName, kNameWidth, codePage);
}

// A unit code above 2 leaves the unit name out but still prints the period; align byte 0 picks the
// aligned message, and any other value the free one.
std::wstring CycleTriggerText(const TriggerRecord& r) {
    const int unit = r.U8(trig::kCycleUnit);
    const std::wstring unitName =
        unit <= 2 ? ResString(kMsgSeconds + static_cast<unsigned>(unit)) : std::wstring();
    return Printf("%d", GetCyclePeriod(r)) + unitName + L" " +
           ResString(r.U8(trig::kCycleAlign) == 0 ? kMsgAligned : kMsgFree);
}

std::wstring DateTriggerText(const TriggerRecord& r) {
    const int repeat = r.U8(trig::kDateRepeat);
    // A repeat code of 7 or more has no message, so the whole text is empty.
    if (repeat >= kRepeatTypes)
        return {};
    const uint8_t dayByte = r.U8(trig::kDateDay);
    const std::wstring day = dayByte == kLastDayOfMonth ? ResString(kMsgLastDay) : Two(dayByte);
    const std::wstring ss = Two(r.U8(trig::kDateSecond));
    const std::wstring mm = Two(r.U8(trig::kDateMinute));
    const std::wstring hms = Two(r.U8(trig::kDateHour)) + L":" + mm + L":" + ss;
    const std::wstring month = Two(r.U8(trig::kDateMonth));
    const std::wstring head = ResString(kMsgRepeatFirst + static_cast<unsigned>(repeat)) + L" ";
    // Underscores stand for the fields that repeat: repeat 1 prints "__:MM:SS", and repeats 4 and
    // 5 blank the month or year positions. Repeat 6 prints the full date, with the year byte
    // counting from 2000.
    switch (repeat) {
    case 0:
        return head + L"__:__:" + ss;
    case 1:
        return head + L"__:" + mm + L":" + ss;
    case 2:
        return head + WeekdayList(r.U8(trig::kDateWeekdays)) + L" " + hms;
    case 3:
        return head + hms;
    case 4:
        return head + L"__/__/" + day + L" " + hms;
    case 5:
        return head + L"__/" + month + L"/" + day + L" " + hms;
    default:
        return head + Printf("%u", 2000u + r.U8(trig::kDateYear)) + L"/" + month + L"/" + day +
               L" " + hms;
    }
}

std::wstring ContactTriggerText(const TriggerRecord& r, const UnitBlock& unit,
                                const TriggerTextStyle& style) {
    return WatchedPlace(r, true, unit, style) + L" " +
           GetContactConditionName(r.U8(trig::kContactCondition)) + L" " + CountText(r);
}

std::wstring RegisterTriggerText(const TriggerRecord& r, const UnitBlock& unit,
                                 const TriggerTextStyle& style) {
    // Needs both the style's flag and bracket byte 1, so the list style never shows it.
    const std::wstring marker =
        style.registerMarker && r.U8(trig::kRegBracket) == 1 ? L" [\u00D7]" : L"";
    return WatchedPlace(r, false, unit, style) + L" " + GetDataTypeName(r.U8(trig::kRegDataType)) +
           marker + L" " + ComparisonText(r);
}

std::wstring TriggerNameByNumber(const TriggerTable& table, long long number, uint32_t codePage,
                                 size_t namedTriggers) {
    // Clamps the naming limit to the table size, so under the report limit of 128, number 129 gets
    // an empty name even when that record has one.
    const long long last = static_cast<long long>(std::min(namedTriggers, TriggerTable::kCount));
    if (number < 1 || number > last)
        return {};
    return TriggerNameText(table[static_cast<size_t>(number - 1)], codePage);
}

std::wstring TriggerRefText(const TriggerTable& table, long long number, uint32_t codePage,
                            size_t namedTriggers, TriggerRefLook look) {
    // Spaced puts a blank on each side even of an empty name, giving "No.0(  )".
    const wchar_t* blank = look == TriggerRefLook::Spaced ? L" " : L"";
    return L"No." + std::to_wstring(number) + L"(" + blank +
           TriggerNameByNumber(table, number, codePage, namedTriggers) + blank + L")";
}

std::wstring CombiTriggerText(const TriggerTable& table, const TriggerRecord& r, uint32_t codePage,
                              size_t namedTriggers) {
    // Operand bytes are 0-based record indexes.
    const unsigned first = r.U8(trig::kCombiFirst);
    const unsigned second = r.U8(trig::kCombiSecond);
    // Adding 1 turns the 0-based operand bytes into trigger numbers: byte 2 prints as "No.3(...)".
    return TriggerRefText(table, first + 1, codePage, namedTriggers) + L" " +
           GetCombiOpName(r.U8(trig::kCombiOperator)) + L" " +
           TriggerRefText(table, second + 1, codePage, namedTriggers);
}

std::wstring TriggerConditionText(const TriggerTable& table, int index, const UnitBlock& unit,
                                  uint32_t codePage, const TriggerTextStyle& style) {
    // An index outside 0 to kCount-1 returns before any record is read.
    if (index < 0 || static_cast<size_t>(index) >= TriggerTable::kCount)
        return {};
    const TriggerRecord& r = table[static_cast<size_t>(index)];
    switch (r.U8(trig::kKind)) {
    case kTriggerCycle:
        return CycleTriggerText(r);
    case kTriggerDate:
        return DateTriggerText(r);
    case kTriggerContact:
        return ContactTriggerText(r, unit, style);
    case kTriggerRegister:
        return RegisterTriggerText(r, unit, style);
    case kTriggerCombination:
        return CombiTriggerText(table, r, codePage, style.namedTriggers);
    default:
        return {};
    }
}

} // namespace qv
