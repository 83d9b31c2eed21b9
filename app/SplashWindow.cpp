#include "app/SplashWindow.h"

#include <algorithm>
#include <cstdlib>
#include <vector>
#include <wx/dcmemory.h>
#include <wx/evtloop.h>
#include <wx/image.h>

#include "app/core/SplashBitmap.h"
#include "ui/Accessible.h"
#include "ui/Messages.h"

namespace qv {

namespace {

CSplashWnd* g_splash = nullptr;
wxEventLoopBase* g_waitLoop = nullptr;

constexpr unsigned kStrSplashFontSize = 6000;
constexpr unsigned kStrSplashFontFace = 6001;

// The owner lines stand on the light strip below the picture's band, clear
// of its sides by this much.
constexpr int kLineMargin = 12;
constexpr int kStripHeight = 70;
// Smaller than this a name is no longer read easily: it wraps instead.
constexpr int kSmallestPoints = 7;

// The text in lines no wider than width: broken at blanks where it has
// them, else between any two characters (Japanese and Chinese names).
std::vector<wxString> WrapToWidth(wxDC& dc, const wxString& text, int width) {
    std::vector<wxString> lines;
    wxString line;
    size_t lastBlank = wxString::npos;
    for (const wxUniChar c : text) {
        if (dc.GetTextExtent(line + c).x <= width || line.empty()) {
            if (c == ' ')
                lastBlank = line.length();
            line += c;
            continue;
        }
        if (c == ' ') {
            lines.push_back(line);
            line.clear();
        } else if (lastBlank != wxString::npos && lastBlank > 0) {
            lines.push_back(line.Left(lastBlank));
            line = line.Mid(lastBlank + 1) + c;
        } else {
            lines.push_back(line);
            line = c;
        }
        lastBlank = wxString::npos;
    }
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

// Owner and organisation centred on the strip below the picture's band, one
// line each at the language's size where they fit; a long one is drawn
// smaller, and wrapped where even that is too wide, so it never runs past
// the picture's edges.
void DrawOwnerLines(wxBitmap& bitmap, const wxString& owner, const wxString& organization) {
    wxMemoryDC dc(bitmap);
    long points = 9;
    Res(kStrSplashFontSize).ToLong(&points);
    points = points > 0 && points < 72 ? points : 9;
    dc.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
    dc.SetTextForeground(*wxBLACK);
    const int h = bitmap.GetHeight();
    const int w = bitmap.GetWidth();
    const int width = w - 2 * kLineMargin;
    const auto widest = [&](const wxString& text) { return dc.GetTextExtent(text).x; };
    for (;; --points) {
        dc.SetFont(wxFont(wxFontInfo(points).FaceName(Res(kStrSplashFontFace))));
        if (points <= kSmallestPoints || (widest(owner) <= width && widest(organization) <= width))
            break;
    }
    std::vector<wxString> lines;
    for (const wxString& text : {owner, organization}) {
        const std::vector<wxString> wrapped = WrapToWidth(dc, text, width);
        lines.insert(lines.end(), wrapped.begin(), wrapped.end());
        if (wrapped.empty())
            lines.emplace_back(); // its band stays, as without a name
    }
    const int lineHeight = std::max(dc.GetCharHeight(), 14);
    const int strip = std::min(kStripHeight, h);
    // The two bands as they always stood, or the lines of a wrapped name
    // moved up so that they all stay on the strip.
    int top = h - 62 + (28 - lineHeight * static_cast<int>(lines.size())) / 2;
    top = std::max(h - strip, std::min(top, h - 4 - lineHeight * static_cast<int>(lines.size())));
    for (const wxString& line : lines) {
        dc.DrawLabel(line, wxRect(kLineMargin, top, width, lineHeight),
                     wxALIGN_CENTER_HORIZONTAL | wxALIGN_BOTTOM);
        top += lineHeight;
    }
}

} // namespace

CSplashWnd::CSplashWnd(const wxBitmap& bitmap, int milliseconds)
    : wxSplashScreen(bitmap, wxSPLASH_CENTRE_ON_SCREEN | wxSPLASH_TIMEOUT, milliseconds, nullptr,
                     wxID_ANY, wxDefaultPosition, wxDefaultSize,
                     wxBORDER_NONE | wxFRAME_NO_TASKBAR | wxSTAY_ON_TOP) {
    g_splash = this;
    // A screen reader names the window by its title; without one it would
    // speak a nameless frame.
    SetTitle(kProductName);
}

CSplashWnd::~CSplashWnd() {
    g_splash = nullptr;
    if (g_waitLoop)
        g_waitLoop->ScheduleExit();
}

CSplashWnd* CSplashWnd::Show(const std::string& folder, const wxString& owner,
                             const wxString& organization, int milliseconds) {
    if (g_splash)
        return g_splash;
    const auto picture = ReadSplashBitmap(folder + "/" + kSplashFileName);
    if (!picture)
        return nullptr;
    unsigned char* rgb = static_cast<unsigned char*>(malloc(picture->rgb.size()));
    if (!rgb)
        return nullptr;
    std::copy(picture->rgb.begin(), picture->rgb.end(), rgb);
    wxImage image(picture->width, picture->height, rgb); // takes the buffer
    wxBitmap bitmap(image);
    DrawOwnerLines(bitmap, owner, organization);
    auto* splash = new CSplashWnd(bitmap, milliseconds);
    // The picture is read as one, with the names it shows.
    wxWindow* shown = splash->GetSplashWindow();
    SetAccessibleRole(shown, AccessibleRole::Image);
    SetAccessibleName(shown, kProductName);
    wxString names = owner;
    if (!organization.empty())
        names += (names.empty() ? "" : "\n") + organization;
    SetAccessibleDescription(shown, names);
    splash->Update();
    return splash;
}

bool CSplashWnd::Showing() {
    return g_splash != nullptr;
}

void CSplashWnd::Wait() {
    if (!g_splash)
        return;
    wxGUIEventLoop loop;
    g_waitLoop = &loop;
    loop.Run();
    g_waitLoop = nullptr;
}

bool CSplashWnd::FilterAppEvent(wxEvent& event) {
    if (!g_splash)
        return false;
    const wxEventType t = event.GetEventType();
    if (t == wxEVT_KEY_DOWN || t == wxEVT_CHAR_HOOK || t == wxEVT_LEFT_DOWN ||
        t == wxEVT_RIGHT_DOWN || t == wxEVT_MIDDLE_DOWN) {
        g_splash->Close(true);
        return true;
    }
    return false;
}

} // namespace qv
