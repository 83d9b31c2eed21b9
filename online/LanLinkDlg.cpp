/*
 * Edits the LAN link settings of the unit connection. The constructor loads the stored link
 * settings into WorkSettings and derives Form from them; Form holds the fields as text plus the
 * timeouts as list indices. The controls show Form, and OK copies the controls back into Form and
 * checks it with CheckLanLinkForm. Only a passing form is stored into WorkSettings and saved to
 * the profile. Defaults rebuilds Form from the default settings without saving anything, so Cancel
 * still leaves the profile as it was.
 */
#include "online/LanLinkDlg.h"

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "document/EditChars.h"
#include "document/MessageType.h"
#include "ui/FormRows.h"
#include "ui/Messages.h"
#include "ui/ProfileMessage.h"
#include "ui/ReadOnlyText.h"
#include "ui/TextInput.h"
#include "ui/WindowContext.h"

namespace qv {

namespace {

constexpr unsigned kStrTitle = 34901;
constexpr unsigned kStrPcAddress = 34902;
constexpr unsigned kStrUnitAddress = 34903;
constexpr unsigned kStrPort = 34904;
constexpr unsigned kStrSendTimeout = 34905;
constexpr unsigned kStrConnectTimeout = 34906;
constexpr unsigned kStrDefaults = 34907;

constexpr int kPortDigits = 5;

// `selected` is an index into LanTimeoutSeconds, not a number of seconds; a negative index leaves
// the box with no selection, and GetSelection then gives wxNOT_FOUND back to the form. Clearing
// first lets Defaults refill the box without doubling its entries.
void FillSeconds(wxChoice* box, int selected) {
    box->Clear();
    for (int seconds : LanTimeoutSeconds())
        box->Append(wxString::Format("%d", seconds));
    box->SetSelection(selected < 0 ? wxNOT_FOUND : selected);
}

} // namespace

CLANPortDlg::CLANPortDlg(wxWindow* parent)
    : CDlgBase(kDlgLanLink, nullptr, parent, Res(kStrTitle)) {
    // Form is derived from WorkSettings, so the settings must be loaded first.
    LoadCommSettings(ContextOf(this).Profile(), CodePage, WorkSettings);
    Form = LoadLanLinkForm(WorkSettings, CodePage);

    // Shown only, as the connection dialog shows the unit address.
    PcAddressText = NewReadOnlyText(this);
    UnitAddressText = new wxTextCtrl(this, wxID_ANY, wxEmptyString);
    // Digits and dots typed or pasted; Alt with a letter still reaches the
    // window's access keys, which a validator's filter would swallow.
    const auto addressChar = [](wchar_t c) { return c == L'.' || AcceptsDigitChar(c); };
    FilterTextInput(UnitAddressText, {addressChar, [addressChar](const std::wstring& text) {
                                          std::wstring kept;
                                          for (wchar_t c : text)
                                              if (addressChar(c))
                                                  kept += c;
                                          return kept;
                                      }});
    UnitAddressText->SetMaxLength(15);
    // The width is measured on the widest address plus a space; both address fields take it so the
    // two rows line up.
    const wxSize widest =
        UnitAddressText->GetSizeFromTextSize(UnitAddressText->GetTextExtent("255.255.255.255 ").x);
    UnitAddressText->SetMinSize(widest);
    PcAddressText->SetMinSize(widest);
    PortText = new wxTextCtrl(this, wxID_ANY);
    // Five digits hold the highest port, 65535; the range itself is checked on OK.
    PortText->SetMaxLength(kPortDigits);
    // A refused key shows why, as every number field does.
    const auto digit = [](wchar_t c) { return c >= L'0' && c <= L'9'; };
    FilterTextInput(PortText, {digit,
                               [digit](const std::wstring& text) {
                                   std::wstring kept;
                                   for (wchar_t c : text)
                                       if (digit(c))
                                           kept += c;
                                   return kept;
                               },
                               DigitsRefused(PortText)});
    SendTimeoutBox = new wxChoice(this, wxID_ANY);
    ConnectTimeoutBox = new wxChoice(this, wxID_ANY);
    DefaultsButton = new wxButton(this, wxID_ANY, Res(kStrDefaults));

    // Two columns, label and control, with only the control column growing.
    auto* grid = new wxFlexGridSizer(2, wxSize(8, 6));
    grid->AddGrowableCol(1);
    auto row = [&](unsigned label, wxWindow* control) {
        AddFormRow(grid, this, Res(label), control, wxEXPAND, 1);
    };
    row(kStrPcAddress, PcAddressText);
    row(kStrUnitAddress, UnitAddressText);
    row(kStrPort, PortText);
    row(kStrSendTimeout, SendTimeoutBox);
    row(kStrConnectTimeout, ConnectTimeoutBox);

    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(grid, 1, wxEXPAND | wxALL, 10);
    column->Add(DefaultsButton, 0, wxALIGN_RIGHT | wxLEFT | wxRIGHT, 10);
    column->Add(CreateButtons(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 10);
    SetSizer(column);

    DefaultsButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnDefaults(); });
    // OK goes through OnOk so the form is checked before the dialog closes; a failed check keeps
    // it open.
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnOk(); }, wxID_OK);

    // The controls are filled before the size hints are taken, so their contents count in the
    // minimum size.
    TransferDataToWindow();
    // Sized by its contents' client size: a minimum taken from the outer size
    // counts on a guess of the window manager's frame and can come out short.
    GetSizer()->SetSizeHints(this);
    CentreOnParent();
    UnitAddressText->SetFocus();
}

bool CLANPortDlg::TransferDataToWindow() {
    // ChangeValue sets the text without sending a text-change event.
    PcAddressText->ChangeValue(wxString(Form.PcAddress));
    UnitAddressText->ChangeValue(wxString(Form.UnitAddress));
    PortText->ChangeValue(wxString(Form.Port));
    FillSeconds(SendTimeoutBox, Form.SendTimeout);
    FillSeconds(ConnectTimeoutBox, Form.ConnectTimeout);
    return true;
}

bool CLANPortDlg::TransferDataFromWindow() {
    // The PC address is shown only and is never read back into the form.
    Form.UnitAddress = UnitAddressText->GetValue().ToStdWstring();
    Form.Port = PortText->GetValue().ToStdWstring();
    Form.SendTimeout = SendTimeoutBox->GetSelection();
    Form.ConnectTimeout = ConnectTimeoutBox->GetSelection();
    return true;
}

// Only the LAN part of WorkSettings is reset here; nothing reaches the profile until OK passes.
void CLANPortDlg::OnDefaults() {
    ApplyLanDefaults(WorkSettings);
    Form = LoadLanLinkForm(WorkSettings, CodePage);
    TransferDataToWindow();
}

void CLANPortDlg::OnOk() {
    TransferDataFromWindow();
    const LanCheck check = CheckLanLinkForm(Form);
    if (!check.Passed()) {
        wxString text = Res(check.MessageId);
        // The message is formatted only when the check gives exactly two arguments; otherwise the
        // resource text is shown as it is.
        if (check.Args.size() == 2)
            text = wxString::Format(text, check.Args[0], check.Args[1]);
        ShowMessage(kMbOk | kMbIconExclamation, text);
        // The field at fault is focused and selected: the port for a port failure, the unit
        // address for any other.
        wxTextCtrl* field = check.Focus == LanField::Port ? PortText : UnitAddressText;
        field->SetFocus();
        field->SelectAll();
        return;
    }
    // Settings are stored before being saved, and the dialog ends only after both.
    StoreLanLinkForm(Form, WorkSettings);
    SaveCommSettings(ContextOf(this).Profile(), CodePage, WorkSettings);
    EndModal(wxID_OK);
}

bool RunLanLinkDialog(wxWindow* parent) {
    // Declared before the dialog, so it is destroyed after it, once the dialog has ended either
    // way.
    const FlushProfileOrSayAtEnd flush(ContextOf(parent).Profile(), kMsgLinkSettingsNotStored);
    CLANPortDlg dlg(parent);
    return dlg.ShowModal() == wxID_OK;
}

} // namespace qv
