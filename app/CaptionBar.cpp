#include "app/CaptionBar.h"

#include <wx/artprov.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>

#include "ui/Accessible.h"
#include "ui/Messages.h"
#include "ui/ReadableColours.h"

namespace qv {

namespace {
constexpr unsigned kStrInformationIcon = 29168;
} // namespace

CCaptionBar::CCaptionBar(wxWindow* parent) : wxPanel(parent, 221) {
    // A light blue under a light theme; the text's colour goes with it.
    const ColourPair colours = TintedWindowColours(0.15);
    SetBackgroundColour(colours.back);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    auto* picture = new wxStaticBitmap(
        this, wxID_ANY, wxArtProvider::GetBitmap(wxART_INFORMATION, wxART_OTHER, wxSize(16, 16)));
    SetAccessibleName(picture, Res(kStrInformationIcon));
    row->Add(picture, 0, wxALIGN_CENTER_VERTICAL | wxALL, 4);
    text_ = new wxStaticText(this, wxID_ANY, wxEmptyString);
    text_->SetFont(text_->GetFont().Bold());
    text_->SetForegroundColour(colours.text);
    row->Add(text_, 1, wxALIGN_CENTER_VERTICAL | wxALL, 4);
    SetSizer(row);
}

void CCaptionBar::SetText(const wxString& text) {
    text_->SetLabel(text);
    // Another script can need a taller line: the bar's own height may change.
    if (GetParent())
        GetParent()->Layout();
    Layout();
}

wxString CCaptionBar::Text() const {
    return text_->GetLabel();
}

} // namespace qv
