// The data-set editor's store: values limited to their type or refused, one
// record per station with a question before used records are overwritten,
// and bytes the boxes cannot show kept as they were.
#include "editors/datasets/DataSetEditorModel.h"

#include <gtest/gtest.h>

#include <cstring>

#include "document/ValueText.h"
#include "editors/datasets/DataSetListModel.h"
#include "tests/core/LanguageFixture.h"
#include "tests/core/ScriptedQuestions.h"

namespace qv {
namespace {

// The code page passed to every load, store and format call here.
constexpr uint32_t kCp = 932;
using test::ScriptedQuestions;

// Builds a unit block in which port record 0 (port 1) may use function codes (protocol byte 1) and
// port record 1 (port 2) gets the given role byte; role 1 makes port 2 unusable in the refusal
// cases.
UnitBlock Unit(bool port1FuncCodes = false, int port2Role = 0) {
    UnitBlock u;
    u.SetU8(unit::PortRecordOffset(0) + portrec::kProtocol, port1FuncCodes ? 1 : 0);
    u.SetU8(unit::PortRecordOffset(1) + portrec::kRole, static_cast<uint8_t>(port2Role));
    return u;
}

// A form that targets register DT100 (area 15, target kind 1) on the given port, with the given
// data type and value text.
DataSetForm Register(int type, const std::wstring& value, int port = 0) {
    DataSetForm f;
    f.name = L"pump";
    f.port = port;
    f.targetKind = 1;
    f.area = 15; // DT
    f.address = L"100";
    f.dataType = type;
    f.value = value;
    return f;
}

struct ValueCase {
    int type;
    const wchar_t* text;
    unsigned refusal;
    // Which value field is expected to hold the stored value; the other field must keep its
    // earlier content.
    uint64_t stored; // value32 for types 0..6, value64 for 7 and 8
};

// Worked limits: type 0 holds −32768..32767, so 40000 becomes 32767 and −40000 becomes 0xFFFF8000,
// −32768 sign-extended to 32 bits. Type 1 takes −5 as 0, and types 3 and 4 stop at the 32-bit
// signed and unsigned bounds. Types 7 and 8 stop at the 64-bit bounds even for 20-digit texts.
// Type 6 stores the float bits of 1.5, 0x3FC00000. Types 2 and 5 read hexadecimal in either case
// and refuse a text longer than 4 or 8 digits.
TEST(DataSetEditorModel, ValuesAreLimitedToTheirTypeOrRefused) {
    const ValueCase cases[] = {
        {0, L"40000", 0, 32767},
        {0, L"-40000", 0, 0xFFFF8000u},
        {1, L"-5", 0, 0},
        {3, L"99999999999999999999", 0, 0x7FFFFFFF}, // no wrap past 64 bits
        {3, L"-99999999999999999999", 0, 0x80000000u},
        {4, L"4294967296", 0, 0xFFFFFFFFu},
        {6, L"1.5", 0, 0x3FC00000u},
        {7, L"-5", 0, 0xFFFFFFFFFFFFFFFBull},
        {7, L"99999999999999999999", 0, 0x7FFFFFFFFFFFFFFFull},
        {7, L"-99999999999999999999", 0, 0x8000000000000000ull},
        {8, L"18446744073709551615", 0, 0xFFFFFFFFFFFFFFFFull},
        {8, L"99999999999999999999", 0, 0xFFFFFFFFFFFFFFFFull},
        {0, L"12a", kMsgBadNumberText, 0},
        {1, L"1a2", kMsgBadNumberText, 0}, // never read as 12
        {8, L"1a2", kMsgBadNumberText, 0},
        {2, L"12345", kMsgBadNumberText, 0},
        // Every hexadecimal digit a word holds, and a double word.
        {2, L"1A2B", 0, 0x1A2B},
        {2, L"FFFF", 0, 0xFFFF},
        {2, L"ffff", 0, 0xFFFF},
        {5, L"89ABCDEF", 0, 0x89ABCDEFu},
        {5, L"FFFFFFFF", 0, 0xFFFFFFFFu},
        {5, L"123456789", kMsgBadNumberText, 0},
    };
    for (const ValueCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " " << c.text);
        DataSetTable table;
        // Both value fields get distinct earlier values, so the test sees which one the store
        // writes and that the other stays.
        table[4].SetU32(dset::kValue32, 0x11111111);
        table[4].SetU64(dset::kValue64, 0x2222222222222222ull);
        const DataSetTable before = table;
        ScriptedQuestions none;
        const DataSetStore s =
            StoreDataSets(table, 4, Register(c.type, c.text), {}, Unit(), kCp, none);
        EXPECT_EQ(s.refusal.messageId, c.refusal);
        if (c.refusal) {
            EXPECT_EQ(s.refusal.field, kDsValue);
            // A refused text leaves record 4 untouched, so none of the earlier values is lost or
            // half-replaced.
            EXPECT_EQ(table, before); // nothing kept from an earlier record
            continue;
        }
        const DataSetRecord& r = table[4];
        // Types 7 and 8 write only the 64-bit field; all other types write only the 32-bit field.
        if (c.type >= 7) {
            EXPECT_EQ(r.U64(dset::kValue64), c.stored);
            EXPECT_EQ(r.U32(dset::kValue32), 0x11111111u);
        } else {
            EXPECT_EQ(r.U32(dset::kValue32), c.stored);
            EXPECT_EQ(r.U64(dset::kValue64), 0x2222222222222222ull);
        }
    }
}

// The limit reads a text as the other editors' number edits do: one that is
// no whole number is not limited into one.
TEST(DataSetEditorModel, OnlyAWholeNumberIsLimited) {
    // A leading space, a doubled sign, a trailing letter or a letter in the middle all make the
    // text no whole number, so ClampValueByType leaves both outputs as they were instead of
    // limiting part of the text.
    for (const wchar_t* text : {L"1a2", L"99999999999999999999x", L"--5", L" 5"}) {
        for (int type : {0, 1, 3, 4, 7, 8}) {
            SCOPED_TRACE(testing::Message() << type << " " << text);
            uint32_t value32 = 0x11111111;
            uint64_t value64 = 0x2222222222222222ull;
            ClampValueByType(text, type, value32, value64, kCp);
            EXPECT_EQ(value32, 0x11111111u);
            EXPECT_EQ(value64, 0x2222222222222222ull);
        }
    }
}

// A hexadecimal text is limited by its digits: one its type holds keeps its
// value, as written, and a longer one is 0.
TEST(DataSetEditorModel, AHexTextIsLimitedByItsDigits) {
    struct Case {
        int type;
        const wchar_t* text;
        uint32_t stored;
    };
    // ClampValueByType turns a hex text with too many digits into 0 ("10000" for type 2, nine
    // digits for type 5); the store refuses such a text before this (see "12345" above). Only the
    // 32-bit output changes.
    const Case cases[] = {
        {2, L"FFFF", 0xFFFF}, {2, L"1a2B", 0x1A2B},          {2, L"0", 0},
        {2, L"10000", 0},     {5, L"FFFFFFFF", 0xFFFFFFFFu}, {5, L"123456789", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " " << c.text);
        uint32_t value32 = 0x11111111;
        uint64_t value64 = 0x2222222222222222ull;
        ClampValueByType(c.text, c.type, value32, value64, kCp);
        EXPECT_EQ(value32, c.stored);
        EXPECT_EQ(value64, 0x2222222222222222ull);
    }
}

struct CheckCase {
    DataSetForm form;
    int index;
    std::vector<uint32_t> stations;
    UnitBlock unit;
    unsigned refusal;
    int field;
};

// Cases: port 2 with role 1 cannot be used; three stations starting at record 127 do not fit,
// while one station there is stored (last lines); 33 name characters are too many and 32 are
// accepted. "12G" is no bit address of R, whose last digit is a hex bit (12A is 12 × 16 + 10
// below). WR 60 lies between its two ranges. On a function-code port, "G1" is no hex address and
// "10000" is five digits.
TEST(DataSetEditorModel, RefusalsLeaveTheTableAlone) {
    DataSetForm longName = Register(0, L"1");
    longName.name = std::wstring(33, L'a');
    DataSetForm contact = Register(0, L"");
    contact.targetKind = 0;
    contact.area = 2; // R of the unit
    contact.address = L"12G";
    DataSetForm unitWord = Register(0, L"1");
    unitWord.area = 13; // WR of the unit: words 0..49 and 900..999
    unitWord.address = L"60";
    DataSetForm hex = Register(0, L"1", 1);
    hex.area = 6;
    hex.address = L"G1";
    DataSetForm wide = hex;
    wide.address = L"10000";
    const CheckCase cases[] = {
        {Register(0, L"1", 2), 0, {}, Unit(false, 1), kMsgPortNotUsable, kDsPort},
        {Register(0, L"1", 1), 127, {1, 2, 3}, Unit(), kMsgNoRoomForStations, 0},
        {longName, 0, {}, Unit(), kMsgNameTooLong, kDsName},
        {contact, 0, {}, Unit(), kMsgBadBitAddress, kDsAddress},
        {unitWord, 0, {}, Unit(), kMsgBadWordAddress, kDsAddress},
        {hex, 0, {}, Unit(true), kMsgBadBitAddress, kDsAddress},
        {wide, 0, {}, Unit(true), kMsgBadWordAddress, kDsAddress},
    };
    for (const CheckCase& c : cases) {
        SCOPED_TRACE(c.refusal);
        DataSetTable table;
        // A used record 0 makes the unchanged-table check meaningful beyond an all-unused table.
        table[0].SetU8(dset::kTrigger, 9);
        const DataSetTable before = table;
        ScriptedQuestions none;
        const DataSetStore s = StoreDataSets(table, c.index, c.form, c.stations, c.unit, kCp, none);
        EXPECT_EQ(s.refusal.messageId, c.refusal);
        EXPECT_EQ(s.refusal.field, c.field);
        EXPECT_FALSE(s.stored);
        EXPECT_EQ(table, before);
    }
    DataSetTable table;
    DataSetForm name32 = Register(0, L"1");
    name32.name = std::wstring(32, L'a');
    ScriptedQuestions none;
    EXPECT_TRUE(StoreDataSets(table, 127, name32, {}, Unit(), kCp, none).stored);
}

TEST(DataSetEditorModel, SeveralStationsWriteFollowingRecordsAfterAsking) {
    const DataSetForm form = Register(1, L"7", 1);
    DataSetTable empty;
    // Each station after the first takes the next record: stations 3, 5 and 9 from record 10 fill
    // records 10 to 12 with the same value and address, and record 13 stays unused.
    ScriptedQuestions none; // all following records unused: nothing to ask
    ASSERT_TRUE(StoreDataSets(empty, 10, form, {3, 5, 9}, Unit(), kCp, none).stored);
    const uint8_t stations[] = {3, 5, 9};
    for (int j = 0; j < 3; ++j) {
        EXPECT_EQ(empty[10 + j].U8(dset::kStation), stations[j]);
        EXPECT_EQ(empty[10 + j].U32(dset::kValue32), 7u);
        EXPECT_EQ(empty[10 + j].U32(dset::kAddress), 100u);
    }
    EXPECT_TRUE(IsUnusedDataSet(empty[13]));

    DataSetTable used;
    used[12].SetU8(dset::kTrigger, 4);
    const DataSetTable before = used;
    // When a following record is in use, one question is asked; answering no stores nothing and
    // reports declined, and answering yes overwrites record 12.
    ScriptedQuestions no({false});
    const DataSetStore kept = StoreDataSets(used, 10, form, {3, 5, 9}, Unit(), kCp, no);
    EXPECT_TRUE(kept.declined);
    EXPECT_EQ(used, before);
    EXPECT_EQ(no.asked, std::vector<unsigned>{kMsgOverwriteFollowing});
    ScriptedQuestions yes({true});
    EXPECT_TRUE(StoreDataSets(used, 10, form, {3, 5, 9}, Unit(), kCp, yes).stored);
    EXPECT_EQ(used[12].U8(dset::kStation), 9);

    // Port 2 never stores "all stations"; port 1 on areas does.
    DataSetTable t;
    // Station 0 on port 2 is stored as station 1, while port 1 on an area keeps 0.
    ASSERT_TRUE(StoreDataSets(t, 0, Register(1, L"7", 2), {0}, Unit(), kCp, none).stored);
    EXPECT_EQ(t[0].U8(dset::kStation), 1);
    ASSERT_TRUE(StoreDataSets(t, 0, Register(1, L"7", 1), {0}, Unit(), kCp, none).stored);
    EXPECT_EQ(t[0].U8(dset::kStation), 0);
}

// Each record is loaded into a form and stored back unchanged, so bytes the form cannot show
// survive a round trip. These are trigger values of 200 and 250, flag 5, the check byte, the
// reserved byte, data type 12 and byte 0x33.
TEST(DataSetEditorModel, LoadAndStoreKeepWhatTheBoxesCannotShow) {
    DataSetRecord odd;
    odd.SetAscii(dset::kName, 32, "odd");
    odd.SetU8(dset::kTrigger, 200);
    odd.SetU8(dset::kTrigger2, 250);
    odd.SetU8(dset::kFlag, 5);
    odd.SetU8(kDataSetCheckByte, 9);
    odd.SetU8(dset::kReserved22, 0x7F);
    odd.SetU8(dset::kTargetKind, 1);
    odd.SetU8(dset::kDataType, 12);
    odd.SetU8(dset::kArea, 15);
    odd.SetU32(dset::kAddress, 321);
    odd.SetU32(dset::kValue32, 0xDEADBEEF);
    odd.SetU64(dset::kValue64, 0x0123456789ABCDEFull);
    odd.SetU8(0x33, 0x5A); // never written by the editor

    DataSetRecord wide; // a 64-bit register on a function-code port
    wide.SetU8(dset::kPort, 1);
    wide.SetU8(dset::kStation, 7);
    wide.SetU8(dset::kTargetKind, 1);
    wide.SetU8(dset::kDataType, 8);
    wide.SetU8(dset::kArea, 16);
    wide.SetU8(dset::kReserved22, 1);
    wide.SetU32(dset::kAddress, 0xBEEF);
    wide.SetU64(dset::kValue64, 0xFFFFFFFFFFFFFFFFull);

    DataSetRecord contact; // the unit's own R 12A, ON
    contact.SetU8(dset::kArea, 2);
    // R 12A encoded as word 12 times 16 plus hex bit A (10), which is 202.
    contact.SetU32(dset::kAddress, 12 * 16 + 10);
    contact.SetU32(dset::kValue32, 1);
    contact.SetU8(dset::kTrigger, 3);

    for (const DataSetRecord& r : {odd, wide, contact}) {
        DataSetTable table;
        table[5] = r;
        const UnitBlock unit = Unit(true);
        const DataSetForm form = LoadDataSetForm(r, unit, kCp);
        ScriptedQuestions none;
        const std::vector<uint32_t> station{r.U8(dset::kStation)};
        ASSERT_TRUE(StoreDataSets(table, 5, form, station, unit, kCp, none).stored);
        EXPECT_EQ(table[5], r);
    }

    // Function code 6 of a wide type is stored as 16 and shown as 16.
    DataSetForm f = LoadDataSetForm(wide, Unit(true), kCp);
    EXPECT_EQ(f.address, L"BEEF");
    // Choosing code 6 for a 64-bit type stores 16; ShownFuncCode maps it the same way, and in the
    // area list code 16 finds entry 0, code 6's entry.
    f.area = 6;
    DataSetTable table;
    ScriptedQuestions none;
    ASSERT_TRUE(StoreDataSets(table, 0, f, {7}, Unit(true), kCp, none).stored);
    EXPECT_EQ(table[0].U8(dset::kArea), 16);
    EXPECT_EQ(ShownFuncCode(6, 8), 16);
    EXPECT_EQ(DataSetAreaEntry(DataSetAreas(1, 1, Unit(true)), 16), 0); // code 6's entry
}

TEST(DataSetListModel, RowTextsAndDelete) {
    test::ScopedLanguage english(test::kEnglish);
    DataSetTable sets;
    TriggerTable triggers;
    triggers[2].SetAscii(trig::kName, 32, "door");
    // Row 0 counts as unused despite this byte, so its texts are all empty and only its 1-based
    // number "1" shows.
    sets[0].SetU8(dset::kReserved22, 1); // not looked at: still unused
    sets[1].SetU8(dset::kPort, 1);       // all stations on port 1
    sets[1].SetU8(dset::kArea, 1);
    sets[1].SetU32(dset::kAddress, 0x15);
    sets[1].SetU32(dset::kValue32, 2);
    sets[1].SetU8(dset::kTrigger, 3);
    sets[2].SetU8(dset::kTargetKind, 1);
    sets[2].SetU8(dset::kDataType, 8);
    sets[2].SetU8(dset::kArea, 15);
    sets[2].SetU64(dset::kValue64, 0xFFFFFFFFFFFFFFFFull);
    sets[2].SetU8(dset::kFlag, 1);
    const UnitBlock unit = Unit();
    const DataSetRowText empty = FormatDataSetRow(sets, triggers, unit, 0, kCp);
    EXPECT_EQ(empty.number, L"1");
    EXPECT_EQ(empty.name + empty.trigger + empty.target + empty.trigger2, L"");
    const DataSetRowText on = FormatDataSetRow(sets, triggers, unit, 1, kCp);
    // Trigger number 3 is named from triggers[2], so the numbers shown are 1-based.
    EXPECT_EQ(on.trigger, L"No.3(door)");
    // Station 0 (all stations) is named as the report names it.
    EXPECT_EQ(on.target, GetPortName(1) + L" St.00 " + GetAreaName(1) + L"15=ON Type A");
    const DataSetRowText wide = FormatDataSetRow(sets, triggers, unit, 2, kCp);
    EXPECT_EQ(wide.target, GetPortName(0) + L" DT0=18446744073709551615 Type B");
    // A used row with a second trigger of 0 shows resource string 9045.
    EXPECT_EQ(wide.trigger2, ResString(9045));

    for (int row : {3, 4, 5, 6})
        sets[static_cast<size_t>(row)].SetU8(dset::kTrigger, static_cast<uint8_t>(row));
    Refusal refusal;
    ScriptedQuestions none;
    // Deleting with no rows checked is refused with kMsgNothingChecked; after a yes, only the
    // checked rows 3 and 5 become unused.
    EXPECT_FALSE(DeleteDataSets(sets, {}, none, refusal));
    EXPECT_EQ(refusal.messageId, kMsgNothingChecked);
    ScriptedQuestions yes({true});
    EXPECT_TRUE(DeleteDataSets(sets, {3, 5}, yes, refusal));
    EXPECT_TRUE(IsUnusedDataSet(sets[3]) && IsUnusedDataSet(sets[5]));
    EXPECT_EQ(sets[4].U8(dset::kTrigger), 4);
    EXPECT_EQ(sets[6].U8(dset::kTrigger), 6);
}

} // namespace
} // namespace qv
