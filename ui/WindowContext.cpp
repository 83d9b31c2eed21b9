/*
 * ContextOf walks up a window's parents to the first WindowContextHolder. Otherwise it falls back
 * to the program's context pointer, which always points at a valid context.
 */
#include "ui/WindowContext.h"

#include <wx/window.h>

namespace qv {

namespace {
const WindowContext kNoProgramYet{};
const WindowContext* programContext = &kNoProgramYet;
} // namespace

const WindowContext& ContextOf(const wxWindow* window) {
    for (const wxWindow* w = window; w; w = w->GetParent())
        if (const auto* holder = dynamic_cast<const WindowContextHolder*>(w))
            return holder->HeldContext();
    return *programContext;
}

void SetProgramContext(const WindowContext* context) {
    // Passing null restores the default context, so ContextOf never dereferences null.
    programContext = context ? context : &kNoProgramYet;
}

} // namespace qv
