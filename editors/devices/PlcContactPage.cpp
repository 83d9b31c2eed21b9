/*
 * Builds the PLC contact page and keeps the member form_ in step with its controls, while the
 * model does the loading, checking and storing. The constructor adds the rows in tab order, loads
 * the shown record into form_ and fills each control from it. ReadForm copies the controls back
 * into a fresh form. ShowForm asks the model's View what to enable and which function code to show
 * beside the area. A change of mode or area re-reads the whole form before refreshing, and
 * SaveDevice re-reads once more before checking, so typed text that raised no event is still seen.
 */
#include "editors/devices/PlcContactPage.h"

#include <wx/sizer.h>

#include "document/CodeText.h"
#include "editors/shared/PortChoiceControls.h"
#include "ui/Messages.h"

namespace qv {

namespace {

// Resource string for the label of the option row; the label is kept in OptionLabel so that it can
// be greyed out along with its box.
constexpr unsigned kStrTimeUnit = 39300;

} // namespace

CDevSet_PLCContact::CDevSet_PLCContact(wxWindow* editor, const DevicePageContext& context)
    : CPlcPageBase(editor, context), model_(context.port, Unit, context.codePage) {
    // Created in tab order.
    AddAreaRows();
    ModeBox = new wxChoice(this, wxID_ANY);
    AddRow(Label(kStrPlcMode), {ModeBox});
    OptionLabel = Label(kStrTimeUnit);
    OptionBox = new wxChoice(this, wxID_ANY);
    AddRow(OptionLabel, {OptionBox});
    AddUnitRow();
    TypeBox = new wxChoice(this, wxID_ANY);
    AddRow(Label(kStrPlcDataType), {TypeBox});
    FinishRows();

    // Load must run after every row exists, because the steps below fill those controls; a null
    // record makes the page a new device.
    form_ = model_.Load(ShownRecord());
    const PlcContactView view = model_.View(form_);
    ShowAreas(view.areas, form_.area, view.addressMaxChars, form_.address);
    for (int m = 0; m < kContactModeCount; ++m)
        ModeBox->Append(wxString(GetContactModeName(m)));
    Select(ModeBox, form_.mode);
    for (int o = 0; o < kContactOptionCount; ++o)
        OptionBox->Append(wxString(GetContactOptionName(o)));
    Select(OptionBox, form_.option);
    UnitEdit->ChangeValue(wxString(form_.unitText));
    // The data type cannot be changed on this page: the box lists only kContactDataType's name, is
    // disabled, and ReadForm never reads it.
    TypeBox->Append(wxString(GetDataTypeName(kContactDataType)));
    TypeBox->SetSelection(0);
    TypeBox->Disable();
    // Called after every box is filled, so the option row's enabled state and the code label match
    // the loaded mode and area.
    ShowForm();

    // The lambda asks the model on each edit, so the allowed characters follow the port in use.
    FilterEdit(AddressEdit, [this] { return model_.CharsOf(kPlcConAddress); });
    // A new mode decides whether the time unit option applies, so the whole form is re-read and
    // the page refreshed.
    ModeBox->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) {
        form_ = ReadForm();
        ShowForm();
    });
    // A new area changes the function code shown in CodeLabel.
    AreaBox->Bind(wxEVT_CHOICE, [this](wxCommandEvent&) {
        form_ = ReadForm();
        ShowForm();
    });
    GetSizer()->SetSizeHints(this);
}

PlcContactForm CDevSet_PLCContact::ReadForm() const {
    PlcContactForm form;
    form.area = Selected(AreaBox);
    form.address = AddressEdit->GetValue().ToStdWstring();
    form.mode = Selected(ModeBox);
    form.option = Selected(OptionBox);
    form.unitText = UnitEdit->GetValue().ToStdWstring();
    return form;
}

void CDevSet_PLCContact::ShowForm() {
    const PlcContactView view = model_.View(form_);
    // Leaving the mode with a time unit keeps the unit chosen.
    OptionBox->Enable(view.optionEnabled);
    OptionLabel->Enable(view.optionEnabled);
    ShowCodeLabel(CodeLabel, view.codeLabel);
    Layout();
}

// Re-reading here catches address or unit text edits, which raise no event that updates form_.
Refusal CDevSet_PLCContact::SaveDevice(DeviceRecord& record) {
    form_ = ReadForm();
    return CheckThenStore(model_, form_, record);
}

// Maps the field named in a refusal to its control, presumably so the editor can focus it; any
// other field, kPlcConNone included, gives null.
wxWindow* CDevSet_PLCContact::FieldWindow(int field) {
    switch (field) {
    case kPlcConArea:
        return AreaBox;
    case kPlcConAddress:
        return AddressEdit;
    case kPlcConMode:
        return ModeBox;
    case kPlcConOption:
        return OptionBox;
    case kPlcConUnit:
        return UnitEdit;
    default:
        return nullptr;
    }
}

CDevSetDlgBase* CreatePlcContactPage(wxWindow* editor, const DevicePageContext& context) {
    return new CDevSet_PLCContact(editor, context);
}

} // namespace qv
