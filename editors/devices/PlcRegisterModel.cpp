/*
 * Converts a device record into the PLC register page's form and converts the form back after
 * checking it. View is always derived from the port, the unit and the form it is given, and Load,
 * Check and Store each compute it again. Load passes its result through ChangeDataType and
 * ChangeMode, so a loaded form follows the same rules as one edited on the page. An index of -1
 * anywhere in the form leaves the stored byte alone.
 */
#include "editors/devices/PlcRegisterModel.h"

#include <cstring>

#include "document/AddressText.h"
#include "document/EditChars.h"
#include "document/TextChecks.h"
#include "document/TextFormat.h"
#include "document/ValueText.h"
#include "editors/shared/PortChoicesModel.h"

namespace qv {

namespace {

// Area code that a record without a listed area falls back to when the port addresses by area
// rather than by function code.
constexpr int kAreaDT = 15;
constexpr int kDeviceKindRegister = 1;
constexpr size_t kAreaAddressChars = 5;
constexpr size_t kFuncAddressChars = 4;
// The largest value that fits the five decimal characters allowed for an area address.
constexpr uint64_t kHighestWordAddress = 99999;

bool Is64Bit(int dataType) {
    return dataType == kTypeS64 || dataType == kTypeU64;
}

// This relies on the data type codes from kTypeS32 up to kTypeU64 being contiguous; the 64-bit
// types are part of that range.
bool TakesOption(int dataType) {
    return dataType >= kTypeS32 && dataType <= kTypeU64;
}

// Copies the stored bits into a float with memcpy, so the value is reinterpreted and not
// converted.
float ScaleOf(const DeviceRecord& r) {
    const uint32_t bits = r.U32(dev::kScale);
    float f = 0;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

// The scale's value when its text is a valid number, with the message that
// refuses it otherwise.
FloatTextResult ReadScale(const std::wstring& text) {
    // The order of the tests decides which message the user sees: a non-number gives
    // kMsgBadNumberText before precision is tested.
    if (!IsDecimalText(text.size(), text))
        return {false, 0.0f, kMsgBadNumberText};
    if (!HasAtMostSixDigits(text))
        return {false, 0.0f, kMsgScaleTooPrecise};
    return TextToFloat(text);
}

} // namespace

PlcRegisterForm PlcRegisterModel::Load(const DeviceRecord* record) const {
    PlcRegisterForm form;
    const PlcRegisterView view = View(form);
    // Address and mode are read only from a record whose kind byte is the register kind; any other
    // record, or no record, starts them at 0.
    const bool isRegister = record && record->U8(dev::kIsRegister) == kDeviceKindRegister;
    if (record)
        form.area = IndexOfCode(view.areas, record->U8(dev::kArea));
    // On a function-code port the first entry is used, or -1 when the list is empty; on an area
    // port the DT area's entry is used.
    if (form.area < 0)
        form.area =
            view.funcCodes ? (view.areas.empty() ? -1 : 0) : IndexOfCode(view.areas, kAreaDT);

    const uint32_t address = isRegister ? record->U32(dev::kAddress) : 0;
    // The same number is shown as four hexadecimal digits on a function-code port and as plain
    // decimal otherwise, so 300 shows as "300" on an area port.
    form.address = view.funcCodes ? HexText(address, 4) : Printf("%u", address);

    if (record) {
        const int type = record->U8(dev::kDataType);
        // A type past the box's end becomes entry 0 if it is 64-bit, as in a narrow file that
        // lists only 7 types; any other unlisted type becomes -1, and its stored byte is kept.
        form.dataType = type >= view.dataTypeCount ? (Is64Bit(type) ? 0 : -1) : type;
        const int mode = isRegister ? record->U8(dev::kMode) : 0;
        form.mode = mode < kRegisterModeCount ? mode : -1;
        const int difference = record->U8(dev::kExtra);
        // In a narrow file (10 entries) a stored 15 becomes 0 and a stored 25 becomes -1; in a
        // wide file any value past the 20 entries becomes -1.
        form.difference =
            difference < view.differenceCount ? difference : (wide_ || difference >= 20 ? -1 : 0);
        form.scaling = record->U8(dev::kScaleOn) != 0;
        form.scale = FormatFloatText(ScaleOf(*record));
        form.unitText = LoadUnitText(*record, codePage_);
        const int option = record->U8(dev::kWideValueOption);
        form.option = option <= 1 ? option : -1;
    } else {
        form.scale = L"0";
    }
    // A 64-bit type turns mode 1 into mode 0, and any mode other than the difference mode, -1
    // included, resets the difference to 0.
    ChangeDataType(form, form.dataType);
    ChangeMode(form, form.mode);
    return form;
}

PlcRegisterView PlcRegisterModel::View(const PlcRegisterForm& form) const {
    PlcRegisterView view;
    view.funcCodes = PortUsesFuncCodes(port_, unit_);
    // The area list ends at the first item whose code is negative.
    for (int i = 0;; ++i) {
        AreaItem item = GetReadAreaItem(port_, kReadRegisters, i, unit_);
        if (item.code < 0)
            break;
        view.areas.push_back(std::move(item));
    }
    if (view.funcCodes) {
        // With no valid entry chosen, the label shows code 3.
        const int code = form.area >= 0 && form.area < static_cast<int>(view.areas.size())
                             ? view.areas[static_cast<size_t>(form.area)].code
                             : 3;
        view.codeLabel = HexText(static_cast<uint32_t>(code), 2);
    }
    view.addressMaxChars = view.funcCodes ? kFuncAddressChars : kAreaAddressChars;
    view.dataTypeCount = wide_ ? 9 : 7;
    // Mode 1 is left out for 64-bit types, so the box's entries stop matching mode codes: for S64
    // the list is 0, 2, 3, 4 and entry 1 means mode 2.
    for (int m = 0; m < kRegisterModeCount; ++m)
        if (!(m == 1 && Is64Bit(form.dataType)))
            view.modes.push_back(m);
    view.differenceCount = wide_ ? 20 : 10;
    view.differenceEnabled = form.mode == kDifferenceMode;
    view.scaleEnabled = form.scaling;
    // The option applies only on function-code ports and only to 32-bit and 64-bit types.
    view.optionEnabled = view.funcCodes && TakesOption(form.dataType);
    return view;
}

void PlcRegisterModel::ChangeDataType(PlcRegisterForm& form, int dataType) const {
    form.dataType = dataType;
    if (Is64Bit(dataType) && form.mode == 1)
        form.mode = 0;
}

void PlcRegisterModel::ChangeMode(PlcRegisterForm& form, int mode) const {
    form.mode = mode;
    if (mode != kDifferenceMode)
        form.difference = 0;
}

// The checks run in the order address, scale, unit text, so the first bad field is the one
// reported.
Refusal PlcRegisterModel::Check(const PlcRegisterForm& form, bool doubleByteUi) const {
    const PlcRegisterView view = View(form);
    if (view.funcCodes) {
        uint32_t value = 0;
        if (!ReadHex(form.address, kFuncAddressChars, value))
            return Refuse(kMsgBadAddress, kPlcRegAddress);
    } else {
        uint64_t value = 0;
        // An area address has to pass three tests: at most five characters, a decimal value no
        // higher than 99999, and a valid word address for the chosen area.
        if (form.address.size() > kAreaAddressChars ||
            !ReadDecimal(form.address, kHighestWordAddress, value) ||
            !IsWordAddressText(form.area, form.address, port_, kWordAreaByDeviceList))
            return Refuse(kMsgBadAddress, kPlcRegAddress);
    }
    // A disabled scale is not part of the device: it is stored only when valid.
    if (form.scaling) {
        const FloatTextResult scale = ReadScale(form.scale);
        if (!scale.ok)
            return Refuse(scale.messageId, kPlcRegScale);
    }
    return CheckUnitText(form.unitText, codePage_, doubleByteUi, kPlcRegUnit);
}

// Calls View again so that the area entry can be turned back into its code; an entry outside the
// list leaves the stored area unchanged.
void PlcRegisterModel::Store(const PlcRegisterForm& form, DeviceRecord& record) const {
    const PlcRegisterView view = View(form);
    if (form.area >= 0 && form.area < static_cast<int>(view.areas.size()))
        record.SetU8(dev::kArea,
                     static_cast<uint8_t>(view.areas[static_cast<size_t>(form.area)].code));
    if (view.funcCodes) {
        uint32_t value = 0;
        // The result is ignored, since Check has already accepted this address.
        ReadHex(form.address, kFuncAddressChars, value);
        record.SetU32(dev::kAddress, value);
    } else {
        uint64_t value = 0;
        ReadDecimal(form.address, kHighestWordAddress, value);
        record.SetU32(dev::kAddress, static_cast<uint32_t>(value));
    }
    if (form.dataType >= 0)
        record.SetU8(dev::kDataType, static_cast<uint8_t>(form.dataType));
    if (form.mode >= 0)
        record.SetU8(dev::kMode, static_cast<uint8_t>(form.mode));
    if (form.difference >= 0)
        record.SetU8(dev::kExtra, static_cast<uint8_t>(form.difference));
    record.SetU8(dev::kScaleOn, form.scaling ? 1 : 0);
    // The scale is written whenever its text parses, even when scaling is off; text that does not
    // parse keeps the old bits.
    const FloatTextResult scale = ReadScale(form.scale);
    if (scale.ok) {
        uint32_t bits = 0;
        std::memcpy(&bits, &scale.value, sizeof bits);
        record.SetU32(dev::kScale, bits);
    }
    StoreUnitText(form.unitText, record, codePage_);
    // The test reads the type now in the record, which may be a kept unlisted one; types without
    // the option always store 0.
    if (!TakesOption(record.U8(dev::kDataType)))
        record.SetU8(dev::kWideValueOption, 0);
    else if (form.option >= 0)
        record.SetU8(dev::kWideValueOption, static_cast<uint8_t>(form.option));
}

// The address takes hexadecimal digits on function-code ports and decimal digits otherwise; every
// other field is treated as a decimal number.
CharClass PlcRegisterModel::CharsOf(int field) const {
    if (field == kPlcRegAddress)
        return PortUsesFuncCodes(port_, unit_) ? CharClass::Hex : CharClass::Digits;
    return CharClass::DecimalNumber;
}

} // namespace qv
