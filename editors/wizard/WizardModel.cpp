/*
 * Holds the wizard's entries as its own unit, trigger, file, device and IP blocks, taken from a
 * document built with only the code page, and converts between those blocks and the plain forms
 * the pages show. Each page loads its form from the model and saves it back; a refused input comes
 * back as a Refusal that names a message and a wizard field. Device entries are kept as rows, and
 * every successful device save rebuilds the device records of all rows in use, each checked the
 * way the device editor's register page checks a record. Finish resets the document's settings and
 * then sets every block from the model.
 */
#include "editors/wizard/WizardModel.h"

#include <algorithm>
#include <cstring>

#include "document/CodePageText.h"
#include "document/CodeText.h"
#include "document/EditChars.h"
#include "document/StringTable.h"
#include "document/TextChecks.h"
#include "document/TextFormat.h"
#include "document/ValueText.h"
#include "editors/devices/DeviceEditorModel.h"
#include "editors/devices/DeviceFieldModel.h"
#include "editors/devices/PlcRegisterModel.h"
#include "editors/devices/StationChooserModel.h"
#include "editors/files/FileEditorModel.h"

namespace qv {

// The device page's choice lists follow these arrays' order, so a choice's index is its position
// here.
const int kWizardDataTypes[3] = {kTypeS16, kTypeU16, kTypeU32};
const int kWizardModes[2] = {0, kDifferenceMode};
const int kWizardDifferences[2] = {6, 9};

namespace {

constexpr uint8_t kAreaDT = 15;
constexpr uint8_t kCycleUnitMinutes = 1;
constexpr uint8_t kRepeatDaily = 3;
// Positions in the trigger table: the interval trigger comes first and the daily trigger second;
// files refer to them one-based, as 1 and 2.
constexpr size_t kDailyTriggerIndex = 1;
constexpr size_t kIntervalTriggerIndex = 0;

// Minutes and hours of the three intervals.
constexpr uint8_t kIntervalMinutes[3] = {15, 30, 0};
constexpr uint8_t kIntervalHours[3] = {0, 0, 1};

bool Contains(const int* list, size_t n, int value) {
    return std::find(list, list + n, value) != list + n;
}

Refusal FieldRefusal(unsigned id, int field, std::vector<long long> numbers = {}) {
    return Refuse(id, field, std::move(numbers));
}

// Marks the refusal to be shown as a balloon at its field instead of a message box;
// ShowWizardRefusal falls back to a box when the page has no window for that field.
Refusal Balloon(unsigned id, int field) {
    Refusal r = Refuse(id, field);
    r.balloon = true;
    return r;
}

// A resource text into a fixed field, cut on a character boundary.
void WriteResText(uint8_t* field, size_t width, unsigned id, uint32_t codePage) {
    WriteTextField(field, width, ResString(id), codePage);
}

// Accepts a first octet from 1 to 223 other than 127: 10 and 192 pass, while 0, 127 and 224 are
// refused.
bool AddressAccepted(uint8_t first) {
    return first >= 1 && first <= 223 && first != 127;
}

// Gives the interval choice a trigger matches, or 0 for any other trigger, so an unknown trigger
// shows as the first choice. Example: a minute cycle of 0 minutes and 1 hour, with no seconds or
// days, returns 2.
int IntervalOf(const TriggerRecord& t) {
    if (t.U8(trig::kKind) != kTriggerCycle || t.U8(trig::kCycleUnit) != kCycleUnitMinutes ||
        t.U8(trig::kCycleSeconds) != 0 || t.U8(trig::kCycleDays) != 0)
        return 0;
    for (int i = 0; i < 3; ++i)
        if (t.U8(trig::kCycleMinutes) == kIntervalMinutes[i] &&
            t.U8(trig::kCycleHours) == kIntervalHours[i])
            return i;
    return 0;
}

// Copies the float's bit pattern unchanged into the 32-bit value; memcpy avoids reading the float
// through an integer pointer.
uint32_t FloatToBits(float f) {
    uint32_t bits = 0;
    std::memcpy(&bits, &f, sizeof bits);
    return bits;
}

// The device editor's port number of a row's port index.
int UnitPortOf(int portIndex) {
    // Port index 0 is serial port 1; any other index is serial port 2.
    return portIndex == 0 ? kPortSerial1 : kPortSerial2;
}

} // namespace

// Lists the stations a row on port index port may use, lowest first, and callers take front() as
// the fallback. A port using function codes offers 1 to kHighestStation; any other port offers 1
// to kHighestAreaStation, with 0 first on serial port 1.
std::vector<int> WizardStations(int port, const UnitBlock& unit) {
    const int unitPort = UnitPortOf(port);
    std::vector<int> stations;
    if (PortUsesFuncCodes(unitPort, unit)) {
        for (int s = 1; s <= kHighestStation; ++s)
            stations.push_back(s);
        return stations;
    }
    // Station 0 stands for every station of serial port 1.
    if (unitPort == kPortSerial1)
        stations.push_back(0);
    for (int s = 1; s <= kHighestAreaStation; ++s)
        stations.push_back(s);
    return stations;
}

// Both name-missing messages share one balloon title; every other message gets the character
// title.
unsigned WizardBalloonTitle(unsigned messageId) {
    return messageId == kMsgFileNameMissing || messageId == kMsgWizardDeviceNameMissing
               ? kStrFileNameMissingTitle
               : kStrFileNameCharacterTitle;
}

// rows_ holds all kWizardDeviceRows rows from the start, and lastRow_ marks the last one in use.
WizardModel::WizardModel(uint32_t codePage) : codePage_(codePage), rows_(kWizardDeviceRows) {
    {
        // The scratch document supplies the default blocks and lives only for this block.
        const CQuorvelDoc factory(codePage);
        const ImageBlocks& b = factory.Blocks();
        unit_ = b.unit;
        triggers_ = b.triggers;
        files_ = b.files;
        devices_ = b.devices;
        ip_ = b.ip;
    }
    // Log file 1 changes its name once a day, at 00:00:05.
    TriggerRecord& daily = triggers_[kDailyTriggerIndex];
    WriteResText(daily.data() + trig::kName, kNameWidth, kStrWizardDailyTrigger, codePage_);
    daily.SetU8(trig::kKind, kTriggerDate);
    daily.SetU8(trig::kDateSecond, 5);
    daily.SetU8(trig::kDateMinute, 0);
    daily.SetU8(trig::kDateHour, 0);
    daily.SetU8(trig::kDateRepeat, kRepeatDaily);
}

WizardUnitForm WizardModel::LoadUnit() const {
    WizardUnitForm form;
    form.name = ReadTextField(unit_.data() + unit::kName, kNameWidth, codePage_);
    for (size_t i = 0; i < 4; ++i)
        form.address[i] = ip_.U8(ip::kAddress + i);
    form.option = unit_.U8(unit::kUnitOption) != 0;
    return form;
}

Refusal WizardModel::SaveUnit(const WizardUnitForm& form) {
    // The stored bytes go along with the shown text, and a nullopt result is refused with the
    // code-page message.
    const std::string stored = FieldBytes(unit_.data() + unit::kName, kNameWidth);
    const std::optional<std::string> name = ShownTextToMulti(stored, form.name, codePage_);
    if (!name)
        return FieldRefusal(kMsgTextNotInCodePage, kWizFieldUnitName);
    // Bytes are counted here, not characters, so in a double-byte code page a name with fewer than
    // kNameWidth characters can still be too long.
    if (name->size() > kNameWidth)
        return FieldRefusal(kMsgFileNameTooLong, kWizFieldUnitName, {16, 32});
    // The name is written before the address is checked, so an address refusal still keeps the new
    // name.
    WriteMultiField(unit_.data() + unit::kName, kNameWidth, *name, codePage_);
    if (!form.addressValid)
        return FieldRefusal(kMsgWizardBadAddress, kWizFieldAddress);
    // The octets are stored before the first one is judged, so a refused address is still what the
    // page shows the next time it opens.
    for (size_t i = 0; i < 4; ++i)
        ip_.SetU8(ip::kAddress + i, form.address[i]);
    if (!AddressAccepted(form.address[0]))
        return FieldRefusal(kMsgWizardBadAddress, kWizFieldAddress);
    unit_.SetU8(unit::kUnitOption, form.option ? 1 : 0);
    return {};
}

WizardFileForm WizardModel::LoadFile() const {
    WizardFileForm form;
    form.name = ReadTextField(files_[0].data() + file::kName, kNameWidth, codePage_);
    form.interval = IntervalOf(triggers_[kIntervalTriggerIndex]);
    return form;
}

Refusal WizardModel::CheckFileName(const WizardFileForm& form) const {
    // The file editor's own checks, its name rules and the names of the
    // other files (the history files among them), on a scratch table.
    FileTable scratch = files_;
    // Works on a copy of the file table, so neither a refusal nor the editor's store changes
    // files_.
    FileEditorForm fileForm = LoadFileEditor(scratch, 0, codePage_);
    fileForm.name = form.name;
    fileForm.bySecondTrigger = true;
    // The file editor's trigger numbers are one-based, so index 1 becomes trigger 2.
    fileForm.secondTrigger = static_cast<int>(kDailyTriggerIndex) + 1;
    Refusal r = StoreFileEditor(fileForm, 0, scratch, devices_, codePage_);
    if (r.Refused())
        r.field = r.field == kFileEdName ? kWizFieldFileName : kWizFieldNone;
    return r;
}

Refusal WizardModel::SaveFile(const WizardFileForm& form) {
    FileRecord& f = files_[0];
    const std::string stored = FieldBytes(f.data() + file::kName, kNameWidth);
    const std::optional<std::string> name = ShownTextToMulti(stored, form.name, codePage_);
    if (!name)
        return FieldRefusal(kMsgTextNotInCodePage, kWizFieldFileName);
    WriteMultiField(f.data() + file::kName, kNameWidth, *name, codePage_);
    // ReadForm gives -1 when no interval button is checked, and the trigger then stays as it was.
    if (form.interval >= 0 && form.interval < 3) {
        TriggerRecord& t = triggers_[kIntervalTriggerIndex];
        // The trigger takes its name from the chosen interval's resource text; for example,
        // interval 2 uses kStrWizardIntervalFirst + 2.
        WriteResText(t.data() + trig::kName, kNameWidth,
                     kStrWizardIntervalFirst + static_cast<unsigned>(form.interval), codePage_);
        t.SetU8(trig::kKind, kTriggerCycle);
        t.SetU8(trig::kCycleUnit, kCycleUnitMinutes);
        t.SetU8(trig::kCycleSeconds, 0);
        t.SetU8(trig::kCycleMinutes, kIntervalMinutes[form.interval]);
        t.SetU8(trig::kCycleHours, kIntervalHours[form.interval]);
        t.SetU8(trig::kCycleDays, 0);
    }
    // File 1 always refers to the interval trigger as trigger 1 and to the daily trigger as
    // trigger 2, even when the interval was left unchanged.
    f.SetU16(file::kTrigger, static_cast<uint16_t>(kIntervalTriggerIndex + 1));
    f.SetU8(file::kTrigger2, static_cast<uint8_t>(kDailyTriggerIndex + 1));
    f.SetU8(file::kNumber2, 60);
    f.SetU8(file::kSelector, 1);
    return {};
}

WizardDeviceForm WizardModel::LoadDevice() const {
    const WizardDeviceRow& row = Row(shownRow_);
    WizardDeviceForm form;
    form.name = MultiToWide(row.name, codePage_);
    // Any stored port other than 0 shows as the second entry.
    form.port = row.port == 0 ? 0 : 1;
    const std::vector<int> stations = WizardStations(form.port, unit_);
    // A station the port does not offer shows as the port's first one.
    form.station = std::find(stations.begin(), stations.end(), row.station) != stations.end()
                       ? row.station
                       : stations.front();
    form.reg = std::to_wstring(row.reg);
    form.dataType = row.dataType;
    form.mode = row.mode;
    form.difference = row.difference;
    form.scaling = row.scaling != 0;
    // A row not yet saved shows empty scale and unit text; a saved row shows a scale only when
    // scaling is on.
    if (row.saved) {
        form.scale = form.scaling ? FormatFloatText(row.scale) : std::wstring();
        form.unitText = MultiToWide(row.unitText, codePage_);
    }
    return form;
}

WizardDeviceView WizardModel::DeviceView(const WizardDeviceForm& form) const {
    WizardDeviceView view;
    // One-based: with shownRow_ 0 and lastRow_ 2 the counter reads 1 / 3.
    view.counter = Printf("%d / %d", shownRow_ + 1, lastRow_ + 1);
    view.stations = WizardStations(form.port, unit_);
    // The difference choice matters only outside the first mode.
    view.differenceEnabled = form.mode != kWizardModes[0];
    view.scaleEnabled = form.scaling;
    view.previousEnabled = shownRow_ > 0;
    view.nextEnabled = shownRow_ < lastRow_;
    return view;
}

void WizardModel::ChangePort(WizardDeviceForm& form, int port) const {
    form.port = port == 0 ? 0 : 1;
    // The old station may not exist on the new port, so the port's first offered station replaces
    // it.
    form.station = WizardStations(form.port, unit_).front();
}

// Sets register, data type, mode and scaling for a power reading; name, port, station and
// difference keep what the form held.
void WizardModel::PowerPreset(WizardDeviceForm& form) const {
    form.reg = L"100";
    form.dataType = kWizardDataTypes[2];
    form.mode = kWizardModes[0];
    form.scaling = true;
    form.scale = L"0.01";
    form.unitText = L"kWh";
}

// Refuses only a name that converts and is empty; a name outside the code page passes here and is
// refused by SaveDevice.
Refusal WizardModel::CheckDevice(const WizardDeviceForm& form) const {
    const std::optional<std::string> name = WideToMulti(form.name, codePage_);
    if (name && name->empty())
        return Balloon(kMsgWizardDeviceNameMissing, kWizFieldDeviceName);
    return {};
}

Refusal WizardModel::SaveDevice(const WizardDeviceForm& form, bool doubleByteUi) {
    // at() throws if shownRow_ lies outside the rows.
    WizardDeviceRow& row = rows_.at(static_cast<size_t>(shownRow_));
    const std::optional<std::string> name = ShownTextToMulti(row.name, form.name, codePage_);
    if (!name)
        return FieldRefusal(kMsgTextNotInCodePage, kWizFieldDeviceName);
    if (name->size() > kNameWidth)
        return FieldRefusal(kMsgDeviceNameTooLong, kWizFieldDeviceName, {16, 32});
    // Characters, not bytes: a second byte may look like a comma.
    if (!std::all_of(form.name.begin(), form.name.end(), DeviceNameAccepts))
        return Balloon(kMsgDeviceNameCharacter, kWizFieldDeviceName);
    // Each field is stored in the row as soon as it passes, so a later refusal keeps the earlier
    // fields in the row; devices_ is rebuilt only once every check has passed.
    row.name = *name;

    const int port = form.port == 0 ? 0 : 1;
    const size_t role = unit::PortRecordOffset(port) + portrec::kRole;
    if (unit_.U8(role) == 1)
        return FieldRefusal(kMsgPortReadsNoDevices, kWizFieldPort);
    row.port = static_cast<uint8_t>(port);

    const std::vector<int> stations = WizardStations(port, unit_);
    if (std::find(stations.begin(), stations.end(), form.station) == stations.end())
        return FieldRefusal(kMsgWizardStationRefused, kWizFieldStation);
    row.station = static_cast<uint8_t>(form.station);

    uint64_t reg = 0;
    // The text length is checked before parsing, and ReadDecimal also refuses values above
    // kWizardHighestRegister.
    if (form.reg.size() > kWizardRegisterChars ||
        !ReadDecimal(form.reg, kWizardHighestRegister, reg))
        return FieldRefusal(kMsgWizardBadRegister, kWizFieldRegister);
    row.reg = static_cast<uint32_t>(reg);

    // A value outside the wizard's lists leaves the row's previous choice in place.
    if (Contains(kWizardDataTypes, 3, form.dataType))
        row.dataType = static_cast<uint8_t>(form.dataType);
    if (Contains(kWizardModes, 2, form.mode))
        row.mode = static_cast<uint8_t>(form.mode);
    if (Contains(kWizardDifferences, 2, form.difference))
        row.difference = static_cast<uint8_t>(form.difference);
    row.scaling = form.scaling ? 1 : 0;

    // A scale of nothing would log every value as 0.
    const std::wstring scaleText = form.scaling ? form.scale : std::wstring();
    if (!IsDecimalText(scaleText.size(), scaleText))
        return FieldRefusal(kMsgBadNumberText, kWizFieldScale);
    if (!HasAtMostSixDigits(scaleText, codePage_))
        return FieldRefusal(kMsgScaleTooPrecise, kWizFieldScale);
    const FloatTextResult scale = TextToFloat(scaleText);
    if (!scale.ok)
        return FieldRefusal(scale.messageId, kWizFieldScale);
    // Zero is refused only when scaling is on; with scaling off, the empty text is what gets
    // parsed.
    if (form.scaling && scale.value == 0.0f)
        return FieldRefusal(kMsgWizardScaleMissing, kWizFieldScale);
    row.scale = scale.value;

    if (Refusal r = CheckUnitText(form.unitText, codePage_, doubleByteUi, kWizFieldUnitText);
        r.Refused())
        return r;
    // Converted against the row's previous unit bytes, in the same way as the name.
    row.unitText = *ShownTextToMulti(row.unitText, form.unitText, codePage_);

    // Never a record the device editor would refuse.
    if (Refusal r = CheckBuiltRecord(BuildRecord(shownRow_), doubleByteUi); r.Refused())
        return r;
    row.saved = true;
    // Rebuilds every row in use, not only this one, so that devices_ matches rows 0 to lastRow_.
    BuildDevices();
    return {};
}

Refusal WizardModel::CheckBuiltRecord(const DeviceRecord& record, bool doubleByteUi) const {
    // What the device editor's register page would say of the record.
    const PlcRegisterModel page(record.U8(dev::kPort), unit_, false, codePage_);
    // The record goes through the register page's own Load and Check, so the wizard refuses
    // whatever that page would refuse.
    const Refusal r = page.Check(page.Load(&record), doubleByteUi);
    if (!r.Refused())
        return r;
    Refusal mapped = r;
    // The register page's scale and unit fields map to the wizard's; a refusal on any other field
    // is shown at the register field.
    mapped.field = r.field == kPlcRegScale  ? kWizFieldScale
                   : r.field == kPlcRegUnit ? kWizFieldUnitText
                                            : kWizFieldRegister;
    return mapped;
}

void WizardModel::BuildDevices() {
    // Device records past lastRow_ keep the factory values.
    for (int i = 0; i <= lastRow_; ++i)
        devices_[static_cast<size_t>(i)] = BuildRecord(i);
}

DeviceRecord WizardModel::BuildRecord(int i) const {
    const WizardDeviceRow& row = Row(i);
    DeviceRecord d;
    WriteMultiField(d.data() + dev::kName, kNameWidth, row.name, codePage_);
    // Device numbers are one-based: row 0 becomes device 1.
    d.SetU16(dev::kNumber, static_cast<uint16_t>(i + 1));
    d.SetU8(dev::kFile, 1);
    d.SetU8(dev::kPort, static_cast<uint8_t>(UnitPortOf(row.port)));
    // A new row on serial port 2 shows (and stores) its lowest station.
    const std::vector<int> stations = WizardStations(row.port, unit_);
    const bool offered = std::find(stations.begin(), stations.end(), row.station) != stations.end();
    d.SetU8(dev::kStation, static_cast<uint8_t>(offered ? row.station : stations.front()));
    d.SetU8(dev::kArea, kAreaDT);
    d.SetU32(dev::kAddress, row.reg);
    d.SetU8(dev::kMode, row.mode);
    d.SetU8(dev::kDataType, row.dataType);
    // The difference is stored only in difference mode; every other mode stores 0.
    d.SetU8(dev::kExtra, row.mode == kDifferenceMode ? row.difference : 0);
    d.SetU8(dev::kIsRegister, 1);
    d.SetU8(dev::kScaleOn, row.scaling);
    // The scale is stored as the float's raw 32 bits.
    d.SetU32(dev::kScale, FloatToBits(row.scale));
    WriteMultiField(d.data() + dev::kUnitText, dev::kUnitTextWidth, row.unitText, codePage_);
    return d;
}

bool WizardModel::MoveRow(int delta) {
    const int to = shownRow_ + delta;
    // A target out of range moves nothing and returns false, for example delta -1 on row 0.
    if (to < 0 || to > lastRow_)
        return false;
    shownRow_ = to;
    return true;
}

bool WizardModel::AddRow() {
    // Refused when the last row is already in use, so lastRow_ stops at kWizardDeviceRows - 1. The
    // new row becomes the shown one.
    if (lastRow_ + 1 >= kWizardDeviceRows)
        return false;
    ++lastRow_;
    shownRow_ = lastRow_;
    return true;
}

WizardSummary WizardModel::Summary() const {
    WizardSummary s;
    s.unitName = ReadTextField(unit_.data() + unit::kName, kNameWidth, codePage_);
    // Dotted decimal from the four stored octets, for example 192.168.0.10.
    s.address = Printf("%d.%d.%d.%d", ip_.U8(ip::kAddress), ip_.U8(ip::kAddress + 1),
                       ip_.U8(ip::kAddress + 2), ip_.U8(ip::kAddress + 3));
    // Counts the rows in use, whether saved or not.
    s.devices = lastRow_ + 1;
    return s;
}

void WizardModel::Finish(CQuorvelDoc& doc, bool writeRequested) const {
    // The reset comes first, so the calls below can replace these blocks with the wizard's.
    doc.SetDefaultSettings();
    doc.SetUnitBlock(unit_);
    doc.SetTriggerTable(triggers_);
    doc.SetFileTable(files_);
    doc.SetDeviceTable(devices_);
    doc.SetIpBlock(ip_);
    doc.writeRequested = writeRequested ? 1 : 0;
}

} // namespace qv
