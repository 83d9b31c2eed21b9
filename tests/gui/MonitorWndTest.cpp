// The monitor window against the simulated unit: a log file's devices and
// the system registers once a second, "---" while the unit is gone and
// values again once it is back, its size and column widths kept, and wide
// enough to show every column at its first size.
#include <gtest/gtest.h>

#include <iterator>
#include <wx/button.h>

#include "app/MainFrame.h"
#include "app/QuorvelApp.h"
#include "document/CommandIds.h"
#include "online/MonitorWnd.h"
#include "tests/gui/AccessKeys.h"
#include "tests/gui/DisplayInput.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/PumpUntil.h"
#include "tests/gui/SimulatedUnit.h"
#include "tests/gui/UserInput.h"
#include "ui/ReadableColours.h"
#include "ui/RibbonContrast.h"

namespace qv {
namespace {

class MonitorWndTest : public test::SimulatedUnitTest {
protected:
    uint16_t port = 0;
    void SetUp() override {
        test::SimulatedUnitTest::SetUp();
        StartUnit();
        port = static_cast<uint16_t>(*app.Profile().ReadNumber(kCommSection, "TCP Port"));
        // File 2: a register item, device 1, and a contact item, device 3.
        DeviceTable& devices = app.Document()->Blocks().devices;
        for (size_t i = 0; i < dev::kUsedCount; ++i)
            devices[i].SetU8(dev::kFile, 0);
        devices[0].SetU8(dev::kFile, 2);
        devices[0].SetU16(dev::kNumber, 1);
        devices[0].SetU8(dev::kIsRegister, 1);
        devices[0].SetU8(dev::kDataType, kTypeU32);
        devices[0].SetAscii(dev::kName, 32, "Flow");
        devices[1].SetU8(dev::kFile, 2);
        devices[1].SetU16(dev::kNumber, 3);
        devices[1].SetU8(dev::kIsRegister, 0);
        devices[1].SetU8(dev::kMode, 0);
        app.Document()->TakeSnapshot(kSnapshotSaved); // closes without the save question
    }
    static wxString Value(CMonitorWnd& wnd, long row) {
        return wnd.ItemList->GetItemText(row, kMonitorValueColumn);
    }
};

TEST_F(MonitorWndTest, DevicesOfTheChosenFileAndTheSystemRegisters) {
    sim.SetDataRegister(1000, 0x5678);
    sim.SetDataRegister(1001, 0x1234);
    sim.SetDataRegister(1004, 1);
    CMonitorWnd wnd(app.MainFrame(), *app.Document());
    wnd.SelectGroup(1);
    ASSERT_EQ(wnd.ItemList->GetItemCount(), 2);
    EXPECT_EQ(wnd.ItemList->GetItemText(0, 1), "Flow");
    EXPECT_EQ(Value(wnd, 0), "");
    wnd.Show();
    // The timer's poll fills the values.
    ASSERT_TRUE(test::PumpUntil([&] { return Value(wnd, 0) == "305419896"; }, 5000));
    EXPECT_EQ(Value(wnd, 1), "ON");
    // ON orange, OFF blue, both readable on the list's background.
    const wxColour back = wnd.ItemList->GetBackgroundColour();
    const wxColour on = wnd.ItemList->CellColour(1, kMonitorValueColumn);
    const wxColour off = wnd.ItemList->CellColour(0, kMonitorValueColumn);
    EXPECT_GT(on.Red(), on.Blue());
    EXPECT_GT(off.Blue(), off.Red());
    for (const wxColour& value : {on, off})
        EXPECT_GE(ContrastRatio(value, back), kReadableRatio);
    // Other cells keep the theme's colour.
    EXPECT_FALSE(wnd.ItemList->CellColour(1, 1).IsOk());
    sim.SetDataRegister(1001, 0);
    ASSERT_TRUE(test::PumpUntil([&] { return Value(wnd, 0) == "22136"; }, 5000));

    wnd.SelectGroup(kMonitorSystemGroup);
    EXPECT_EQ(wnd.ColumnMode(), 2);
    ASSERT_EQ(wnd.ItemList->GetItemCount(), 48);
    wnd.PollValues();
    EXPECT_EQ(wnd.ItemList->GetItemText(36, 0), "90154");
    EXPECT_EQ(Value(wnd, 36), "C0A80105");
    EXPECT_EQ(sim.ConnectionCount(), 1);
}

TEST_F(MonitorWndTest, UnitGoneShowsDashesAndComesBack) {
    sim.SetDataRegister(1000, 77);
    CMonitorWnd wnd(app.MainFrame(), *app.Document());
    wnd.SelectGroup(1);
    wnd.PollValues();
    ASSERT_EQ(Value(wnd, 0), "77");
    sim.Stop();
    wnd.PollValues();
    EXPECT_EQ(Value(wnd, 0), "---");
    EXPECT_EQ(Value(wnd, 1), "---");
    ASSERT_EQ(sim.StartTcp(port), port);
    wnd.PollValues();
    EXPECT_EQ(Value(wnd, 0), "77");
}

// The right edge of column `last` (the value column unless said) inside the
// part of the item list that shows the rows.
void ExpectColumnShows(CMonitorWnd& wnd, const std::string& where, int last = kMonitorValueColumn) {
    int right = 0;
    for (int c = 0; c <= last; ++c)
        right += wnd.ItemList->GetColumnWidth(c);
    EXPECT_LE(right, wnd.ItemList->GetClientSize().x)
        << where << ", column " << last << ": the window is " << wnd.GetSize().x << " pixels wide";
}

TEST_F(MonitorWndTest, OpensWideEnoughForTheValueColumn) {
    // First on a new profile, then with the size and column widths a window
    // too narrow for its values stored.
    for (int run = 0; run < 2; ++run) {
        if (run == 1)
            app.Profile().WriteNumber("Settings\\Config", "MoniDlg Width", 680);
        CMonitorWnd wnd(app.MainFrame(), *app.Document());
        wnd.SelectGroup(1);
        ASSERT_TRUE(test::AwaitShown(&wnd));
        ExpectColumnShows(wnd, "file 2, run " + std::to_string(run));
        wnd.SelectGroup(kMonitorSystemGroup);
        ASSERT_TRUE(test::AwaitShown(&wnd));
        ExpectColumnShows(wnd, "system registers, run " + std::to_string(run));
        wnd.Hide();
    }
}

TEST_F(MonitorWndTest, SizeAndColumnWidthsPersist) {
    {
        CMonitorWnd wnd(app.MainFrame(), *app.Document());
        // Wider than its columns need: a size that shows the values is kept.
        wnd.SetSize(wxSize(1200, 700));
        wnd.ItemList->SetColumnWidth(1, 222);
        wnd.SelectGroup(kMonitorSystemGroup);
        wnd.ItemList->SetColumnWidth(1, 333);
    }
    EXPECT_EQ(app.Profile().ReadNumber("Settings\\Config", "MoniDlg Width"), 1200u);
    EXPECT_EQ(app.Profile().ReadNumber("Settings\\Config", "MoniDlg Height"), 700u);
    CMonitorWnd wnd(app.MainFrame(), *app.Document());
    EXPECT_EQ(wnd.GetSize(), wxSize(1200, 700));
    EXPECT_EQ(wnd.ItemList->GetColumnWidth(1), 222);
    wnd.SelectGroup(kMonitorSystemGroup);
    EXPECT_EQ(wnd.ItemList->GetColumnWidth(1), 333);
}

TEST_F(MonitorWndTest, RibbonCommandOpensItAndEscapeEndsIt) {
    test::DialogScript script;
    script.ThenClick(wxID_OK);
    long rows = -1;
    script.Then([&](wxDialog* d) -> int {
        auto* wnd = dynamic_cast<CMonitorWnd*>(d);
        EXPECT_NE(wnd, nullptr);
        if (!wnd)
            return wxID_CANCEL;
        rows = wnd->ItemList->GetItemCount();
        wnd->CallAfter([wnd] {
            wxCommandEvent close(wxEVT_BUTTON, wxID_CLOSE);
            wnd->CloseButton->Command(close);
        });
        return wxID_NONE;
    });
    ASSERT_TRUE(app.MainFrame()->StateOf(cmd::kMonitor).enabled);
    app.MainFrame()->RunCommand(cmd::kMonitor);
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_EQ(rows, 0); // file 1 has no devices here
}

// A user reading values presses Enter in either list: the window stays;
// Enter on the Close button still ends it.
TEST_F(MonitorWndTest, EnterInItsListsKeepsItOpen) {
    test::DialogScript script;
    script.ThenClick(wxID_OK);
    bool walked = false;
    script.Then([&](wxDialog* d) -> int {
        auto* wnd = dynamic_cast<CMonitorWnd*>(d);
        EXPECT_NE(wnd, nullptr);
        if (!wnd)
            return wxID_CANCEL;
        wnd->CallAfter([&, wnd] {
            test::DisplayInput input;
            for (ReportList* list : {wnd->GroupList, static_cast<ReportList*>(wnd->ItemList)}) {
                ASSERT_TRUE(test::FocusControl(list));
                input.Char(WXK_RETURN);
                test::AwaitInputHandled();
                test::RunPendingEvents();
                EXPECT_TRUE(wnd->IsModal() && wnd->IsShown()) << "Enter in a list closed it";
                if (!wnd->IsModal())
                    return;
            }
            ASSERT_TRUE(test::FocusControl(wnd->CloseButton));
            input.Char(WXK_RETURN);
            walked = true;
        });
        return wxID_NONE;
    });
    app.MainFrame()->RunCommand(cmd::kMonitor);
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_TRUE(walked);
}

class MonitorWndLanguageTest : public test::SimulatedUnitTest,
                               public ::testing::WithParamInterface<int> {};

// Its labels fit, and at the first size (no widths stored) every column of
// both layouts shows its heading and the devices of a file as a user sets
// them up (registers of several data types with their units, a contact),
// and lies whole within the list.
TEST_P(MonitorWndLanguageTest, LabelsAndColumnsFit) {
    const int language = GetParam();
    test::ScopedGuiLanguage scoped(language);
    StartUnit();
    DeviceTable& devices = app.Document()->Blocks().devices;
    const struct {
        const char* name;
        int port, station, isRegister, type;
        const char* unitText;
    } typical[] = {{"Flow rate 1", kPortSerial1, 12, 1, kTypeU32, "m3/h"},
                   {"Energy", kPortSerial2, 31, 1, kTypeS64, "kWh"},
                   {"Temperature", kPortUnit, 0, 1, kTypeFloat, "degC"},
                   {"Pump running", kPortSerial1, 12, 0, 0, ""}};
    for (size_t i = 0; i < std::size(typical); ++i) {
        DeviceRecord& r = devices[i];
        r.SetAscii(dev::kName, 32, typical[i].name);
        r.SetU8(dev::kFile, 1);
        r.SetU16(dev::kNumber, static_cast<uint16_t>(i + 1));
        r.SetU8(dev::kPort, static_cast<uint8_t>(typical[i].port));
        r.SetU8(dev::kStation, static_cast<uint8_t>(typical[i].station));
        r.SetU8(dev::kIsRegister, static_cast<uint8_t>(typical[i].isRegister));
        r.SetU8(dev::kArea, typical[i].isRegister ? 15 : 2);
        r.SetU32(dev::kAddress, 1000 + static_cast<uint32_t>(i));
        r.SetU8(dev::kDataType, static_cast<uint8_t>(typical[i].type));
        r.SetAscii(dev::kUnitText, dev::kUnitTextWidth, typical[i].unitText);
    }
    app.Document()->TakeSnapshot(kSnapshotSaved);
    const std::string where = "monitor window, language " + std::to_string(language);
    CMonitorWnd wnd(app.MainFrame(), *app.Document());
    wnd.Show();
    ASSERT_TRUE(test::AwaitShown(&wnd));
    test::ExpectLabelsFit(&wnd, where);
    test::ExpectButtonsInLanguage(&wnd, language, where);
    test::ExpectAccessKeys(&wnd, language, where);
    ASSERT_EQ(wnd.ItemList->GetItemCount(), static_cast<long>(std::size(typical)));
    test::ExpectColumnsShowTheirTexts(wnd.ItemList, where + ", file 1");
    ExpectColumnShows(wnd, where + ", file 1", wnd.ItemList->GetColumnCount() - 1);
    wnd.SelectGroup(kMonitorSystemGroup);
    ASSERT_TRUE(test::AwaitShown(&wnd));
    test::ExpectColumnsShowTheirTexts(wnd.ItemList, where + ", system registers");
    ExpectColumnShows(wnd, where + ", system registers", wnd.ItemList->GetColumnCount() - 1);
    wnd.Hide();
}

INSTANTIATE_TEST_SUITE_P(Languages, MonitorWndLanguageTest,
                         ::testing::ValuesIn(test::kGuiLanguages), test::GuiLanguageName);

} // namespace
} // namespace qv
