/*
 * Row building shared by the PLC register and contact pages: the area box with its code label, an
 * address edit sized for six characters, and a unit edit capped at the record's unit width. It
 * also fills the area box and address from a model's view, looks up the shown device record and
 * reports whether the interface language is a double-byte one.
 */
#include "editors/devices/PlcPageBase.h"

#include "document/QuorvelDoc.h"
#include "editors/shared/PortChoiceControls.h"
#include "ui/WindowContext.h"

namespace qv {

namespace {
constexpr unsigned kStrArea = 39213;
constexpr unsigned kStrAddress = 39214;
constexpr unsigned kStrUnit = 39219;
} // namespace

void CPlcPageBase::AddAreaRows() {
    AreaBox = new wxChoice(this, wxID_ANY);
    CodeLabel = CreateCodeLabel(this);
    AddRow(Label(kStrArea), {AreaBox, CodeLabel});
    AddressEdit = new wxTextCtrl(this, wxID_ANY);
    // The minimum width is the text width of six zeros plus 16 pixels, which is wider than either
    // protocol's address length.
    AddressEdit->SetMinSize(wxSize(AddressEdit->GetTextExtent("000000").x + 16, -1));
    AddRow(Label(kStrAddress), {AddressEdit});
}

void CPlcPageBase::AddUnitRow() {
    UnitEdit = new wxTextCtrl(this, wxID_ANY);
    UnitEdit->SetMaxLength(dev::kUnitTextWidth);
    AddRow(Label(kStrUnit), {UnitEdit});
}

void CPlcPageBase::ShowAreas(const std::vector<AreaItem>& areas, int area, size_t addressMaxChars,
                             const std::wstring& address) {
    for (const AreaItem& item : areas)
        AreaBox->Append(wxString(item.text));
    Select(AreaBox, area);
    // The length cap is set before the value: four for function-code ports and five otherwise on
    // the register page.
    AddressEdit->SetMaxLength(addressMaxChars);
    AddressEdit->ChangeValue(wxString(address));
}

const DeviceRecord* CPlcPageBase::ShownRecord() const {
    // A negative search result means the number has no record, and Load then treats the device as
    // new; otherwise the record at RecordIndex is returned.
    return CQuorvelDoc::FindDeviceRecord(Devices, FileNo, DeviceNumber, 0) >= 0
               ? &Devices[static_cast<size_t>(RecordIndex)]
               : nullptr;
}

bool CPlcPageBase::DoubleByteUi() const {
    // Any language index other than 0 counts as a double-byte interface.
    return ContextOf(this).languageIndex != 0;
}

} // namespace qv
