/*
 * Runs the settings dialog: a list of categories beside one pane at a time. Each pane edits a
 * shared set of copies taken from the document's blocks and the profile's language. A category
 * switch first asks the shown pane to save into the copies, and on a refusal the pane stays. OK
 * does the same, then passes the copies and the set kept at opening to MergeConfigCopies for the
 * document's blocks, and stores a chosen language in the profile. Only one pane exists at a time;
 * a chosen category's pane is built fresh from the current copies.
 */
#include "editors/config/ConfigSetDlg.h"

#include <wx/listbox.h>
#include <wx/sizer.h>

#include "app/core/LanguageProfile.h"
#include "document/MessageType.h"
#include "document/QuorvelDoc.h"
#include "editors/config/ConfigErrDlg.h"
#include "editors/config/ConfigFileDlg.h"
#include "editors/config/ConfigSetModel.h"
#include "editors/config/ConfigUserDlg.h"
#include "editors/config/LanguageDlg.h"
#include "editors/config/LanguageModel.h"
#include "resources/SystemSettingsTexts.h"
#include "ui/Accessible.h"
#include "ui/FormRows.h"
#include "ui/Messages.h"
#include "ui/ProfileMessage.h"
#include "ui/WindowContext.h"

namespace qv {

namespace {
// The name a screen reader gives the list of categories.
constexpr unsigned kStrCategoryList = 47480;
// The list index is used as the category number, so this order has to follow the kCategory
// constants that CreatePane switches on.
constexpr unsigned kStrCategories[kCategoryCount] = {
    systemtext::kLogFileOptions, systemtext::kErrorNotification, 5237, 5238, 5239, 3};
} // namespace

CConfigSetDlg::CConfigSetDlg(wxWindow* parent, CQuorvelDoc& doc)
    : CDlgBase(kDlgConfigSet, &doc, parent, Res(systemtext::kCaption)), doc_(doc) {
    // opened_ keeps the copies as they were at opening. StoreSettings hands both sets to
    // MergeConfigCopies.
    Copies = TakeConfigCopies(doc.Blocks(), GetLanguage(ContextOf(this).Profile()));
    opened_ = Copies;

    CategoryList =
        new wxListBox(this, 1108, wxDefaultPosition, wxDefaultSize, 0, nullptr, wxLB_SINGLE);
    for (unsigned id : kStrCategories)
        CategoryList->Append(Res(id));
    // With this selection, the first OnSelchangeCategory builds the file pane.
    CategoryList->SetSelection(kCategoryFile);
    SetAccessibleName(CategoryList, Res(kStrCategoryList));

    // The pane area takes the size of the largest pane, so the dialog keeps
    // its size while the categories change.
    wxSize largest;
    // Each pane is built once only to measure its best size, then destroyed without SaveToParent
    // being called.
    for (int c = 0; c < kCategoryCount; ++c) {
        CConfigPane* probe = CreatePane(c);
        largest.IncTo(probe->GetBestSize());
        probe->Destroy();
    }
    paneSizer_ = new wxBoxSizer(wxVERTICAL);
    paneSizer_->SetMinSize(largest);

    auto* body = new wxBoxSizer(wxHORIZONTAL);
    body->Add(CategoryList, 0, wxEXPAND | wxRIGHT, 10);
    body->Add(paneSizer_, 1, wxEXPAND);
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(body, 1, wxEXPAND | wxALL, 10);
    sizer->Add(CreateButtons(wxOK | wxCANCEL), 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 10);
    SetSizer(sizer);

    // The first pane is added before the size hints are taken, so the hints include it.
    OnSelchangeCategory();
    GetSizer()->SetSizeHints(this);

    CategoryList->Bind(wxEVT_LISTBOX, [this](wxCommandEvent&) { OnSelchangeCategory(); });
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnOk(); }, wxID_OK);
}

CConfigSetDlg::~CConfigSetDlg() {
    // The one pane still shown at close is destroyed here.
    if (Pane)
        Pane->Destroy();
}

// Every category not named in a case, kCategoryFile among them, gets the file pane.
CConfigPane* CConfigSetDlg::CreatePane(int category) {
    switch (category) {
    case kCategoryErr:
        return new CConfigErrDlg(this, doc_, Copies);
    case kCategoryPort:
        return CreateConfigPortPane(this, doc_, Copies);
    case kCategoryTime:
        return CreateConfigTimePane(this, doc_, Copies);
    case kCategoryUser:
        return new CConfigUserDlg(this, doc_, Copies);
    case kCategoryLanguage:
        return new CLanguageDlg(this, doc_, Copies);
    default:
        return new CConfigFileDlg(this, doc_, Copies);
    }
}

int CConfigSetDlg::CollectChildData() {
    // 0 when no pane is shown. Otherwise it is the pane's own answer, where non-zero is a refusal.
    return Pane ? Pane->SaveToParent() : 0;
}

void CConfigSetDlg::OnSelchangeCategory() {
    if (Pane) {
        // A refusal keeps the pane on show, with the entries and the focus
        // its message left.
        if (CollectChildData() != 0) {
            // The list has already moved to the new item, so the category of the pane still on
            // show is selected again.
            CategoryList->SetSelection(CurrentCategory);
            return;
        }
        paneSizer_->Detach(Pane);
        Pane->Destroy();
        Pane = nullptr;
    }
    const int sel = CategoryList->GetSelection();
    // A selection outside the list keeps CurrentCategory, so the same category's pane is built
    // again.
    if (sel >= 0 && sel < kCategoryCount)
        CurrentCategory = sel;
    Pane = CreatePane(CurrentCategory);
    // A new pane is created after the OK and Cancel buttons. Moving it here puts it right after
    // the list in the tab order.
    Pane->MoveAfterInTabOrder(CategoryList);
    paneSizer_->Add(Pane, 1, wxEXPAND);
    TieFormLabels(Pane);
    Layout();
    Pane->Show();
    // Focus stays on the category list after each switch.
    CategoryList->SetFocus();
}

// False only when the shown pane refuses. The shared-folder notice is only a warning, and storing
// goes on after it.
bool CConfigSetDlg::StoreSettings() {
    if (CollectChildData() != 0)
        return false;
    if (LogFilesShareOneFolder(Copies.errors))
        ShowMessageId(kMsgLogFilesShareFolder, kMbOk);
    // The copies reach the document's blocks only here, after the pane's check has passed.
    MergeConfigCopies(opened_, Copies, doc_.Blocks());
    // A message about the language is shown only when StoreChosenLanguage returns a result.
    if (const auto stored = StoreChosenLanguage(ContextOf(this).Profile(), Copies.language)) {
        if (stored->Ok())
            ShowMessageId(kMsgLanguageAtNextStart, kMbOk);
        else // said even when an earlier action's changes failed the same way
            SayProfileNotStored(kMsgLanguageNotStored, *stored);
    }
    return true;
}

void CConfigSetDlg::OnOk() {
    if (StoreSettings())
        EndModal(wxID_OK);
}

bool RunConfigSettingsDialog(wxWindow* parent, CQuorvelDoc& doc) {
    CConfigSetDlg dlg(parent, doc);
    return dlg.ShowModal() == wxID_OK;
}

} // namespace qv
