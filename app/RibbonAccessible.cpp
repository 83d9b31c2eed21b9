// The ribbon as a screen reader sees it: the bar a list of page tabs (and the
// About button), each page and group a panel named by its caption, each
// command a button of its own though the ribbon draws them all. The reader
// presses them as a click does: a tab shows its page, a command runs.
#include <algorithm>
#include <wx/ribbon/buttonbar.h>
#include <wx/ribbon/page.h>
#include <wx/ribbon/panel.h>

#include "app/MainFrame.h"
#include "app/RibbonBar.h"
#include "app/core/RibbonLayout.h"
#include "ui/Accessible.h"
#include "ui/DrawnParts.h"
#include "ui/Messages.h"

namespace qv {

namespace {

wxRect OnScreen(const wxWindow& window, const wxRect& rect) {
    return wxRect(window.ClientToScreen(rect.GetPosition()), rect.GetSize());
}

} // namespace

void CMainFrame::ShowRibbonToReader() {
    // Parts first: the reader's objects of these windows are made with them.
    SetDrawnParts(
        ribbon_,
        [this] {
            std::vector<DrawnPart> parts;
            const auto& categories = RibbonCategories();
            for (size_t i = 0; i < categories.size() && i < ribbon_->GetPageCount(); ++i)
                parts.push_back({DrawnRole::PageTab, Res(categories[i].label),
                                 OnScreen(*ribbon_, ribbon_->TabRect(i)), true,
                                 ribbon_->GetActivePage() == static_cast<int>(i)});
            parts.push_back({DrawnRole::PushButton, Res(AboutButton().label),
                             OnScreen(*ribbon_, ribbon_->HelpButtonRect())});
            return parts;
        },
        [this](size_t index) {
            // As a click: the key tips go, then the tab's page shows, or the
            // help button's command runs.
            PutKeyTipsAway();
            if (index < std::min(RibbonCategories().size(), ribbon_->GetPageCount()))
                ribbon_->SetActivePage(index);
            else
                RunCommand(AboutButton().id);
        });
    for (const RibbonCategory& category : RibbonCategories())
        for (const RibbonPanel& panel : category.panels) {
            wxRibbonButtonBar* bar = ribbonButtons_.at(panel.commands.front().id);
            SetDrawnParts(
                bar,
                [this, bar, &panel] {
                    std::vector<DrawnPart> parts;
                    for (const RibbonCommand& c : panel.commands) {
                        const CommandState state = StateOf(c.id);
                        parts.push_back({c.toggle ? DrawnRole::ToggleButton : DrawnRole::PushButton,
                                         Res(c.label), OnScreen(*bar, bar->GetItemRect(c.id)),
                                         state.enabled, false, state.checked});
                    }
                    return parts;
                },
                [this, &panel](size_t index) {
                    PutKeyTipsAway();
                    if (index < panel.commands.size())
                        RunCommand(panel.commands[index].id);
                });
        }
    SetAccessibleRole(ribbon_, AccessibleRole::PageTabList);
    const auto& categories = RibbonCategories();
    for (size_t i = 0; i < categories.size() && i < ribbon_->GetPageCount(); ++i) {
        SetAccessibleRole(ribbon_->GetPage(static_cast<int>(i)), AccessibleRole::Panel);
        SetAccessibleName(ribbon_->GetPage(static_cast<int>(i)), Res(categories[i].label));
        for (const RibbonPanel& panel : categories[i].panels) {
            wxWindow* group = ribbonButtons_.at(panel.commands.front().id)->GetParent();
            SetAccessibleRole(group, AccessibleRole::Panel);
            SetAccessibleName(group, Res(panel.label));
        }
    }
}

// While the key tips show, the reader's focus is on the tab whose page they
// stand on, described by the tips: what each letter reaches from there.
void CMainFrame::TellReaderKeyTips(const wxString& tips) {
    FocusDrawnPart(ribbon_, tips.empty() ? -1 : ribbon_->GetActivePage(), tips);
}

} // namespace qv
