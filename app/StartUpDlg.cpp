/*
 * A modal chooser of how to start. Each row of kButtons becomes a button with its label, tip and,
 * where it loads, a picture. Pressing a button stores that row's choice in the caller's int
 * through Choose and ends the dialog with wxID_OK, so the caller's int is written only by those
 * buttons. The two wizard rows are enabled only with wizardsAvailable, and reading from the unit
 * only with unitAvailable.
 */
#include "app/StartUpDlg.h"

#include <wx/button.h>
#include <wx/mstream.h>
#include <wx/sizer.h>

#include "app/QuorvelApp.h"
#include "document/StartChoice.h"
#include "ui/Messages.h"
#include "ui/StdButtons.h"

namespace qv {

namespace {

constexpr unsigned kStrChooserCaption = 29100;

// One button: its window id, the string numbers of its picture, tip and label, and the start
// choice it hands back.
struct ButtonRow {
    int control;
    unsigned bitmap;
    unsigned tip;
    unsigned label;
    int choice;
};
// Shown in this order, top to bottom.
const ButtonRow kButtons[] = {
    {kIdStartNew, 433, 32802, 29101, kStartNewSettings},
    {kIdStartWizard, 429, 32804, 29102, kStartSettingsWizard},
    {kIdStartOpenFile, 432, 32805, 29103, kStartOpenFile},
    {kIdStartReadUnit, 431, 32806, 29104, kStartReadFromUnit},
    {kIdStartPowerMeterWizard, 430, 32803, 29105, kStartPowerMeterWizard},
};

} // namespace

CStartUpDlg::CStartUpDlg(wxWindow* parent, int& startChoice, bool wizardsAvailable,
                         bool unitAvailable)
    : wxDialog(parent, wxID_ANY, Res(kStrChooserCaption)), startChoice_(startChoice) {
    auto* column = new wxBoxSizer(wxVERTICAL);
    for (const ButtonRow& row : kButtons) {
        auto* button = new wxButton(this, row.control, Res(row.label), wxDefaultPosition,
                                    wxDefaultSize, wxBU_LEFT);
        const wxBitmap picture = ResourceBitmap(row.bitmap);
        // A picture that does not load leaves the button with its label only.
        if (picture.IsOk()) {
            button->SetBitmap(picture, wxLEFT);
            button->SetBitmapMargins(12, 4);
        }
        button->SetToolTip(Res(row.tip));
        const bool wizard =
            row.choice == kStartSettingsWizard || row.choice == kStartPowerMeterWizard;
        // Every other row, new settings and open file, is always enabled.
        button->Enable(wizard                             ? wizardsAvailable
                       : row.choice == kStartReadFromUnit ? unitAvailable
                                                          : true);
        const int choice = row.choice;
        button->Bind(wxEVT_BUTTON, [this, choice](wxCommandEvent&) { Choose(choice); });
        column->Add(button, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 10);
    }
    column->Add(CreateStdButtons(this, wxCANCEL), 0, wxEXPAND | wxALL, 10);
    SetSizerAndFit(column);
    // The dialog is fitted once to its buttons and then again after the minimum width is set, so
    // it ends at least 380 DIP wide, however short the labels.
    SetMinSize(wxSize(FromDIP(380), -1));
    Fit();
    CentreOnScreen();
    // Its final size comes only once it is on screen, and the first time the
    // window manager places it itself: centre it at each size it takes (the
    // user cannot resize it).
    Bind(wxEVT_SIZE, [this](wxSizeEvent& event) {
        CentreOnScreen();
        event.Skip();
    });
}

// Null where no child has this id or the child is not a wxButton.
wxButton* CStartUpDlg::ButtonFor(int controlId) const {
    return wxDynamicCast(FindWindow(controlId), wxButton);
}

// startChoice_ refers to the caller's int, so the choice outlives the dialog.
void CStartUpDlg::Choose(int choice) {
    startChoice_ = choice;
    EndModal(wxID_OK);
}

} // namespace qv
