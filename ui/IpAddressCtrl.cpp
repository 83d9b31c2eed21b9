/*
 * An address entry of four three-character fields with a dot between each pair, in one panel. Each
 * field's key, paste and text handlers get its index, so that they can move the focus to its
 * neighbours. Keys let only digits in: a dot or space moves to the next field, three digits move
 * on by themselves, and Backspace at a field's start goes back to the field before it. A pasted
 * dotted address fills all four fields; any other paste puts its digits into the field it was
 * pasted in. Reads check all four fields first and write nothing when one fails.
 */
#include "ui/IpAddressCtrl.h"

#include <gtk/gtk.h>
#include <wx/clipbrd.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "ui/Messages.h"
#include "ui/TextInput.h"

namespace qv {

namespace {

// The string resource that names a field; NameParts gives it the address's name and the field's
// place.
constexpr unsigned kStrAddressPart = 29164;

// -1 for an empty field or one that is not an octet.
int OctetOf(const wxTextCtrl* field) {
    const wxString text = field->GetValue();
    // An empty field is invalid, not zero; more than three characters cannot be an octet.
    if (text.empty() || text.length() > 3)
        return -1;
    int value = 0;
    for (wxUniChar c : text) {
        if (c < '0' || c > '9')
            return -1;
        // For "192" the value runs 1, 19, 192. "256" passes the digit loop but fails the 255 test
        // below, and "007" reads as 7.
        value = value * 10 + static_cast<int>(c.GetValue() - '0');
    }
    return value <= 255 ? value : -1;
}

// The label's access key reaches the panel, which takes no focus itself (the
// toolkit would only ring the bell): it goes to the first field.
gboolean TakeAccessKey(GtkWidget*, gboolean, gpointer control) {
    // TRUE tells the toolkit the access key was handled, so it rings no bell.
    static_cast<IpAddressCtrl*>(control)->FocusField(0);
    return TRUE;
}

} // namespace

IpAddressCtrl::IpAddressCtrl(wxWindow* parent, wxWindowID id) : wxPanel(parent, id) {
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    // A field is as wide as four zeros plus a margin, so three digits fit with room to spare.
    const int width = GetTextExtent("0000").x + 12;
    for (int i = 0; i < 4; ++i) {
        if (i > 0) {
            auto* dot = new wxStaticText(this, wxID_ANY, ".");
            // A dot must not become a field's label.
            LabelsNothing(dot);
            row->Add(dot, 0, wxALIGN_BOTTOM | wxLEFT | wxRIGHT, 2);
        }
        auto* field = new wxTextCtrl(this, wxID_ANY, wxEmptyString, wxDefaultPosition,
                                     wxSize(width, -1), wxTE_CENTRE);
        field->SetMaxLength(3);
        // Each handler captures its field's index by value.
        field->Bind(wxEVT_CHAR, [this, i](wxKeyEvent& e) { OnChar(i, e); });
        field->Bind(wxEVT_TEXT_PASTE, [this, i](wxClipboardTextEvent& e) { OnPaste(i, e); });
        field->Bind(wxEVT_TEXT, [this, i](wxCommandEvent&) { OnText(i); });
        fields_[static_cast<size_t>(i)] = field;
        row->Add(field, 0, wxALIGN_CENTER_VERTICAL);
    }
    SetSizerAndFit(row);
    g_signal_connect(GetHandle(), "mnemonic-activate", G_CALLBACK(TakeAccessKey), this);
}

void IpAddressCtrl::NameParts(const wxString& name) {
    for (size_t i = 0; i < fields_.size(); ++i) {
        UntieLabels(fields_[i]); // not the dot before it
        // The places run from 1 to 4.
        SetAccessibleName(fields_[i], wxString::Format(Res(kStrAddressPart), name, int(i + 1)));
    }
}

void IpAddressCtrl::SetAddress(uint32_t address) {
    // For 0xC0A80001, the shifts 24, 16, 8 and 0 give 192, 168, 0 and 1. ChangeValue sends no text
    // event, so OnText does not move the focus.
    for (int i = 0; i < 4; ++i)
        fields_[static_cast<size_t>(i)]->ChangeValue(
            wxString::Format("%u", (address >> (24 - 8 * i)) & 0xFFu));
}

bool IpAddressCtrl::GetAddress(uint32_t& address) const {
    uint8_t bytes[4];
    if (!GetOctets(bytes))
        return false;
    address = (uint32_t{bytes[0]} << 24) | (uint32_t{bytes[1]} << 16) | (uint32_t{bytes[2]} << 8) |
              bytes[3];
    return true;
}

void IpAddressCtrl::SetOctets(const uint8_t* bytes) {
    for (size_t i = 0; i < 4; ++i)
        fields_[i]->ChangeValue(wxString::Format("%u", unsigned{bytes[i]}));
}

bool IpAddressCtrl::GetOctets(uint8_t* bytes) const {
    // All four fields are checked before any byte is written.
    if (InvalidField() >= 0)
        return false;
    for (size_t i = 0; i < 4; ++i)
        bytes[i] = static_cast<uint8_t>(OctetOf(fields_[i]));
    return true;
}

bool IpAddressCtrl::IsBlank() const {
    for (const wxTextCtrl* field : fields_)
        if (!field->GetValue().empty())
            return false;
    return true;
}

void IpAddressCtrl::ClearAddress() {
    for (wxTextCtrl* field : fields_)
        field->ChangeValue(wxEmptyString);
}

int IpAddressCtrl::InvalidField() const {
    for (int i = 0; i < 4; ++i)
        if (OctetOf(fields_[static_cast<size_t>(i)]) < 0)
            return i;
    return -1;
}

void IpAddressCtrl::FocusField(int index) {
    // An index outside 0 to 3 is ignored.
    if (index < 0 || index > 3)
        return;
    wxTextCtrl* field = fields_[static_cast<size_t>(index)];
    field->SetFocus();
    // The text is selected so that the next digits typed replace it.
    field->SelectAll();
}

bool IpAddressCtrl::Enable(bool enable) {
    // The children carry the look; the panel alone would leave them active.
    for (wxTextCtrl* field : fields_)
        field->Enable(enable);
    return wxPanel::Enable(enable);
}

void IpAddressCtrl::SetFocus() {
    FocusField(0);
}

void IpAddressCtrl::OnChar(int index, wxKeyEvent& event) {
    const int key = event.GetUnicodeKey();
    // Keys that type nothing, such as arrows, Tab and Delete, go on to the field's own handling
    // through Skip; Backspace may instead step back a field.
    if (!TypesCharacter(event)) {
        // Backspace at the start of an empty field goes back to the one before.
        wxTextCtrl* field = fields_[static_cast<size_t>(index)];
        // At insertion point 0 with nothing selected, Backspace would delete nothing in this
        // field.
        if (event.GetKeyCode() == WXK_BACK && index > 0 && field->GetInsertionPoint() == 0 &&
            !field->HasSelection()) {
            wxTextCtrl* before = fields_[static_cast<size_t>(index - 1)];
            before->SetFocus();
            before->SetInsertionPointEnd();
            return;
        }
        event.Skip();
        return;
    }
    // A dot or space never enters the text. It moves on only from a non-empty field before the
    // last, so that "1.." does not skip a field.
    if (key == '.' || key == ' ') {
        if (index < 3 && !fields_[static_cast<size_t>(index)]->GetValue().empty())
            FocusField(index + 1);
        return;
    }
    // Any other typed character is dropped, because the event is not skipped.
    if (key >= '0' && key <= '9')
        event.Skip();
}

void IpAddressCtrl::OnPaste(int index, wxClipboardTextEvent& event) {
    wxString text;
    // The event is never skipped, so the control's own paste does not run. When the clipboard
    // cannot be opened, the text stays empty and nothing is pasted.
    if (wxTheClipboard->Open()) {
        wxTextDataObject data;
        if (wxTheClipboard->IsSupported(wxDF_UNICODETEXT) || wxTheClipboard->IsSupported(wxDF_TEXT))
            if (wxTheClipboard->GetData(data))
                text = data.GetText();
        wxTheClipboard->Close();
    }
    text.Trim(true).Trim(false);
    if (PasteDotted(text))
        return;
    // Otherwise only the digits go into this field.
    wxString digits;
    for (wxUniChar c : text)
        if (c >= '0' && c <= '9')
            digits += c;
    // For "10.0.0", which has only three parts, the digits are "1000" and "100" is written at the
    // caret.
    if (!digits.empty())
        fields_[static_cast<size_t>(index)]->WriteText(digits.Left(3));
}

bool IpAddressCtrl::PasteDotted(const wxString& text) {
    wxArrayString parts = wxSplit(text, '.', '\0');
    if (parts.size() != 4)
        return false;
    for (const wxString& part : parts) {
        if (part.empty() || part.length() > 3)
            return false;
        for (wxUniChar c : part)
            if (c < '0' || c > '9')
                return false;
    }
    for (size_t i = 0; i < 4; ++i)
        fields_[i]->ChangeValue(parts[i]);
    return true;
}

void IpAddressCtrl::OnText(int index) {
    // Three digits fill a field: typing goes on in the next one.
    wxTextCtrl* field = fields_[static_cast<size_t>(index)];
    // The focus moves only while the field has it and the caret sits at its end, so a digit typed
    // in the middle of a field stays there.
    if (index < 3 && field->HasFocus() && field->GetValue().length() == 3 &&
        field->GetInsertionPoint() == 3)
        FocusField(index + 1);
}

} // namespace qv
