/*
 * Loads the edit popup menu, then removes or greys its Cut, Copy and Paste items to match
 * EditMenuItems before showing it over the window.
 */
#include "ui/EditMenu.h"

#include <memory>
#include <wx/menu.h>
#include <wx/window.h>

#include "document/CommandIds.h"
#include "ui/DlgBase.h"

namespace qv {

bool PopupEditMenu(wxWindow* window, const EditMenuItems& items, const wxPoint& at) {
    std::unique_ptr<wxMenu> menu = LoadPopupMenu(kMenuEdit);
    if (!menu)
        return false;
    // Without a clipboard the three items are destroyed rather than disabled, so they do not show
    // at all.
    if (!items.clipboard) {
        for (int command : {cmd::kEditPaste, cmd::kEditCopy, cmd::kEditCut})
            menu->Destroy(MenuItemId(command));
    } else {
        menu->Enable(MenuItemId(cmd::kEditPaste), items.canPaste);
        menu->Enable(MenuItemId(cmd::kEditCopy), items.canCopy);
        menu->Enable(MenuItemId(cmd::kEditCut), items.canCopy);
    }
    window->PopupMenu(menu.get(), at);
    return true;
}

} // namespace qv
