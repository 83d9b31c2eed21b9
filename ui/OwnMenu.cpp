#include "ui/OwnMenu.h"

#include <memory>
#include <utility>
#include <wx/event.h>
#include <wx/window.h>

namespace qv {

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
        (*shown)(MenuPlaceAtControl(control));
    });
}

} // namespace qv
