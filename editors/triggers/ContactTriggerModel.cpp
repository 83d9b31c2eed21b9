/*
 * Translates a trigger record to and from the contact page's form. Load converts the record to the
 * contact kind and fills the form; ChangePort recomputes station and area when the port changes;
 * View derives the lists, the count's state and the code label. Check validates the port, address
 * and count, and Store writes back only fields that hold a list entry, so stored bytes outside the
 * lists survive. Every step rebuilds the port's choices from the unit block.
 */
#include "editors/triggers/ContactTriggerModel.h"

#include "document/AddressText.h"
#include "document/EditChars.h"
#include "document/TextFormat.h"
#include "editors/triggers/TriggerKindModel.h"

namespace qv {

namespace {

constexpr int kConditionOnDuration = 3;
constexpr int kConditionOnCount = 4;
constexpr unsigned kStrCountUnitDuration = 4060;
constexpr unsigned kStrCountUnitCount = 4063;

// Only the duration and count conditions use the count field.
bool TakesCount(int condition) {
    return condition == kConditionOnDuration || condition == kConditionOnCount;
}

} // namespace

ContactTriggerForm ContactTriggerModel::Load(TriggerRecord& record) const {
    // The record is converted to the contact kind before any field is read.
    PrepareKindParameters(record, kTriggerContact);
    ContactTriggerForm form;
    const int port = record.U8(trig::kPort);
    // A stored port byte of 3 or more has no box entry and becomes -1.
    form.port = port < kTriggerPortCount ? port : -1;
    ChangePort(form, form.port, record);
    const uint32_t address = record.U32(trig::kAddress);
    // Function-code ports show the address as four hex digits; other ports use the bit-address
    // form.
    form.address = ChoicesForPort(form.port, kReadContacts, unit_).funcCodes
                       ? HexText(address, 4)
                       : FormatBitAddress(address);
    const int condition = record.U8(trig::kContactCondition);
    // A condition byte outside the 7 known ones becomes -1, so Store leaves it unchanged.
    form.condition = condition < kContactConditionCount ? condition : -1;
    // The count is loaded only for conditions that take one; otherwise it stays empty.
    if (TakesCount(form.condition))
        form.count = std::to_wstring(record.U32(trig::kContactCount));
    return form;
}

void ContactTriggerModel::ChangePort(ContactTriggerForm& form, int port,
                                     const TriggerRecord& record) const {
    form.port = port;
    const PortChoices choices = ChoicesForPort(port, kReadContacts, unit_);
    form.station = StationIndex(record.U8(trig::kStation), choices.stationCount);
    const int code = IndexOfCode(choices.codes, record.U8(trig::kArea));
    // A stored area missing from a non-empty list falls back to the first entry; an empty list
    // gives -1.
    form.code = code >= 0 || choices.codes.empty() ? code : 0;
}

ContactTriggerView ContactTriggerModel::View(const ContactTriggerForm& form) const {
    ContactTriggerView view;
    view.choices = ChoicesForPort(form.port, kReadContacts, unit_);
    view.countEnabled = TakesCount(form.condition);
    if (form.condition == kConditionOnDuration)
        view.countUnitId = kStrCountUnitDuration;
    else if (form.condition == kConditionOnCount)
        view.countUnitId = kStrCountUnitCount;
    view.codeLabel = CodeLabelText(view.choices, form.code);
    return view;
}

Refusal ContactTriggerModel::Check(const ContactTriggerForm& form) const {
    // The port is checked first, so a port that cannot trigger is reported before any address
    // error.
    if (form.port < 0 || !PortServesTriggers(form.port, unit_))
        return Refuse(kMsgPortCannotTrigger, kContactPort);
    const PortChoices choices = ChoicesForPort(form.port, kReadContacts, unit_);
    if (choices.funcCodes) {
        uint32_t value = 0;
        // A failed hex read on a text of only hex digits that is not empty is reported as out of
        // range; a stray character or an empty text is reported as invalid.
        if (!ReadHex(form.address, 8, value))
            return Refuse(FilterPasted(CharClass::Hex, form.address) == form.address &&
                                  !form.address.empty()
                              ? kMsgAddressOutOfRange
                              : kMsgContactAddressInvalid,
                          kContactAddress);
        // Function-code addresses must fit in 16 bits: "FFFF" passes, "10000" is refused.
        if (value > 0xFFFF)
            return Refuse(kMsgAddressOutOfRange, kContactAddress);
    } else {
        // The shared check drops blanks; a typed blank is a stray character here.
        const int code = CodeAt(choices, form.code);
        // Any non-hex character, including a blank, is refused before the bit address is checked
        // against the area code.
        if (FilterPasted(CharClass::Hex, form.address) != form.address ||
            !IsBitAddressText(code, form.address, form.port))
            return Refuse(kMsgContactAddressInvalid, kContactAddress);
    }
    uint64_t count = 0;
    // The count must read within 0xFFFFFFFF and be non-zero, so "0" is refused.
    if (TakesCount(form.condition) && (!ReadDecimal(form.count, 0xFFFFFFFFu, count) || count == 0))
        return Refuse(kMsgContactCountInvalid, kContactCount);
    return {};
}

void ContactTriggerModel::Store(const ContactTriggerForm& form, TriggerRecord& record) const {
    const PortChoices choices = ChoicesForPort(form.port, kReadContacts, unit_);
    record.SetU8(trig::kKind, kTriggerContact);
    record.SetU8(trig::kPort, static_cast<uint8_t>(form.port));
    // A station of -1 or past the list leaves the stored station byte as it was.
    if (form.station >= 0 && form.station < choices.stationCount)
        record.SetU8(trig::kStation, static_cast<uint8_t>(form.station + 1));
    // With no area entry chosen, the stored area byte is kept.
    if (CodeAt(choices, form.code) >= 0)
        record.SetU8(trig::kArea, static_cast<uint8_t>(CodeAt(choices, form.code)));
    if (choices.funcCodes) {
        uint32_t value = 0;
        // The result is not checked here because Check already accepted this address.
        ReadHex(form.address, 8, value);
        record.SetU32(trig::kAddress, value);
    } else {
        std::string ascii(form.address.begin(), form.address.end()); // checked: hex digits only
        // Each wide character is narrowed on its own, which relies on Check having let through hex
        // digits only.
        record.SetU32(trig::kAddress, ParseBitAddress(ascii));
    }
    // A condition of -1 keeps the stored byte.
    if (form.condition >= 0)
        record.SetU8(trig::kContactCondition, static_cast<uint8_t>(form.condition));
    uint64_t count = 0;
    // The count is written only for conditions that take one, so other conditions leave the stored
    // count as it was.
    if (TakesCount(form.condition) && ReadDecimal(form.count, 0xFFFFFFFFu, count))
        record.SetU32(trig::kContactCount, static_cast<uint32_t>(count));
}

CharClass ContactTriggerModel::CharsOf(int field) const {
    // An area address ends in a hexadecimal bit digit, so both protocols
    // take hexadecimal digits there.
    return field == kContactAddress ? CharClass::Hex : CharClass::Digits;
}

} // namespace qv
