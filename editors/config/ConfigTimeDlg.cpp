/*
 * Shows the time pane: how the unit synchronises its clock, with its trigger and time zone, plus
 * three commands that write, read or relay-set the unit's clock over a link. The sync fields start
 * from a form loaded from copies of the time block and of the document's unit block and trigger
 * table. SaveToParent checks the form read back from the controls and stores it into the shared
 * time copy. Write and read use the CUnitComm object, the relay setting uses the CUnitSession
 * object; each command first runs the connection dialog.
 */
#include "editors/config/ConfigTimeDlg.h"

#include <algorithm>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include "document/CodeText.h"
#include "document/EditChars.h"
#include "document/MessageType.h"
#include "document/QuorvelDoc.h"
#include "editors/shared/PortChoiceControls.h"
#include "editors/triggers/TriggerListDlg.h"
#include "link/UnitSession.h"
#include "online/ConnectionDlg.h"
#include "online/UnitToolUser.h"
#include "platform/Clock.h"
#include "ui/FrameBox.h"
#include "ui/IpAddressCtrl.h"
#include "ui/ListFillers.h"
#include "ui/Messages.h"
#include "ui/WindowContext.h"

namespace qv {

namespace {
constexpr unsigned kStrSyncTitle = 46120;
constexpr unsigned kStrModeFirst = 46121; // none, server, device
constexpr unsigned kStrByAddress = 46124;
constexpr unsigned kStrServer = 46125;
constexpr unsigned kStrPort = 46126;
constexpr unsigned kStrStation = 46127;
constexpr unsigned kStrTrigger = 46128;
constexpr unsigned kStrChooseTrigger = 46129;
constexpr unsigned kStrZone = 46130;
constexpr unsigned kStrClockTitle = 46131;
constexpr unsigned kStrPcTime = 46132;
constexpr unsigned kStrGivenTime = 46133;
constexpr unsigned kStrDate = 46134;
constexpr unsigned kStrTime = 46135;
constexpr unsigned kStrWrite = 46136;
constexpr unsigned kStrRead = 46137;
constexpr unsigned kStrRelay = 46138;
constexpr unsigned kStrClockRead = 46139;

// Lists first..last, so a selection index is the value minus first. For MonthBox and DayBox the
// value is index + 1; the hour, minute and second boxes give the value itself.
wxChoice* NumberBox(wxWindow* parent, int first, int last) {
    auto* box = new wxChoice(parent, wxID_ANY);
    for (int n = first; n <= last; ++n)
        box->Append(wxString::Format("%d", n));
    return box;
}

} // namespace

// The time block comes from the shared copies. The trigger table and the unit block are copied
// from the document itself.
CConfigTimeDlg::CConfigTimeDlg(wxWindow* parent, CQuorvelDoc& doc, ConfigCopies& copies)
    : CConfigPane(parent, doc, copies), ClockSleeper(&SystemSleeper()),
      TriggerCopy(doc.Blocks().triggers), TimeCopy(copies.time), UnitCopy(doc.Blocks().unit),
      Form(LoadConfigTime(TimeCopy, UnitCopy, ContextOf(this).codePage)),
      Prompt(MakeUnitPasswordPrompt()) {
    const WindowContext& context = ContextOf(this);
    // Both link objects share one password prompt, held by Prompt.
    Link = std::make_unique<CUnitComm>(context.Profile(), context.codePage, nullptr, Prompt.get(),
                                       SystemSleeper());
    Session = std::make_unique<CUnitSession>(context.Profile(), context.codePage, nullptr,
                                             Prompt.get(), SystemSleeper());
    BuildLayout();
    ShowForm();
}

CConfigTimeDlg::~CConfigTimeDlg() {
    // Both are dropped explicitly before the other members go, so the prompt they were given still
    // exists while they close.
    Session.reset(); // closes a link still open
    Link.reset();
}

void CConfigTimeDlg::BuildLayout() {
    auto label = [](wxWindow* parent, unsigned id) {
        return new wxStaticText(parent, wxID_ANY, Res(id));
    };

    auto* sync = NewFrameSizer(wxVERTICAL, this, Res(kStrSyncTitle));
    wxWindow* s = sync->GetStaticBox();
    auto* modes = new wxBoxSizer(wxHORIZONTAL);
    // Only the first radio starts the group. The index i is passed to EnableByMode as the mode,
    // and Mode reads buttons 1 and 2.
    for (size_t i = 0; i < ModeRadios.size(); ++i) {
        ModeRadios[i] =
            new wxRadioButton(s, wxID_ANY, Res(kStrModeFirst + static_cast<unsigned>(i)),
                              wxDefaultPosition, wxDefaultSize, i == 0 ? wxRB_GROUP : 0);
        ModeRadios[i]->Bind(wxEVT_RADIOBUTTON,
                            [this, i](wxCommandEvent&) { EnableByMode(static_cast<int>(i)); });
        modes->Add(ModeRadios[i], 0, wxRIGHT, 12);
    }
    sync->Add(modes, 0, wxALL, 6);

    auto* grid = new wxFlexGridSizer(2, wxSize(8, 6));
    auto* serverLabel = label(s, kStrServer);
    HostEdit = new wxTextCtrl(s, wxID_ANY);
    HostEdit->SetMaxLength(kTimeServerChars);
    AddressCtrl = new IpAddressCtrl(s);
    ByAddressCheck = new wxCheckBox(s, wxID_ANY, Res(kStrByAddress));
    ByAddressCheck->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) { OnAddressByIp(); });
    auto* server = new wxBoxSizer(wxHORIZONTAL);
    // The host edit and the address control share one grid cell. OnAddressByIp shows only one of
    // them.
    server->Add(HostEdit, 1, wxALIGN_CENTER_VERTICAL);
    server->Add(AddressCtrl, 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(serverLabel, 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(server, 1, wxEXPAND);
    grid->AddSpacer(0);
    grid->Add(ByAddressCheck);

    auto* portLabel = label(s, kStrPort);
    PortBox = new wxChoice(s, wxID_ANY);
    // A choice index plus 1 is the port number, 1 or 2.
    for (int p = 1; p <= 2; ++p)
        PortBox->Append(GetPortName(p));
    PortBox->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnSelchangeSyncPort(); });
    auto* stationLabel = label(s, kStrStation);
    StationBox = new wxChoice(s, wxID_ANY);
    auto* device = new wxBoxSizer(wxHORIZONTAL);
    device->Add(PortBox, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 12);
    device->Add(stationLabel, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 8);
    device->Add(StationBox, 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(portLabel, 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(device);

    auto* triggerLabel = label(s, kStrTrigger);
    TriggerBox = new wxChoice(s, wxID_ANY);
    TriggerBox->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnSelchangeTrigger(); });
    ChooseTriggerButton = new wxButton(s, wxID_ANY, Res(kStrChooseTrigger));
    ChooseTriggerButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnChooseTrigger(); });
    auto* trigger = new wxBoxSizer(wxHORIZONTAL);
    trigger->Add(TriggerBox, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, 8);
    trigger->Add(ChooseTriggerButton, 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(triggerLabel, 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(trigger, 1, wxEXPAND);

    ZoneBox = new wxChoice(s, wxID_ANY);
    // The zone index is stored as it is; no selection reads back as -1.
    for (int i = 0; i < kTimeZoneCount; ++i)
        ZoneBox->Append(Res(kStrTimeZoneFirst + static_cast<unsigned>(i)));
    grid->Add(label(s, kStrZone), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(ZoneBox);
    grid->AddGrowableCol(1);
    sync->Add(grid, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 6);

    auto* clock = NewFrameSizer(wxVERTICAL, this, Res(kStrClockTitle));
    wxWindow* c = clock->GetStaticBox();
    PcTimeRadio = new wxRadioButton(c, wxID_ANY, Res(kStrPcTime), wxDefaultPosition, wxDefaultSize,
                                    wxRB_GROUP);
    GivenTimeRadio = new wxRadioButton(c, wxID_ANY, Res(kStrGivenTime));
    // Both clock radios re-evaluate the date fields, which are enabled only for a given time.
    for (wxRadioButton* r : {PcTimeRadio, GivenTimeRadio})
        r->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { UpdateDateTimeFields(); });
    YearEdit = new wxTextCtrl(c, wxID_ANY);
    YearEdit->SetMaxLength(kClockYearChars);
    FilterEdit(YearEdit, [] { return CharClass::Digits; });
    MonthBox = NumberBox(c, 1, 12);
    DayBox = NumberBox(c, 1, 31);
    HourBox = NumberBox(c, 0, 23);
    MinuteBox = NumberBox(c, 0, 59);
    SecondBox = NumberBox(c, 0, 59);
    auto* when = new wxFlexGridSizer(2, wxSize(8, 6));
    auto* date = new wxBoxSizer(wxHORIZONTAL);
    for (wxWindow* w : {static_cast<wxWindow*>(YearEdit), static_cast<wxWindow*>(MonthBox),
                        static_cast<wxWindow*>(DayBox)})
        date->Add(w, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    auto* hms = new wxBoxSizer(wxHORIZONTAL);
    for (wxChoice* w : {HourBox, MinuteBox, SecondBox})
        hms->Add(w, 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 4);
    auto* dateLabel = label(c, kStrDate);
    auto* timeLabel = label(c, kStrTime);
    when->Add(dateLabel, 0, wxALIGN_CENTER_VERTICAL);
    when->Add(date);
    when->Add(timeLabel, 0, wxALIGN_CENTER_VERTICAL);
    when->Add(hms);
    WriteButton = new wxButton(c, wxID_ANY, Res(kStrWrite));
    ReadButton = new wxButton(c, wxID_ANY, Res(kStrRead));
    RelayButton = new wxButton(c, wxID_ANY, Res(kStrRelay));
    WriteButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnWriteClock(); });
    ReadButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnReadClock(); });
    RelayButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnSetClockByRegister(); });
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    for (wxButton* b : {WriteButton, ReadButton, RelayButton})
        buttons->Add(b, 0, wxRIGHT, 6);
    ClockText = new wxStaticText(c, wxID_ANY, wxEmptyString);
    auto* read = new wxBoxSizer(wxHORIZONTAL);
    read->Add(label(c, kStrClockRead), 0, wxALIGN_CENTER_VERTICAL | wxRIGHT, 8);
    read->Add(ClockText, 1, wxALIGN_CENTER_VERTICAL);
    clock->Add(PcTimeRadio, 0, wxALL, 6);
    clock->Add(GivenTimeRadio, 0, wxLEFT | wxRIGHT, 6);
    clock->Add(when, 0, wxLEFT | wxTOP, 24);
    clock->Add(buttons, 0, wxALL, 6);
    clock->Add(read, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 6);

    // These groups drive enabling. Server controls work only in server mode and device controls
    // only in device mode. The trigger controls and the relay button work in either sync mode.
    ServerControls = {serverLabel, HostEdit, AddressCtrl, ByAddressCheck};
    DeviceControls = {portLabel, PortBox, stationLabel, StationBox};
    SyncControls = {triggerLabel, TriggerBox, ChooseTriggerButton, RelayButton};
    DateControls = {dateLabel, YearEdit, MonthBox,  DayBox,
                    timeLabel, HourBox,  MinuteBox, SecondBox};

    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(sync, 0, wxEXPAND | wxALL, 5);
    column->Add(clock, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 5);
    SetSizer(column);
}

void CConfigTimeDlg::ShowForm() {
    // The clock fields start at the PC's current time with PC time chosen. Only the sync fields
    // come from the form.
    PcTimeRadio->SetValue(true);
    ClockText->SetLabel(wxEmptyString);
    const LocalTime now = SystemClock().Now();
    YearEdit->ChangeValue(wxString::Format("%d", now.year));
    MonthBox->SetSelection(now.month - 1);
    DayBox->SetSelection(now.day - 1);
    HourBox->SetSelection(now.hour);
    MinuteBox->SetSelection(now.minute);
    SecondBox->SetSelection(now.second);
    UpdateDateTimeFields();

    // Form.mode indexes ModeRadios directly, so it must lie in 0..2.
    ModeRadios[static_cast<size_t>(Form.mode)]->SetValue(true);
    ByAddressCheck->SetValue(Form.byAddress);
    HostEdit->ChangeValue(Form.host);
    if (Form.address)
        AddressCtrl->SetOctets(Form.address->data());
    else
        AddressCtrl->ClearAddress();
    // Applies the by-address check, so only one of host and address is shown.
    OnAddressByIp();
    // Form.port counts from 1. The port is selected before the stations are filled, because
    // FillStations reads it.
    PortBox->SetSelection(Form.port - 1);
    FillStations(Form.station);
    FillTriggerBox(Form.trigger);
    // A negative stored zone shows no item.
    ZoneBox->SetSelection(Form.zone >= 0 ? Form.zone : wxNOT_FOUND);
    EnableByMode(Form.mode);
    // The hints are taken after the host or address control is hidden, so they fit the controls on
    // show.
    GetSizer()->SetSizeHints(this);
}

void CConfigTimeDlg::FillStations(int station) {
    // The list is cut or grown to 1..highest, keeping items already there. Example: highest 3 with
    // station 5 leaves 1, 2 and 3 and selects the first item.
    const int highest = HighestStation(UnitCopy, PortBox->GetSelection() + 1);
    StationBox->Freeze();
    while (static_cast<int>(StationBox->GetCount()) > highest)
        StationBox->Delete(StationBox->GetCount() - 1);
    for (int n = static_cast<int>(StationBox->GetCount()) + 1; n <= highest; ++n)
        StationBox->Append(wxString::Format("%d", n));
    StationBox->Thaw();
    StationBox->SetSelection(station >= 1 && station <= highest ? station - 1 : 0);
}

void CConfigTimeDlg::FillTriggerBox(int select) {
    // Refills the trigger list along with Excluded, one flag per item. A requested item outside
    // the list falls back to 0.
    FillTriggerCombo(Excluded, *TriggerBox, TriggerCopy, nullptr, true);
    if (select < 0 || select >= static_cast<int>(TriggerBox->GetCount()))
        select = 0;
    TriggerBox->SetSelection(select);
    // LastTrigger is the last allowed item, restored when an excluded one is picked.
    LastTrigger = select;
}

int CConfigTimeDlg::Mode() const {
    // Button 0 checked, or no button checked, counts as kSyncNone.
    if (ModeRadios[1]->GetValue())
        return kSyncServer;
    return ModeRadios[2]->GetValue() ? kSyncDevice : kSyncNone;
}

void CConfigTimeDlg::EnableByMode(int mode) {
    for (wxWindow* w : ServerControls)
        w->Enable(mode == kSyncServer);
    for (wxWindow* w : DeviceControls)
        w->Enable(mode == kSyncDevice);
    for (wxWindow* w : SyncControls)
        w->Enable(mode != kSyncNone);
}

void CConfigTimeDlg::UpdateDateTimeFields() {
    const bool given = GivenTimeRadio->GetValue();
    for (wxWindow* w : DateControls)
        w->Enable(given);
}

void CConfigTimeDlg::OnAddressByIp() {
    const bool byAddress = ByAddressCheck->GetValue();
    HostEdit->Show(!byAddress);
    AddressCtrl->Show(byAddress);
    Layout();
}

void CConfigTimeDlg::OnSelchangeSyncPort() {
    const int port = PortBox->GetSelection() + 1;
    FillStations(StationForPort(StationBox->GetSelection() + 1, UnitCopy, port));
}

void CConfigTimeDlg::OnSelchangeTrigger() {
    const int item = TriggerBox->GetSelection();
    // An excluded trigger cannot be chosen. The box goes back to the last allowed item before the
    // message appears.
    if (item >= 0 && static_cast<size_t>(item) < Excluded.size() && Excluded[item] != 0) {
        TriggerBox->SetSelection(LastTrigger);
        ShowMessageFocus(Res(kMsgExcludedTrigger), TriggerBox);
        return;
    }
    LastTrigger = item;
}

void CConfigTimeDlg::OnChooseTrigger() {
    // With no selection, the chooser starts from item 0, passed on as before - 1.
    const int before = std::max(TriggerBox->GetSelection(), 0);
    OpenerWorkingCopy opener;
    opener.kind = OpenerWorkingCopy::Kind::Time;
    opener.time = TimeCopy;
    // The scratch copy carries the trigger selected on the pane, not the one stored in TimeCopy.
    opener.time.SetU16(timeblk::kTrigger, static_cast<uint16_t>(before));
    bool changed = false;
    const int chosen = RunTriggerChooser(this, Doc, before - 1, &changed, &opener);
    // The trigger editor may have cleared the reference to a trigger it excluded.
    TimeCopy = opener.time;
    // The trigger table is read again from the document after the chooser returns.
    TriggerCopy = Doc.Blocks().triggers;
    // A negative result from the chooser keeps the item that was selected before.
    int item = chosen >= 0 ? chosen : before;
    if (changed)
        FillTriggerCombo(Excluded, *TriggerBox, TriggerCopy, nullptr, true);
    // An item past the list or now excluded falls back to item 0.
    if (item >= static_cast<int>(Excluded.size()) || Excluded[static_cast<size_t>(item)] != 0)
        item = 0;
    TriggerBox->SetSelection(item);
    LastTrigger = item;
}

ConfigTimeForm CConfigTimeDlg::FormFromWindow() const {
    // Starts from Form, so fields with no control keep their loaded values.
    ConfigTimeForm form = Form;
    form.mode = Mode();
    form.byAddress = ByAddressCheck->GetValue();
    form.host = HostEdit->GetValue().ToStdWstring();
    std::array<uint8_t, 4> octets{};
    // When GetOctets returns false the address is left empty, and CheckConfigTime judges it.
    if (AddressCtrl->GetOctets(octets.data()))
        form.address = octets;
    else
        form.address.reset();
    form.port = PortBox->GetSelection() + 1;
    form.station = StationBox->GetSelection() + 1;
    // No selection stores trigger 0.
    form.trigger = std::max(TriggerBox->GetSelection(), 0);
    form.zone = ZoneBox->GetSelection(); // none: the stored zone stays
    return form;
}

int CConfigTimeDlg::SaveToParent() {
    const ConfigTimeForm form = FormFromWindow();
    const Refusal r = CheckConfigTime(form);
    if (r.Refused()) {
        // The refusal's field picks the control to focus: the host edit, the address control, or
        // else the trigger box.
        wxWindow* field = r.field == kTimeFieldHost      ? static_cast<wxWindow*>(HostEdit)
                          : r.field == kTimeFieldAddress ? static_cast<wxWindow*>(AddressCtrl)
                                                         : static_cast<wxWindow*>(TriggerBox);
        ShowMessageFocus(RefusalText(r), field);
        return -1;
    }
    StoreConfigTime(form, ContextOf(this).codePage, TimeCopy);
    Copies.time = TimeCopy;
    // Form follows what was stored, so the next FormFromWindow starts from it.
    Form = form;
    return 0;
}

bool CConfigTimeDlg::ConfirmLink() {
    // Every clock command calls this first and stops when it returns false.
    return RunConnectionDialog(this, ConnectionAction::Tool, Doc);
}

bool CConfigTimeDlg::LinkOpen() const {
    // True while either link object has its link open or the session is marked open.
    return Link->LinkIsOpen() || Session->LinkIsOpen() || Session->SessionOpen != 0;
}

void CConfigTimeDlg::OnWriteClock() {
    if (!ConfirmLink())
        return;
    // The link settings are loaded again for each command, after the connection dialog.
    Link->LoadCommSettings();
    LocalTime time;
    if (PcTimeRadio->GetValue()) {
        // PC time is taken at the moment of writing, not when the pane opened.
        time = SystemClock().Now();
    } else {
        const ClockEntry entry{YearEdit->GetValue().ToStdWstring(),
                               MonthBox->GetSelection(),
                               DayBox->GetSelection(),
                               HourBox->GetSelection(),
                               MinuteBox->GetSelection(),
                               SecondBox->GetSelection()};
        // Only a given time is checked. A year refusal focuses the year edit; any other date or
        // time refusal focuses the day box.
        const Refusal r = CheckClockEntry(entry, time);
        if (r.Refused()) {
            ShowMessageFocus(Res(r.messageId), r.messageId == kMsgClockYear
                                                   ? static_cast<wxWindow*>(YearEdit)
                                                   : static_cast<wxWindow*>(DayBox));
            return;
        }
    }
    const ClockWords words = ClockWordsOf(time);
    // The words are copied into a plain array for WriteClock.
    const uint16_t sent[kClockWordCount] = {words[0], words[1], words[2], words[3]};
    const LinkResult result = Link->WriteClock(sent);
    Link->CloseLink(); // the command closes it; a second close costs nothing
    // Any non-zero result counts as a failure, and no time is reported.
    if (result != 0) {
        ShowMessageId(kMsgClockWriteFailed, kMbOk);
        return;
    }
    ShowMessage(kMbIconInformation,
                wxString::Format(Res(kMsgClockWritten), time.year, time.month, time.day, time.hour,
                                 time.minute, time.second));
}

void CConfigTimeDlg::OnReadClock() {
    if (!ConfirmLink())
        return;
    Link->LoadCommSettings();
    // The words start at zero. On failure the label shows the read-failed message instead of them.
    ClockWords words{};
    const LinkResult result = Link->ReadDataWords(kClockFirstWord, kClockWordCount, words.data());
    Link->CloseLink();
    ClockText->SetLabel(result != 0 ? Res(kMsgClockReadFailed) : wxString(ClockTextOf(words)));
    // Layout again because the label's width changes with its text.
    Layout();
}

void CConfigTimeDlg::OnSetClockByRegister() {
    if (!ConfirmLink())
        return;
    // The relay setting uses Session, not Link. RunRelayClockSetting closes that link itself on
    // return.
    Session->LoadCommSettings();
    ClockWords words{};
    RelayClockEnd end;
    {
        // The busy cursor is shown only while the setting runs. The messages below appear after it
        // is gone.
        wxBusyCursor busy;
        end = RunRelayClockSetting(*Session, *ClockSleeper, words);
    }
    // NotSet shows the write-failed message, ReadFailed shows the read-failed one, and Done shows
    // the clock text read back.
    if (end == RelayClockEnd::NotSet)
        ShowMessageId(kMsgClockWriteFailed, kMbOk);
    else if (end == RelayClockEnd::ReadFailed)
        ShowMessageId(kMsgClockReadFailed, kMbIconInformation);
    else
        ShowMessage(kMbIconInformation, ClockTextOf(words));
}

CConfigPane* CreateConfigTimePane(wxWindow* parent, CQuorvelDoc& doc, ConfigCopies& copies) {
    return new CConfigTimeDlg(parent, doc, copies);
}

} // namespace qv
