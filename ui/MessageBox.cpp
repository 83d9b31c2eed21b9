#include "ui/MessageBox.h"

#include <vector>
#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include "ui/Accessible.h"
#include "ui/Messages.h"
#include "ui/StdButtons.h"

namespace qv {

wxIMPLEMENT_CLASS(CMessageBox, wxDialog);

namespace {

constexpr unsigned kStrIconQuestion = 29165;
constexpr unsigned kStrIconWarning = 29166;
constexpr unsigned kStrIconError = 29167;
constexpr unsigned kStrIconInformation = 29168;

wxString IconName(long icon) {
    switch (icon) {
    case wxICON_QUESTION:
        return Res(kStrIconQuestion);
    case wxICON_WARNING:
        return Res(kStrIconWarning);
    case wxICON_ERROR:
        return Res(kStrIconError);
    default:
        return Res(kStrIconInformation);
    }
}

// About fifty characters of Latin text, as the desktop's own boxes.
constexpr int kTextWidth = 400;

bool IsWide(wxUniChar c) {
    return c.GetValue() >= 0x2E80;
}

bool ClosingMark(wxUniChar c) {
    static const wxString marks = L"、。，．,.：；:;！？!?）」』】〕〉》”’)]}ー・…";
    return marks.Find(c) != wxNOT_FOUND;
}

bool OpeningMark(wxUniChar c) {
    static const wxString marks = L"（「『【〔〈《“‘([{";
    return marks.Find(c) != wxNOT_FOUND;
}

bool BreakBetween(wxUniChar before, wxUniChar after) {
    if (before == ' ')
        return after != ' ';
    if (after == ' ')
        return false;
    return (IsWide(before) || IsWide(after)) && !ClosingMark(after) && !OpeningMark(before);
}

wxString WrapParagraph(const wxWindow& window, const wxString& paragraph, int width) {
    std::vector<wxString> pieces; // a line may end after each
    wxString piece;
    for (size_t i = 0; i < paragraph.length(); ++i) {
        if (i > 0 && BreakBetween(paragraph[i - 1], paragraph[i])) {
            pieces.push_back(piece);
            piece.clear();
        }
        piece += paragraph[i];
    }
    pieces.push_back(piece);

    // A piece wider than the line (a long path) is broken where it must be.
    std::vector<wxString> fitting;
    for (const wxString& p : pieces) {
        if (window.GetTextExtent(p).x <= width) {
            fitting.push_back(p);
            continue;
        }
        wxString part;
        for (const wxUniChar c : p) {
            if (!part.empty() && window.GetTextExtent(part + c).x > width) {
                fitting.push_back(part);
                part.clear();
            }
            part += c;
        }
        fitting.push_back(part);
    }
    pieces.swap(fitting);

    wxString out, line;
    for (const wxString& p : pieces) {
        wxString longer = line + p;
        if (!line.empty() && window.GetTextExtent(wxString(longer).Trim()).x > width) {
            out += wxString(line).Trim() + "\n";
            line = p;
        } else {
            line = longer;
        }
    }
    return out + line.Trim();
}

} // namespace

wxString WrapMessageText(const wxWindow& window, const wxString& text, int width) {
    wxString plain = text;
    plain.Replace("\r\n", "\n");
    wxString out;
    size_t start = 0;
    for (;;) {
        const size_t end = plain.find('\n', start);
        out += WrapParagraph(window, plain.substr(start, end - start), width);
        if (end == wxString::npos)
            return out;
        out += "\n";
        start = end + 1;
    }
}

CMessageBox::CMessageBox(wxWindow* parent, const wxString& text, const wxString& caption,
                         long style)
    : wxMessageDialogBase(parent, text, caption, style) {}

void CMessageBox::Build() {
    if (built_)
        return;
    built_ = true;
    Create(m_parent, wxID_ANY, m_caption);

    auto* body = new wxBoxSizer(wxHORIZONTAL);
    if (GetEffectiveIcon() != wxICON_NONE) {
        const wxIcon icon = wxArtProvider::GetMessageBoxIcon(GetEffectiveIcon());
        if (icon.IsOk()) {
            auto* picture = new wxStaticBitmap(this, wxID_ANY, icon);
            // The reader says what kind of box it is, as the picture shows.
            SetAccessibleName(picture, IconName(GetEffectiveIcon()));
            body->Add(picture, 0, wxRIGHT, FromDIP(12));
        }
    }
    auto* text = new wxStaticText(this, wxID_ANY, wxString());
    // As written: an "&" in a message is no mnemonic.
    text->SetLabelText(WrapMessageText(*this, GetMessage(), FromDIP(kTextWidth)));
    // It names no field, nor the button after it.
    LabelsNothing(text);
    body->Add(text, 1, wxALIGN_CENTER_VERTICAL);

    const long style = GetMessageDialogStyle();
    const long buttons = style & (wxOK | wxCANCEL | wxYES_NO | wxNO_DEFAULT | wxCANCEL_DEFAULT);
    // OK and Cancel given as the dialogs' plain texts take the box's, with
    // their access keys, as Yes and No have theirs.
    const auto keyed = [](const wxString& label, unsigned plain, unsigned withKey) {
        return label == Res(plain) ? Res(withKey) : label;
    };
    auto labelOf = [this, keyed](int id) {
        switch (id) {
        case wxID_OK:
            return keyed(GetOKLabel(), kStrOk, kStrBoxOk);
        case wxID_CANCEL:
            return keyed(GetCancelLabel(), kStrCancel, kStrBoxCancel);
        case wxID_YES:
            return GetYesLabel();
        default:
            return GetNoLabel();
        }
    };
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(body, 1, wxEXPAND | wxALL, FromDIP(12));
    column->Add(CreateStdButtons(this, buttons, false, labelOf), 0,
                wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, FromDIP(12));
    SetSizerAndFit(column);
    if (!(buttons & (wxCANCEL | wxNO)))
        SetEscapeId(wxID_OK);
    // Every button ends the box with its own id (a dialog ends only on OK
    // and Cancel by itself).
    for (int id : {wxID_OK, wxID_CANCEL, wxID_YES, wxID_NO})
        Bind(
            wxEVT_BUTTON,
            [this](wxCommandEvent& e) {
                if (IsModal()) {
                    EndModal(e.GetId());
                } else {
                    SetReturnCode(e.GetId());
                    Hide();
                }
            },
            id);
    // Enter answers the default button, also where the focus would start
    // on another one.
    if (wxWindow* answer = GetDefaultItem())
        answer->SetFocus();
    // A screen reader reads it as the desktop's own box: an alert whose
    // text is read out once when it opens.
    SetAccessibleRole(this, AccessibleRole::Alert);
    DescribesWindow(text, this, GetMessage());
    CentreOnParent();
}

int CMessageBox::ShowModal() {
    Build();
    return wxMessageDialogBase::ShowModal();
}

} // namespace qv
