/*
 * Shows each key tip as a borderless pop-up drawn in the system's tooltip colours, with the tip's
 * letters centred in a framed box. CKeyTipBadges keeps a pool of these pop-ups that only grows, to
 * the largest number of badges ever asked for. Show fills the first windows with the given badges
 * in order and hides the rest, Hide hides them all, and ShownBadges pairs each remembered badge
 * with the window at the same index. The pairing by index holds only because Show grows the pool
 * before it stores the badges, so badges_ is never longer than windows_.
 */
#include "app/KeyTipBadges.h"

#include <algorithm>
#include <wx/dcbuffer.h>
#include <wx/popupwin.h>
#include <wx/settings.h>

#include "ui/Accessible.h"

namespace qv {

namespace {

class BadgeWindow : public wxPopupWindow {
public:
    explicit BadgeWindow(wxWindow* owner) : wxPopupWindow(owner, wxBORDER_NONE) {
        SetBackgroundStyle(wxBG_STYLE_PAINT);
        SetFont(owner->GetFont().Bold());
        SetAccessibleRole(this, AccessibleRole::ToolTip);
        Bind(wxEVT_PAINT, [this](wxPaintEvent&) {
            wxAutoBufferedPaintDC dc(this);
            const wxColour back = wxSystemSettings::GetColour(wxSYS_COLOUR_INFOBK);
            const wxColour ink = wxSystemSettings::GetColour(wxSYS_COLOUR_INFOTEXT);
            dc.SetBrush(wxBrush(back));
            dc.SetPen(wxPen(ink));
            dc.DrawRectangle(wxRect(GetClientSize()));
            dc.SetFont(GetFont());
            // A disabled command keeps its badge but draws its letters in the system's grey text
            // colour.
            dc.SetTextForeground(enabled ? ink
                                         : wxSystemSettings::GetColour(wxSYS_COLOUR_GRAYTEXT));
            const wxSize text = dc.GetTextExtent(keys);
            dc.DrawText(keys, (GetClientSize().x - text.x) / 2, (GetClientSize().y - text.y) / 2);
        });
    }
    // The height is the text's height plus 4 DIPs; the width is the text's width plus 8 DIPs, but
    // never less than the height, so a single letter gets a square. With text 10 by 15 at scale 1
    // the badge is 19 by 19. Below an element, the badge's middle sits on the element's lower
    // edge, because t.GetBottom() + 1 is t.y + t.height. Over an icon, it stands 2 DIPs in from
    // the left and is centred vertically.
    void Place(const KeyTipBadge& badge) {
        keys = badge.keys;
        enabled = badge.enabled;
        // Read as the status bar shows it.
        SetAccessibleName(this, "[" + keys + "] " + badge.name);
        // A client DC measures with the bold font the paint handler uses, so the size fits the
        // drawn text.
        wxClientDC dc(this);
        dc.SetFont(GetFont());
        const wxSize text = dc.GetTextExtent(keys);
        const wxRect& t = badge.target;
        // Over a button of one line the tip is no higher than the button, so
        // the tips of stacked buttons stay apart.
        const int height =
            badge.overIcon ? std::min(text.y + FromDIP(4), t.height - 1) : text.y + FromDIP(4);
        const wxSize size(std::max(text.x + FromDIP(8), height), height);
        const wxPoint at =
            badge.overIcon ? wxPoint(t.x + FromDIP(2), t.y + (t.height - size.y) / 2)
                           : wxPoint(t.x + (t.width - size.x) / 2, t.GetBottom() + 1 - size.y / 2);
        SetSize(wxRect(at, size));
        Refresh();
    }

    wxString keys;
    bool enabled = true;
};

} // namespace

// Windows beyond the current badges stay in the pool, hidden, for a later Show.
void CKeyTipBadges::Show(const std::vector<KeyTipBadge>& badges) {
    while (windows_.size() < badges.size())
        windows_.push_back(new BadgeWindow(owner_));
    for (size_t i = 0; i < windows_.size(); ++i) {
        auto* window = static_cast<BadgeWindow*>(windows_[i]);
        if (i < badges.size()) {
            // A hidden pop-up moved before it shows again comes up where it
            // stood the time before: it is placed once it shows.
            window->Show();
            window->Place(badges[i]);
        } else {
            window->Hide();
        }
    }
    // ShownBadges reads this copy, so it must match what was just placed.
    badges_ = badges;
}

void CKeyTipBadges::Hide() {
    for (wxPopupWindow* window : windows_)
        window->Hide();
    badges_.clear();
}

// Empty after Hide, since Hide clears badges_ even though the windows remain.
std::vector<CKeyTipBadges::Shown> CKeyTipBadges::ShownBadges() const {
    std::vector<Shown> shown;
    for (size_t i = 0; i < badges_.size(); ++i)
        shown.push_back({badges_[i], windows_[i]});
    return shown;
}

} // namespace qv
