// The cycle page: which typed periods pass, and the bytes a store writes.
#include <gtest/gtest.h>

#include <ostream>

#include "document/EditChars.h"
#include "editors/triggers/CycleTriggerModel.h"

namespace qv {
namespace {

// S, M and H are the unit codes a store writes as the unit byte (0, 1 and 2 in the store cases
// below); None is the form's unit when no unit is chosen.
constexpr int S = 0, M = 1, H = 2, None = kCycleNoUnit;
// A and F are the form's modes; the store cases show aligned written as mode byte 0 and free as
// mode byte 1.
constexpr int A = kCycleAligned, F = kCycleFree;

// A cycle record whose bytes outside the period are all different, so that a
// stray write shows.
TriggerRecord StoredCycle() {
    // Each byte gets 0x80 plus its offset, so a store that touches a byte outside the period
    // changes a value that the comparison then catches.
    TriggerRecord r;
    for (size_t i = 0; i < TriggerRecord::kSize; ++i)
        r.SetU8(i, static_cast<uint8_t>(0x80 + i));
    // The kind is set after the fill so the record reads as a cycle trigger; LoadCycleForm treats
    // records of other kinds differently (see the contact test).
    r.SetU8(trig::kKind, kTriggerCycle);
    return r;
}

struct CheckCase {
    int mode;
    int unit;
    const wchar_t* period;
    // The expected message id; 0 means the form is accepted and the field is not checked.
    unsigned message; // 0: accepted
    int field;
};

// The period is described by its length, since this narrow stream cannot print the wide text
// itself.
void PrintTo(const CheckCase& c, std::ostream* os) {
    *os << "mode " << c.mode << " unit " << c.unit << " period of " << wcslen(c.period)
        << " characters";
}

class CycleCheck : public ::testing::TestWithParam<CheckCase> {};

TEST_P(CycleCheck, RefusesWithMessageAndFocus) {
    const CheckCase& c = GetParam();
    const Refusal r = CheckCycleForm({c.mode, c.unit, c.period});
    EXPECT_EQ(r.messageId, c.message);
    // The focus field only matters for a refusal, so an accepted case's field value is ignored.
    if (c.message != 0) {
        EXPECT_EQ(r.field, c.field);
    }
}

constexpr int P = kCycleFieldPeriod;
// Worked limits: 254 days is 254 × 86400 = 21945600 seconds, 254 × 1440 = 365760 minutes and 254 ×
// 24 = 6096 hours; one more is refused. In aligned mode, 21945601 is refused as not aligned before
// its size is checked. 25920000 seconds is 300 whole days, so it passes the aligned rule and is
// refused as too long. 1440 minutes and 48 hours are one and two whole days; 2160 minutes and 36
// hours are a day and a half. A 23-digit period is refused as too long rather than as no number,
// and leading zeros in "0000010" read as 10.
INSTANTIATE_TEST_SUITE_P(
    Periods, CycleCheck,
    ::testing::Values(
        // aligned: a divisor of a minute, an hour or a day, or whole days
        CheckCase{A, S, L"15", 0, P}, CheckCase{A, S, L"30", 0, P}, CheckCase{A, S, L"90", 0, P},
        CheckCase{A, S, L"7", kMsgCycleNotAligned, P},
        CheckCase{A, S, L"45", kMsgCycleNotAligned, P}, CheckCase{A, M, L"30", 0, P},
        CheckCase{A, M, L"1440", 0, P}, CheckCase{A, M, L"45", kMsgCycleNotAligned, P},
        CheckCase{A, M, L"2160", kMsgCycleNotAligned, P}, CheckCase{A, H, L"48", 0, P},
        CheckCase{A, H, L"36", kMsgCycleNotAligned, P}, CheckCase{F, S, L"7", 0, P},
        CheckCase{F, S, L"0000010", 0, P},
        // the longest period, 254 days; the aligned rule comes first
        CheckCase{A, S, L"21945600", 0, P},
        CheckCase{F, S, L"21945601", kMsgCycleTooManySeconds, P},
        CheckCase{A, S, L"21945601", kMsgCycleNotAligned, P},
        CheckCase{A, S, L"25920000", kMsgCycleTooManySeconds, P}, CheckCase{F, M, L"365760", 0, P},
        CheckCase{F, M, L"365761", kMsgCycleTooManyMinutes, P}, CheckCase{A, H, L"6096", 0, P},
        CheckCase{F, H, L"6096", 0, P}, CheckCase{F, H, L"6097", kMsgCycleTooManyHours, P},
        CheckCase{A, H, L"6097", kMsgCycleNotAligned, P},
        CheckCase{F, H, L"99999999", kMsgCycleTooManyHours, P},
        CheckCase{F, S, L"99999999999999999999999", kMsgCycleTooManySeconds, P},
        // not a number: never read digit by digit
        CheckCase{F, S, L"", kMsgCycleNoPeriod, P}, CheckCase{F, S, L"abc", kMsgCycleNoPeriod, P},
        CheckCase{F, S, L"0", kMsgCycleNoPeriod, P}, CheckCase{F, S, L"1a", kMsgCycleNoPeriod, P},
        CheckCase{F, S, L"5 ", kMsgCycleNoPeriod, P},
        CheckCase{F, S, L"1,000", kMsgCycleNoPeriod, P},
        CheckCase{A, S, L"-60", kMsgCycleNoPeriod, P},
        CheckCase{F, S, L"\xFF11", kMsgCycleNoPeriod, P},
        // no unit chosen (a stored unit above 2): aligned cannot check, free
        // would drop the typed period
        CheckCase{A, None, L"60", kMsgCycleNotAligned, P},
        CheckCase{F, None, L"60", kMsgCycleNoUnit, kCycleFieldUnit},
        CheckCase{F, None, L"0", kMsgCycleNoPeriod, P}));

struct StoreCase {
    const char* name;
    CycleForm form;
    // The expected values of the six period bytes: seconds, minutes, hours, days, mode and unit.
    uint8_t seconds, minutes, hours, days, mode, unit;
};

void PrintTo(const StoreCase& c, std::ostream* os) {
    *os << c.name;
}

class CycleStore : public ::testing::TestWithParam<StoreCase> {};

TEST_P(CycleStore, WritesThePeriodBytesAndNothingElse) {
    const StoreCase& c = GetParam();
    // Only accepted forms are stored, so a store of a refused form is never exercised here.
    ASSERT_FALSE(CheckCycleForm(c.form).Refused());
    TriggerRecord record = StoredCycle();
    // The expected record starts as a copy, and only the six period bytes are replaced, so the
    // whole-record comparison also proves that nothing else was written.
    TriggerRecord expected = record;
    expected.SetU8(trig::kCycleSeconds, c.seconds);
    expected.SetU8(trig::kCycleMinutes, c.minutes);
    expected.SetU8(trig::kCycleHours, c.hours);
    expected.SetU8(trig::kCycleDays, c.days);
    expected.SetU8(trig::kCycleAlign, c.mode);
    expected.SetU8(trig::kCycleUnit, c.unit);
    StoreCycleForm(c.form, record);
    EXPECT_EQ(record.bytes, expected.bytes);
}

// The store splits a period into its parts: 90 minutes becomes 1 hour and 30 minutes, and 90061
// seconds is 86400 + 3600 + 60 + 1, one of each part. 254 days fills only the days byte, whatever
// the typed unit.
INSTANTIATE_TEST_SUITE_P(
    Periods, CycleStore,
    ::testing::Values(StoreCase{"SevenSecondsFree", {F, S, L"7"}, 7, 0, 0, 0, 1, 0},
                      StoreCase{"NinetyMinutes", {F, M, L"90"}, 0, 30, 1, 0, 1, 1},
                      StoreCase{"LongestInSeconds", {A, S, L"21945600"}, 0, 0, 0, 254, 0, 0},
                      StoreCase{"LongestInHours", {A, H, L"6096"}, 0, 0, 0, 254, 0, 2},
                      StoreCase{"MixedSeconds", {F, S, L"90061"}, 1, 1, 1, 1, 1, 0}),
    [](const auto& info) { return std::string(info.param.name); });

// The stored unit byte lets the load show 90 minutes again, not 1 hour 30, and the load leaves the
// record's bytes as they were.
TEST(CycleLoad, ShowsTheStoredPeriodInItsUnit) {
    TriggerRecord record = StoredCycle();
    StoreCycleForm({F, M, L"90"}, record);
    const TriggerRecord before = record;
    const CycleForm form = LoadCycleForm(record);
    EXPECT_EQ(form.mode, F);
    EXPECT_EQ(form.unit, M);
    EXPECT_EQ(form.period, L"90");
    EXPECT_EQ(record.bytes, before.bytes);
}

// For a record of another kind, the load rewrites bytes 0x22 through 0x29 as zeros with a 1 at
// 0x22 and keeps every other byte, kind included, so the form starts at one aligned second.
TEST(CycleLoad, AnotherKindStartsAtOneAlignedSecondAndKeepsTheTail) {
    TriggerRecord record = StoredCycle();
    record.SetU8(trig::kKind, kTriggerContact);
    TriggerRecord expected = record;
    for (size_t at = 0x22; at < 0x2A; ++at)
        expected.SetU8(at, 0);
    expected.SetU8(0x22, 1);
    const CycleForm form = LoadCycleForm(record);
    EXPECT_EQ(record.bytes, expected.bytes);
    EXPECT_EQ(form.mode, A);
    EXPECT_EQ(form.unit, S);
    EXPECT_EQ(form.period, L"1");
}

// A stored unit of 5 loads as no unit. Once minutes are chosen, a period of 60 is accepted and
// stored as unit byte 1 and a single hour.
TEST(CycleLoad, UnknownUnitChoosesNoUnitAndRefusesUntilOneIsChosen) {
    TriggerRecord record = StoredCycle();
    record.SetU8(trig::kCycleAlign, 1);
    record.SetU8(trig::kCycleUnit, 5);
    CycleForm form = LoadCycleForm(record);
    EXPECT_EQ(form.unit, kCycleNoUnit);
    form.period = L"60";
    EXPECT_EQ(CheckCycleForm(form).messageId, kMsgCycleNoUnit);
    form.unit = M;
    EXPECT_FALSE(CheckCycleForm(form).Refused());
    StoreCycleForm(form, record);
    EXPECT_EQ(record.U8(trig::kCycleUnit), 1);
    EXPECT_EQ(record.U8(trig::kCycleHours), 1);
}

// Only the ASCII digits 0 to 9 pass; the two escapes in the refused list are digit-like characters
// outside ASCII.
TEST(DigitEdit, TakesDigitCharactersOnly) {
    for (wchar_t c : std::wstring(L"0123456789"))
        EXPECT_TRUE(AcceptsDigitChar(c)) << static_cast<int>(c);
    for (wchar_t c : std::wstring(L" -+.,aZ\t\xFF10\x0663"))
        EXPECT_FALSE(AcceptsDigitChar(c)) << static_cast<int>(c);
    // KeepDigitChars drops every other character, so separators, spaces, letters and the newline
    // vanish and "1,000" becomes "1000".
    EXPECT_EQ(KeepDigitChars(L" 1,000 s\n"), L"1000");
    // The literal is split because a hex escape runs on through every following hex digit: written
    // together, "\xFF112" would be one escape, not an escape followed by "2".
    EXPECT_EQ(KeepDigitChars(L"-\xFF11"
                             L"2"),
              L"2");
}

} // namespace
} // namespace qv
