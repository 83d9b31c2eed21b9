/*
 * Implements a panel editing the channel part of one UnitTypeRecord, held by reference, so every
 * box writes into the owner's record at once. A master check box sets channelsOn and, through
 * EnableValues, enables or dims the value boxes and all their labels. The grid has one row per
 * channel with a label and two boxes, one for the first value and one for the second.
 */
#include "editors/pmwizard/ChannelsPage.h"

#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "document/ResText.h"
#include "ui/Accessible.h"
#include "ui/Messages.h"

namespace qv {

namespace {
constexpr unsigned kStrChannelsOn = 46410;
constexpr unsigned kStrChannel = 46411;
constexpr unsigned kStrFirstValue = 46412;
constexpr unsigned kStrSecondValue = 46413;
constexpr unsigned kStrChannelValue = 46415;
} // namespace

CKestrandDlg::CKestrandDlg(wxWindow* parent, UnitTypeRecord& record)
    : wxPanel(parent, wxID_ANY), record_(record) {
    ChannelsOn = new wxCheckBox(this, wxID_ANY, Res(kStrChannelsOn));
    ChannelsOn->SetValue(record_.channelsOn != 0);
    // Stores 1 or 0, then re-enables the grid to match.
    ChannelsOn->Bind(wxEVT_CHECKBOX, [this](wxCommandEvent&) {
        record_.channelsOn = ChannelsOn->GetValue() ? 1 : 0;
        EnableValues();
    });

    // Three columns; the heading row starts with an empty cell above the channel labels.
    auto* grid = new wxFlexGridSizer(3, wxSize(12, 2));
    grid->AddSpacer(0);
    const unsigned headings[] = {kStrFirstValue, kStrSecondValue};
    for (unsigned heading : headings) {
        auto* label = new wxStaticText(this, wxID_ANY, Res(heading));
        // Headings are kept with the channel labels so they dim together with the boxes.
        valueLabels_.push_back(label);
        grid->Add(label, 0, wxALIGN_CENTER_HORIZONTAL);
    }
    // Boxes in tab order channel by channel: first value, then second value.
    for (int c = 0; c < kChannelCount; ++c) {
        auto* label = new wxStaticText(
            this, wxID_ANY, wxString(FormatResText(kStrChannel, {std::to_wstring(c + 1)})));
        valueLabels_.push_back(label);
        grid->Add(label, 0, wxALIGN_CENTER_VERTICAL);
        for (int half = 0; half < 2; ++half) {
            // First values fill indices 0..kChannelCount-1 and second values follow: channel 3's
            // second value sits at kChannelCount + 2.
            const int k = half * kChannelCount + c;
            auto* box = new wxCheckBox(this, wxID_ANY, wxString());
            // Its name is its row's and column's, as a reader cannot see the grid.
            SetAccessibleName(box, wxString(FormatResText(kStrChannelValue,
                                                          {std::to_wstring(c + 1),
                                                           Res(headings[half]).ToStdWstring()})));
            box->SetValue(record_.channelFlags[k] != 0);
            box->Bind(wxEVT_CHECKBOX, [this, box, k](wxCommandEvent&) {
                record_.channelFlags[k] = box->GetValue() ? 1 : 0;
            });
            Values[k] = box;
            grid->Add(box, 0, wxALIGN_CENTER);
        }
    }
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(ChannelsOn, 0, wxBOTTOM, 8);
    column->Add(grid, 0, wxLEFT, 16);
    SetSizer(column);
    // The first enabled state follows the record's stored channelsOn.
    EnableValues();
}

void CKestrandDlg::EnableValues() {
    const bool on = record_.channelsOn != 0;
    for (wxCheckBox* box : Values)
        box->Enable(on);
    for (wxWindow* label : valueLabels_)
        label->Enable(on);
}

} // namespace qv
