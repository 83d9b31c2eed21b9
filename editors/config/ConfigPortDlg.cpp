/*
 * Shows the port-number pane: a digit-only edit for each port number and a button for the advanced
 * port values. The form is loaded from a copy of the dialog's port-number block. The advanced
 * dialog edits a scratch block whose two advanced bytes come from the form, and they go back into
 * the form only when that dialog returns true. SaveToParent reads the edits and checks the form.
 * On success it stores the form into the shared copy and brings the pane's own copy up to date.
 */
#include "editors/config/ConfigPortDlg.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "document/EditChars.h"
#include "document/MessageType.h"
#include "editors/PortAdvancedDlg.h"
#include "editors/shared/PortChoiceControls.h"
#include "ui/FrameBox.h"
#include "ui/Messages.h"

namespace qv {

namespace {
constexpr unsigned kStrPortLabelFirst = 46100; // port numbers 1 to 8
constexpr unsigned kStrAdvanced = 46108;
constexpr unsigned kStrPortsTitle = 46109;
} // namespace

CConfigPortDlg::CConfigPortDlg(wxWindow* parent, CQuorvelDoc& doc, ConfigCopies& copies)
    : CConfigPane(parent, doc, copies), PortCopy(copies.ports), Form(LoadConfigPorts(PortCopy)) {
    auto* box = NewFrameSizer(wxVERTICAL, this, Res(kStrPortsTitle));
    auto* grid = new wxFlexGridSizer(2, wxSize(10, 6));
    for (size_t i = 0; i < NumberEdits.size(); ++i) {
        grid->Add(new wxStaticText(box->GetStaticBox(), wxID_ANY,
                                   Res(kStrPortLabelFirst + static_cast<unsigned>(i))),
                  0, wxALIGN_CENTER_VERTICAL);
        auto* edit = new wxTextCtrl(box->GetStaticBox(), wxID_ANY, Form.numbers[i]);
        // The length cap and the digit filter limit what can be typed. Whatever still gets
        // through, an empty edit for one, is judged by CheckConfigPorts in SaveToParent.
        edit->SetMaxLength(kPortNumberChars);
        FilterEdit(edit, [] { return CharClass::Digits; });
        grid->Add(edit, 0, wxALIGN_CENTER_VERTICAL);
        NumberEdits[i] = edit;
    }
    box->Add(grid, 0, wxALL, 8);
    AdvancedButton = new wxButton(this, wxID_ANY, Res(kStrAdvanced));
    AdvancedButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnAdvancedPorts(); });

    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(box, 0, wxEXPAND | wxALL, 5);
    column->Add(AdvancedButton, 0, wxALIGN_RIGHT | wxLEFT | wxRIGHT | wxBOTTOM, 5);
    SetSizer(column);
    GetSizer()->SetSizeHints(this);
}

void CConfigPortDlg::OnAdvancedPorts() {
    // The scratch block starts from PortCopy but holds the advanced values as the form has them. A
    // second opening therefore shows the values chosen the first time, even though nothing has
    // been stored yet.
    PortNumberBlock advanced = PortCopy;
    advanced.SetU8(portnum::kAdvanced1, Form.advanced[0]);
    advanced.SetU8(portnum::kAdvanced2, Form.advanced[1]);
    // When the dialog returns false, the form keeps its earlier advanced values.
    if (!RunPortAdvancedDialog(this, advanced))
        return;
    Form.advanced[0] = advanced.U8(portnum::kAdvanced1);
    Form.advanced[1] = advanced.U8(portnum::kAdvanced2);
}

int CConfigPortDlg::SaveToParent() {
    for (size_t i = 0; i < NumberEdits.size(); ++i)
        Form.numbers[i] = NumberEdits[i]->GetValue().ToStdWstring();
    const Refusal r = CheckConfigPorts(Form);
    if (r.Refused()) {
        // The refusal's field counts from 1, so field 1 puts the focus on NumberEdits[0].
        // Returning -1 keeps this pane on show.
        ShowMessageFocus(RefusalText(r), NumberEdits[static_cast<size_t>(r.field - 1)]);
        return -1;
    }
    // Only the pane's own bytes go into the dialog's copy.
    StoreConfigPorts(Form, Copies.ports);
    // PortCopy follows the shared copy, so a later advanced dialog starts from what was stored.
    PortCopy = Copies.ports;
    return 0;
}

CConfigPane* CreateConfigPortPane(wxWindow* parent, CQuorvelDoc& doc, ConfigCopies& copies) {
    return new CConfigPortDlg(parent, doc, copies);
}

} // namespace qv
