/*
 * Draws a flat icon button itself and turns mouse, key and screen-reader input into wxEVT_BUTTON
 * through Press. The mouse handlers set hover_ and pressed_, OnPaint reads them, and each change
 * calls Refresh so the frame follows. A mouse press counts only when the button is released over
 * the control after going down on it.
 */
#include "ui/ToolButton.h"

#include <wx/dcbuffer.h>
#include <wx/settings.h>
#include <wx/tooltip.h>

#include "ui/Accessible.h"
#include "ui/DrawnParts.h"
#include "ui/ReadableColours.h"

namespace qv {

namespace {

constexpr int kPadding = 4; // around the icon: room for the frames

} // namespace

CToolButton::CToolButton(wxWindow* parent, wxWindowID id, const wxBitmap& bitmap)
    : wxControl(parent, id, wxDefaultPosition, wxDefaultSize, wxBORDER_NONE), bitmap_(bitmap),
      disabled_(bitmap.ConvertToDisabled()) {
    // OnPaint clears and fills every pixel itself, which wxAutoBufferedPaintDC needs.
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetInitialSize();
    // A screen reader's click presses it as the mouse does.
    SetPressAction(this, [this] { Press(); });
    SetAccessibleRole(this, AccessibleRole::PushButton);
    Bind(wxEVT_PAINT, &CToolButton::OnPaint, this);
    Bind(wxEVT_KEY_DOWN, &CToolButton::OnKeyDown, this);
    auto refresh = [this](wxFocusEvent& e) {
        Refresh();
        e.Skip();
    };
    Bind(wxEVT_SET_FOCUS, refresh);
    Bind(wxEVT_KILL_FOCUS, refresh);
    Bind(wxEVT_ENTER_WINDOW, [this](wxMouseEvent&) {
        hover_ = true;
        Refresh();
    });
    Bind(wxEVT_LEAVE_WINDOW, [this](wxMouseEvent&) {
        // Leaving also drops pressed_, so going down, leaving, coming back and releasing presses
        // nothing.
        hover_ = pressed_ = false;
        Refresh();
    });
    auto down = [this](wxMouseEvent&) {
        pressed_ = IsEnabled();
        Refresh();
    };
    Bind(wxEVT_LEFT_DOWN, down);
    // The second click of a quick double click arrives as LEFT_DCLICK, not LEFT_DOWN; without this
    // binding it would never press.
    Bind(wxEVT_LEFT_DCLICK, down);
    Bind(wxEVT_LEFT_UP, [this](wxMouseEvent&) {
        const bool press = pressed_ && hover_;
        pressed_ = false;
        Refresh();
        if (press)
            Press();
    });
}

wxSize CToolButton::DoGetBestClientSize() const {
    return bitmap_.GetSize() + wxSize(2 * kPadding, 2 * kPadding);
}

void CToolButton::DoEnable(bool enable) {
    wxControl::DoEnable(enable);
    // A button disabled under the pointer or mid-press shows no frame when enabled again.
    if (!enable)
        hover_ = pressed_ = false;
    Refresh();
}

void CToolButton::DoSetToolTipText(const wxString& tip) {
    wxControl::DoSetToolTipText(tip);
    // Names the button from the stored tip, so both setters give a screen reader the same name.
    SetAccessibleName(this, GetToolTipText());
}

void CToolButton::DoSetToolTip(wxToolTip* tip) {
    wxControl::DoSetToolTip(tip);
    SetAccessibleName(this, GetToolTipText());
}

void CToolButton::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    const wxColour back = GetParent()->GetBackgroundColour();
    const wxColour highlight = wxSystemSettings::GetColour(wxSYS_COLOUR_HIGHLIGHT);
    dc.SetBackground(wxBrush(back));
    dc.Clear();
    const wxRect all(GetClientSize());
    const bool enabled = IsEnabled();
    const bool focused = enabled && HasFocus();
    if (enabled && (hover_ || pressed_ || focused)) {
        // A pressed button mixes in 0.45 of the highlight, against 0.18 for hover or focus.
        dc.SetBrush(wxBrush(MixColours(back, highlight, pressed_ ? 0.45 : 0.18)));
        if (focused) {
            // Two pixels of the highlight colour: seen at a glance.
            dc.SetPen(wxPen(highlight, 2));
            // The inset keeps both pixels of the 2-pixel pen inside the client area.
            dc.DrawRectangle(wxRect(all).Deflate(1));
        } else {
            dc.SetPen(wxPen(MixColours(back, highlight, 0.5)));
            dc.DrawRectangle(all);
        }
    }
    const wxBitmap& icon = enabled ? bitmap_ : disabled_;
    // Centred: a 24-pixel-wide client with a 16-pixel icon puts it at x = 4, which is kPadding.
    dc.DrawBitmap(icon, (all.width - icon.GetWidth()) / 2, (all.height - icon.GetHeight()) / 2,
                  true);
}

void CToolButton::OnKeyDown(wxKeyEvent& event) {
    switch (event.GetKeyCode()) {
    case WXK_SPACE:
    case WXK_RETURN:
    case WXK_NUMPAD_ENTER:
    case WXK_NUMPAD_SPACE:
        // Keys held with a modifier, such as Ctrl+Enter, are skipped on rather than pressing.
        if (!event.HasAnyModifiers()) {
            Press();
            return;
        }
        break;
    default:
        break;
    }
    event.Skip();
}

void CToolButton::Press() {
    // Keys and a screen reader's click reach here without checking for a disabled button, so this
    // guard covers them.
    if (!IsEnabled())
        return;
    wxCommandEvent click(wxEVT_BUTTON, GetId());
    click.SetEventObject(this);
    ProcessWindowEvent(click);
}

} // namespace qv
