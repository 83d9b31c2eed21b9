/*
 * Runs the settings wizard as a modal dialog that shows one page at a time above a fixed row of
 * Add, Cancel, Back and Next buttons. ShowPage destroys the current page panel and builds the
 * panel for the new index on the shared WizardModel, so the entries live in the model and not in
 * the pages. Next and Back first have the page save into the model, and run the page's checks only
 * on the file and device pages. Next on the summary page asks before replacing an open document's
 * settings, then writes the model into the document and ends the dialog with wxID_OK.
 */
#include "editors/wizard/WizardDlg.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/statline.h>

#include "document/MessageType.h"
#include "document/QuorvelDoc.h"
#include "document/ResText.h"
#include "editors/wizard/WizardModel.h"
#include "editors/wizard/WizardPages.h"
#include "ui/FormRows.h"
#include "ui/Messages.h"
#include "ui/OnScreen.h"
#include "ui/StdButtons.h"

namespace qv {

namespace {

constexpr unsigned kTemplateWizard = 332;
constexpr unsigned kStrWizardTitle = 46310;
constexpr unsigned kStrBack = 46311;
constexpr unsigned kStrNext = 46312;
constexpr unsigned kStrAddDevice = 46313;

} // namespace

CWizardDlg::CWizardDlg(CQuorvelDoc& doc, int mode, wxWindow* parent)
    : CDlgBase(kTemplateWizard, DlgOwner(&doc), parent, Res(kStrWizardTitle)), doc_(doc),
      mode_(mode), model_(std::make_unique<WizardModel>(CodePage)) {
    auto* top = new wxBoxSizer(wxVERTICAL);
    pageSizer_ = new wxBoxSizer(wxVERTICAL);
    top->Add(pageSizer_, 1, wxEXPAND);
    top->Add(new wxStaticLine(this), 0, wxEXPAND | wxLEFT | wxRIGHT, 10);
    // Created in tab order, which is the row's: Add first, then Cancel,
    // Back and Next rightmost, as in the dialogs' and message boxes' rows.
    AddButton = new wxButton(this, wxID_ANY, Res(kStrAddDevice));
    CancelButton = new wxButton(this, wxID_CANCEL, StdButtonLabel(wxID_CANCEL));
    BackButton = new wxButton(this, wxID_ANY, Res(kStrBack));
    NextButton = new wxButton(this, wxID_ANY, Res(kStrNext));
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(AddButton, 0, wxRIGHT, 20);
    buttons->AddStretchSpacer();
    buttons->Add(CancelButton, 0, wxRIGHT, 20);
    buttons->Add(BackButton, 0, wxRIGHT, 6);
    buttons->Add(NextButton, 0);
    top->Add(buttons, 0, wxEXPAND | wxALL, 10);
    SetSizer(top);
    // Makes Enter press Next from anywhere on a page, unless a control takes the key first.
    NextButton->SetDefault();

    NextButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnNext(); });
    BackButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnBack(); });
    AddButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnAddDevice(); });
    CancelButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnCancelClicked(); });
    // Escape and the close box ask as the Cancel button does.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) { OnCancelClicked(); });
    // Escape is taken here before any control sees it; every other key is skipped on, so controls
    // still get it.
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& e) {
        if (e.GetKeyCode() == WXK_ESCAPE)
            OnCancelClicked();
        else
            e.Skip();
    });
    ShowPage(kWizPageUnit);
}

CWizardDlg::~CWizardDlg() = default;

void CWizardDlg::ShowPage(int index) {
    // The old panel is detached from the sizer before Destroy, so the sizer keeps no pointer to
    // it.
    if (page_) {
        pageSizer_->Detach(page_);
        page_->Destroy();
        page_ = nullptr;
    }
    pageIndex_ = index;
    switch (index) {
    case kWizPageUnit:
        page_ = new CWizardInitDlg(this, *model_);
        break;
    case kWizPageFile:
        page_ = new CWizardFileDlg(this, *model_);
        break;
    case kWizPageDevice:
        page_ = new CWizardDeviceDlg(this, *model_);
        break;
    // Any index other than the three named pages builds the summary page, which is what lets
    // OnNext cast the page to CWizardChkDlg.
    default:
        page_ = new CWizardChkDlg(this, *model_);
        break;
    }
    pageSizer_->Add(page_, 1, wxEXPAND);
    TieFormLabels(page_);
    // The page's controls come before the wizard's buttons in tab order.
    page_->MoveBeforeInTabOrder(AddButton);
    // Back is hidden on the first page and Add appears only on the device page; Next shows the
    // save-devices text on the device page and the finish text on the summary.
    BackButton->Show(index != kWizPageUnit);
    AddButton->Show(index == kWizPageDevice);
    NextButton->SetLabel(index == kWizPageDevice    ? Res(kStrWizardSaveDevices)
                         : index == kWizPageSummary ? Res(kStrWizardFinish)
                                                    : Res(kStrNext));
    // A page of another size grows or shrinks the window about its centre,
    // within the screen.
    const wxRect before = GetRect();
    GetSizer()->SetSizeHints(this);
    Layout();
    // IsShown is false while the constructor builds the first page, so that first fit keeps the
    // default placement.
    if (IsShown() && GetSize() != before.GetSize())
        PlaceAboutCentre(this, before.GetPosition() + before.GetSize() / 2);
    page_->SetFocus();
}

// Runs the page's Check only when asked, then Save; the first refusal stops the chain, is shown at
// the page's field and returns false, so callers stay on the page.
bool CWizardDlg::SavePage(bool check) {
    Refusal r;
    if (check)
        r = page_->Check();
    if (!r.Refused())
        r = page_->Save();
    if (r.Refused()) {
        ShowWizardRefusal(r, *page_);
        return false;
    }
    return true;
}

void CWizardDlg::OnNext() {
    // Only the file and device pages have checks that must pass before moving on; the other pages
    // only save.
    const bool checks = pageIndex_ == kWizPageFile || pageIndex_ == kWizPageDevice;
    if (!SavePage(checks))
        return;
    // Before the summary page, Next moves to the following index.
    if (pageIndex_ < kWizPageSummary) {
        ShowPage(pageIndex_ + 1);
        return;
    }
    // The open document's settings are replaced only once the user agrees;
    // No is the default, as for dropping the answers on Cancel.
    if (mode_ == kWizardOnOpenDocument &&
        ShowMessageId(kMsgWizardReplaceSettings, kMbYesNo | kMbIconExclamation | kMbDefButton2) !=
            kIdYes)
        return;
    const auto* summary = static_cast<CWizardChkDlg*>(page_);
    // The summary page's checkbox decides whether the document is marked to be written.
    model_->Finish(doc_, summary->WriteCheck->GetValue());
    EndModal(wxID_OK);
}

void CWizardDlg::OnBack() {
    // Back saves without checks, so entries that only a check would refuse are kept; a Save
    // refusal still holds the page.
    if (pageIndex_ == kWizPageUnit || !SavePage(false))
        return;
    ShowPage(pageIndex_ - 1);
}

void CWizardDlg::OnAddDevice() {
    // The shown row is checked and saved first; AddRow then makes the new last row the shown one,
    // and rebuilding the device page displays it.
    if (pageIndex_ != kWizPageDevice || !SavePage(true))
        return;
    // AddRow fails once all kWizardDeviceRows rows are in use; the message names that count.
    if (!model_->AddRow()) {
        ShowMessage(kMbOk, wxString(FormatResText(kMsgWizardTooManyRows,
                                                  {std::to_wstring(kWizardDeviceRows)})));
        return;
    }
    ShowPage(kWizPageDevice);
}

// Cancel, Escape and the close box all end here, and No is the default; on No the close event is
// neither skipped nor ended, so the dialog stays open.
void CWizardDlg::OnCancelClicked() {
    if (ShowMessageId(kMsgWizardCancel, kMbYesNo | kMbIconQuestion | kMbDefButton2) == kIdYes)
        EndModal(wxID_CANCEL);
}

// Returns true only when the wizard ended through Finish on the summary page.
bool RunSettingsWizard(wxWindow* parent, CQuorvelDoc& doc, int mode) {
    CWizardDlg dlg(doc, mode, parent);
    return dlg.ShowModal() == wxID_OK;
}

} // namespace qv
