// The unit search dialog against the simulator's search responder. The search
// broadcasts, so these tests run only inside the network namespaces that
// tests/link/in_private_netns.sh makes (this program's with loopback and qv0
// 10.77.0.1, the simulated units' behind the veth pair); anywhere else they
// skip themselves before anything is sent.
#include <gtest/gtest.h>

#include <gtk/gtk.h>
#include <wx/display.h>

#include "tests/gui/DisplayInput.h"
#include <cerrno>
#include <string>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/textctrl.h>

#include "app/MainFrame.h"
#include "app/QuorvelApp.h"
#include "document/CodePageText.h"
#include "link/CommSettings.h"
#include "link/LinkResult.h"
#include "link/UdpSocket.h"
#include "online/ConnectionDlg.h"
#include "online/UnitSearchDlg.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/PumpUntil.h"
#include "tests/gui/UserInput.h"
#include "tests/link/UnitNetns.h"
#include "tools/unitsim/UnitSimulator.h"
#include "ui/Messages.h"
#include "ui/ReportList.h"

namespace qv {
namespace {

unitsim::SearchUnit Unit(uint8_t tail, const std::string& name, uint16_t port) {
    unitsim::SearchUnit u;
    u.mac = {0x00, 0x1A, 0x2B, 0x3C, 0x4D, tail};
    u.ip = 0x0A4D0000u | tail; // 10.77.0.tail
    u.name = name;
    u.tcpPort = port;
    return u;
}

void Click(wxWindow* button) {
    wxCommandEvent click(wxEVT_BUTTON, button->GetId());
    click.SetEventObject(button);
    button->GetEventHandler()->ProcessEvent(click);
}

void SelectRow(ReportList* list, long row) {
    list->SetItemState(row, wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED,
                       wxLIST_STATE_SELECTED | wxLIST_STATE_FOCUSED);
}

class UnitSearchDlgNetns : public test::StartedProgramTest {
protected:
    void SetUp() override {
        test::StartedProgramTest::SetUp();
        if (!test::InsideTheTestNetns())
            GTEST_SKIP() << "broadcasts: run through tests/link/in_private_netns.sh";
        uint16_t port = 0;
        ASSERT_TRUE(test::InUnitNetns([&] { port = sim.StartUdp("0.0.0.0", kSearchPort); }));
        ASSERT_EQ(port, kSearchPort);
        // Long enough for the replies, short enough for a quick test.
        CIPSearchDlg::SearchWindowMs = 1500;
        ProfileStore& p = app.Profile();
        p.WriteNumber(kCommSection, "CommType", kCommTcp);
        p.WriteText(kCommSection, "TCP IPAddr", L"192.168.100.200");
        p.WriteNumber(kCommSection, "TCP Port", 20000);
    }
    void TearDown() override {
        CIPSearchDlg::SearchWindowMs = kSearchWindowMs;
        sim.Stop();
        test::StartedProgramTest::TearDown();
    }
    CommSettings Stored() {
        CommSettings s;
        LoadCommSettings(app.Profile(), kCodePageJapanese, s);
        return s;
    }
    unitsim::UnitSimulator sim;
};

TEST_F(UnitSearchDlgNetns, ListsTheUnitsAndOkStoresAddressAndPort) {
    unitsim::SearchUnit a = Unit(0x21, "UNIT-A", 9095);
    a.versionMajor = 2;
    a.versionMinor = 0x1E;
    unitsim::SearchUnit b = Unit(0x22, "\x83\x8D\x83\x4F", 9096); // code page 932
    b.onOff = 0;
    b.run = 0;
    sim.AddSearchUnit(a);
    sim.AddSearchUnit(b);

    std::vector<std::vector<wxString>> rows;
    bool stayedOpen = false;
    test::DialogScript script;
    script.Then([&](wxDialog* dialog) {
        auto* dlg = dynamic_cast<CIPSearchDlg*>(dialog);
        EXPECT_NE(dlg, nullptr);
        dialog->CallAfter([&, dlg] {
            for (long r = 0; r < dlg->UnitList->GetItemCount(); ++r) {
                rows.emplace_back();
                for (int c = 0; c < kUnitColumnCount; ++c)
                    rows.back().push_back(dlg->UnitList->GetItemText(r, c));
            }
            Click(dlg->FindWindow(wxID_OK)); // no unit chosen yet
            stayedOpen = dlg->IsModal();
            SelectRow(dlg->UnitList, 1);
            Click(dlg->FindWindow(wxID_OK));
        });
        return wxID_NONE;
    });
    script.ThenEnd(wxID_OK); // choose a unit
    EXPECT_TRUE(RunUnitSearchDialog(app.MainFrame()));

    EXPECT_EQ(script.Pending(), 0u);
    ASSERT_EQ(script.messages.size(), 1u);
    EXPECT_EQ(wxString::FromUTF8(script.messages[0]), Res(kMsgNoUnitChosen));
    EXPECT_TRUE(stayedOpen);
    using Row = std::vector<wxString>;
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], (Row{"UNIT-A", "10.77.0.33", "ON", "00:1A:2B:3C:4D:21", "2.1E", "RUN"}));
    EXPECT_EQ(rows[1], (Row{wxString(L"\x30ED\x30B0"), "10.77.0.34", "OFF", "00:1A:2B:3C:4D:22",
                            "2.23", "STOP"}));
    EXPECT_STREQ(Stored().TcpIPAddr, "10.77.0.34");
    EXPECT_EQ(Stored().TcpPort, 9096u);
}

// A unit with a long name widens the name column as it answers: the dialog
// grows with it, so that every column, the last one too, stays in sight on
// the screen.
TEST_F(UnitSearchDlgNetns, TheDialogGrowsToShowEveryColumnOfTheAnswers) {
    sim.AddSearchUnit(Unit(0x21, std::string(32, 'W'), 9095));
    bool checked = false;
    test::DialogScript script;
    script.Then([&](wxDialog* dialog) {
        auto* dlg = dynamic_cast<CIPSearchDlg*>(dialog);
        EXPECT_NE(dlg, nullptr);
        dialog->CallAfter([&, dlg] {
            EXPECT_TRUE(test::AwaitShown(dlg));
            GtkTreeView* tree = GTK_TREE_VIEW(dlg->UnitList->GtkGetTreeView());
            // What the list shows of its rows, once laid out at its final width.
            const auto seen = [tree] {
                GdkRectangle visible{};
                gtk_tree_view_get_visible_rect(tree, &visible);
                return visible.x + visible.width;
            };
            GtkTreeViewColumn* last = gtk_tree_view_get_column(tree, kUnitColumnCount - 1);
            test::PumpUntil([&] {
                return gtk_tree_view_column_get_x_offset(last) +
                           dlg->UnitList->GetColumnWidth(kUnitColumnCount - 1) <=
                       seen();
            });
            for (int c = 0; c < kUnitColumnCount; ++c) {
                GtkTreeViewColumn* column = gtk_tree_view_get_column(tree, c);
                EXPECT_LE(gtk_tree_view_column_get_x_offset(column) +
                              dlg->UnitList->GetColumnWidth(c),
                          seen())
                    << "column " << c << " runs out of sight";
            }
            const int display = wxDisplay::GetFromWindow(dlg);
            const wxRect screen =
                wxDisplay(display == wxNOT_FOUND ? 0u : static_cast<unsigned>(display))
                    .GetGeometry();
            EXPECT_TRUE(screen.Contains(dlg->GetScreenRect())) << "the dialog left the screen";
            checked = true;
            dlg->EndModal(wxID_CANCEL);
        });
        return wxID_NONE;
    });
    RunUnitSearchDialog(app.MainFrame());
    EXPECT_TRUE(checked);
}

// Through the display: Enter on the second row is the dialog's OK (the
// address and the unit's port), a double click on it takes the address
// alone; either way the dialog ends with that unit.
class UnitSearchPickNetns : public UnitSearchDlgNetns,
                            public ::testing::WithParamInterface<test::Road> {};

TEST_P(UnitSearchPickNetns, TheSecondRowIsPickedByEnterOrADoubleClick) {
    const test::Road road = GetParam();
    sim.AddSearchUnit(Unit(0x41, "UNIT-E", 9101));
    sim.AddSearchUnit(Unit(0x42, "UNIT-F", 9102));
    test::DialogScript script;
    script.Then([&](wxDialog* dialog) {
        auto* dlg = dynamic_cast<CIPSearchDlg*>(dialog);
        EXPECT_NE(dlg, nullptr);
        dialog->CallAfter([&, dlg] {
            ReportList* list = dlg->UnitList;
            if (!test::ActivateWindow(dlg) || list->GetItemCount() != 2) {
                ADD_FAILURE() << "the dialog never showed both units";
            } else if (road == test::Road::Mouse) {
                test::DoubleClickCell(list, 1, 0);
            } else if (test::TabTo(dlg, test::ListParts(list))) {
                test::DisplayInput keys;
                const auto selected = [list] {
                    return list->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
                };
                for (int step = 0; step < 4 && selected() != 1; ++step) {
                    const long from = selected();
                    keys.Char(WXK_DOWN);
                    test::AwaitInputHandled();
                    test::AwaitInLoop([&] { return selected() != from; });
                }
                EXPECT_EQ(selected(), 1);
                keys.Char(WXK_RETURN);
            }
            if (!test::AwaitClosed(dlg)) {
                ADD_FAILURE() << "the pick did not end the dialog";
                dlg->EndModal(wxID_CANCEL);
            }
        });
        return wxID_NONE;
    });
    EXPECT_TRUE(RunUnitSearchDialog(app.MainFrame()));
    EXPECT_EQ(script.messages.size(), 0u);
    EXPECT_STREQ(Stored().TcpIPAddr, "10.77.0.66");
    EXPECT_EQ(Stored().TcpPort, road == test::Road::Keyboard ? 9102u : 20000u);
}

INSTANTIATE_TEST_SUITE_P(Roads, UnitSearchPickNetns,
                         ::testing::Values(test::Road::Mouse, test::Road::Keyboard),
                         [](const ::testing::TestParamInfo<test::Road>& info) {
                             return info.param == test::Road::Mouse ? "Mouse" : "Keyboard";
                         });

// A search whose socket cannot be opened says why; it never shows an empty list.
TEST_F(UnitSearchDlgNetns, ARefusedSocketIsTold) {
    sim.AddSearchUnit(Unit(0x41, "THERE", 9094));
    app.Profile().WriteText(kCommSection, "PCIPAddr", L"10.77.0.9"); // no adapter has it
    test::DialogScript script;
    script.ThenEnd(wxID_OK);
    EXPECT_FALSE(RunUnitSearchDialog(app.MainFrame()));
    ASSERT_EQ(script.seen.size(), 1u); // the message, no search dialog
    ASSERT_EQ(script.messages.size(), 1u);
    EXPECT_EQ(wxString::FromUTF8(script.messages[0]),
              Res(kMsgSearchFailed) + "\n\n" +
                  wxString(GetCommErrorText(link_result::kSocketBind, EADDRNOTAVAIL)));
    EXPECT_EQ(sim.SearchRequestCount(), 0);
    EXPECT_STREQ(Stored().TcpIPAddr, "192.168.100.200");
}

// The connection dialog's search sends from the chosen PC address, and the
// unit taken shows as the unit address.
TEST_F(UnitSearchDlgNetns, ConnectionDialogSearchesFromThePcAddress) {
    // A unit outside the PC's network can often answer only by broadcast.
    sim.SetSearchReplyTo(unitsim::SearchReplyTo::BroadcastTo9090);
    sim.AddSearchUnit(Unit(0x51, "UNIT-E", 9098));
    wxString shownAfter;
    test::DialogScript script;
    script.Then([&](wxDialog* dialog) {
        auto* dlg = dynamic_cast<CConnectionDlg*>(dialog);
        EXPECT_NE(dlg, nullptr);
        dialog->CallAfter([&, dlg] {
            const int at = dlg->PcAddressBox->FindString("10.77.0.1");
            EXPECT_NE(at, wxNOT_FOUND);
            dlg->PcAddressBox->SetSelection(at);
            Click(dlg->SearchButton);
            shownAfter = dlg->UnitAddressText->GetValue();
            dlg->EndModal(wxID_CANCEL);
        });
        return wxID_NONE;
    });
    script.Then([&](wxDialog* dialog) {
        auto* dlg = dynamic_cast<CIPSearchDlg*>(dialog);
        EXPECT_NE(dlg, nullptr);
        dialog->CallAfter([dlg] {
            EXPECT_EQ(dlg->UnitList->GetItemCount(), 1);
            SelectRow(dlg->UnitList, 0);
            Click(dlg->FindWindow(wxID_OK));
        });
        return wxID_NONE;
    });
    EXPECT_FALSE(RunConnectionDialog(app.MainFrame(), ConnectionAction::Read, *app.Document()));
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_EQ(shownAfter, "10.77.0.81");
    EXPECT_STREQ(Stored().PCIPAddr, "10.77.0.1");
    EXPECT_STREQ(Stored().TcpIPAddr, "10.77.0.81");
    EXPECT_EQ(Stored().TcpPort, 9098u);
}

} // namespace
} // namespace qv
