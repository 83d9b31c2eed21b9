/*
 * Window helpers shared by the port editors. They fill the port, station and code choice boxes
 * from a PortChoices value, build and show or hide the code label, and attach a character filter
 * whose class is asked for on each key.
 */
#include "editors/shared/PortChoiceControls.h"

#include "document/CodeText.h"
#include "document/EditChars.h"
#include "ui/TextInput.h"

namespace qv {

void FillPortBox(wxChoice* box) {
    box->Clear();
    // Ports are numbered 0 to kTriggerPortCount - 1, matching the box entries.
    for (int port = 0; port < kTriggerPortCount; ++port)
        box->Append(wxString(GetPortName(port)));
}

void FillStationBox(wxChoice* box, const PortChoices& choices, int station) {
    box->Clear();
    // Entry i - 1 shows station i, so a station's index is its number minus one.
    for (int i = 1; i <= choices.stationCount; ++i)
        box->Append(wxString::Format("%d", i));
    Select(box, station);
    // The box is filled even while disabled, so its selection still shows the stored station.
    box->Enable(choices.stationEnabled);
}

void FillCodeBox(wxChoice* box, const PortChoices& choices, int code) {
    box->Clear();
    for (const AreaItem& item : choices.codes)
        box->Append(wxString(item.text));
    // Select clears the selection for -1 or any index past the list.
    Select(box, code);
}

wxStaticText* CreateCodeLabel(wxWindow* parent) {
    // Wide enough for two digits in any font.
    auto* label = new wxStaticText(parent, wxID_ANY, "00", wxDefaultPosition, wxDefaultSize,
                                   wxALIGN_CENTRE_HORIZONTAL | wxST_NO_AUTORESIZE);
    // The label is measured with "00" before its text is cleared, and it keeps that width plus a
    // margin while empty.
    label->SetMinSize(label->GetBestSize() + wxSize(6, 0));
    label->SetForegroundColour(wxColour(4, 0, 0));
    label->SetBackgroundColour(*wxWHITE);
    label->SetLabel("");
    // The label starts hidden; ShowCodeLabel shows it once there is text.
    label->Hide();
    return label;
}

void ShowCodeLabel(wxStaticText* label, const std::wstring& text) {
    label->SetLabel(wxString(text));
    // The parent is laid out again only when visibility changes, not on every new text.
    if (label->IsShown() != !text.empty()) {
        label->Show(!text.empty());
        label->GetParent()->Layout();
    }
}

namespace {
// What the field takes, said in its refusal's balloon.
unsigned TakesText(CharClass chars) {
    // Digits and any class not listed fall through to the default message.
    switch (chars) {
    case CharClass::SignedDigits:
        return 48259;
    case CharClass::Hex:
        return 48260;
    case CharClass::DecimalNumber:
        return 48261;
    case CharClass::Digits:
        break;
    }
    return 48250;
}
} // namespace

// classOf is called on each key, paste and refusal, so the filter follows the class the model
// names at that moment, for example after a port change.
void FilterEdit(wxTextCtrl* edit, std::function<CharClass()> classOf) {
    FilterTextInput(edit,
                    {[classOf](wchar_t c) { return AcceptsChar(classOf(), c); },
                     [classOf](const std::wstring& text) { return FilterPasted(classOf(), text); },
                     [edit, classOf] { CharacterRefused(edit, TakesText(classOf()))(); }});
}

} // namespace qv
