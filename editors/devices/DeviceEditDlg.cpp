/*
 * Edits one device record of the current log file at a time, in the dialog's own copy of the
 * owner's device table. The constructor builds the fields. LoadDeviceToControls then fills them
 * for DeviceNumber, and MoveTo changes that number and reloads. CreateTypePage rebuilds the
 * type-specific page whenever the type, kind or port changes. Store turns the controls into a
 * request for StoreDevices; only an accepted result replaces the table, which is then handed to
 * the document and the owner while the editor stays open.
 */
#include "editors/devices/DeviceEditDlg.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/spinbutt.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "document/CodeText.h"
#include "document/EditChars.h"
#include "document/QuorvelDoc.h"
#include "editors/PortInfoPane.h"
#include "editors/devices/DeviceEditorOwner.h"
#include "editors/devices/DeviceTypePage.h"
#include "editors/devices/StationDlg.h"
#include "ui/BoxQuestions.h"
#include "ui/EditBalloon.h"
#include "ui/FormRows.h"
#include "ui/Messages.h"
#include "ui/ReadOnlyText.h"
#include "ui/ReaderNotice.h"
#include "ui/TextInput.h"

namespace qv {

namespace {
constexpr unsigned kStrTitle = 39201;
constexpr unsigned kStrNumber = 39202;
constexpr unsigned kStrName = 39203;
constexpr unsigned kStrPort = 39204;
constexpr unsigned kStrType = 39205;
constexpr unsigned kStrKind = 39206;
constexpr unsigned kStrStations = 39207;
constexpr unsigned kStrInsert = 39208;
constexpr unsigned kStrStation = 39209;
constexpr unsigned kMsgDeviceStored = 48252;
constexpr int kIdInsert = wxID_HIGHEST + 3;
constexpr int kPortCount = 3;
// Room the type pages take, so the window keeps its size across types.
const wxSize kPageArea(380, 330);

// Gives the TypeBox entry of a stored type code by its place in kDeviceTypeCodes; a code not in
// the list falls to entry 0.
int TypeEntry(int typeCode) {
    for (size_t i = 0; i < std::size(kDeviceTypeCodes); ++i)
        if (kDeviceTypeCodes[i] == typeCode)
            return static_cast<int>(i);
    return 0;
}
} // namespace

// Blocks until the modal editor closes; row is zero-based, so row 0 opens device number 1.
void RunDeviceEditor(wxWindow* page, DeviceEditorOwner& owner, int row, CQuorvelDoc& doc) {
    CDevSetDlg editor(page, owner, row, doc);
    editor.ShowModal();
}

// Table is a copy of the owner's table, so moving between numbers and refused stores leave the
// owner's table untouched until Store succeeds.
CDevSetDlg::CDevSetDlg(wxWindow* page, DeviceEditorOwner& owner, int row, CQuorvelDoc& doc)
    : CDlgBase(kDlgDeviceEditor, &doc, page, Res(kStrTitle)), DeviceNumber(row + 1),
      Table(std::make_unique<DeviceTable>(owner.DeviceTableCopy())), owner_(owner), doc_(doc),
      fileNo_(static_cast<int>(doc.currentItem)) {
    // The maximum comes from the file's wide flag; the clamp then keeps the first number in range,
    // e.g. row 199 gives 200, clamped to 150 in a wide file.
    Maximum = MaxDeviceNumber(doc.Blocks().files, fileNo_);
    DeviceNumber = std::clamp(DeviceNumber, 1, Maximum);

    auto* fields = new wxFlexGridSizer(2, wxSize(8, 6));
    fields->AddGrowableCol(1);
    auto label = [&](unsigned id) { AddFormLabel(fields, this, Res(id)); };
    // Created in tab order.
    label(kStrNumber);
    NumberEdit = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                wxTE_PROCESS_ENTER);
    NumberEdit->SetMaxLength(kDeviceNumberChars);
    // Wide enough for four digits plus room for the border.
    NumberEdit->SetMinSize(wxSize(NumberEdit->GetTextExtent("0000").x + 16, -1));
    NumberArrows =
        new wxSpinButton(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxSP_VERTICAL);
    // The arrows' range matches the clamp in MoveTo, so a spin never lands outside 1..Maximum.
    NumberArrows->SetRange(1, Maximum);
    auto* numberLine = new wxBoxSizer(wxHORIZONTAL);
    numberLine->Add(NumberEdit, 0, wxALIGN_CENTER_VERTICAL);
    numberLine->Add(NumberArrows, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 2);
    fields->Add(numberLine, 0);
    label(kStrName);
    NameEdit = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                              wxTE_PROCESS_ENTER);
    NameEdit->SetMaxLength(kDeviceNameChars);
    NameEdit->SetMinSize(wxSize(NameEdit->GetTextExtent(wxString('W', 20)).x, -1));
    fields->Add(NameEdit, 0, wxEXPAND);
    label(kStrPort);
    PortBox = new wxChoice(this, wxID_ANY);
    // The entry index doubles as the port code: SelectedPort returns the selection as the port.
    for (int p = 0; p < kPortCount; ++p)
        PortBox->Append(wxString(GetPortName(p)));
    fields->Add(PortBox, 0, wxEXPAND);
    label(kStrType);
    TypeBox = new wxChoice(this, wxID_ANY);
    for (unsigned id : kStrDeviceTypeNames)
        TypeBox->Append(Res(id));
    fields->Add(TypeBox, 0, wxEXPAND);
    label(kStrKind);
    KindBox = new wxChoice(this, wxID_ANY);
    // Two entries, in the order of the stored kind: 0 contact, 1 register.
    for (int k = 0; k < 2; ++k)
        KindBox->Append(wxString(GetDeviceKindName(k)));
    fields->Add(KindBox, 0, wxEXPAND);
    label(kStrStation);
    StationText = NewReadOnlyText(this);
    StationText->SetMinSize(wxSize(StationText->GetTextExtent("0000").x + 16, -1));
    StationButton = new wxButton(this, wxID_ANY, Res(kStrStations));
    auto* stationLine = new wxBoxSizer(wxHORIZONTAL);
    stationLine->Add(StationText, 0, wxALIGN_CENTER_VERTICAL);
    stationLine->Add(StationButton, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 6);
    fields->Add(stationLine, 0);

    PortInfo = new CComInfoDlg(this, &doc);
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    top->Add(fields, 1, wxEXPAND | wxRIGHT, 12);
    top->Add(PortInfo, 0);

    pageArea_ = new wxBoxSizer(wxVERTICAL);
    pageArea_->SetMinSize(kPageArea);

    InsertButton = new wxButton(this, kIdInsert, Res(kStrInsert));
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(InsertButton, 0, wxALIGN_CENTER_VERTICAL);
    buttons->AddStretchSpacer();
    buttons->Add(CreateButtons(wxOK | wxCANCEL), 0, wxALIGN_CENTER_VERTICAL);

    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(top, 0, wxEXPAND | wxALL, 10);
    column->Add(pageArea_, 1, wxEXPAND | wxLEFT | wxRIGHT, 10);
    column->Add(buttons, 0, wxEXPAND | wxALL, 10);
    SetSizer(column);
    // OK and Cancel come before Insert in the tab order, as the main actions.
    wxWindow* lastButton = nullptr;
    // Finds the later of OK and Cancel among the children, so Insert can follow it in the tab
    // order.
    for (wxWindow* child : GetChildren())
        if (child->GetId() == wxID_OK || child->GetId() == wxID_CANCEL)
            lastButton = child;
    if (lastButton)
        InsertButton->MoveAfterInTabOrder(lastButton);

    // Only digits reach the number field, typed or pasted.
    FilterTextInput(NumberEdit, {&AcceptsDigitChar, &KeepDigitChars, DigitsRefused(NumberEdit)});
    NumberEdit->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent&) { ApplyTypedNumber(); });
    // Up and Down step the number by one; MoveTo clamps, so Up at Maximum stays there. Other keys
    // keep their normal handling.
    NumberEdit->Bind(wxEVT_KEY_DOWN, [this](wxKeyEvent& e) {
        if (e.GetKeyCode() == WXK_UP)
            MoveTo(DeviceNumber + 1);
        else if (e.GetKeyCode() == WXK_DOWN)
            MoveTo(DeviceNumber - 1);
        else
            e.Skip();
    });
    NumberArrows->Bind(wxEVT_SPIN, [this](wxSpinEvent& e) { MoveTo(e.GetPosition()); });

    // Typed characters pass DeviceNameAccepts, pastes are filtered, and a refused character shows
    // the name balloon.
    FilterTextInput(NameEdit, {&DeviceNameAccepts, &FilterDeviceNamePaste,
                               [this] { ShowBalloon(kMsgDeviceNameCharacter); }});
    // Enter in the name stores nothing: it is no command.
    NameEdit->Bind(wxEVT_TEXT_ENTER, [](wxCommandEvent&) {});

    TypeBox->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { CreateTypePage(); });
    KindBox->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { CreateTypePage(); });
    // The port also decides the station controls, so they are refreshed with the page.
    PortBox->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) {
        CreateTypePage();
        UpdateStations();
    });
    // The station dialog edits the document's station flags for the selected port; UpdateStations
    // then shows the result.
    StationButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
        CStationDlg stations(this, doc_, SelectedPort());
        stations.ShowModal();
        UpdateStations();
    });
    // The handler does not Skip, so the dialog's own OK handling never runs and OK stores without
    // closing.
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { Store(false); }, wxID_OK);
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { Store(true); }, kIdInsert);

    // Enter is a command on the buttons, and moves in the number field; in
    // every other field it does nothing, so a field never stores by chance.
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& e) {
        const int key = e.GetKeyCode();
        if (key != WXK_RETURN && key != WXK_NUMPAD_ENTER) {
            e.Skip();
            return;
        }
        // With no focused window the id is wxID_NONE, which matches none of the cases, so Enter is
        // swallowed.
        const wxWindow* focus = wxWindow::FindFocus();
        const int id = focus ? focus->GetId() : wxID_NONE;
        if (focus == NumberEdit || focus == StationButton || id == wxID_OK || id == wxID_CANCEL ||
            id == kIdInsert)
            e.Skip();
    });

    // Filled before sizing so that the first type page counts in the size hints.
    LoadDeviceToControls();
    GetSizer()->SetSizeHints(this);
    CentreOnParent();
    NameEdit->SetFocus();
}

int CDevSetDlg::SelectedPort() const {
    return PortBox->GetSelection();
}

// ChangeValue sends no text event, so filling the fields triggers no handlers. Type and kind are
// set before CreateTypePage, which reads them, and the port is set before UpdateStations.
void CDevSetDlg::LoadDeviceToControls() {
    const DeviceEditorForm form = LoadDeviceEditor(*Table, fileNo_, DeviceNumber, CodePage);
    NumberEdit->ChangeValue(wxString::Format("%d", DeviceNumber));
    NumberArrows->SetValue(DeviceNumber);
    NameEdit->ChangeValue(wxString(form.name));
    // A port the box has no entry for (-1) leaves the box without a selection.
    PortBox->SetSelection(form.port >= 0 ? form.port : wxNOT_FOUND);
    TypeBox->SetSelection(TypeEntry(form.deviceType));
    KindBox->SetSelection(form.deviceKind);
    CreateTypePage();
    // The owner gets both the old and the new number, so it can move its mark.
    owner_.MarkCurrentDevice(previousNumber_, DeviceNumber);
    UpdateStations();
}

// Detaching before Destroy leaves the sizer without a pointer to the destroyed page.
void CDevSetDlg::CreateTypePage() {
    if (Page) {
        pageArea_->Detach(Page);
        Page->Destroy();
        Page = nullptr;
    }
    // With no selection, the type falls to entry 0.
    const int typeEntry = std::max(0, TypeBox->GetSelection());
    const uint8_t type = static_cast<uint8_t>(kDeviceTypeCodes[typeEntry]);
    const bool plc = type == kDevicePlc;
    KindBox->Show(plc);
    // The kind label is the window created just before KindBox, so it is hidden and shown with it.
    if (wxWindow* kindLabel = KindBox->GetPrevSibling())
        kindLabel->Show(plc);
    const int port = SelectedPort();
    // With no port selected, the page is made for kPortUnit.
    Page = CreateDeviceTypePage(type, KindBox->GetSelection(), this,
                                {doc_, *Table, fileNo_, DeviceNumber,
                                 static_cast<uint8_t>(port < 0 ? kPortUnit : port), CodePage});
    if (Page) {
        pageArea_->Add(Page, 1, wxEXPAND);
        TieFormLabels(Page);
        // The page's fields follow the station button in the tab order.
        Page->MoveAfterInTabOrder(StationButton);
    }
    Layout();
    // The window grows if the new page needs more than the current size.
    GetSizer()->SetSizeHints(this);
}

void CDevSetDlg::UpdateStations() {
    // hasSlot reports whether FindDeviceRecord, called with last argument 2, finds a record for
    // this file and number.
    const bool hasSlot = CQuorvelDoc::FindDeviceRecord(*Table, fileNo_, DeviceNumber, 2) >= 0;
    // May write to the document's station flags, choosing station 1 for a port that needs one.
    const StationControls c =
        UpdateStationControls(doc_.stationFlags, SelectedPort(), hasSlot, doc_.Blocks().unit);
    StationButton->Enable(c.enabled);
    StationText->Enable(c.enabled);
    StationText->ChangeValue(wxString(c.text));
}

void CDevSetDlg::MoveTo(int number) {
    // The old number is kept for MarkCurrentDevice in the reload.
    previousNumber_ = DeviceNumber;
    DeviceNumber = std::clamp(number, 1, Maximum);
    // The station flags are loaded from the new number's records before the reload, so
    // UpdateStations shows them.
    doc_.SetStationFlagsFromDevice(*Table, DeviceNumber, fileNo_);
    LoadDeviceToControls();
}

void CDevSetDlg::ApplyTypedNumber() {
    // Non-numbers count as 0 and become 1, and too-high values become Maximum, e.g. "999" with 300
    // gives 300; the reload rewrites the field with the clamped number.
    MoveTo(TypedDeviceNumber(NumberEdit->GetValue().ToStdWstring(), Maximum));
    NumberEdit->SetInsertionPointEnd();
}

void CDevSetDlg::ShowBalloon(unsigned messageId) {
    // Remembers which message was shown last.
    LastBalloon = messageId;
    ShowEditBalloon(NameEdit, Res(DeviceBalloonTitle(messageId)), Res(messageId));
}

void CDevSetDlg::Store(bool insert) {
    DeviceStoreRequest request;
    request.form.name = NameEdit->GetValue().ToStdWstring();
    request.form.port = SelectedPort();
    // With no selection, the type falls to entry 0 and the kind to 0.
    request.form.deviceType = kDeviceTypeCodes[std::max(0, TypeBox->GetSelection())];
    request.form.deviceKind = std::max(0, KindBox->GetSelection());
    request.fileNo = fileNo_;
    request.number = DeviceNumber;
    request.maximum = Maximum;
    request.insert = insert;
    StationList list{};
    // GetSelectedStations fills the list and returns the count; only that many entries are sent. A
    // count of 0 leaves the list empty, and StoreDevices then makes one record.
    const size_t count = doc_.GetSelectedStations(list);
    request.stations.assign(list.begin(), list.begin() + static_cast<long>(count));

    // Left empty when there is no page, so StoreDevices skips the page's check.
    DevicePageStore pageStore;
    if (Page)
        pageStore = [this](DeviceRecord& record) { return Page->SaveDevice(record); };
    BoxQuestions questions;
    DeviceStoreResult result =
        StoreDevices(request, *Table, doc_.Blocks().unit, CodePage, pageStore, questions);
    // Name refusals show as a balloon on the name field. Others show a message and then put focus
    // on the refused field, which is the page's field when the page refused.
    if (result.refusal.Refused()) {
        if (result.refusal.balloon) {
            ShowBalloon(result.refusal.messageId);
            return;
        }
        wxWindow* field = nullptr;
        if (result.pageRefused)
            field = Page->FieldWindow(result.refusal.field);
        else if (result.refusal.field == kDevEdName)
            field = NameEdit;
        else if (result.refusal.field == kDevEdPort)
            field = PortBox;
        ShowMessageFocus(RefusalText(result.refusal), field);
        return;
    }
    // Not accepted without a refusal means No was answered to the overwrite question; nothing is
    // stored.
    if (!result.Accepted())
        return;
    // The document, the list page and the editor hold the same table now.
    Table = std::move(result.devices);
    doc_.SetDeviceTable(*Table);
    owner_.SetDeviceTableCopy(*Table);
    owner_.RefreshList();
    // The station flags are reloaded from the stored records.
    doc_.SetStationFlagsFromDevice(*Table, DeviceNumber, fileNo_);
    UpdateStations();
    // The editor stays open: the reader hears what was stored, as the eye
    // sees the list's row change.
    TellReader(this, wxString::Format(Res(kMsgDeviceStored), DeviceNumber));
}

} // namespace qv
