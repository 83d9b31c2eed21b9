/*
 * Builds the one-trigger editor: number, name, kind and flag beside the port information pane,
 * over an area holding the page of the chosen kind. The dialog works on Copies taken from the
 * document's blocks. Changing the kind destroys and recreates the page, and FitToPage resizes the
 * window to it. OnOk gathers the fields, lets TriggerEditorStore run the page's save and the name
 * checks on the copies, shows any refusal at its field, and only on acceptance applies the result
 * to the document and the opener's working copy.
 */
#include "editors/triggers/TriggerEditDlg.h"

#include <algorithm>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/display.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "document/MessageType.h"
#include "document/QuorvelDoc.h"
#include "editors/PortInfoPane.h"
#include "editors/triggers/TriggerKindPage.h"
#include "editors/triggers/TriggerListModel.h"
#include "ui/BoxQuestions.h"
#include "ui/FormRows.h"
#include "ui/Messages.h"
#include "ui/ReadOnlyText.h"
#include "ui/TextInput.h"
#include "ui/TitleWidth.h"

namespace qv {

namespace {
constexpr unsigned kStrTitle = 31601;
constexpr unsigned kStrNumber = 31602;
constexpr unsigned kStrName = 31603;
constexpr unsigned kStrKind = 31604;
constexpr unsigned kStrFlag = 31605;
constexpr int kKindCount = 6;
// Room a kind page takes at least, so the smaller pages share one size.
const wxSize kPageArea(370, 200);
} // namespace

CTrigSetDlg::CTrigSetDlg(wxWindow* parent, CQuorvelDoc& doc, int index, OpenerWorkingCopy* opener)
    : CDlgBase(kDlgTriggerEditor, &doc, parent, Res(kStrTitle)), Copies(CopiesOf(doc.Blocks())),
      Index(index), doc_(doc), opener_(opener) {
    const TriggerEditorForm form = LoadTriggerEditor(Copies.triggers, index, CodePage);

    auto* fields = new wxFlexGridSizer(2, wxSize(8, 6));
    fields->AddGrowableCol(1);
    auto label = [&](unsigned id) { AddFormLabel(fields, this, Res(id)); };
    label(kStrNumber);
    NumberEdit = NewReadOnlyText(this, wxID_ANY, form.number);
    // Index runs from 0 to 127, so the number is 1 to 128 and needs at most three characters.
    NumberEdit->SetMaxLength(3);
    fields->Add(NumberEdit, 0);
    label(kStrName);
    NameEdit = new wxTextCtrl(this, wxID_ANY, form.name);
    NameEdit->SetMaxLength(kTriggerNameChars);
    // The name box is kept at least as wide as twenty W characters.
    NameEdit->SetMinSize(wxSize(NameEdit->GetTextExtent(wxString('W', 20)).x, -1));
    FilterTextInput(NameEdit, {&TriggerNameAccepts, &FilterTriggerNamePaste});
    fields->Add(NameEdit, 0, wxEXPAND);
    label(kStrKind);
    KindBox = new wxChoice(this, wxID_ANY);
    for (int k = 0; k < kKindCount; ++k)
        KindBox->Append(GetKindName(k));
    // LoadTriggerEditor gives -1 for a stored kind it does not know, which leaves the box without
    // a selection.
    KindBox->SetSelection(form.kind >= 0 && form.kind < kKindCount ? form.kind : wxNOT_FOUND);
    fields->Add(KindBox, 0, wxEXPAND);
    fields->AddSpacer(0);
    FlagBox = new wxCheckBox(this, wxID_ANY, Res(kStrFlag));
    FlagBox->SetValue(form.flag);
    fields->Add(FlagBox, 0);

    PortInfo = new CComInfoDlg(this, &doc);
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    top->Add(fields, 1, wxEXPAND | wxRIGHT, 12);
    top->Add(PortInfo, 0);

    pageArea_ = new wxBoxSizer(wxVERTICAL);
    pageArea_->SetMinSize(kPageArea);

    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(top, 0, wxEXPAND | wxALL, 10);
    column->Add(pageArea_, 1, wxEXPAND | wxLEFT | wxRIGHT, 10);
    column->Add(CreateButtons(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 10);
    SetSizer(column);

    KindBox->Bind(wxEVT_CHOICE, [this](wxCommandEvent& e) { CreateKindPage(e.GetSelection()); });
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnOk(); }, wxID_OK);

    // Called before the window is shown, FitToPage only lays out; SetSizeHints then sizes the
    // window with the page in it.
    CreateKindPage(form.kind);
    GetSizer()->SetSizeHints(this);
    CentreOnParent();
    NameEdit->SetFocus();
}

void CTrigSetDlg::CreateKindPage(int kind) {
    if (Page) {
        // Detached before being destroyed so the sizer keeps no pointer to a destroyed window.
        pageArea_->Detach(Page);
        Page->Destroy();
        Page = nullptr;
    }
    // The flag's state stays while the box is disabled; the save ignores it.
    FlagBox->Enable(KindTakesFlag(kind));
    // Qualified because the member of the same name hides the free factory; it may return null,
    // for kind 0 among others.
    Page = qv::CreateKindPage(kind, this, {doc_, Copies.triggers, Index, CodePage});
    if (Page) {
        pageArea_->Add(Page, 1, wxEXPAND);
        TieFormLabels(Page);
        // After the kind box in the tab order, before the buttons.
        Page->MoveAfterInTabOrder(FlagBox);
    }
    FitToPage();
}

void CTrigSetDlg::FitToPage() {
    // The hints of the previous page would keep the window at its size and
    // cut the new page off: the window takes the size of what it now holds.
    GetSizer()->SetSizeHints(this);
    Layout(); // also when the size stays: the new page has no place yet
    // A hidden window gets its place and title width when it is shown, so only the layout is
    // needed here.
    if (!IsShown())
        return; // placed and widened for its title when it is shown
    MakeRoomForTitle(this);
    // A window grown downwards stays on its display.
    const int display = wxDisplay::GetFromWindow(this);
    // A window on no known display is kept on display 0.
    const wxRect area = wxDisplay(display == wxNOT_FOUND ? 0u : unsigned(display)).GetClientArea();
    wxRect r = GetRect();
    // GetBottom is y + height - 1; with the area's bottom at 1079, height 400 and y 800, the
    // bottom 1199 overflows, so y becomes 1079 - 400 + 1 = 680, but never above the area's top.
    if (r.GetBottom() > area.GetBottom())
        r.y = std::max(area.y, area.GetBottom() - r.height + 1);
    if (r.GetRight() > area.GetRight())
        r.x = std::max(area.x, area.GetRight() - r.width + 1);
    if (r.GetPosition() != GetPosition())
        Move(r.GetPosition());
}

void CTrigSetDlg::OnOk() {
    TriggerEditorForm form;
    form.number = NumberEdit->GetValue().ToStdWstring();
    form.name = NameEdit->GetValue().ToStdWstring();
    form.kind = KindBox->GetSelection();
    form.flag = FlagBox->GetValue();
    bool pageRefused = false;
    KindPageStore store;
    // The store records whether the page refused, so the refusal can be shown at the page's field
    // rather than at the name.
    if (Page)
        store = [this, &pageRefused](TriggerRecord& record) {
            Refusal r = Page->SaveTrigger(record);
            pageRefused = r.Refused();
            return r;
        };
    BoxQuestions questions;
    // Stands in as an empty opener when the list was not opened as a chooser.
    const OpenerWorkingCopy noOpener;
    const TriggerEditorOk ok = TriggerEditorStore(
        form, Index, Copies, store, opener_ ? *opener_ : noOpener, CodePage, questions);
    if (ok.refusal.Refused()) {
        // Only the page or the name can refuse, so a refusal that is not the page's belongs to the
        // name edit.
        wxWindow* field = pageRefused ? Page->FieldWindow(ok.refusal.field) : NameEdit;
        ShowMessageFocus(RefusalText(ok.refusal), field);
        return;
    }
    // A question was answered No: the dialog stays open and nothing is applied.
    if (ok.stay)
        return;
    ApplyTriggerEditorOk(ok, doc_.Blocks());
    // The dialog's copy is updated too, so it holds what the document now holds.
    Copies.triggers = ok.triggers;
    if (opener_)
        *opener_ = ok.opener;
    EndModal(wxID_OK);
}

} // namespace qv
