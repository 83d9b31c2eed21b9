// The station check box: its caption and the unit-type command that its own
// menu offers up to station 99, by a right click, the menu key or Shift+F10.
#include <gtest/gtest.h>

#include "tests/gui/DisplayInput.h"
#include <cstdlib>
#include <gtk/gtk.h>
#include <wx/dialog.h>
#include <wx/evtloop.h>
#include <wx/menu.h>
#include <wx/utils.h>

#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/PumpUntil.h"
#include "ui/DlgBase.h"
#include "ui/Messages.h"
#include "ui/QVChkBox.h"

namespace qv {
namespace {

class StationBoxTest : public ::testing::Test {
protected:
    wxGUIEventLoop loop;
    wxEventLoopActivator active{&loop};
    test::ScopedGuiLanguage language;
    wxDialog* host = nullptr;

    void SetUp() override {
        host = new wxDialog(nullptr, wxID_ANY, "wizard", wxPoint(0, 0), wxSize(400, 300));
        ASSERT_TRUE(test::ActivateWindow(host));
    }
    void TearDown() override {
        host->Destroy();
        test::RunPendingEvents();
    }
    CQVChkBox* Box(int number, int control) {
        auto* box = new CQVChkBox(host, control, wxPoint(20, 20), wxSize(80, 30));
        box->Number = number;
        box->HostDlg = host;
        box->SetNumberLabel(0);
        return box;
    }
};

TEST_F(StationBoxTest, CaptionShowsTheNumberAndAStarForAUnitType) {
    struct {
        int number;
        uint32_t flag;
        const char* caption;
    } rows[] = {
        {7, 0, "07"}, {7, 1, "07*"}, {7, 3, "07*"}, {1, 0, "01"}, {123, 0, "123"}, {247, 2, "247*"},
    };
    CQVChkBox* box = Box(1, 5011);
    for (const auto& r : rows) {
        box->Number = r.number;
        box->SetNumberLabel(r.flag);
        EXPECT_EQ(box->GetLabel(), r.caption) << r.number << " " << r.flag;
    }
}

// Where the toolkit shows a pop-up menu: the top left of its window on the
// screen (asked of the toolkit itself: wx tells no menu's place).
wxPoint MenuOnScreen(wxMenu* menu) {
    if (!menu->m_menu)
        return wxDefaultPosition;
    GdkWindow* gdkWindow = gtk_widget_get_window(gtk_widget_get_toplevel(menu->m_menu));
    if (!gdkWindow)
        return wxDefaultPosition;
    int x = 0, y = 0;
    gdk_window_get_origin(gdkWindow, &x, &y);
    return {x, y};
}

// The box's own menu by the right click and by the keyboard's menu key and
// Shift+F10, up to station 99: the click opens it at the pointer, the keys
// at the box, wherever the pointer is.
enum class MenuRoad { RightClick, MenuKey, ShiftF10 };

class StationBoxMenuTest : public StationBoxTest, public ::testing::WithParamInterface<MenuRoad> {};

TEST_P(StationBoxMenuTest, OffersTheUnitTypeUpToStation99) {
    struct {
        int number;
        bool offered;
    } rows[] = {{99, true}, {100, false}, {1, true}, {247, false}};
    test::DisplayInput sim;
    for (const auto& r : rows) {
        CQVChkBox* box = Box(r.number, 5010 + r.number);
        // A click that comes before the new box is mapped would go to the
        // dialog, and its release to the box.
        ASSERT_TRUE(test::AwaitShown(box)) << r.number;
        std::vector<wxString> labels;
        wxPoint menuAt = wxDefaultPosition;
        CQVChkBox* asked = nullptr;
        int releases = 0;
        box->OnUnitType = [&](CQVChkBox& b) { asked = &b; };
        box->Bind(wxEVT_MENU_OPEN, [&](wxMenuEvent& e) {
            for (wxMenuItem* item : e.GetMenu()->GetMenuItems())
                labels.push_back(item->GetItemLabelText());
            wxMenu* menu = e.GetMenu();
            box->CallAfter([&sim, &menuAt, menu] {
                menuAt = MenuOnScreen(menu);
                sim.Char(WXK_DOWN);
                sim.Char(WXK_RETURN);
            });
        });
        box->Bind(wxEVT_RIGHT_UP, [&](wxMouseEvent& e) {
            ++releases;
            e.Skip();
        });
        box->Bind(wxEVT_KEY_UP, [&](wxKeyEvent& e) {
            ++releases;
            e.Skip();
        });
        const wxRect at = box->GetScreenRect();
        const wxPoint pointer = at.GetPosition() + wxPoint(at.width / 2, at.height / 2);
        if (GetParam() == MenuRoad::RightClick) {
            sim.MouseMove(pointer);
            sim.MouseClick(wxMOUSE_BTN_RIGHT);
        } else {
            // The pointer well away from the box, at the far corner of the window.
            const wxRect window = host->GetScreenRect();
            sim.MouseMove(window.GetBottomRight() - wxPoint(5, 5));
            ASSERT_TRUE(test::FocusControl(box)) << r.number;
            if (GetParam() == MenuRoad::MenuKey)
                sim.Char(WXK_MENU);
            else
                sim.Char(WXK_F10, wxMOD_SHIFT);
        }
        // Either the command came back or the click or key is over without a menu.
        EXPECT_TRUE(test::PumpUntil([&] { return asked || (releases > 0 && labels.empty()); }))
            << r.number;
        if (r.offered) {
            EXPECT_EQ(labels, std::vector<wxString>{wxStripMenuCodes(Res(29154))}) << r.number;
            EXPECT_EQ(asked, box) << r.number;
            const wxPoint expected =
                GetParam() == MenuRoad::RightClick ? pointer : at.GetBottomLeft() + wxPoint(0, 1);
            EXPECT_LE(std::abs(menuAt.x - expected.x), 4)
                << r.number << ": menu at " << menuAt.x << "," << menuAt.y;
            EXPECT_LE(std::abs(menuAt.y - expected.y), 4)
                << r.number << ": menu at " << menuAt.x << "," << menuAt.y;
        } else {
            EXPECT_TRUE(labels.empty()) << r.number;
            EXPECT_EQ(asked, nullptr) << r.number;
        }
        box->Destroy();
    }
}

INSTANTIATE_TEST_SUITE_P(Roads, StationBoxMenuTest,
                         ::testing::Values(MenuRoad::RightClick, MenuRoad::MenuKey,
                                           MenuRoad::ShiftF10),
                         [](const ::testing::TestParamInfo<MenuRoad>& info) {
                             switch (info.param) {
                             case MenuRoad::RightClick:
                                 return std::string("RightClick");
                             case MenuRoad::MenuKey:
                                 return std::string("MenuKey");
                             default:
                                 return std::string("ShiftF10");
                             }
                         });

} // namespace
} // namespace qv
