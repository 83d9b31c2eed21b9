/*
 * Builds a one-row page where the meter kind is chosen from a box. The model supplies the list of
 * kinds and the loaded kind; saving reads the selection, checks it and stores it only when nothing
 * is refused.
 */
#include "editors/devices/PowerMeterPage.h"

#include "document/QuorvelDoc.h"
#include "editors/shared/PortChoiceControls.h"

namespace qv {

namespace {
constexpr unsigned kStrMeterKind = 39301;
} // namespace

CDevSet_Pelm::CDevSet_Pelm(wxWindow* editor, const DevicePageContext& context)
    : CDevSetDlgBase(editor, context) {
    KindBox = new wxChoice(this, wxID_ANY);
    AddRow(Label(kStrMeterKind), {KindBox});
    FinishRows();

    for (const std::wstring& kind : model_.View().kinds)
        KindBox->Append(wxString(kind));
    // This page does not derive from CPlcPageBase, so it looks up the shown record itself; when no
    // record is found the model loads a new device.
    const bool hasRecord = CQuorvelDoc::FindDeviceRecord(Devices, FileNo, DeviceNumber, 0) >= 0;
    Select(KindBox,
           model_.Load(hasRecord ? &Devices[static_cast<size_t>(RecordIndex)] : nullptr).kind);
    GetSizer()->SetSizeHints(this);
}

Refusal CDevSet_Pelm::SaveDevice(DeviceRecord& record) {
    PowerMeterForm form;
    // The form holds only the selected kind; -1 is passed on when nothing is selected.
    form.kind = Selected(KindBox);
    const Refusal refusal = model_.Check(form);
    if (!refusal.Refused())
        model_.Store(form, record);
    return refusal;
}

// Only the kind field has a control; every other field gives null.
wxWindow* CDevSet_Pelm::FieldWindow(int field) {
    return field == kPowerMeterKind ? KindBox : nullptr;
}

CDevSetDlgBase* CreatePowerMeterPage(wxWindow* editor, const DevicePageContext& context) {
    return new CDevSet_Pelm(editor, context);
}

} // namespace qv
