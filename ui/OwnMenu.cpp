#include "ui/OwnMenu.h"

#include <memory>
#include <utility>
#include <wx/event.h>
#include <wx/menu.h>
#include <wx/window.h>
#ifdef __WXGTK__
#include <gtk/gtk.h>
#endif

namespace qv {

namespace {

// The toolkit opens a menu with nothing highlighted, and Enter then picks
// nothing until an arrow key has moved. Its own text fields highlight the
// first item of a menu they open by a key; this does the same.
void HighlightFirstItem(wxMenu* menu) {
#ifdef __WXGTK__
    if (menu && menu->m_menu)
        gtk_menu_shell_select_first(GTK_MENU_SHELL(menu->m_menu), TRUE);
#else
    (void)menu;
#endif
}

} // namespace

bool IsMenuKey(const wxKeyEvent& event) {
    const int key = event.GetKeyCode();
    if (key == WXK_MENU || key == WXK_WINDOWS_MENU)
        return true;
    return key == WXK_F10 && event.GetModifiers() == wxMOD_SHIFT;
}

wxPoint MenuPlaceAtControl(const wxWindow* control) {
    return wxPoint(0, control->GetClientSize().y);
}

void BindOwnMenu(wxWindow* control, std::function<void(const wxPoint& at)> show) {
    auto shown = std::make_shared<std::function<void(const wxPoint&)>>(std::move(show));
    control->Bind(wxEVT_RIGHT_DOWN,
                  [shown](wxMouseEvent& event) { (*shown)(event.GetPosition()); });
    // Handled here, the keys never reach the toolkit, which would announce
    // them again as a context menu of the window.
    control->Bind(wxEVT_KEY_DOWN, [control, shown](wxKeyEvent& event) {
        if (!IsMenuKey(event)) {
            event.Skip();
            return;
        }
        // Opened by a key, the menu's first item is highlighted: Enter picks it.
        auto highlight = [](wxMenuEvent& opened) {
            HighlightFirstItem(opened.GetMenu());
            opened.Skip();
        };
        control->Bind(wxEVT_MENU_OPEN, highlight);
        (*shown)(MenuPlaceAtControl(control));
        control->Unbind(wxEVT_MENU_OPEN, highlight);
    });
}

} // namespace qv
