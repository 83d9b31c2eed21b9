/*
 * A numbered station check box whose own menu offers the unit-type command; the host's OnUnitType
 * callback receives the box.
 */
#include "ui/QVChkBox.h"

#include <wx/menu.h>

#include "ui/DlgBase.h"
#include "ui/OwnMenu.h"

namespace qv {

namespace {
// Stations above this number have no unit type to choose.
constexpr int32_t kLastTypedStation = 99;
} // namespace

CQVChkBox::CQVChkBox(wxWindow* parent, wxWindowID id, const wxPoint& pos, const wxSize& size)
    : wxCheckBox(parent, id, wxString(), pos, size) {
    BindOwnMenu(this, [this](const wxPoint& at) { ShowMenu(at); });
    auto unitType = [this](wxCommandEvent&) {
        if (OnUnitType)
            OnUnitType(*this);
    };
    Bind(wxEVT_MENU, unitType, MenuItemId(kCmdUnitType));
}

void CQVChkBox::SetNumberLabel(uint32_t flag) {
    // Example: Number 7 with a nonzero flag gives "07*"; without the flag it gives "07".
    SetLabel(wxString::Format(flag ? "%02d*" : "%02d", Number));
}

void CQVChkBox::ClearUnitType() {
    Chosen = 0;
    UnitType = 0;
    UnitTypeData = UnitTypeFields{};
}

void CQVChkBox::ShowMenu(const wxPoint& at) {
    // Boxes above 99 open no menu at all, so neither a right click nor the menu keys show
    // anything.
    if (Number > kLastTypedStation)
        return;
    if (std::unique_ptr<wxMenu> popup = LoadPopupMenu(kMenuStation))
        PopupMenu(popup.get(), at);
}

} // namespace qv
