// The power-meter wizard in real windows: from the ribbon to OK with a write
// to the simulated unit, Cancel leaving everything as it was, the unit-type
// dialog and the keys that open it, and its labels in the three languages.
#include <gtest/gtest.h>

#include "tests/gui/AccessKeys.h"
#include "tests/gui/DisplayInput.h"
#include "tests/gui/GuiTestSupport.h"
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/stattext.h>
#include <wx/tglbtn.h>
#include <wx/timer.h>

#include "app/MainFrame.h"
#include "app/StartUpDlg.h"
#include "document/CommandIds.h"
#include "editors/pmwizard/ChannelsPage.h"
#include "editors/pmwizard/PowerMeterWizardDlg.h"
#include "editors/pmwizard/UnitTypeDlg.h"
#include "online/ConnectionModel.h"
#include "tests/gui/DeviceEditorFixture.h"
#include "tests/gui/PumpUntil.h"
#include "tests/gui/SimulatedUnit.h"
#include "tests/gui/UserInput.h"
#include "ui/Messages.h"
#include "ui/QVChkBox.h"

namespace qv {
namespace {

using test::Check;
using test::Choose;
using test::Click;
using test::NameOf;

void Toggle(wxToggleButton* button, bool on) {
    button->SetValue(on);
    wxCommandEvent e(wxEVT_TOGGLEBUTTON, button->GetId());
    e.SetEventObject(button);
    e.SetInt(on);
    button->GetEventHandler()->ProcessEvent(e);
}

class PowerMeterWizardTest : public test::SimulatedUnitTest {
protected:
    void TearDown() override {
        app.Document()->TakeSnapshot(kSnapshotSaved); // leave without the save question
        SimulatedUnitTest::TearDown();
    }
};

// Station 1 as a single value and station 2 as a 32-point unit with two
// points; OK with the write request asks first, then writes to the unit.
TEST_F(PowerMeterWizardTest, FromTheRibbonToOkWritesTheSettingsToTheUnit) {
    StartUnit();
    if (HasFatalFailure())
        return;
    sim.SetDataRegister(kFirmwareVersionWord, 0x0232);
    CQuorvelDoc& doc = *app.Document();

    test::DialogScript script;
    script.Then([&](wxDialog* dialog) {
        auto* wizard = dynamic_cast<CZuzPelmDlg*>(dialog);
        EXPECT_NE(wizard, nullptr);
        dialog->CallAfter([&, wizard] {
            Check(wizard->Boxes[1], true);
            EXPECT_EQ(wizard->RunUnitType(2), wxID_OK);
            EXPECT_TRUE(wizard->Boxes[2]->GetValue());
            EXPECT_EQ(wizard->Boxes[2]->GetLabel(), "02*");
            EXPECT_EQ(wizard->FreeCount->GetLabel(), "294");
            Choose(wizard->IntervalBox, 2);
            Check(wizard->WriteRequestBox, true);
            Click(wizard, wxID_OK);
        });
        return wxID_NONE;
    });
    script.Then([&](wxDialog* dialog) {
        auto* types = dynamic_cast<CUnitTypeDlg*>(dialog);
        EXPECT_NE(types, nullptr);
        dialog->CallAfter([&, types] {
            Choose(types->TypeBox, kUnit32Points);
            EXPECT_FALSE(types->ChannelsPage->IsShown());
            EXPECT_TRUE(types->Points[31]->IsEnabled());
            EXPECT_FALSE(types->GroupedPoints[0]->IsEnabled());
            Check(types->Points[0], true);
            Check(types->Points[1], true);
            Click(types, wxID_OK);
        });
        return wxID_NONE;
    });
    script.ThenEnd(wxID_YES);  // replace the open document's settings
    script.ThenClick(wxID_OK); // the connection dialog
    script.ThenEnd(wxID_OK);   // the write is done
    ASSERT_TRUE(app.MainFrame()->StateOf(cmd::kPowerMeterWizard).enabled);
    app.MainFrame()->RunCommand(cmd::kPowerMeterWizard);

    EXPECT_EQ(script.Pending(), 0u);
    ASSERT_GE(script.messages.size(), 1u);
    EXPECT_EQ(wxString::FromUTF8(script.messages.front()), Res(kMsgReplaceAllSettings));
    ASSERT_GE(script.defaults.size(), 3u);
    EXPECT_EQ(script.seen[2], "CMessageBox");
    EXPECT_EQ(script.defaults[2], wxID_NO) << "replacing every setting defaults to No";
    EXPECT_EQ(doc.writeRequested, 1u);
    const char* names[] = {"No.1", "No.2-1", "No.2-2", "No.1", "No.2-1", "No.2-2"};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(NameOf(doc.Blocks().devices[i]), names[i]) << i;
    EXPECT_TRUE(NameOf(doc.Blocks().devices[6]).empty());
    EXPECT_EQ(doc.Blocks().triggers[0].U8(trig::kCycleHours), 1);
    EXPECT_EQ(UnitBlocks(), Blocks(doc));
}

// Cancel, after stations, a unit type and the write request were chosen,
// leaves the document, its saved state and its write request as they were.
TEST_F(PowerMeterWizardTest, CancelLeavesEverythingAsBefore) {
    CQuorvelDoc& doc = *app.Document();
    doc.Blocks().unit.SetU8(0, 'Q');
    doc.writeRequested = 0;
    const std::vector<uint8_t> before(doc.Blocks().raw(), doc.Blocks().raw() + kBlocksSize);

    test::DialogScript script;
    script.Then([&](wxDialog* dialog) {
        auto* wizard = dynamic_cast<CZuzPelmDlg*>(dialog);
        dialog->CallAfter([&, wizard] {
            Toggle(wizard->RowButtons[1], true);
            EXPECT_TRUE(wizard->Boxes[19]->GetValue());
            EXPECT_EQ(wizard->RunUnitType(12), wxID_OK);
            Check(wizard->WriteRequestBox, true);
            Click(wizard, wxID_CANCEL);
        });
        return wxID_NONE;
    });
    script.Then([&](wxDialog* dialog) {
        auto* types = dynamic_cast<CUnitTypeDlg*>(dialog);
        dialog->CallAfter([types] {
            Choose(types->TypeBox, kUnit4Points);
            Check(types->Points[3], true);
            Click(types, wxID_OK);
        });
        return wxID_NONE;
    });
    app.MainFrame()->RunCommand(cmd::kPowerMeterWizard);

    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_TRUE(script.messages.empty());
    EXPECT_TRUE(std::equal(before.begin(), before.end(), doc.Blocks().raw()));
    EXPECT_FALSE(doc.IsUnmodified());
    EXPECT_EQ(doc.writeRequested, 0u);
}

// The unit-type dialog refuses a type that logs nothing and stays open;
// its Cancel gives the station back exactly as it was.
TEST_F(PowerMeterWizardTest, UnitTypeRefusesNothingChosenAndCancelKeepsTheStation) {
    CZuzPelmDlg wizard(app.MainFrame(), *app.Document(), 1);
    test::DialogScript script;
    bool stayed = false;
    script.Then([&](wxDialog* dialog) {
        auto* types = dynamic_cast<CUnitTypeDlg*>(dialog);
        dialog->CallAfter([&, types] {
            Check(types->ChannelsPage->ChannelsOn, true);
            EXPECT_TRUE(types->ChannelsPage->Values[0]->IsEnabled());
            Click(types, wxID_OK); // no channel value: refused
            stayed = types->IsModal();
            Choose(types->TypeBox, kUnitGrouped);
            Choose(types->Ranges[0], 1);
            Check(types->GroupedPoints[2], true);
            Click(types, wxID_CANCEL);
        });
        return wxID_NONE;
    });
    script.ThenEnd(wxID_OK); // message 20365
    const UnitTypeRecord kept = wizard.Wizard().Station(30);
    EXPECT_EQ(wizard.RunUnitType(30), wxID_CANCEL);

    EXPECT_TRUE(stayed);
    ASSERT_EQ(script.messages.size(), 1u);
    EXPECT_EQ(wxString::FromUTF8(script.messages[0]), Res(kMsgNoChannelChosen));
    const UnitTypeRecord& now = wizard.Wizard().Station(30);
    EXPECT_EQ(std::memcmp(&now, &kept, sizeof kept), 0);
    EXPECT_FALSE(wizard.Boxes[30]->GetValue());
    EXPECT_EQ(wizard.FreeCount->GetLabel(), "300");
}

// By keyboard alone: the station that has the focus offers its unit type
// on the menu key and on Shift+F10 as on a right click; the menu opens with
// its item highlighted, so Enter alone opens the unit-type dialog of that
// station, where the type chosen by keys is the station's on OK.
class PowerMeterWizardMenuKeyTest : public test::StartedProgramTest,
                                    public ::testing::WithParamInterface<bool> {};

TEST_P(PowerMeterWizardMenuKeyTest, TheMenuKeysOfferTheFocusedStationsUnitType) {
    const bool shiftF10 = GetParam();
    CZuzPelmDlg wizard(app.MainFrame(), *app.Document(), 1);
    ASSERT_TRUE(test::ActivateWindow(&wizard));
    test::DisplayInput input;
    // Station 1 has the focus as the wizard opens; Tab goes on to station 2.
    ASSERT_TRUE(test::TabTo(&wizard, {wizard.Boxes[2]}));
    const wxRect window = wizard.GetScreenRect();
    input.MouseMove(window.GetBottomRight() - wxPoint(5, 5));
    // A menu that Enter left open is closed, so that the test fails rather
    // than waits for ever in the menu.
    wxTimer closer;
    closer.Bind(wxEVT_TIMER, [&input](wxTimerEvent&) { input.Char(WXK_ESCAPE); });
    closer.StartOnce(test::kWaitMs / 2);
    test::DialogScript script;
    wxString station;
    script.Then([&](wxDialog* dialog) {
        closer.Stop();
        auto* types = dynamic_cast<CUnitTypeDlg*>(dialog);
        EXPECT_NE(types, nullptr);
        if (!types)
            return static_cast<int>(wxID_CANCEL);
        // The dialog shows its station's number beside the station's label.
        for (wxWindow* child : dialog->GetChildren())
            if (auto* text = dynamic_cast<wxStaticText*>(child);
                text && text->GetLabel().IsNumber() && station.empty())
                station = text->GetLabel();
        types->CallAfter([types] {
            test::Hand hand(test::Road::Keyboard, types);
            EXPECT_TRUE(hand.Pick(types->TypeBox, kUnit4Points));
            EXPECT_TRUE(hand.TurnOn(types->Points[1]));
            test::CloseByOk(types, test::Road::Keyboard);
        });
        return static_cast<int>(wxID_NONE);
    });
    bool opened = false;
    auto pick = [&](wxMenuEvent& e) {
        if (!opened) {
            opened = true;
            wizard.CallAfter([&input] { input.Char(WXK_RETURN); });
        }
        e.Skip();
    };
    wizard.Bind(wxEVT_MENU_OPEN, pick);
    if (shiftF10)
        input.Char(WXK_F10, wxMOD_SHIFT);
    else
        input.Char(WXK_MENU);
    EXPECT_TRUE(test::PumpUntil([&] { return script.Pending() == 0; }));
    test::AwaitInputHandled();
    wizard.Unbind(wxEVT_MENU_OPEN, pick);
    EXPECT_TRUE(opened);
    EXPECT_EQ(station, "2");
    const UnitTypeRecord& chosen = wizard.Wizard().Station(2);
    EXPECT_EQ(chosen.unitType, kUnit4Points);
    EXPECT_EQ(chosen.points[1], 1);
    EXPECT_TRUE(wizard.Boxes[2]->GetValue());
    EXPECT_TRUE(wizard.IsShown());
    wizard.Hide();
}

INSTANTIATE_TEST_SUITE_P(Keys, PowerMeterWizardMenuKeyTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "ShiftF10" : "MenuKey");
                         });

// At start-up: Cancel brings the chooser back; OK asks nothing (there is no
// document to lose) and the program starts on the built settings.
TEST(PowerMeterWizardStartUp, FromTheChooserCancelComesBackAndOkStarts) {
    CQuorvelApp& app = wxGetApp();
    test::RemoveOwnProfile();
    test::DialogScript script;
    script.ThenClick(kIdStartPowerMeterWizard);
    script.ThenClick(wxID_CANCEL);
    script.ThenClick(kIdStartPowerMeterWizard);
    script.Then([](wxDialog* dialog) {
        auto* wizard = dynamic_cast<CZuzPelmDlg*>(dialog);
        EXPECT_NE(wizard, nullptr);
        dialog->CallAfter([wizard] {
            Check(wizard->Boxes[3], true);
            Click(wizard, wxID_OK);
        });
        return wxID_NONE;
    });
    // The splash waits for a key.
    app.CallAfter([] { EXPECT_TRUE(test::PressKeyOnSplash()); });
    ASSERT_TRUE(app.StartUp({}));
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_TRUE(script.messages.empty());
    EXPECT_EQ(app.Document()->writeRequested, 0u);
    EXPECT_EQ(NameOf(app.Document()->Blocks().devices[1]), "No.3");
    EXPECT_FALSE(app.Document()->IsUnmodified());
    app.Document()->TakeSnapshot(kSnapshotSaved);
    app.Reset();
    test::RunPendingEvents();
}

class PowerMeterWizardLanguageTest : public test::StartedProgramTest,
                                     public ::testing::WithParamInterface<int> {};

TEST_P(PowerMeterWizardLanguageTest, LabelsFitAndButtonsAreInTheLanguage) {
    const int language = GetParam();
    test::ScopedGuiLanguage scoped(language);
    const std::string lang = ", language " + std::to_string(language);
    CZuzPelmDlg wizard(app.MainFrame(), *app.Document(), 1);
    wizard.Show();
    ASSERT_TRUE(test::AwaitShown(&wizard));
    test::ExpectLabelsFit(&wizard, "power-meter wizard" + lang);
    test::ExpectButtonsInLanguage(&wizard, language, "power-meter wizard" + lang);
    test::ExpectAccessKeys(&wizard, language, "power-meter wizard" + lang);
    PowerMeterWizard model;
    for (int type : {kUnitChannels, kUnitGrouped}) {
        CUnitTypeDlg types(&wizard, model, 7);
        Choose(types.TypeBox, type);
        Check(types.ChannelsPage->ChannelsOn, true);
        types.Show();
        ASSERT_TRUE(test::AwaitShown(&types));
        const std::string where = "unit type " + std::to_string(type) + lang;
        test::ExpectLabelsFit(&types, where);
        test::ExpectButtonsInLanguage(&types, language, where);
        test::ExpectAccessKeys(&types, language, where);
        types.Hide();
    }
    wizard.Hide();
}

INSTANTIATE_TEST_SUITE_P(Languages, PowerMeterWizardLanguageTest,
                         ::testing::ValuesIn(test::kGuiLanguages), test::GuiLanguageName);

} // namespace
} // namespace qv
