// A data set's target is worded once: the data-set list and the printed
// report show the same text, also where the list used to word it its own
// way (a station without its leading zero, no station for station 0); only
// the list names a function code before its digits.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "document/DataSetTargetText.h"
#include "editors/datasets/DataSetListModel.h"
#include "tests/core/LanguageFixture.h"
#include "view/report/ReportLayout.h"

namespace qv {
namespace {

// Area numbers as stored in a record; on a function-code port, the area byte holds the function
// code instead, as the constants on the next line show.
constexpr int kAreaX = 0, kAreaDT = 15;
constexpr int kFuncCoils = 1, kFuncHoldingRegisters = 3, kFuncWriteRegisters = 16;
constexpr int kContact = 0, kRegister = 1;
// Where the report's data-set table prints the target column.
constexpr int kTargetColumn = 4500;

struct Target {
    const char* what;
    int port, station, area;
    uint32_t address;
    int kind, dataType;
    uint64_t value;
    int flag;
    // The wording the report prints and the list shows, unless listText is given.
    const wchar_t* text;     // in English
    // The list's wording when it differs, which happens only for function codes; null means the
    // list matches the report.
    const wchar_t* listText; // where the list's differs
};

// clang-format off
const Target kTargets[] = {
    {"a register of the unit", kPortUnit, 0, kAreaDT, 100, kRegister, kTypeU32, 1500, 0,
     L"Internal DT100=1500 Type A", nullptr},
    {"a station below 10 keeps its zero", kPortSerial1, 3, kAreaX, 16 * 100 + 5, kContact, 0, 1, 1,
     L"Serial port 1 St.03 X1005=ON Type B", nullptr},
    {"station 0 (all stations) is named", kPortSerial1, 0, kAreaDT, 7, kRegister, kTypeS16,
     0xFFFFFF9Cu, 0, L"Serial port 1 St.00 DT7=-100 Type A", nullptr},
    {"a function code, named in the list", kPortSerial2, 247, kFuncHoldingRegisters, 0x1A,
     kRegister, kTypeU16, 9, 1, L"Serial port 2 St.247 03001A=9 Type B",
     L"Serial port 2 St.247 03: Read Holding Registers 03001A=9 Type B"},
    {"a coil switched off", kPortSerial2, 12, kFuncCoils, 0x10F, kContact, 0, 0, 0,
     L"Serial port 2 St.12 01010F=OFF Type A",
     L"Serial port 2 St.12 01: Read Coils 01010F=OFF Type A"},
    {"a register written by code 16", kPortSerial2, 7, kFuncWriteRegisters, 0xFF, kRegister,
     kTypeU16, 1, 1, L"Serial port 2 St.07 1000FF=1 Type B",
     L"Serial port 2 St.07 16: Write Multiple Registers 1000FF=1 Type B"},
    {"a target kind of neither sort has no value", kPortUnit, 0, kAreaDT, 5, 2, 0, 7, 0,
     L"Internal DT5= Type A", nullptr},
};
// clang-format on

TEST(DataSetTargetText, TheListAndTheReportWordATargetAlikeButTheListNamesItsFunction) {
    test::ScopedLanguage english(test::kEnglish);
    auto blocks = std::make_unique<ImageBlocks>();
    // Port 2 writes by function codes.
    blocks->unit.SetU8(unit::PortRecordOffset(1) + portrec::kProtocol, 1);
    for (size_t i = 0; i < std::size(kTargets); ++i) {
        const Target& t = kTargets[i];
        DataSetRecord& d = blocks->dataSets[i];
        d.SetU8(dset::kPort, static_cast<uint8_t>(t.port));
        d.SetU8(dset::kStation, static_cast<uint8_t>(t.station));
        d.SetU8(dset::kArea, static_cast<uint8_t>(t.area));
        d.SetU32(dset::kAddress, t.address);
        d.SetU8(dset::kTargetKind, static_cast<uint8_t>(t.kind));
        d.SetU8(dset::kDataType, static_cast<uint8_t>(t.dataType));
        // The value goes into both fields, because the data type decides which field the text is
        // made from.
        d.SetU32(dset::kValue32, static_cast<uint32_t>(t.value));
        d.SetU64(dset::kValue64, t.value);
        d.SetU8(dset::kFlag, static_cast<uint8_t>(t.flag));
    }
    const report::Report report(*blocks, kCodePageJapanese, L"Targets.qv");
    const report::PageLayout& layout = report.Layout();
    ASSERT_EQ(layout.dataSetPages, 1);
    // The one data-set page follows five pages, then the trigger and device pages, in the report's
    // page order.
    const report::ReportPage page = report.BuildPage(5 + layout.triggerPages + layout.devicePages);
    std::vector<std::wstring> printed;
    // Only white cells at the target column are kept, one per data set, in the order of the
    // records.
    for (const report::PrintRecord& r : page.Records())
        if (r.kind == report::PrintRecord::Kind::Cell && r.left == kTargetColumn &&
            r.background == report::kWhite)
            printed.push_back(r.text);
    ASSERT_EQ(printed.size(), std::size(kTargets));

    for (size_t i = 0; i < std::size(kTargets); ++i) {
        const Target& t = kTargets[i];
        SCOPED_TRACE(t.what);
        const std::wstring text = t.text;
        EXPECT_EQ(DataSetTargetText(blocks->dataSets[i], blocks->unit), text);
        EXPECT_EQ(FormatDataSetRow(blocks->dataSets, blocks->triggers, blocks->unit,
                                   static_cast<int>(i), kCodePageJapanese)
                      .target,
                  t.listText ? std::wstring(t.listText) : text)
            << "data-set list";
        // The report prints the same text after one leading space.
        EXPECT_EQ(printed[i], L" " + text) << "report";
    }
}

} // namespace
} // namespace qv
