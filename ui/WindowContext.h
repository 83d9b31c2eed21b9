// What the windows read of the running program: the interface code page and
// language, the profile and every list's column widths. The app makes it once
// and hands it to the main window; every window takes it from the window it is
// made in (ContextOf), never from the application object.
#pragma once
#include <array>
#include <cstdint>

class wxWindow;

namespace qv {

class ProfileStore;

// The column widths of the program's 15 lists, 10 columns each, -1 where none
// is stored: the profile code's table, repeated here so that ui/ needs no app
// header (were the two to differ, the app would not compile).
using ColumnWidthTable = std::array<std::array<int32_t, 10>, 15>;

struct WindowContext {
    uint32_t codePage = 932; // of the interface language
    int languageIndex = 0;   // kLangEnglish, kLangJapanese or kLangChinese
    ProfileStore* profile = nullptr;
    ColumnWidthTable* columnWidths = nullptr; // kept for the session, stored at exit

    ProfileStore& Profile() const { return *profile; }
    ColumnWidthTable& ColumnWidths() const { return *columnWidths; }
};

// A window that gives its context to every window made inside it.
class WindowContextHolder {
public:
    explicit WindowContextHolder(const WindowContext& context) : heldContext_(context) {}
    virtual ~WindowContextHolder() = default;
    const WindowContext& HeldContext() const { return heldContext_; }

private:
    WindowContext heldContext_;
};

// The context of the nearest window that holds one, from window up through its
// parents; without one, the program's context.
const WindowContext& ContextOf(const wxWindow* window);

// The program's context, for windows made outside any holder (start-up's
// first windows, tests). The app sets it; the context must outlive its use.
void SetProgramContext(const WindowContext* context);

} // namespace qv
