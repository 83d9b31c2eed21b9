// The main window from the keyboard: the accelerators and the ribbon's key
// tips. What a key does is decided by the key-tip and accelerator tables;
// here the keys are passed in and the choice is carried out and shown.
#include <wx/ribbon/buttonbar.h>
#include <wx/statusbr.h>

#include "app/MainFrame.h"
#include "app/RibbonBar.h"
#include "app/SettingsTree.h"
#include "app/core/RibbonLayout.h"
#include "document/CommandIds.h"
#include "ui/Messages.h"
#include "ui/ReaderNotice.h"
#include "view/QuorvelView.h"

namespace qv {

namespace {

constexpr unsigned kStrTipUnavailable = 47900;     // "%s (unavailable)"
constexpr unsigned kStrCommandUnavailable = 47901; // "%s is unavailable now."

int KeyOf(const wxKeyEvent& event) {
    const int code = event.GetKeyCode();
    if (code == WXK_ALT)
        return KeyTips::kAlt;
    if (code == WXK_ESCAPE)
        return KeyTips::kEscape;
    if (code >= 'a' && code <= 'z')
        return code - 'a' + 'A';
    return code;
}

} // namespace

bool CMainFrame::FilterKey(const wxKeyEvent& event) {
    const int key = KeyOf(event);
    const bool other = event.ControlDown() || event.ShiftDown() || event.MetaDown();
    if (event.GetEventType() != wxEVT_KEY_DOWN) {
        keyTips_.KeyUp(key);
        ShowKeyTips();
        return false;
    }
    if (key == WXK_F6 && !event.ControlDown() && !event.AltDown() && !event.MetaDown()) {
        MoveBetweenPanes(event.ShiftDown());
        return true;
    }
    if (const int id = AcceleratorCommand(key, event.ControlDown(), event.AltDown(),
                                          event.ShiftDown() || event.MetaDown())) {
        PutKeyTipsAway();
        RunFromKeyboard(id);
        return true;
    }
    const KeyTips::Result r = keyTips_.KeyDown(key, event.AltDown(), other);
    if (r.chosen) {
        switch (r.chosen->action) {
        case KeyTipAction::ShowCategory:
            ribbon_->SetActivePage(static_cast<size_t>(r.chosen->value));
            break;
        case KeyTipAction::RunCommand:
            RunFromKeyboard(r.chosen->value);
            break;
        case KeyTipAction::ApplicationMenu:
            RunFromKeyboard(kApplicationMenuButton);
            break;
        case KeyTipAction::StyleMenu:
            RunFromKeyboard(kStyleMenuButton);
            break;
        }
    }
    ShowKeyTips();
    // Its faded tip tells the eye; typed, the reader hears it too.
    if (r.refused)
        TellReader(ribbon_, wxString::Format(Res(kStrCommandUnavailable), Res(r.refused->label)));
    return r.consumed;
}

namespace {

bool Within(const wxWindow* window, const wxWindow* pane) {
    for (; window; window = window->GetParent())
        if (window == pane)
            return true;
    return false;
}

// The first control of the pane the keys can reach, in Tab's order.
wxWindow* FirstKeyStop(wxWindow* pane) {
    if (!pane || !pane->IsShownOnScreen() || !pane->IsEnabled())
        return nullptr;
    if (pane->AcceptsFocusFromKeyboard() && pane->GetChildren().empty())
        return pane;
    for (wxWindow* child : pane->GetChildren())
        if (wxWindow* stop = FirstKeyStop(child))
            return stop;
    return pane->AcceptsFocusFromKeyboard() ? pane : nullptr;
}

} // namespace

// The panes in their round: the tree (where it is shown), the page, and the
// ribbon, whose key tips then stand ready as after Alt.
void CMainFrame::MoveBetweenPanes(bool backwards) {
    enum Pane { kTree, kPage, kRibbon, kPanes };
    wxWindow* tree = TreePaneShown() ? treePane_->Tree() : nullptr;
    wxWindow* page = view_->ShownPage();
    const wxWindow* focus = wxWindow::FindFocus();
    // The tips go when Shift goes down for Shift+F6: the ribbon is still where
    // the keys were while the focus has not moved since F6 brought them there.
    const bool onRibbon = keyTips_.Shown() || (ribbonByF6_ && focus == focusBeforeRibbon_);
    ribbonByF6_ = false;
    int now = kRibbon; // on the ribbon, or from anywhere else: on to the tree
    if (onRibbon)
        now = kRibbon;
    else if (tree && Within(focus, tree))
        now = kTree;
    else if (Within(focus, view_))
        now = kPage;
    else if (backwards)
        now = kTree;
    PutKeyTipsAway();
    for (int step = 1; step <= kPanes; ++step) {
        const int next = (now + (backwards ? kPanes - step : step)) % kPanes;
        if (next == kTree && tree) {
            tree->SetFocus();
            return;
        }
        if (next == kPage)
            if (wxWindow* stop = FirstKeyStop(page)) {
                stop->SetFocus();
                return;
            }
        if (next == kRibbon) {
            ribbonByF6_ = true;
            focusBeforeRibbon_ = wxWindow::FindFocus();
            keyTips_.KeyDown(KeyTips::kAlt, true, false);
            keyTips_.KeyUp(KeyTips::kAlt);
            ShowKeyTips();
            return;
        }
    }
}

// Runs after the key's own handling has ended; keys that repeat while a
// command waits start no second one.
void CMainFrame::RunFromKeyboard(int id) {
    if (keyCommandPending_)
        return;
    keyCommandPending_ = true;
    CallAfter([this, id] {
        keyCommandPending_ = false;
        if (id == kApplicationMenuButton)
            OpenApplicationMenu();
        else if (id == kStyleMenuButton)
            OpenStyleMenu();
        else
            RunCommand(id);
    });
}

void CMainFrame::PutKeyTipsAway() {
    keyTips_.Reset();
    ShowKeyTips();
}

wxRect CMainFrame::KeyTipTarget(const KeyTip& tip) const {
    switch (tip.action) {
    case KeyTipAction::ApplicationMenu:
        return appButton_->GetScreenRect();
    case KeyTipAction::StyleMenu:
        return styleButton_->GetScreenRect();
    case KeyTipAction::ShowCategory: {
        const wxRect tab = ribbon_->TabRect(static_cast<size_t>(tip.value));
        return wxRect(ribbon_->ClientToScreen(tab.GetPosition()), tab.GetSize());
    }
    case KeyTipAction::RunCommand:
        break;
    }
    if (wxWindow* tool = QuickAccessTool(tip.value))
        return tool->GetScreenRect();
    if (tip.value == cmd::kAppAbout) {
        const wxRect help = ribbon_->HelpButtonRect();
        return wxRect(ribbon_->ClientToScreen(help.GetPosition()), help.GetSize());
    }
    const auto bar = ribbonButtons_.find(tip.value);
    if (bar == ribbonButtons_.end())
        return wxRect();
    const wxRect button = bar->second->GetItemRect(tip.value);
    return wxRect(bar->second->ClientToScreen(button.GetPosition()), button.GetSize());
}

wxWindow* CMainFrame::QuickAccessTool(int id) const {
    const auto it = tools_.find(id);
    return it == tools_.end() ? nullptr : it->second;
}

void CMainFrame::PlaceKeyTipsAgain() {
    if (!keyTips_.Shown())
        return;
    keyTipsSettle_.StartOnce(150);
    if (keyTipsPlacing_)
        return;
    keyTipsPlacing_ = true;
    CallAfter([this] {
        keyTipsPlacing_ = false;
        if (keyTips_.Shown())
            ShowKeyTips();
    });
}

// The tips stand on their elements; the status bar names them as well.
void CMainFrame::ShowKeyTips() {
    std::vector<KeyTipBadge> badges;
    wxString names;
    for (const KeyTip& tip : keyTips_.Visible()) {
        const bool enabled = tip.action != KeyTipAction::RunCommand || StateOf(tip.value).enabled;
        const wxRect target = KeyTipTarget(tip);
        // A ribbon button of one line, stacked with others.
        const bool overIcon = tip.action == KeyTipAction::RunCommand &&
                              ribbonButtons_.count(tip.value) && target.height < FromDIP(40);
        badges.push_back({wxString(tip.keys), target, enabled, overIcon, Res(tip.label)});
        const wxString name =
            enabled ? Res(tip.label) : wxString::Format(Res(kStrTipUnavailable), Res(tip.label));
        names += (names.empty() ? "" : "    ") + wxString("[" + tip.keys + "] ") + name;
    }
    if (badges.empty())
        badges_.Hide();
    else
        badges_.Show(badges);
    TellReaderKeyTips(names);
    if (names == keyTipText_)
        return;
    keyTipText_ = names;
    if (wxStatusBar* bar = GetStatusBar())
        bar->SetStatusText(names);
}

} // namespace qv
