/*
 * Reads and writes the main window's placement and the lists' column widths as numbers in the
 * profile, each entry falling back to a default when it is absent, and repairs a loaded placement
 * before it is shown. LoadWindowPlacement and SaveWindowPlacement use the same eleven key names
 * under kPlacementSection. UsablePlacement takes a loaded placement together with the screens the
 * machine has now. LoadListState and SaveListState walk the same 15 by 10 table, one section per
 * list and one key per column.
 */
#include "app/core/WindowPlacement.h"

#include <algorithm>
#include <cstdio>
#include <string>

namespace qv {

namespace {

// A missing entry yields the fallback; a stored number is narrowed to int32_t, so the 4294967295
// that the savers write for -1 reads back as -1.
int32_t ReadSigned(const ProfileStore& p, const std::string& section, const std::string& name,
                   int32_t fallback) {
    const auto v = p.ReadNumber(section, name);
    return v ? static_cast<int32_t>(*v) : fallback;
}

// List 3, for example, gives the section ListStateInfo\List3.
std::string ListSection(int list) {
    return "ListStateInfo\\List" + std::to_string(list);
}

// The %02d pads to two digits, so column 4 gives "Column Width 04".
std::string ColumnName(int column) {
    char name[32];
    std::snprintf(name, sizeof name, "Column Width %02d", column);
    return name;
}

// The comparisons are strict, so two rectangles that only share an edge (a.right == b.left) do not
// intersect.
bool Intersects(const Rect& a, const Rect& b) {
    return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}

} // namespace

// Each fallback matches WindowPlacement's own default, so an empty profile gives NothingStored()
// true and a maximised show state.
WindowPlacement LoadWindowPlacement(const ProfileStore& p) {
    WindowPlacement w;
    const char* s = kPlacementSection;
    w.length = ReadSigned(p, s, "FrameWnd Length", 44);
    w.flags = ReadSigned(p, s, "FrameWnd Flags", kPlacementRestoreToMaximized);
    w.showCmd = ReadSigned(p, s, "FrameWnd showCmd", kShowMaximized);
    w.minX = ReadSigned(p, s, "FrameWnd MinPos X", 0);
    w.minY = ReadSigned(p, s, "FrameWnd MinPos Y", 0);
    w.maxX = ReadSigned(p, s, "FrameWnd MaxPos X", 0);
    w.maxY = ReadSigned(p, s, "FrameWnd MaxPos Y", 0);
    w.normal.left = ReadSigned(p, s, "FrameWnd Normal left", -1);
    w.normal.top = ReadSigned(p, s, "FrameWnd Normal top", -1);
    w.normal.right = ReadSigned(p, s, "FrameWnd Normal right", -1);
    w.normal.bottom = ReadSigned(p, s, "FrameWnd Normal bottom", -1);
    return w;
}

// Every field is written, the -1 corners of a placement never set included; negatives pass through
// uint32_t, so -1 is stored as 4294967295.
void SaveWindowPlacement(ProfileStore& p, const WindowPlacement& w) {
    const char* s = kPlacementSection;
    const std::pair<const char*, int32_t> values[] = {
        {"FrameWnd Length", w.length},
        {"FrameWnd Flags", w.flags},
        {"FrameWnd showCmd", w.showCmd},
        {"FrameWnd MinPos X", w.minX},
        {"FrameWnd MinPos Y", w.minY},
        {"FrameWnd MaxPos X", w.maxX},
        {"FrameWnd MaxPos Y", w.maxY},
        {"FrameWnd Normal left", w.normal.left},
        {"FrameWnd Normal top", w.normal.top},
        {"FrameWnd Normal right", w.normal.right},
        {"FrameWnd Normal bottom", w.normal.bottom},
    };
    for (const auto& [name, value] : values)
        p.WriteNumber(s, name, static_cast<uint32_t>(value));
}

WindowPlacement UsablePlacement(WindowPlacement w, const std::vector<Rect>& screens) {
    // A minimised, zero or negative show state is never kept: it becomes maximised when flags has
    // the restore-to-maximised bit (2) and normal otherwise, e.g. showCmd 6 with flags 2 gives 3.
    if (w.showCmd == kShowMinimized || w.showCmd == kShowMinimize ||
        w.showCmd == kShowMinNoActive || w.showCmd <= 0)
        w.showCmd = (w.flags & kPlacementRestoreToMaximized) ? kShowMaximized : kShowNormal;
    // With no stored corners, or no screens to test against, the rectangle is left as it is.
    if (w.NothingStored() || screens.empty())
        return w;
    // A rectangle with no width or no height counts as off screen even when it lies inside one.
    const bool onScreen = w.normal.Width() > 0 && w.normal.Height() > 0 &&
                          std::any_of(screens.begin(), screens.end(),
                                      [&](const Rect& s) { return Intersects(w.normal, s); });
    if (onScreen)
        return w;
    // Centred on the first screen: stored width 3000 and height 100 on a 1920x1080 screen at 0,0
    // clamp to 1920 by 150, giving left 0, top 465, right 1920, bottom 615.
    const Rect& s = screens.front();
    const int32_t width =
        std::clamp(w.normal.Width(), std::min<int32_t>(200, s.Width()), s.Width());
    const int32_t height =
        std::clamp(w.normal.Height(), std::min<int32_t>(150, s.Height()), s.Height());
    w.normal.left = s.left + (s.Width() - width) / 2;
    w.normal.top = s.top + (s.Height() - height) / 2;
    w.normal.right = w.normal.left + width;
    w.normal.bottom = w.normal.top + height;
    return w;
}

// A non-negative list number touches only that list's ten columns, the other rows keeping their
// values; a number of 15 or more matches no row and changes nothing.
void LoadListState(const ProfileStore& p, ColumnWidthTable& widths, int list) {
    for (int n = 0; n < kListCount; ++n) {
        if (list >= 0 && n != list)
            continue;
        for (int c = 0; c < kListColumns; ++c)
            widths[n][c] = ReadSigned(p, ListSection(n), ColumnName(c), -1);
    }
}

// The same selection of lists as LoadListState; an unknown width of -1 is stored as 4294967295.
void SaveListState(ProfileStore& p, const ColumnWidthTable& widths, int list) {
    for (int n = 0; n < kListCount; ++n) {
        if (list >= 0 && n != list)
            continue;
        for (int c = 0; c < kListColumns; ++c)
            p.WriteNumber(ListSection(n), ColumnName(c), static_cast<uint32_t>(widths[n][c]));
    }
}

} // namespace qv
