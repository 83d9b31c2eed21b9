/*
 * Converts a register trigger between its stored bytes and a RegisterTriggerForm of list indexes
 * and texts, and derives from the form what the page shows and enables. Load passes the record's
 * values through ChangePort, ChangeDataType and SetOption, so the form obeys the same rules as
 * later edits. View computes the operator list, the enabled fields and the address length. Check
 * refuses the port, address, bracket text or values, in that order. Store writes the form back and
 * expects a form that Check accepted.
 */
#include "editors/triggers/RegisterTriggerModel.h"

#include <cstring>

#include "document/AddressText.h"
#include "document/EditChars.h"
#include "document/TextChecks.h"
#include "document/TextFormat.h"
#include "document/ValueText.h"
#include "editors/triggers/TriggerKindModel.h"

namespace qv {

namespace {

constexpr int kFuncHoldingRegisters = 3;
constexpr int kAreaDT = 15;
constexpr unsigned kStrBetweenAtMost = 8101;  // operator 1
constexpr unsigned kStrBetweenAtLeast = 8100; // operator 2
constexpr size_t kValueOptionByte = 0x44;
constexpr size_t kAreaAddressChars = 5;
constexpr size_t kFuncAddressChars = 4;

// Operators 1 and 2 are the only ones that use value 2.
bool UsesTwoValues(int op) {
    return op == 1 || op == 2;
}

bool TakesChoice(int dataType) {
    return dataType >= 3 && dataType <= 8;
}

bool Is64Bit(int dataType) {
    return dataType == 7 || dataType == 8;
}

struct ParsedValue {
    int result = kValueOk;
    uint32_t v32 = 0;
    uint64_t v64 = 0;
};

ParsedValue Parse(const std::wstring& text, int dataType) {
    ParsedValue p;
    p.result = ParseValueByType(text, dataType, p.v32, p.v64);
    // More than six significant digits still makes a float; it is rounded.
    if (p.result == kValueTooPrecise)
        p.result = kValueOk;
    return p;
}

// -1, 0, 1 as the first value is below, equal to or above the second.
int Compare(int dataType, const ParsedValue& a, const ParsedValue& b) {
    // Types 0 and 3 compare as signed 32-bit, type 6 as the float held in the word's bits, type 7
    // as signed 64-bit and type 8 as unsigned 64-bit. Every other type compares as unsigned
    // 32-bit.
    auto order = [](auto x, auto y) { return x < y ? -1 : (y < x ? 1 : 0); };
    switch (dataType) {
    case 0:
    case 3:
        return order(static_cast<int32_t>(a.v32), static_cast<int32_t>(b.v32));
    case 6: {
        float x = 0, y = 0;
        std::memcpy(&x, &a.v32, sizeof x);
        std::memcpy(&y, &b.v32, sizeof y);
        return order(x, y);
    }
    case 7:
        return order(static_cast<int64_t>(a.v64), static_cast<int64_t>(b.v64));
    case 8:
        return order(a.v64, b.v64);
    default:
        return order(a.v32, b.v32);
    }
}

// The halves of a 64-bit value lie apart: low words first, high words after.
uint64_t Value64(const TriggerRecord& record, size_t low, size_t high) {
    // Example: a high word of 1 and a low word of 2 give 0x100000002.
    return static_cast<uint64_t>(record.U32(high)) << 32 | record.U32(low);
}

void WriteValue(TriggerRecord& record, size_t low, size_t high, int dataType,
                const ParsedValue& v) {
    // A 32-bit type writes only the low word, so the high word keeps its bytes.
    if (Is64Bit(dataType)) {
        record.SetU32(low, static_cast<uint32_t>(v.v64));
        record.SetU32(high, static_cast<uint32_t>(v.v64 >> 32));
    } else {
        record.SetU32(low, v.v32);
    }
}

} // namespace

unsigned ValueMessageOfType(int dataType) {
    static const unsigned kMessages[kRegisterTypeCount] = {20009, 20010, 20013, 20011, 20012,
                                                           20014, 20015, 20019, 20020};
    // A type outside the table gives 0.
    return dataType >= 0 && dataType < kRegisterTypeCount ? kMessages[dataType] : 0;
}

RegisterTriggerForm RegisterTriggerModel::Load(TriggerRecord& record) const {
    PrepareKindParameters(record, kTriggerRegister);
    RegisterTriggerForm form;
    const int port = record.U8(trig::kPort);
    // A stored port at or past kTriggerPortCount becomes -1. ChangePort also picks the station and
    // code for that port from the record.
    ChangePort(form, port < kTriggerPortCount ? port : -1, record);
    const uint32_t address = record.U32(trig::kAddress);
    // Ports with function codes show the address as hex text of width 4; other ports show it in
    // decimal.
    if (ChoicesForPort(form.port, kReadRegisters, unit_).funcCodes) {
        form.address = HexText(address, 4);
    } else {
        form.address = std::to_wstring(address);
    }
    const int type = record.U8(trig::kRegDataType);
    const int op = record.U8(trig::kRegCompare);
    form.dataType = type < kRegisterTypeCount ? type : -1;
    form.op = op < kRegisterOperatorCount ? op : -1;
    if (form.dataType >= 0) {
        form.value1 = FormatValueByType(form.dataType, record.U32(trig::kRegValue1Low),
                                        Value64(record, trig::kRegValue1Low, trig::kRegValue1High));
        form.value2 = FormatValueByType(form.dataType, record.U32(trig::kRegValue2Low),
                                        Value64(record, trig::kRegValue2Low, trig::kRegValue2High));
    }
    form.bracket = record.U8(trig::kRegBracket) != 0;
    // Only a bracket byte of exactly 1 fills the bracket text, with 0 formatted as a float. Other
    // nonzero bytes turn the bracket on and leave its text as the form's default.
    if (record.U8(trig::kRegBracket) == 1)
        form.bracketText = FormatFloatText(0.0f);
    form.excluded = record.U8(trig::kRegExcluded) != 0;
    form.option = (record.U8(trig::kRegOption) & 1) != 0;
    // The choice byte is read as signed, so bytes from 128 up become negative. Those, and values
    // at or past kRegisterChoiceCount, become -1.
    const int choice = static_cast<int8_t>(record.U8(kValueOptionByte));
    form.choice = choice >= 0 && choice < kRegisterChoiceCount ? choice : -1;
    // These calls run as edits do: a float type moves the operator onto its list and drops the
    // option, and an option still on forces its operator.
    ChangeDataType(form, form.dataType);
    if (form.option)
        SetOption(form, true);
    return form;
}

void RegisterTriggerModel::ChangePort(RegisterTriggerForm& form, int port,
                                      const TriggerRecord& record) const {
    form.port = port;
    const PortChoices choices = ChoicesForPort(port, kReadRegisters, unit_);
    form.station = StationIndex(record.U8(trig::kStation), choices.stationCount);
    form.code = IndexOfCode(choices.codes, record.U8(trig::kArea));
    // A stored area code missing from the port's list falls back to kFuncHoldingRegisters for
    // function-code ports, or to kAreaDT for the others.
    if (form.code < 0)
        form.code = IndexOfCode(choices.codes, choices.funcCodes ? kFuncHoldingRegisters : kAreaDT);
}

void RegisterTriggerModel::ChangeDataType(RegisterTriggerForm& form, int dataType) const {
    form.dataType = dataType;
    if (dataType != kRegisterTypeFloat)
        return;
    // The float operator list holds only 1 and 2, so 0 becomes 1 and 3 becomes 2; other operators
    // stay.
    if (form.op == 0)
        form.op = 1;
    else if (form.op == 3)
        form.op = 2;
    form.option = false;
}

void RegisterTriggerModel::SetOption(RegisterTriggerForm& form, bool on) const {
    // A float type cannot take the option, so turning it on is ignored. Turning it off leaves the
    // operator and exclusion as they are.
    if (on && form.dataType == kRegisterTypeFloat)
        return;
    form.option = on;
    if (on) {
        form.op = 3; // the operator of the box's last entry
        form.excluded = false;
    }
}

RegisterTriggerView RegisterTriggerModel::View(const RegisterTriggerForm& form) const {
    RegisterTriggerView view;
    view.choices = ChoicesForPort(form.port, kReadRegisters, unit_);
    const bool isFloat = form.dataType == kRegisterTypeFloat;
    view.operators = isFloat ? std::vector<int>{1, 2} : std::vector<int>{0, 1, 2, 3};
    view.operatorShown = !form.option;
    view.value1Enabled = !form.option && form.dataType >= 0;
    view.value2Enabled = view.value1Enabled && UsesTwoValues(form.op);
    // Example: operator 1 shows kStrBetweenAtMost and operator 2 shows kStrBetweenAtLeast; other
    // operators leave betweenTextId at its default.
    if (UsesTwoValues(form.op))
        view.betweenTextId = form.op == 1 ? kStrBetweenAtMost : kStrBetweenAtLeast;
    view.excludedEnabled = !form.option;
    view.optionEnabled = !isFloat;
    view.choiceEnabled = view.choices.funcCodes && TakesChoice(form.dataType);
    view.bracketTextEnabled = form.bracket;
    view.addressMaxChars = view.choices.funcCodes ? kFuncAddressChars : kAreaAddressChars;
    view.codeLabel = CodeLabelText(view.choices, form.code);
    return view;
}

Refusal RegisterTriggerModel::Check(const RegisterTriggerForm& form) const {
    // A port of -1 is refused before View asks ChoicesForPort about it.
    if (form.port < 0 || !PortServesTriggers(form.port, unit_))
        return Refuse(kMsgPortCannotTrigger, kRegisterPort);
    const RegisterTriggerView view = View(form);
    if (view.choices.funcCodes) {
        uint32_t value = 0;
        // Function-code addresses must read as hex within four characters. Both branches refuse
        // with the same message on the address field.
        if (!ReadHex(form.address, kFuncAddressChars, value))
            return Refuse(20160, kRegisterAddress);
    } else {
        uint64_t value = 0;
        // The shared check lets the empty text through as word 0.
        if (form.address.size() > kAreaAddressChars || !ReadDecimal(form.address, 99999, value) ||
            !IsWordAddressText(form.code, form.address, form.port, kWordAreaByTriggerList))
            return Refuse(20160, kRegisterAddress);
    }
    if (form.bracket) {
        // The bracket text must be decimal, have at most six digits and convert to a float; each
        // failure is refused with its own message.
        if (!IsDecimalText(form.bracketText.size(), form.bracketText))
            return Refuse(kMsgBadNumberText, kRegisterBracketText);
        if (!HasAtMostSixDigits(form.bracketText))
            return Refuse(kMsgTooManyDigits, kRegisterBracketText);
        const FloatTextResult f = TextToFloat(form.bracketText);
        if (!f.ok)
            return Refuse(f.messageId, kRegisterBracketText);
    }
    // With the option on or no data type, the values are neither checked nor stored.
    if (!view.value1Enabled)
        return {};
    const ParsedValue first = Parse(form.value1, form.dataType);
    if (first.result != kValueOk)
        return Refuse(ValueMessageOfType(form.dataType), kRegisterValue1);
    if (!view.value2Enabled)
        return {};
    const ParsedValue second = Parse(form.value2, form.dataType);
    if (second.result != kValueOk)
        return Refuse(ValueMessageOfType(form.dataType), kRegisterValue2);
    // Operator 1 needs the first value to be at least the second, and operator 2 needs it to be at
    // most the second. Example: operator 1 with 5 and 10 gives -1 and is refused on value 1.
    const int order = Compare(form.dataType, first, second);
    if (form.op == 1 && order < 0)
        return Refuse(kMsgValueBelowSecond, kRegisterValue1);
    if (form.op == 2 && order > 0)
        return Refuse(kMsgValueAboveSecond, kRegisterValue1);
    return {};
}

void RegisterTriggerModel::Store(const RegisterTriggerForm& form, TriggerRecord& record) const {
    // Store parses the texts again without checking them, so it relies on Check having accepted
    // the form.
    const RegisterTriggerView view = View(form);
    record.SetU8(trig::kKind, kTriggerRegister);
    record.SetU8(trig::kPort, static_cast<uint8_t>(form.port));
    // The station is stored one above its index. An index outside the port's stations leaves the
    // byte unchanged.
    if (form.station >= 0 && form.station < view.choices.stationCount)
        record.SetU8(trig::kStation, static_cast<uint8_t>(form.station + 1));
    if (CodeAt(view.choices, form.code) >= 0)
        record.SetU8(trig::kArea, static_cast<uint8_t>(CodeAt(view.choices, form.code)));
    if (view.choices.funcCodes) {
        uint32_t value = 0;
        ReadHex(form.address, kFuncAddressChars, value);
        record.SetU32(trig::kAddress, value);
    } else {
        uint64_t value = 0;
        ReadDecimal(form.address, 99999, value);
        record.SetU32(trig::kAddress, static_cast<uint32_t>(value));
    }
    if (form.dataType >= 0)
        record.SetU8(trig::kRegDataType, static_cast<uint8_t>(form.dataType));
    record.SetU8(trig::kRegBracket, form.bracket ? 1 : 0);
    if (form.op >= 0)
        record.SetU8(trig::kRegCompare, static_cast<uint8_t>(form.op));
    // A disabled value edit is not part of the comparison: its bytes stay.
    if (view.value1Enabled)
        WriteValue(record, trig::kRegValue1Low, trig::kRegValue1High, form.dataType,
                   Parse(form.value1, form.dataType));
    if (view.value2Enabled)
        WriteValue(record, trig::kRegValue2Low, trig::kRegValue2High, form.dataType,
                   Parse(form.value2, form.dataType));
    record.SetU8(trig::kRegExcluded, Excludes(form) ? 1 : 0);
    // Types 3 to 8 write the choice when one is selected. Any other known type clears the byte to
    // 0, and an unknown type leaves it unchanged.
    if (TakesChoice(form.dataType)) {
        if (form.choice >= 0)
            record.SetU8(kValueOptionByte, static_cast<uint8_t>(form.choice));
    } else if (form.dataType >= 0) {
        record.SetU8(kValueOptionByte, 0);
    }
    record.SetU8(trig::kRegOption, form.option ? 1 : 0);
}

CharClass RegisterTriggerModel::CharsOf(const RegisterTriggerForm& form, int field) const {
    switch (field) {
    case kRegisterAddress:
        // The address takes hex characters on function-code ports and digits elsewhere; unlisted
        // fields take digits.
        return ChoicesForPort(form.port, kReadRegisters, unit_).funcCodes ? CharClass::Hex
                                                                          : CharClass::Digits;
    case kRegisterBracketText:
        return CharClass::DecimalNumber;
    case kRegisterValue1:
    case kRegisterValue2:
        return CharsOfDataType(form.dataType);
    default:
        return CharClass::Digits;
    }
}

} // namespace qv
