/*
 * Gives the dialogs a common base and builds popup menus by id. The base keeps its owner, its
 * parent, the parent's code page and its template id. The first time a dialog is shown, it makes
 * room for its title and ties its form labels before the toolkit shows it.
 */
#include "ui/DlgBase.h"

#include <wx/menu.h>

#include "document/CommandIds.h"
#include "ui/FormRows.h"
#include "ui/Messages.h"
#include "ui/StdButtons.h"
#include "ui/TitleWidth.h"
#include "ui/WindowContext.h"

namespace qv {

namespace {

struct MenuEntry {
    int command;
    unsigned text;
};

const MenuEntry kEditMenu[] = {
    {cmd::kEditCut, 29150},
    {cmd::kEditCopy, 29151},
    {cmd::kEditPaste, 29152},
    {cmd::kEditSelectAll, 29153},
};
const MenuEntry kStationMenu[] = {
    {kCmdUnitType, 29154},
};

template <size_t N> std::unique_ptr<wxMenu> BuildMenu(const MenuEntry (&entries)[N]) {
    auto menu = std::make_unique<wxMenu>();
    for (const MenuEntry& e : entries)
        menu->Append(MenuItemId(e.command), Res(e.text));
    return menu;
}

} // namespace

CDlgBase::CDlgBase(unsigned templateId, DlgOwner owner, wxWindow* parent, const wxString& title,
                   long style)
    : wxDialog(parent, wxID_ANY, title, wxDefaultPosition, wxDefaultSize, style), Owner(owner),
      CodePage(ContextOf(parent).codePage), Parent(parent), templateId_(templateId) {}

wxSizer* CDlgBase::CreateButtons(long flags) {
    return CreateStdButtons(this, flags);
}

bool CDlgBase::Show(bool show) {
    // Runs only on the change from hidden to shown, so a repeated Show(true) does not run these
    // steps again.
    if (show && !IsShown()) {
        MakeRoomForTitle(this);
        TieFormLabels(this);
    }
    return wxDialog::Show(show);
}

std::unique_ptr<wxMenu> LoadPopupMenu(unsigned menuId) {
    switch (menuId) {
    case kMenuEdit:
        return BuildMenu(kEditMenu);
    case kMenuStation:
        return BuildMenu(kStationMenu);
    // An unknown menu id gives no menu, so a caller must check for null.
    default:
        return nullptr;
    }
}

} // namespace qv
