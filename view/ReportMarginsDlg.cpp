/*
 * Builds and runs the page set-up dialog, with OK and Cancel. It has a paper choice filled from
 * OfferedSheets, an orientation choice, and four millimetre spin fields for the margins.
 * TransferDataToWindow shows the stored sheet and shows the margins, which are kept in hundredths
 * of a millimetre, rounded to whole millimetres. TransferDataFromWindow turns the fields back into
 * hundredths and has report::CheckMargins judge them. Only when they pass does it replace the kept
 * margins and sheet that Margins and Sheet then return.
 */
#include "view/ReportMarginsDlg.h"

#include <algorithm>

#include <wx/choice.h>
#include <wx/sizer.h>
#include <wx/spinctrl.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "ui/FrameBox.h"
#include "ui/Messages.h"

namespace qv {

namespace {

constexpr unsigned kStrTitle = 46510, kStrMargins = 46511, kStrLeft = 46512, kStrTop = 46513,
                   kStrRight = 46514, kStrBottom = 46515;
constexpr unsigned kStrPaper = 48000, kStrPaperSize = 48001, kStrOrientation = 48002;
// GTK's orientations in its order: portrait, landscape, reverse portrait,
// reverse landscape.
constexpr unsigned kStrOrientations[] = {48003, 48004, 48005, 48006};
// Upper bound of each margin spin field, in millimetres; the lower bound is 0.
constexpr int kMaxMm = 297;

// Hundredths of a millimetre kept as they are when the shown millimetres
// did not change.
int ToHundredths(int shownMm, int stored) {
    // Rounds the stored value to the nearest millimetre to compare it with the field: stored 1234
    // rounds to 12, so a field still showing 12 keeps 1234, while 13 gives 1300.
    return (stored + 50) / 100 == shownMm ? stored : shownMm * 100;
}

} // namespace

CReportMarginsDlg::CReportMarginsDlg(wxWindow* parent, const report::Margins& margins,
                                     const SheetChoice& sheet)
    : CDlgBase(0, nullptr, parent, Res(kStrTitle)), margins_(margins), sheet_(sheet) {
    // Tab order: paper size, orientation, then the margins.
    auto* paperBox = NewFrameSizer(wxVERTICAL, this, Res(kStrPaper));
    // Two columns: each row is a label and its choice.
    auto* paperGrid = new wxFlexGridSizer(2, FromDIP(8), FromDIP(8));
    wxArrayString names;
    // papers_ keeps the names in the same order as the shown entries, so a choice index maps
    // straight back to a name.
    for (const auto& [name, shown] : OfferedSheets()) {
        papers_.push_back(name);
        names.Add(shown);
    }
    paperGrid->Add(new wxStaticText(paperBox->GetStaticBox(), wxID_ANY, Res(kStrPaperSize)), 0,
                   wxALIGN_CENTER_VERTICAL);
    paper_ =
        new wxChoice(paperBox->GetStaticBox(), wxID_ANY, wxDefaultPosition, wxDefaultSize, names);
    paperGrid->Add(paper_, 0, wxALIGN_CENTER_VERTICAL);
    wxArrayString turns;
    for (unsigned id : kStrOrientations)
        turns.Add(Res(id));
    paperGrid->Add(new wxStaticText(paperBox->GetStaticBox(), wxID_ANY, Res(kStrOrientation)), 0,
                   wxALIGN_CENTER_VERTICAL);
    orientation_ =
        new wxChoice(paperBox->GetStaticBox(), wxID_ANY, wxDefaultPosition, wxDefaultSize, turns);
    paperGrid->Add(orientation_, 0, wxALIGN_CENTER_VERTICAL);
    paperBox->Add(paperGrid, 0, wxALL, FromDIP(8));

    auto* box = NewFrameSizer(wxVERTICAL, this, Res(kStrMargins));
    // Four columns hold two label-and-field pairs per row: left and top on the first row, right
    // and bottom on the second.
    auto* grid = new wxFlexGridSizer(4, FromDIP(8), FromDIP(8));
    // Tab order: left, top, right, bottom.
    const unsigned labels[] = {kStrLeft, kStrTop, kStrRight, kStrBottom};
    for (size_t i = 0; i < 4; ++i) {
        grid->Add(new wxStaticText(box->GetStaticBox(), wxID_ANY, Res(labels[i])), 0,
                  wxALIGN_CENTER_VERTICAL);
        // Whole millimetres from 0 to kMaxMm; the value itself is set later by
        // TransferDataToWindow.
        fields_[i] = new wxSpinCtrl(box->GetStaticBox(), wxID_ANY, wxEmptyString, wxDefaultPosition,
                                    wxDefaultSize, wxSP_ARROW_KEYS, 0, kMaxMm);
        grid->Add(fields_[i], 0, wxALIGN_CENTER_VERTICAL);
    }
    box->Add(grid, 0, wxALL, FromDIP(8));
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(paperBox, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, FromDIP(10));
    top->Add(box, 0, wxEXPAND | wxALL, FromDIP(10));
    top->Add(CreateButtons(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, FromDIP(10));
    SetSizer(top);
    // Sizes the dialog to fit its controls and keeps it from shrinking below that.
    GetSizer()->SetSizeHints(this);
    paper_->SetFocus();
}

wxSpinCtrl* CReportMarginsDlg::Field(int marginField) const {
    // Relies on the margin ids from kMarginLeft to kMarginBottom running in the same order as
    // fields_; any other id gives null.
    return marginField >= report::kMarginLeft && marginField <= report::kMarginBottom
               ? fields_[static_cast<size_t>(marginField - report::kMarginLeft)]
               : nullptr;
}

bool CReportMarginsDlg::TransferDataToWindow() {
    const auto at = std::find(papers_.begin(), papers_.end(), sheet_.paper);
    // A paper not among the offered sheets leaves the choice with no selection.
    paper_->SetSelection(at == papers_.end() ? wxNOT_FOUND
                                             : static_cast<int>(at - papers_.begin()));
    // An orientation outside the four offered shows as the first, portrait.
    orientation_->SetSelection(
        sheet_.orientation >= 0 && sheet_.orientation < 4 ? sheet_.orientation : 0);
    const int values[] = {margins_.left, margins_.top, margins_.right, margins_.bottom};
    // Hundredths rounded to the nearest millimetre: 1250 shows as 13, 1249 as 12.
    for (size_t i = 0; i < 4; ++i)
        fields_[i]->SetValue((values[i] + 50) / 100);
    return true;
}

bool CReportMarginsDlg::TransferDataFromWindow() {
    report::Margins m;
    m.left = ToHundredths(fields_[0]->GetValue(), margins_.left);
    m.top = ToHundredths(fields_[1]->GetValue(), margins_.top);
    m.right = ToHundredths(fields_[2]->GetValue(), margins_.right);
    m.bottom = ToHundredths(fields_[3]->GetValue(), margins_.bottom);
    // All four margins are checked before anything is kept, so a refused OK leaves margins_ and
    // sheet_ as they were and the dialog open.
    const Refusal refusal = report::CheckMargins(m);
    if (refusal.Refused()) {
        ShowMessageFocus(RefusalText(refusal), Field(refusal.field));
        return false;
    }
    margins_ = m;
    // With no paper selected, the sheet keeps the paper it came with.
    if (paper_->GetSelection() != wxNOT_FOUND)
        sheet_.paper = papers_[static_cast<size_t>(paper_->GetSelection())];
    sheet_.orientation = orientation_->GetSelection();
    return true;
}

} // namespace qv
