// The device editor, its register page and the station chooser in real
// windows: defaults of an empty row, moving between numbers by arrows and by
// typing, storing and inserting through a small list-page stand-in, and the
// chooser's flags.
#include <gtest/gtest.h>

#include "tests/gui/AccessKeys.h"
#include "tests/gui/DisplayInput.h"
#include <cstring>
#include <gtk/gtk.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/notebook.h>
#include <wx/radiobut.h>
#include <wx/spinbutt.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "app/MainFrame.h"
#include "app/QuorvelApp.h"
#include "document/QuorvelDoc.h"
#include "editors/devices/DeviceEditDlg.h"
#include "editors/devices/PlcRegisterPage.h"
#include "editors/devices/StationDlg.h"
#include "tests/gui/DeviceEditorFixture.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/PumpUntil.h"
#include "ui/Messages.h"

namespace qv {
namespace {

using test::Check;
using test::Choose;
using test::Click;
using test::Device;
using test::FakeListPage;
using test::NameOf;

class DeviceEditorTest : public test::DeviceEditorFixture {
protected:
    // dynamic_cast gives null when the editor shows no page or a page of another type. The tests
    // use this to tell whether the register page is shown, and they fetch it again after each
    // change, because a change of port or type can replace the page.
    CDevSet_PLCReg* RegisterPage(CDevSetDlg& editor) {
        return dynamic_cast<CDevSet_PLCReg*>(editor.Page);
    }
};

class DeviceEditorLanguageTest : public DeviceEditorTest,
                                 public ::testing::WithParamInterface<int> {};

TEST_P(DeviceEditorLanguageTest, LabelsFitAndButtonsAreInTheLanguage) {
    const int language = GetParam();
    test::ScopedGuiLanguage scoped(language);
    const std::string lang = ", language " + std::to_string(language);
    // FakeListPage wraps the document's device table and stands in for the list page. The tests
    // read its `marks`, `refreshes` and `table` to see what the editor told the page.
    FakeListPage page(Doc().Blocks().devices);
    {
        auto editor = Open(page, 0);
        test::ExpectLabelsFit(editor.get(), "device editor" + lang);
        test::ExpectButtonsInLanguage(editor.get(), language, "device editor" + lang);
        test::ExpectAccessKeys(editor.get(), language, "device editor" + lang);
        editor->Hide();
    }
    test::DialogScript script;
    // ShowModal blocks, so the checks are posted with CallAfter to run inside the chooser's modal
    // loop once it is up. Returning wxID_NONE leaves the chooser open until the Cancel click ends
    // it.
    script.Then([&](wxDialog* dialog) {
        dialog->CallAfter([&, dialog] {
            EXPECT_TRUE(test::AwaitShown(dialog));
            test::ExpectLabelsFit(dialog, "station chooser" + lang);
            test::ExpectButtonsInLanguage(dialog, language, "station chooser" + lang);
            test::ExpectAccessKeys(dialog, language, "station chooser" + lang);
            Click(dialog, wxID_CANCEL);
        });
        return wxID_NONE;
    });
    CStationDlg chooser(app.MainFrame(), Doc(), 2);
    chooser.ShowModal();
}

INSTANTIATE_TEST_SUITE_P(Languages, DeviceEditorLanguageTest,
                         ::testing::ValuesIn(test::kGuiLanguages), test::GuiLanguageName);

TEST_F(DeviceEditorTest, EmptyRowOpensWithTheDefaultsOfANewRegisterDevice) {
    FakeListPage page(Doc().Blocks().devices);
    // Row 4 is empty, so the editor opens on number 5 (row plus one) with the defaults of a new
    // register device.
    auto editor = Open(page, 4);
    EXPECT_EQ(editor->NumberEdit->GetValue(), "5");
    EXPECT_EQ(editor->NameEdit->GetValue(), "");
    EXPECT_EQ(editor->PortBox->GetSelection(), 2);
    EXPECT_EQ(editor->TypeBox->GetSelection(), 0);
    EXPECT_TRUE(editor->KindBox->IsShown());
    EXPECT_EQ(editor->KindBox->GetSelection(), 1);
    EXPECT_EQ(editor->StationText->GetValue(), "1") << "function codes need a station";
    EXPECT_TRUE(editor->StationButton->IsEnabled());
    CDevSet_PLCReg* reg = RegisterPage(*editor);
    ASSERT_NE(reg, nullptr);
    EXPECT_EQ(reg->AddressEdit->GetValue(), "0000");
    EXPECT_EQ(reg->CodeLabel->GetLabel(), "03");
    EXPECT_TRUE(reg->CodeLabel->IsShown());
    EXPECT_EQ(page.marks, (std::vector<std::pair<int, int>>{{0, 5}}));

    // The unit itself has no stations; a power meter has a page of its own.
    Choose(editor->PortBox, 0);
    EXPECT_FALSE(editor->StationButton->IsEnabled());
    EXPECT_EQ(editor->StationText->GetValue(), "");
    reg = RegisterPage(*editor);
    ASSERT_NE(reg, nullptr);
    EXPECT_FALSE(reg->CodeLabel->IsShown());
    EXPECT_EQ(reg->AddressEdit->GetValue(), "0");
    // Type 1 hides the kind box and leaves either no page or a page that is not the register page.
    Choose(editor->TypeBox, 1);
    EXPECT_FALSE(editor->KindBox->IsShown());
    EXPECT_TRUE(editor->Page == nullptr || !RegisterPage(*editor));
}

TEST_F(DeviceEditorTest, NumbersMoveByArrowsAndTypingAndStayInTheFile) {
    // Per the comment, this makes the file hold at most 150 devices, which sets the upper bound
    // the number moves below are clamped to.
    Doc().Blocks().files[0].SetU8(file::kWide64, 1); // 150 devices at most
    // Device 149 is stored in record 0, so the editor has to find it by file and number, not by
    // record position.
    Doc().Blocks().devices[0] = Device(1, 149, "Last but one");
    FakeListPage page(Doc().Blocks().devices);
    auto editor = Open(page, 147);
    // The spin event is built and processed directly to move from 148 (row 147) to 149. The name
    // and port then come from the stored device.
    wxSpinEvent up(wxEVT_SPIN, editor->NumberArrows->GetId());
    up.SetPosition(149);
    editor->NumberArrows->GetEventHandler()->ProcessEvent(up);
    EXPECT_EQ(editor->DeviceNumber, 149);
    EXPECT_EQ(editor->NameEdit->GetValue(), "Last but one");
    EXPECT_EQ(editor->PortBox->GetSelection(), 1);
    // 151 is past the file's 150 numbers and is clamped to 150. Number 150 holds nothing, so the
    // name shows empty.
    editor->MoveTo(151);
    EXPECT_EQ(editor->NumberEdit->GetValue(), "150");
    EXPECT_EQ(editor->NameEdit->GetValue(), "") << "what is not stored is dropped";

    // By keyboard alone: arrows and typed numbers with Enter.
    ASSERT_TRUE(test::FocusControl(editor->NumberEdit));
    test::DisplayInput sim;
    // Down on the number field steps from 150 back to 149.
    sim.Char(WXK_DOWN);
    EXPECT_TRUE(test::PumpUntil([&] { return editor->DeviceNumber == 149; }))
        << editor->DeviceNumber;
    const struct {
        const char* typed;
        const char* shown;
    } typed[] = {{"999", "150"}, {"0", "1"}, {"12", "12"}};
    for (const auto& t : typed) {
        // Selecting all first makes the typed text replace the old number instead of appending to
        // it.
        editor->NumberEdit->SelectAll();
        sim.Text(t.typed);
        sim.Char(WXK_RETURN);
        EXPECT_TRUE(test::PumpUntil([&] { return editor->NumberEdit->GetValue() == t.shown; }))
            << t.typed << " shows " << editor->NumberEdit->GetValue();
    }
    // Letters never reach the number field.
    editor->NumberEdit->SelectAll();
    // The letter is filtered out, so the field ends up holding only "1".
    sim.Text("a1");
    EXPECT_TRUE(test::PumpUntil([&] { return editor->NumberEdit->GetValue() == "1"; }));
}

TEST_F(DeviceEditorTest, StoringARegisterDeviceLeavesDocumentPageAndEditorEqual) {
    const DeviceRecord before = Doc().Blocks().devices[0];
    FakeListPage page(Doc().Blocks().devices);
    auto editor = Open(page, 0);
    editor->NameEdit->SetValue("Flow");
    CDevSet_PLCReg* reg = RegisterPage(*editor);
    ASSERT_NE(reg, nullptr);
    // The address is typed as "1A0" and is expected to be stored as 0x1A0.
    reg->AddressEdit->SetValue("1A0");
    Choose(reg->TypeBox, 3);
    EXPECT_TRUE(reg->OptionBox->IsEnabled());
    Check(reg->ScalingCheck, true);
    // "abc" is not a number, so the first OK below must be refused.
    reg->ScaleEdit->SetValue("abc");

    // A refused scale stores nothing and puts the focus on the scale.
    test::DialogScript script;
    // The refusal's message box is answered OK. The single message, the unchanged record and the
    // zero refreshes together show that nothing was stored.
    script.ThenEnd(wxID_OK);
    Click(editor.get(), wxID_OK);
    EXPECT_EQ(script.messages.size(), 1u);
    EXPECT_EQ(Doc().Blocks().devices[0], before);
    EXPECT_EQ(page.refreshes, 0);
    // The focus moves to the scale field through events, so the test pumps until it arrives.
    EXPECT_TRUE(test::PumpUntil([&] { return wxWindow::FindFocus() == reg->ScaleEdit; }));

    reg->ScaleEdit->SetValue("2.5");
    Click(editor.get(), wxID_OK);
    const DeviceRecord& r = Doc().Blocks().devices[0];
    EXPECT_EQ(NameOf(r), "Flow");
    EXPECT_EQ(r.U8(dev::kFile), 1);
    EXPECT_EQ(r.U16(dev::kNumber), 1);
    EXPECT_EQ(r.U8(dev::kPort), 2);
    EXPECT_EQ(r.U8(dev::kStation), 1);
    EXPECT_EQ(r.U8(dev::kArea), 3);
    EXPECT_EQ(r.U32(dev::kAddress), 0x1A0u);
    EXPECT_EQ(r.U8(dev::kDataType), 3);
    EXPECT_EQ(r.U8(dev::kScaleOn), 1);
    EXPECT_EQ(page.refreshes, 1);
    // The page's table, the editor's table and the document are all expected to hold the same
    // devices after one store.
    EXPECT_EQ(*page.table, Doc().Blocks().devices);
    EXPECT_EQ(*editor->Table, Doc().Blocks().devices);
    EXPECT_TRUE(editor->IsShown()) << "the editor stays open";

    // Storing the same number again asks first; No leaves everything.
    editor->NameEdit->SetValue("Other");
    script.ThenEnd(wxID_NO);
    Click(editor.get(), wxID_OK);
    EXPECT_EQ(NameOf(Doc().Blocks().devices[0]), "Flow");
    EXPECT_EQ(script.messages.size(), 2u);
}

// Enter stores only from OK: in a field of the editor or of its type page
// it does nothing (no store, no question), on OK it stores.
TEST_F(DeviceEditorTest, EnterInAFieldStoresNothingAndOnOkStores) {
    const DeviceRecord before = Doc().Blocks().devices[0];
    FakeListPage page(Doc().Blocks().devices);
    auto editor = Open(page, 0);
    // Activating the editor makes the simulated key events reach its fields.
    ASSERT_TRUE(test::ActivateWindow(editor.get()));
    // ChangeValue sets the text without sending a text event.
    editor->NameEdit->ChangeValue("Flow");
    CDevSet_PLCReg* reg = RegisterPage(*editor);
    ASSERT_NE(reg, nullptr);
    test::DisplayInput sim;
    {
        // A script with no steps fails on any dialog, so a message or question raised by Enter
        // would show up here.
        test::DialogScript none; // a message or question would fail here
        const struct {
            wxWindow* field;
            const char* what;
        } kFields[] = {{reg->AddressEdit, "address"},
                       {reg->TypeBox, "data type"},
                       {editor->PortBox, "port"},
                       {editor->NameEdit, "name"}};
        for (const auto& f : kFields) {
            SCOPED_TRACE(f.what);
            ASSERT_TRUE(test::FocusControl(f.field));
            sim.Char(WXK_RETURN);
            // The test waits until the key is handled and pending events have run, so a store set
            // off by Enter would already be visible at the comparison.
            test::AwaitInputHandled();
            test::RunPendingEvents();
            EXPECT_EQ(Doc().Blocks().devices[0], before);
            EXPECT_EQ(page.refreshes, 0);
        }
    }
    ASSERT_TRUE(test::FocusControl(editor->FindWindow(wxID_OK)));
    // Enter on the focused OK button stores, and the page is refreshed once.
    sim.Char(WXK_RETURN);
    EXPECT_TRUE(test::PumpUntil([&] { return page.refreshes == 1; }));
    EXPECT_EQ(NameOf(Doc().Blocks().devices[0]), "Flow");
}

// Alt with a label's key takes the keys to the field it names, from every
// kind of field, digits-only ones too, and types nothing where it started.
TEST_F(DeviceEditorTest, AltWithALabelsKeyMovesToItsFieldFromEveryKindOfField) {
    FakeListPage page(Doc().Blocks().devices);
    auto editor = Open(page, 0);
    ASSERT_TRUE(test::ActivateWindow(editor.get()));
    CDevSet_PLCReg* reg = RegisterPage(*editor);
    ASSERT_NE(reg, nullptr);
    editor->NameEdit->ChangeValue("Flow");
    reg->AddressEdit->ChangeValue("120");
    const struct {
        wxTextCtrl* from;
        const char* kind;
        wxWindow* to;
    } kRoads[] = {{reg->AddressEdit, "digits-only address", editor->NameEdit},
                  {editor->NumberEdit, "digits-only number", reg->AddressEdit},
                  {editor->NameEdit, "plain name", reg->AddressEdit}};
    test::DisplayInput sim;
    for (const auto& road : kRoads) {
        SCOPED_TRACE(road.kind);
        // The key as the window gives it: the label's, read from the window.
        wxStaticText* label = test::LabelNaming(editor.get(), road.to);
        ASSERT_NE(label, nullptr) << "no label names the field";
        wxString shown;
        // FindAccelIndex returns the position of the access key within the label with its marker
        // removed, or a negative value when there is none. For example, "&Name" gives 0 and
        // "Name", so the key is 'N'.
        const int at = wxControl::FindAccelIndex(label->GetLabel(), &shown);
        ASSERT_GE(at, 0) << label->GetLabel();
        const wxString before = road.from->GetValue();
        ASSERT_TRUE(test::FocusControl(road.from));
        const wxUniChar key = shown[static_cast<size_t>(at)];
        // The key is sent in lower case with Alt, as a user types it.
        sim.Char(wxTolower(key), wxMOD_ALT);
        test::AwaitInputHandled();
        EXPECT_TRUE(test::AwaitAfterInput([&] {
            return test::FocusedControl(editor.get()) == road.to;
        })) << "Alt+"
            << wxString(key).utf8_string() << " did not reach the field";
        // The field the keys started in is unchanged, so Alt with a letter typed nothing, even
        // into a digits-only field.
        EXPECT_EQ(road.from->GetValue(), before);
    }
}

TEST_F(DeviceEditorTest, InsertMovesTheLaterNumbersUp) {
    // Devices 1 to 3 of file 1 are placed in records 0 to 2.
    for (int n = 1; n <= 3; ++n)
        Doc().Blocks().devices[static_cast<size_t>(n - 1)] =
            Device(1, n, ("D" + std::to_string(n)).c_str());
    Doc().SetStationFlagsFromDevice(Doc().Blocks().devices, 2, 1);
    FakeListPage page(Doc().Blocks().devices);
    auto editor = Open(page, 1);
    EXPECT_EQ(editor->NameEdit->GetValue(), "D2");
    editor->NameEdit->SetValue("New");
    // Insert stores "New" at number 2 and moves D2 and D3 up one number each. The loop checks the
    // name and the number of every record.
    Click(editor.get(), editor->InsertButton->GetId());
    const DeviceTable& d = Doc().Blocks().devices;
    const char* names[] = {"D1", "New", "D2", "D3"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(NameOf(d[static_cast<size_t>(i)]), names[i]);
        EXPECT_EQ(d[static_cast<size_t>(i)].U16(dev::kNumber), i + 1);
    }
    EXPECT_EQ(*page.table, d);
}

TEST_F(DeviceEditorTest, NameTakesNoCommaOrQuoteAndTabOrderFollowsTheFields) {
    FakeListPage page(Doc().Blocks().devices);
    auto editor = Open(page, 0);
    ASSERT_TRUE(test::FocusControl(editor->NameEdit));
    test::DisplayInput sim;
    sim.Text("ab,c");
    EXPECT_TRUE(test::PumpUntil([&] { return editor->NameEdit->GetValue() == "abc"; }))
        << editor->NameEdit->GetValue();
    // LastBalloon holds the message id of the last balloon the editor showed.
    EXPECT_EQ(editor->LastBalloon, kMsgDeviceNameCharacter);
    EXPECT_EQ(wxWindow::FindFocus(), editor->NameEdit) << "a balloon leaves the focus";

    // An empty name is refused by a balloon, not a message box.
    editor->NameEdit->SetValue("");
    // It is reset to 0, so the check below can only see a balloon raised by this OK.
    editor->LastBalloon = 0;
    test::DialogScript script;
    Click(editor.get(), wxID_OK);
    EXPECT_EQ(editor->LastBalloon, kMsgDeviceNameMissing);
    EXPECT_TRUE(script.messages.empty());

    // The order of the children is taken as the tab order; `at` gives a window's position in that
    // list.
    std::vector<wxWindow*> order;
    for (wxWindow* w : editor->GetChildren())
        order.push_back(w);
    auto at = [&](wxWindow* w) { return std::find(order.begin(), order.end(), w) - order.begin(); };
    const std::vector<wxWindow*> expected = {
        editor->NumberEdit,  editor->NameEdit,      editor->PortBox, editor->TypeBox,
        editor->KindBox,     editor->StationButton, editor->Page,    editor->FindWindow(wxID_OK),
        editor->InsertButton};
    // Each field must come before the next one in the expected list.
    for (size_t i = 1; i < expected.size(); ++i)
        EXPECT_LT(at(expected[i - 1]), at(expected[i])) << "tab order position " << i;
}

TEST_F(DeviceEditorTest, StationChooserWritesFlagsOnlyOnOk) {
    const StationList before = Doc().stationFlags;
    test::DialogScript script;
    // Cancel after changes writes nothing.
    script.Then([&](wxDialog* dialog) {
        auto* chooser = dynamic_cast<CStationDlg*>(dialog);
        dialog->CallAfter([&, chooser] {
            EXPECT_EQ(chooser->Tabs->GetPageCount(), 3u);
            EXPECT_FALSE(chooser->AllRadio->IsEnabled());
            EXPECT_TRUE(chooser->Boxes[0][1]->GetValue()) << "station 1 offered first";
            Click(chooser->RowButtons[0][2], chooser->RowButtons[0][2]->GetId());
            Click(chooser, wxID_CANCEL);
        });
        return wxID_NONE;
    });
    // OK with nothing chosen is refused; then station 150 and row 20-29.
    script.Then([&](wxDialog* dialog) {
        auto* chooser = dynamic_cast<CStationDlg*>(dialog);
        dialog->CallAfter([&, chooser] {
            Check(chooser->Boxes[0][1], false);
            Click(chooser, wxID_OK);
            EXPECT_TRUE(chooser->IsModal());
            Check(chooser->Boxes[1][50], true);
            wxButton* row = chooser->RowButtons[0][2];
            Click(row, row->GetId());
            EXPECT_TRUE(chooser->Boxes[0][25]->GetValue());
            Click(chooser, wxID_OK);
        });
        return wxID_NONE;
    });
    // This third step answers the message of the refusal raised during the second showing.
    script.ThenEnd(wxID_OK); // the refusal's message
    {
        // Each chooser lives in its own block, so it is destroyed before the next one is built.
        CStationDlg chooser(app.MainFrame(), Doc(), 2);
        chooser.ShowModal();
    }
    EXPECT_EQ(Doc().stationFlags, before);
    {
        CStationDlg chooser(app.MainFrame(), Doc(), 2);
        chooser.ShowModal();
    }
    EXPECT_EQ(script.Pending(), 0u);
    // StationList is indexed by station number; only 150 and 20 to 29 are expected to be set.
    StationList expected{};
    expected[150] = 1;
    for (int n = 20; n <= 29; ++n)
        expected[static_cast<size_t>(n)] = 1;
    EXPECT_EQ(Doc().stationFlags, expected);

    // Port 1 with the area protocol and all stations: the boxes are disabled.
    Doc().stationFlags = StationList{};
    // On port 1 with flag 0 set, the chooser is expected to start with All selected, its tabs
    // disabled and a single tab.
    Doc().stationFlags[0] = 1;
    // The state is read right after construction, without ShowModal.
    CStationDlg all(app.MainFrame(), Doc(), 1);
    EXPECT_TRUE(all.AllRadio->GetValue());
    EXPECT_FALSE(all.Tabs->IsEnabled());
    EXPECT_EQ(all.Tabs->GetPageCount(), 1u);
}

} // namespace
} // namespace qv
