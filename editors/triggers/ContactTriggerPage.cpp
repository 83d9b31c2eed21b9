/*
 * Builds the contact trigger page on top of the shared port page, adding a condition list and a
 * count edit with a unit label beside it. The page keeps a form_ that it rereads from the controls
 * before each use, and hands it to model_ to get the view, to change the port, and to check and
 * store it. Loading fills the controls with ChangeValue and Select before any handler is bound, so
 * the setup fires no handlers; ShowView then applies the model's view.
 */
#include "editors/triggers/ContactTriggerPage.h"

#include <wx/sizer.h>

#include "document/CodeText.h"
#include "ui/Messages.h"

namespace qv {

namespace {

constexpr unsigned kStrCondition = 47303;
constexpr unsigned kStrCount = 47304;

// Contact field numbers must equal the shared port field numbers, because FieldWindow hands those
// four fields to SharedFieldWindow before its own switch.
static_assert(int{kContactPort} == int{kPortPagePort} &&
              int{kContactStation} == int{kPortPageStation} &&
              int{kContactCode} == int{kPortPageCode} &&
              int{kContactAddress} == int{kPortPageAddress});

} // namespace

CTrigContactDlg::CTrigContactDlg(wxWindow* editor, const TriggerPageContext& context)
    : CTrigPortDlg(editor, context, kContactAddressChars), model_(Unit) {
    ConditionBox = new wxChoice(this, wxID_ANY);
    AddRow(kStrCondition, Line({ConditionBox}));
    CountEdit = new wxTextCtrl(this, wxID_ANY);
    CountEdit->SetMaxLength(kContactCountChars);
    // Room for the longest unit text of the language.
    CountUnit = new wxStaticText(this, wxID_ANY, "");
    // The label is measured with each of the two unit texts, and the larger size becomes its
    // minimum, so setting the text in ShowView does not move the row.
    wxSize unitSize;
    for (unsigned id : {4060u, 4063u}) {
        CountUnit->SetLabel(Res(id));
        unitSize.IncTo(CountUnit->GetBestSize());
    }
    CountUnit->SetLabel("");
    CountUnit->SetMinSize(unitSize);
    auto* countLine = new wxBoxSizer(wxHORIZONTAL);
    countLine->Add(CountEdit, 1, wxALIGN_CENTER_VERTICAL);
    countLine->Add(CountUnit, 0, wxALIGN_CENTER_VERTICAL | wxLEFT, 4);
    AddRow(kStrCount, countLine);

    PageColumn();

    for (int c = 0; c < kContactConditionCount; ++c)
        ConditionBox->Append(wxString(GetContactConditionName(c)));

    form_ = model_.Load(Triggers[Index]);
    ShowPortFields(form_, model_.View(form_).choices);
    Select(ConditionBox, form_.condition);
    CountEdit->ChangeValue(wxString(form_.count));
    ShowView();

    // The filters ask the model each time they run, so the allowed characters follow the model's
    // current state rather than the state at construction.
    FilterEdit(AddressEdit, [this] { return model_.CharsOf(kContactAddress); });
    FilterEdit(CountEdit, [this] { return model_.CharsOf(kContactCount); });
    PortBox->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { OnPortChanged(); });
    CodeBox->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { ShowView(); });
    ConditionBox->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) { ShowView(); });
    GetSizer()->SetSizeHints(this);
}

ContactTriggerForm CTrigContactDlg::ReadForm() const {
    ContactTriggerForm form;
    ReadPortFields(form);
    form.condition = Selected(ConditionBox);
    form.count = CountEdit->GetValue().ToStdWstring();
    return form;
}

void CTrigContactDlg::OnPortChanged() {
    // The controls are read first so typed values survive. The model then moves the form to the
    // new port, given the stored record, and the station and code boxes are refilled for that
    // port.
    form_ = ReadForm();
    model_.ChangePort(form_, Selected(PortBox), Triggers[Index]);
    ShowPortChoices(form_, model_.View(form_).choices);
    ShowView();
}

void CTrigContactDlg::ShowView() {
    form_ = ReadForm();
    const ContactTriggerView view = model_.View(form_);
    StationBox->Enable(view.choices.stationEnabled);
    CountEdit->Enable(view.countEnabled);
    // A unit id of 0 clears the label.
    CountUnit->SetLabel(view.countUnitId ? Res(view.countUnitId) : wxString());
    ShowCodeLabel(CodeLabel, view.codeLabel);
}

// StoreChecked returns a refusal unchanged. Otherwise it clears the kind's parameters in record,
// lets the model write form_ and copies record into Triggers[Index].
Refusal CTrigContactDlg::SaveTrigger(TriggerRecord& record) {
    form_ = ReadForm();
    return StoreChecked(model_.Check(form_), kTriggerContact, record,
                        [this](TriggerRecord& r) { model_.Store(form_, r); });
}

wxWindow* CTrigContactDlg::FieldWindow(int field) {
    if (wxWindow* shared = SharedFieldWindow(field))
        return shared;
    switch (field) {
    case kContactCondition:
        return ConditionBox;
    case kContactCount:
        return CountEdit;
    default:
        return nullptr;
    }
}

CTrigDlgBase* CreateContactTriggerPage(wxWindow* editor, const TriggerPageContext& context) {
    return new CTrigContactDlg(editor, context);
}

} // namespace qv
