/*
 * Turns a contact device record into the fields of its editor form and back. Load fills the form,
 * View derives what the dialog shows, Check validates the entries and Store writes them into a
 * record. Each asks ChoicesForPort for the port's contact choices. Whether those use function
 * codes decides between a four-digit hex address and a bit address text.
 */
#include "editors/devices/PlcContactModel.h"

#include "document/AddressText.h"
#include "document/EditChars.h"
#include "document/TextFormat.h"

namespace qv {

namespace {

constexpr int kDeviceKindContact = 0;
constexpr size_t kAddressChars = 4;
constexpr uint32_t kHighestFuncAddress = 0xFFFF;

// The entry of a stored code, -1 when the box has none for it.
int EntryOf(int stored, int count) {
    // Example: stored 3 with count 5 gives entry 3, while stored 5 gives -1, since entries run
    // from 0 to count-1.
    return stored < count ? stored : -1;
}

} // namespace

PlcContactForm PlcContactModel::Load(const DeviceRecord* record) const {
    PlcContactForm form;
    const PlcContactView view = View(form);
    // A null record, or one that is not a contact, loads address 0 and keeps the form's default
    // mode.
    const bool isContact = record && record->U8(dev::kIsRegister) == kDeviceKindContact;
    if (record)
        form.area = IndexOfCode(view.areas, record->U8(dev::kArea));
    // When the stored area code is not among the choices, the first area is chosen.
    if (form.area < 0 && !view.areas.empty())
        form.area = 0;

    const uint32_t address = isContact ? record->U32(dev::kAddress) : 0;
    if (view.funcCodes) {
        form.address = HexText(address, 4);
    } else {
        form.address = FormatBitAddress(address);
    }
    if (isContact)
        form.mode = EntryOf(record->U8(dev::kMode), kContactModeCount);
    // Option and unit text are read from any record, contact or not.
    if (record) {
        form.option = EntryOf(record->U8(dev::kContactOption), kContactOptionCount);
        form.unitText = LoadUnitText(*record, codePage_);
    }
    return form;
}

PlcContactView PlcContactModel::View(const PlcContactForm& form) const {
    PlcContactView view;
    const PortChoices choices = ChoicesForPort(port_, kReadContacts, unit_);
    view.funcCodes = choices.funcCodes;
    view.areas = choices.codes;
    view.codeLabel = CodeLabelText(choices, form.area);
    view.addressMaxChars = kAddressChars;
    view.optionEnabled = form.mode == kContactModeWithOption;
    return view;
}

Refusal PlcContactModel::Check(const PlcContactForm& form, bool doubleByteUi) const {
    const PortChoices choices = ChoicesForPort(port_, kReadContacts, unit_);
    // The address counts as hex only when it is not empty and filtering for hex digits removes
    // nothing.
    const bool hexOnly =
        !form.address.empty() && FilterPasted(CharClass::Hex, form.address) == form.address;
    if (choices.funcCodes) {
        if (!hexOnly)
            return Refuse(kMsgBadBitAddress, kPlcConAddress);
        uint32_t value = 0;
        // ReadHex takes up to 8 digits. For example, "1FFFF" reads as 0x1FFFF, which is above the
        // highest address and is refused.
        if (!ReadHex(form.address, 8, value) || value > kHighestFuncAddress)
            return Refuse(kMsgBadAddress, kPlcConAddress);
    } else {
        // The shared check drops blanks; here a blank is a stray character.
        if (!hexOnly || !IsBitAddressText(CodeAt(choices, form.area), form.address, port_))
            return Refuse(kMsgBadBitAddress, kPlcConArea);
    }
    return CheckUnitText(form.unitText, codePage_, doubleByteUi, kPlcConUnit);
}

void PlcContactModel::Store(const PlcContactForm& form, DeviceRecord& record) const {
    const PortChoices choices = ChoicesForPort(port_, kReadContacts, unit_);
    // A form area with no code leaves the record's area as it was.
    if (CodeAt(choices, form.area) >= 0)
        record.SetU8(dev::kArea, static_cast<uint8_t>(CodeAt(choices, form.area)));
    if (choices.funcCodes) {
        uint32_t value = 0;
        // Check must pass first, because the value is stored as ReadHex reads it.
        ReadHex(form.address, 8, value);
        record.SetU32(dev::kAddress, value);
    } else {
        const std::string ascii(form.address.begin(), form.address.end()); // checked: hex digits
        record.SetU32(dev::kAddress, ParseBitAddress(ascii));
    }
    // Entries of -1 leave the record's mode and option as they were.
    if (form.mode >= 0)
        record.SetU8(dev::kMode, static_cast<uint8_t>(form.mode));
    if (form.option >= 0)
        record.SetU8(dev::kContactOption, static_cast<uint8_t>(form.option));
    StoreUnitText(form.unitText, record, codePage_);
    // Every store sets the data type to the contact type.
    record.SetU8(dev::kDataType, kContactDataType);
}

// Every field accepts hex characters only, whatever its id.
CharClass PlcContactModel::CharsOf(int) const {
    return CharClass::Hex;
}

} // namespace qv
