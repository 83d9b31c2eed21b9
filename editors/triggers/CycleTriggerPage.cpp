/*
 * Lays out the cycle trigger page as a pair of mode option buttons, a row of three unit buttons
 * and a digit-only period edit. It moves values between these controls and the cycle model's form.
 * The constructor loads the form from Triggers[Index] and shows it. SaveTrigger rebuilds the form
 * from the controls and lets CheckCycleForm refuse it; otherwise it stores the form into a copy of
 * the stored record and copies the parameter bytes into the caller's record.
 */
#include "editors/triggers/CycleTriggerPage.h"

#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "document/EditChars.h"
#include "editors/triggers/CycleTriggerModel.h"
#include "ui/FrameBox.h"
#include "ui/Messages.h"
#include "ui/TextInput.h"

namespace qv {

namespace {

constexpr unsigned kStrMode = 37301, kStrUnit = 37302, kStrPeriod = 37303;
// The option buttons' own texts, with their access keys.
constexpr unsigned kStrAligned = 48508, kStrFree = 48509;
// The three unit texts follow this id in unit order, since the constructor adds u to it.
constexpr unsigned kStrFirstUnit = 48510; // seconds, minutes, hours

} // namespace

CTrigCycleDlg::CTrigCycleDlg(wxWindow* editor, const TriggerPageContext& context)
    : CTrigDlgBase(editor, context) {
    // Created in tab order: mode, unit, period.
    auto* modeBox = NewFrameSizer(wxHORIZONTAL, this, Res(kStrMode));
    AlignedRadio = new wxRadioButton(modeBox->GetStaticBox(), wxID_ANY, Res(kStrAligned),
                                     wxDefaultPosition, wxDefaultSize, wxRB_GROUP);
    FreeRadio = new wxRadioButton(modeBox->GetStaticBox(), wxID_ANY, Res(kStrFree));
    modeBox->Add(AlignedRadio, 0, wxALL, 6);
    modeBox->Add(FreeRadio, 0, wxALL, 6);

    auto* unitBox = NewFrameSizer(wxHORIZONTAL, this, Res(kStrUnit));
    // Only the first unit button starts a group, so the three buttons exclude each other but not
    // the mode pair.
    for (int u = 0; u < 3; ++u) {
        UnitRadio[u] = new wxRadioButton(unitBox->GetStaticBox(), wxID_ANY, Res(kStrFirstUnit + u),
                                         wxDefaultPosition, wxDefaultSize, u == 0 ? wxRB_GROUP : 0);
        unitBox->Add(UnitRadio[u], 0, wxALL, 6);
    }

    auto* periodRow = new wxBoxSizer(wxHORIZONTAL);
    periodRow->Add(new wxStaticText(this, wxID_ANY, Res(kStrPeriod)), 0,
                   wxALIGN_CENTER_VERTICAL | wxRIGHT, 10);
    PeriodEdit = new wxTextCtrl(this, wxID_ANY);
    PeriodEdit->SetMaxLength(kCyclePeriodChars);
    FilterTextInput(PeriodEdit, {&AcceptsDigitChar, &KeepDigitChars, DigitsRefused(PeriodEdit)});
    periodRow->Add(PeriodEdit, 1, wxEXPAND);

    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(modeBox, 0, wxEXPAND | wxALL, 10);
    column->Add(unitBox, 0, wxEXPAND | wxLEFT | wxRIGHT, 10);
    column->Add(periodRow, 0, wxEXPAND | wxALL, 10);
    SetSizer(column);

    const CycleForm form = LoadCycleForm(Triggers[Index]);
    AlignedRadio->SetValue(form.mode == kCycleAligned);
    FreeRadio->SetValue(form.mode != kCycleAligned);
    // A group always shows one button checked, so a stored unit without a
    // button shows seconds, and what is shown is what a save stores.
    UnitRadio[form.unit >= 0 && form.unit < 3 ? form.unit : 0]->SetValue(true);
    PeriodEdit->ChangeValue(form.period);
}

Refusal CTrigCycleDlg::SaveTrigger(TriggerRecord& record) {
    CycleForm form;
    form.mode = AlignedRadio->GetValue() ? kCycleAligned : kCycleFree;
    // The loop takes the index of the checked unit button; the constructor checks one of them.
    for (int u = 0; u < 3; ++u)
        if (UnitRadio[u]->GetValue())
            form.unit = u;
    form.period = PeriodEdit->GetValue().ToStdWstring();
    Refusal refusal = CheckCycleForm(form);
    if (refusal.Refused())
        return refusal;
    // Starting from the stored record means bytes the store leaves alone keep their stored values.
    // Only bytes from kKind on reach record.
    TriggerRecord page = Triggers[Index];
    StoreCycleForm(form, page);
    // The name belongs to the editor.
    for (size_t i = trig::kKind; i < TriggerRecord::kSize; ++i)
        record.SetU8(i, page.U8(i));
    return refusal;
}

wxWindow* CTrigCycleDlg::FieldWindow(int field) {
    // A refusal on the unit points at the first unit button.
    if (field == kCycleFieldUnit)
        return UnitRadio[0];
    return field == kCycleFieldPeriod ? PeriodEdit : nullptr;
}

CTrigDlgBase* CreateCycleTriggerPage(wxWindow* editor, const TriggerPageContext& context) {
    return new CTrigCycleDlg(editor, context);
}

} // namespace qv
