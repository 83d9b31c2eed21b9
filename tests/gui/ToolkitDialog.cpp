#include "tests/gui/ToolkitDialog.h"

#include <dlfcn.h>
#include <wx/stopwatch.h>

#include "tests/gui/PumpUntil.h"

namespace qv::test {

namespace {

template <class F> F Gtk(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_DEFAULT, name));
}

} // namespace

std::optional<std::string> FocusedEntryText(wxDialog* dialog) {
    static const auto focusOf = Gtk<void* (*)(void*)>("gtk_window_get_focus");
    static const auto isA = Gtk<int (*)(void*, unsigned long)>("g_type_check_instance_is_a");
    static const auto entryType = Gtk<unsigned long (*)()>("gtk_entry_get_type");
    static const auto text = Gtk<const char* (*)(void*)>("gtk_entry_get_text");
    if (!focusOf || !isA || !entryType || !text)
        return std::nullopt;
    void* focus = focusOf(dialog->GetHandle());
    if (!focus || !isA(focus, entryType()))
        return std::nullopt;
    const char* shown = text(focus);
    return std::string(shown ? shown : "");
}

bool ToolkitDialogActive(wxDialog* dialog) {
    static const auto isActive = Gtk<int (*)(void*)>("gtk_window_is_active");
    if (!isActive || !AwaitShown(dialog))
        return false;
    auto active = [dialog] { return isActive(dialog->GetHandle()) != 0; };
    if (HasWindowManager())
        return PumpUntil(active);
    wxStopWatch watch;
    while (watch.Time() < kWaitMs) {
        dialog->Raise();
        if (PumpUntil(active, 500))
            return true;
    }
    return false;
}

} // namespace qv::test
