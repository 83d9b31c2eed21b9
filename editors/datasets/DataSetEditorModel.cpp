/*
 * Converts one data-set record between its stored bytes and the editor's form, and checks and
 * writes a form back into the table. LoadDataSetForm fills the form, shaping the address text by
 * whether the port uses function codes (hexadecimal), else by target kind (bit address for a
 * contact, decimal for a register). The smaller helpers decide what the area box, the address and
 * value edits, the option and the station label offer. StoreDataSets checks port, room, name,
 * address and value in that order and refuses at the first failure. Only then does it ask before
 * overwriting following records and write one record per station.
 */
#include "editors/datasets/DataSetEditorModel.h"

#include <algorithm>
#include <limits>
#include <optional>

#include "document/AddressText.h"
#include "document/CodePageText.h"
#include "document/EditChars.h"
#include "document/QuorvelDoc.h"
#include "document/TextFormat.h"
#include "document/ValueText.h"

namespace qv {

namespace {

bool IsSerial(int port) {
    return port == kPortSerial1 || port == kPortSerial2;
}

// Data-type codes 3 to 8 count as wide; they enable the option byte, and function code 6 is shown
// as 16 for them.
bool IsWideType(int dataType) {
    return dataType >= 3 && dataType <= 8;
}

// Each character from 0x80 up becomes '?', so only ASCII text reaches the bit-address parser
// unchanged.
std::string Narrow(const std::wstring& text) {
    std::string out;
    for (wchar_t c : text)
        out.push_back(c < 0x80 ? static_cast<char>(c) : '?');
    return out;
}

// A value text's sign and magnitude, read by the editors' one strict reader
// (the magnitude held at the top of 64 bits instead of wrapping); nothing
// for a text that is not a whole number, so "1a2" is never read as 12.
struct Decimal {
    bool negative = false;
    uint64_t magnitude = 0;
};
// A single leading '-' or '+' is taken off before the rest goes to ParseDigitText, so "+12" reads
// as 12 and "-12" as negative 12.
std::optional<Decimal> ReadSignedDecimal(const std::wstring& text) {
    Decimal d;
    size_t sign = 0;
    if (!text.empty() && (text[0] == L'-' || text[0] == L'+')) {
        d.negative = text[0] == L'-';
        sign = 1;
    }
    const std::optional<uint64_t> magnitude = ParseDigitText(text.substr(sign));
    if (!magnitude)
        return std::nullopt;
    d.magnitude = *magnitude;
    return d;
}

// The number limited to lo..hi.
int64_t Limit(const Decimal& d, int64_t lo, int64_t hi) {
    // kTop is 2^63; a negative magnitude of 2^63 or more is at or below the smallest int64_t, so
    // it yields lo.
    constexpr uint64_t kTop = uint64_t{1} << 63;
    if (d.negative) {
        // A negative number with a non-negative lower bound gives lo: "-5" limited to 0..65535
        // gives 0.
        if (lo >= 0 || d.magnitude >= kTop)
            return lo;
        // For example, "-40000" limited to -32768..32767 gives max(-32768, -40000) = -32768.
        return std::max(lo, -static_cast<int64_t>(d.magnitude));
    }
    // Every caller passes hi >= 0, so the cast keeps its value; "70000" limited to 0..65535 gives
    // 65535.
    return d.magnitude > static_cast<uint64_t>(hi) ? hi : static_cast<int64_t>(d.magnitude);
}

// A record counts as empty only when every one of its bytes is zero.
bool IsEmptyRecord(const DataSetRecord& r) {
    return std::all_of(r.bytes.begin(), r.bytes.end(), [](uint8_t b) { return b == 0; });
}

} // namespace

DataSetForm LoadDataSetForm(const DataSetRecord& r, const UnitBlock& unit, uint32_t codePage) {
    DataSetForm f;
    // The name field is 32 bytes in the record, read through the code page.
    f.name = ReadTextField(r.data() + dset::kName, 32, codePage);
    f.port = r.U8(dset::kPort);
    f.targetKind = r.U8(dset::kTargetKind);
    f.area = r.U8(dset::kArea);
    f.dataType = r.U8(dset::kDataType);
    const uint32_t address = r.U32(dset::kAddress);
    // A function-code port shows the address as 4 hex digits, whatever the target kind.
    if (PortUsesFuncCodes(f.port, unit))
        f.address = HexText(address, 4);
    else if (f.targetKind == 0)
        f.address = FormatBitAddress(address);
    else
        f.address = Printf("%u", address);
    // Only a register (kind 1) has a value text; every other kind reads the 32-bit value as the
    // contact state.
    if (f.targetKind == 1)
        f.value = FormatValueByType(f.dataType, r.U32(dset::kValue32), r.U64(dset::kValue64));
    else
        f.onOff = static_cast<int>(std::min<uint32_t>(r.U32(dset::kValue32), 0x7FFFFFFF));
    f.option = r.U8(dset::kReserved22);
    f.trigger = r.U8(dset::kTrigger);
    f.trigger2 = r.U8(dset::kTrigger2);
    f.flag = r.U8(dset::kFlag);
    f.unchecked = r.U8(kDataSetCheckByte);
    return f;
}

// GetWriteAreaItem is asked with index 0, 1, 2 and so on; the first item whose code is -1 ends the
// list and is not added.
std::vector<AreaItem> DataSetAreas(int port, int targetKind, const UnitBlock& unit) {
    std::vector<AreaItem> areas;
    for (int i = 0;; ++i) {
        AreaItem item = GetWriteAreaItem(port, targetKind, i, unit);
        if (item.code == -1)
            break;
        areas.push_back(std::move(item));
    }
    return areas;
}

int DataSetAreaEntry(const std::vector<AreaItem>& areas, int code) {
    if (areas.empty())
        return -1;
    for (size_t i = 0; i < areas.size(); ++i)
        if (areas[i].code == code)
            return static_cast<int>(i);
    for (size_t i = 0; i < areas.size(); ++i)
        if (areas[i].code == 15)
            return static_cast<int>(i);
    return 0;
}

int ShownFuncCode(int code, int dataType) {
    return code == 6 && IsWideType(dataType) ? 16 : code;
}

// 4 characters on a function-code port and for a contact, 5 for a decimal register address.
size_t DataSetAddressChars(int port, int targetKind, const UnitBlock& unit) {
    if (PortUsesFuncCodes(port, unit))
        return 4;
    return targetKind == 0 ? 4 : 5;
}

bool DataSetOptionEnabled(int port, int dataType, const UnitBlock& unit) {
    return PortUsesFuncCodes(port, unit) && IsWideType(dataType);
}

CharClass DataSetCharsOf(const DataSetForm& form, int field, const UnitBlock& unit) {
    if (field == kDsValue)
        return CharsOfDataType(form.dataType);
    // An address: hexadecimal on a function-code port and for a contact (its
    // last digit is the bit, 0 to F), decimal for a register.
    return PortUsesFuncCodes(form.port, unit) || form.targetKind == 0 ? CharClass::Hex
                                                                      : CharClass::Digits;
}

// Returns an empty text off the serial ports; otherwise it shows the lowest station whose flag is
// set, counting from index 1.
std::wstring DataSetStationText(int port, StationList& flags, const UnitBlock& unit) {
    if (!IsSerial(port))
        return std::wstring();
    // A set flag at index 0, or no set flag at all, leaves first at 0 and falls through to the
    // defaults below.
    size_t first = 0;
    for (size_t i = 0; i < flags.size(); ++i)
        if (flags[i] != 0) {
            first = i;
            break;
        }
    if (first > 0)
        return Printf("%u", static_cast<unsigned>(first));
    // Serial port 1 without function codes shows "  " for all stations and leaves the flags alone.
    if (port == kPortSerial1 && !PortUsesFuncCodes(port, unit))
        return L"  "; // all stations
    // Every other case clears all flags and sets only station 1, so the document's flags agree
    // with the "1" shown.
    flags.fill(0);
    flags[1] = 1;
    return L"1";
}

void ClampValueByType(const std::wstring& text, int dataType, uint32_t& value32, uint64_t& value64,
                      uint32_t codePage) {
    // Hex types 2 and 5 go on even when the text is not a decimal number, because they read the
    // hex text instead.
    const std::optional<Decimal> read = ReadSignedDecimal(text);
    if (!read && dataType != 2 && dataType != 5)
        return;
    const Decimal d = read.value_or(Decimal());
    const std::string multi = WideToMulti(text, codePage).value_or(std::string());
    switch (dataType) {
    case 0:
        // For example, "-40000" gives -32768, stored as 0xFFFF8000 in value32.
        value32 = static_cast<uint32_t>(static_cast<int32_t>(Limit(d, -32768, 32767)));
        break;
    case 1:
        value32 = static_cast<uint32_t>(Limit(d, 0, 65535));
        break;
    case 2:
        // A hex text longer than 4 characters gives 0; a shorter one is read as written.
        value32 = multi.size() > 4 ? 0 : HexTextToUInt(multi);
        break;
    case 3:
        value32 = static_cast<uint32_t>(static_cast<int32_t>(
            Limit(d, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max())));
        break;
    case 4:
        value32 = static_cast<uint32_t>(Limit(d, 0, 0xFFFFFFFFll));
        break;
    case 5:
        value32 = multi.size() > 8 ? 0 : HexTextToUInt(multi);
        break;
    case 7:
        value64 = static_cast<uint64_t>(
            Limit(d, std::numeric_limits<int64_t>::min(), std::numeric_limits<int64_t>::max()));
        break;
    case 8:
        // A negative text gives 0; any other text keeps its full 64-bit magnitude. Type 6 and
        // unknown types write nothing.
        value64 = d.negative ? 0 : d.magnitude;
        break;
    default:
        break;
    }
}

namespace {

// The address text's number, or the refusal.
Refusal ReadAddress(const DataSetForm& f, const UnitBlock& unit, uint32_t& address) {
    // The empty check comes first, so the size() - 1 below never wraps around.
    if (PortUsesFuncCodes(f.port, unit)) {
        // Hexadecimal digits only; more than a word holds is out of range.
        if (f.address.empty() || FilterPasted(CharClass::Hex, f.address) != f.address)
            return Refuse(kMsgBadBitAddress, kDsAddress);
        // Leading zeros are dropped but the last character is kept: "00001A" becomes "1A", and
        // "0000" becomes "0" rather than an empty text.
        const size_t zeros = std::min(f.address.find_first_not_of(L'0'), f.address.size() - 1);
        uint32_t v = 0;
        if (!ReadHex(f.address.substr(zeros), 4, v))
            return Refuse(kMsgBadWordAddress, kDsAddress);
        address = v;
    } else if (f.targetKind == 0) {
        if (!IsBitAddressText(f.area, f.address, f.port))
            return Refuse(kMsgBadBitAddress, kDsAddress);
        address = ParseBitAddress(Narrow(f.address));
    } else {
        if (!IsWordAddressText(f.area, f.address, f.port, kWordAreaByCode))
            return Refuse(kMsgBadWordAddress, kDsAddress);
        // Digits only by now; an empty address is word 0.
        const uint64_t v = ParseDigitText(f.address).value_or(0);
        // Anything above 32 bits is refused rather than cut short.
        if (v > 0xFFFFFFFFull)
            return Refuse(kMsgBadWordAddress, kDsAddress);
        address = static_cast<uint32_t>(v);
    }
    return {};
}

} // namespace

DataSetStore StoreDataSets(DataSetTable& table, int index, const DataSetForm& form,
                           const std::vector<uint32_t>& stations, const UnitBlock& unit,
                           uint32_t codePage, EditorQuestions& questions) {
    DataSetStore out;
    // An index outside 0..127 returns with nothing refused, declined or stored.
    if (index < 0 || index >= kDataSetCount)
        return out;
    // The check uses the serial port's record at port - 1; a role byte of 1 makes the port
    // unusable for data sets.
    if (IsSerial(form.port) &&
        unit.U8(unit::PortRecordOffset(form.port - 1) + portrec::kRole) == 1) {
        out.refusal = Refuse(kMsgPortNotUsable, kDsPort);
        return out;
    }
    std::vector<uint32_t> list = stations;
    // Off the serial ports, or with no station chosen, one entry of station 0 gives exactly one
    // record.
    if (!IsSerial(form.port) || list.empty())
        list.assign(1, 0);
    // For example, index 126 with 3 stations needs records 126 to 128, and 129 > 128 is refused.
    if (static_cast<size_t>(index) + list.size() > kDataSetCount) {
        out.refusal = Refuse(kMsgNoRoomForStations, 0);
        return out;
    }
    const DataSetRecord& edited = table[static_cast<size_t>(index)];
    // The record's current name bytes go along with the form's text, so ShownTextToMulti can keep
    // them when the shown name is unchanged.
    const std::optional<std::string> name =
        ShownTextToMulti(FieldBytes(edited.data() + dset::kName, 32), form.name, codePage);
    if (!name) {
        out.refusal = Refuse(kMsgTextNotInCodePage, kDsName);
        return out;
    }
    if (name->size() > 32) {
        out.refusal = Refuse(kMsgNameTooLong, kDsName, {16, 32});
        return out;
    }
    uint32_t address = 0;
    out.refusal = ReadAddress(form, unit, address);
    if (out.refusal.Refused())
        return out;

    // The value, once for every record.
    const bool isRegister = form.targetKind == 1;
    const bool knownType = form.dataType >= 0 && form.dataType < kDataTypeCount;
    // Starts from the stored values, so a contact or an unknown type keeps them.
    uint32_t value32 = edited.U32(dset::kValue32);
    uint64_t value64 = edited.U64(dset::kValue64);
    if (isRegister && knownType) {
        const int rc = ParseValueByType(form.value, form.dataType, value32, value64, codePage);
        if (rc == kValueBadText) {
            out.refusal = Refuse(kMsgBadNumberText, kDsValue);
            return out;
        }
        // An out-of-range text is stored at the nearest limit of its type instead of being
        // refused.
        if (rc == kValueOutOfRange)
            ClampValueByType(form.value, form.dataType, value32, value64, codePage);
    }

    if (list.size() > 1) {
        bool overwrites = false;
        // Only the records after the edited one are checked; the question is asked only when one
        // of them has a nonzero byte.
        for (size_t j = 1; j < list.size(); ++j)
            overwrites |= !IsEmptyRecord(table[static_cast<size_t>(index) + j]);
        if (overwrites && !questions.AskYesNo(kMsgOverwriteFollowing)) {
            out.declined = true;
            return out;
        }
    }

    // All records are written into a copy, and the table takes the copy only after every record is
    // done.
    DataSetTable scratch = table;
    const DataSetRecord original = edited;
    for (size_t j = 0; j < list.size(); ++j) {
        DataSetRecord& r = scratch[static_cast<size_t>(index) + j];
        // The 32 name bytes are zeroed first, so a shorter name leaves none of the old name's
        // bytes behind.
        std::fill_n(r.data() + dset::kName, 32, uint8_t{0});
        std::copy(name->begin(), name->end(), r.data() + dset::kName);
        r.SetU8(dset::kTrigger, static_cast<uint8_t>(form.trigger));
        r.SetU8(dset::kPort, static_cast<uint8_t>(form.port));
        if (form.port == kPortSerial1)
            r.SetU8(dset::kStation, static_cast<uint8_t>(list[j]));
        else if (form.port == kPortSerial2)
            r.SetU8(dset::kStation, static_cast<uint8_t>(list[j] == 0 ? 1 : list[j]));
        else if (form.port == kPortUnit)
            r.SetU8(dset::kStation, 0);
        else
            r.SetU8(dset::kStation, original.U8(dset::kStation));
        r.SetU8(dset::kTargetKind, static_cast<uint8_t>(form.targetKind));
        int area = form.area;
        r.SetU32(dset::kAddress, address);
        if (form.targetKind == 0) {
            r.SetU8(dset::kDataType, 0);
            r.SetU32(dset::kValue32, static_cast<uint32_t>(form.onOff));
            r.SetU8(dset::kReserved22, 0);
        } else if (isRegister) {
            r.SetU8(dset::kDataType, static_cast<uint8_t>(form.dataType));
            if (knownType) {
                // Types 7 and above are held in the 64-bit value, all others in the 32-bit value.
                if (form.dataType >= 7)
                    r.SetU64(dset::kValue64, value64);
                else
                    r.SetU32(dset::kValue32, value32);
            } else {
                // An unknown data type keeps the edited record's values.
                r.SetU32(dset::kValue32, original.U32(dset::kValue32));
                r.SetU64(dset::kValue64, original.U64(dset::kValue64));
            }
            if (IsWideType(form.dataType)) {
                r.SetU8(dset::kReserved22, static_cast<uint8_t>(form.option));
                // On a function-code port a wide type turns area code 6 into 16.
                if (PortUsesFuncCodes(form.port, unit))
                    area = ShownFuncCode(area, form.dataType);
            } else if (knownType) {
                r.SetU8(dset::kReserved22, 0);
            } else {
                // An unknown type keeps the form's option as it was loaded.
                r.SetU8(dset::kReserved22, static_cast<uint8_t>(form.option));
            }
        } else {
            // A target kind the editor does not know: its fields stay as loaded.
            r.SetU8(dset::kDataType, original.U8(dset::kDataType));
            r.SetU32(dset::kValue32, original.U32(dset::kValue32));
            r.SetU64(dset::kValue64, original.U64(dset::kValue64));
            r.SetU8(dset::kReserved22, original.U8(dset::kReserved22));
        }
        r.SetU8(dset::kArea, static_cast<uint8_t>(area));
        r.SetU8(dset::kTrigger2, static_cast<uint8_t>(form.trigger2));
        r.SetU8(dset::kFlag, static_cast<uint8_t>(form.flag));
        r.SetU8(kDataSetCheckByte, static_cast<uint8_t>(form.unchecked));
    }
    table = scratch;
    out.stored = true;
    return out;
}

} // namespace qv
