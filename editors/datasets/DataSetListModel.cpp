/*
 * Turns data-set records into the list's row texts and clears checked records. A record with no
 * set byte among its main fields counts as unused and shows only its row number. Any other record
 * shows its name, both triggers and the target text. TypicalDataSetRows builds three sample
 * records in a scratch table and formats them with the same row function, so the sample texts
 * match real ones. DeleteDataSets asks once, then zeroes the checked records in place.
 */
#include "editors/datasets/DataSetListModel.h"

#include <iterator>
#include <memory>

#include "document/CodePageText.h"
#include "document/CodeText.h"
#include "document/DataSetTargetText.h"
#include "document/StringTable.h"
#include "document/TriggerText.h"
#include "editors/triggers/TriggerListModel.h"

namespace qv {

namespace {
// The text a trigger number of 0 shows.
constexpr unsigned kStrNoTrigger = 9045;

std::wstring TriggerText(const TriggerTable& triggers, int number, uint32_t codePage) {
    return number == 0 ? ResString(kStrNoTrigger)
                       : TriggerRefText(triggers, number, codePage, TriggerTable::kCount);
}
} // namespace

bool IsUnusedDataSet(const DataSetRecord& r) {
    // Only the name's first byte is read, and the 64-bit value, the option and the check byte are
    // not read at all, so a record whose other bytes are nonzero still counts as unused.
    for (size_t off : {dset::kName, dset::kTrigger, dset::kFlag, dset::kPort, dset::kTargetKind,
                       dset::kDataType, dset::kStation, dset::kArea, dset::kTrigger2})
        if (r.U8(off) != 0)
            return false;
    return r.U32(dset::kAddress) == 0 && r.U32(dset::kValue32) == 0;
}

DataSetRowText FormatDataSetRow(const DataSetTable& dataSets, const TriggerTable& triggers,
                                const UnitBlock& unit, int row, uint32_t codePage) {
    DataSetRowText t;
    t.number = std::to_wstring(row + 1);
    const DataSetRecord& d = dataSets[static_cast<size_t>(row)];
    // An unused row keeps empty texts except its number.
    if (IsUnusedDataSet(d))
        return t;
    t.name = ReadTextField(d.data() + dset::kName, kNameWidth, codePage);
    t.trigger = TriggerText(triggers, d.U8(dset::kTrigger), codePage);
    t.trigger2 = TriggerText(triggers, d.U8(dset::kTrigger2), codePage);
    t.target = DataSetTargetText(d, unit, CodeNaming::NameApart);
    return t;
}

std::vector<DataSetRowText> TypicalDataSetRows(const UnitBlock& unit, uint32_t codePage) {
    // The samples' area codes: a function-code port gets coils or holding registers, any other
    // port gets area R or DT.
    constexpr uint8_t kAreaR = 2, kAreaDt = 15, kFuncCoils = 1, kFuncHoldingRegisters = 3;
    struct Typical {
        const char* name;
        int trigger, trigger2, flag, port, station, contact, address, type;
        uint32_t value;
    };
    // A nonzero contact member makes a contact (target kind 0); -100 is stored as its 32-bit
    // two's-complement form.
    const Typical typical[] = {
        {"Pump speed setpoint", 1, 0, 0, kPortSerial1, 12, 0, 12345, kTypeU32, 1500000},
        {"Alarm reset", 7, 4, 1, kPortSerial2, 247, 1, 0x10F, 0, 1},
        {"Batch counter", 2, 0, 0, kPortUnit, 0, 0, 9000, kTypeS16, static_cast<uint32_t>(-100)},
    };
    // The sample trigger table supplies the names the trigger columns show.
    const std::unique_ptr<TriggerTable> triggers = TypicalTriggerTable();
    auto table = std::make_unique<DataSetTable>();
    std::vector<DataSetRowText> rows;
    for (size_t i = 0; i < std::size(typical); ++i) {
        const Typical& t = typical[i];
        DataSetRecord& r = (*table)[i];
        r.SetAscii(dset::kName, kNameWidth, t.name);
        r.SetU8(dset::kTrigger, static_cast<uint8_t>(t.trigger));
        r.SetU8(dset::kTrigger2, static_cast<uint8_t>(t.trigger2));
        r.SetU8(dset::kFlag, static_cast<uint8_t>(t.flag));
        r.SetU8(dset::kPort, static_cast<uint8_t>(t.port));
        r.SetU8(dset::kStation, static_cast<uint8_t>(t.station));
        r.SetU8(dset::kTargetKind, t.contact ? 0 : 1);
        const bool funcCodes = PortUsesFuncCodes(t.port, unit);
        r.SetU8(dset::kArea, t.contact ? (funcCodes ? kFuncCoils : kAreaR)
                                       : (funcCodes ? kFuncHoldingRegisters : kAreaDt));
        r.SetU32(dset::kAddress, static_cast<uint32_t>(t.address));
        r.SetU8(dset::kDataType, static_cast<uint8_t>(t.type));
        r.SetU32(dset::kValue32, t.value);
        // Each row is formatted right after its record is filled in, from the same table.
        rows.push_back(FormatDataSetRow(*table, *triggers, unit, static_cast<int>(i), codePage));
    }
    return rows;
}

bool DeleteDataSets(DataSetTable& table, const std::vector<int>& checkedRows,
                    EditorQuestions& questions, Refusal& refusal) {
    refusal = {};
    // With nothing checked there is a refusal and no question.
    if (checkedRows.empty()) {
        refusal = Refuse(kMsgNothingChecked, 0);
        return false;
    }
    // A cancelled question returns false with no refusal set, so the caller shows nothing.
    if (!questions.AskOkCancel(kMsgDeleteChecked))
        return false;
    // Rows outside the table are skipped; the others are cleared and keep their positions.
    for (int row : checkedRows)
        if (row >= 0 && static_cast<size_t>(row) < DataSetTable::kCount)
            table[static_cast<size_t>(row)].Clear();
    return true;
}

} // namespace qv
