// The contact and register pages of the trigger editor, each in a plain
// dialog: their texts in every language, a walk through each that saves the
// record, and a refusal with its message and focus.
#include <gtest/gtest.h>

#include <memory>
#include <wx/dialog.h>
#include <wx/sizer.h>

#include "app/MainFrame.h"
#include "app/QuorvelApp.h"
#include "document/QuorvelDoc.h"
#include "editors/triggers/ContactTriggerPage.h"
#include "editors/triggers/RegisterTriggerPage.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/PumpUntil.h"
#include "tests/gui/UserInput.h"
#include "ui/Messages.h"

namespace qv {
namespace {

// Index of the trigger record every test here edits; SetUp turns it into a cycle trigger.
constexpr int kEdited = 3;

// Each test edits one record of the running program's document. SetUp readies the ports and gives
// that record the cycle kind with filler parameters. Open builds a page on that record inside a
// fresh host dialog. The tests save into copies of the record and compare the copies byte by byte.
class TriggerUnitPageTest : public test::StartedProgramTest {
protected:
    void SetUp() override {
        test::StartedProgramTest::SetUp();
        // Port 1 talks the area protocol, port 2 function codes.
        UnitBlock& unit = app.Document()->Blocks().unit;
        unit.SetU8(unit::PortRecordOffset(0) + portrec::kProtocol, 0);
        unit.SetU8(unit::PortRecordOffset(1) + portrec::kProtocol, 1);
        // A cycle trigger becomes the other kind: its first bytes start over.
        record().SetU8(trig::kKind, kTriggerCycle);
        // Bytes 0x22 to 0x29 are the eight parameter bytes after the kind and its spare byte.
        // Filling them with 0x77 lets the walks below show that saving another kind writes zeros
        // over every one of them.
        for (size_t b = 0x22; b < 0x2A; ++b)
            record().SetU8(b, 0x77);
        // One host per test. Open puts the page into it, and TearDown destroys it before the base
        // teardown runs.
        host = std::make_unique<wxDialog>(app.MainFrame(), wxID_ANY, "host");
    }
    // The host goes first so its pages are gone before the program stops. Pending events from that
    // destruction are then handled. The snapshot marks the document's current state as saved,
    // since SetUp and the tests changed its blocks directly.
    void TearDown() override {
        host.reset();
        test::RunPendingEvents();
        app.Document()->TakeSnapshot(kSnapshotSaved);
        test::StartedProgramTest::TearDown();
    }
    // A reference into the document's own table, so SetU8 through it changes the document. Tests
    // copy it before SaveTrigger so the page writes only into the copy.
    TriggerRecord& record() { return app.Document()->Blocks().triggers[kEdited]; }
    // The page is built on the document's trigger table and kEdited, then sized into the host.
    // Tests start checking only once the host is shown.
    template <typename Page> Page* Open() {
        const TriggerPageContext context{*app.Document(), app.Document()->Blocks().triggers,
                                         kEdited, app.Document()->CodePage()};
        auto* page = new Page(host.get(), context);
        auto* sizer = new wxBoxSizer(wxVERTICAL);
        sizer->Add(page, 1, wxEXPAND);
        host->SetSizerAndFit(sizer);
        host->Show();
        EXPECT_TRUE(test::AwaitShown(host.get()));
        return page;
    }
    // SetSelection alone sends no event, so a wxEVT_CHOICE carrying the index is sent by hand to
    // run the page's handler.
    static void Choose(wxChoice* box, int index) {
        box->SetSelection(index);
        wxCommandEvent e(wxEVT_CHOICE, box->GetId());
        e.SetEventObject(box);
        e.SetInt(index);
        box->GetEventHandler()->ProcessEvent(e);
    }
    // SetInt(1) makes the event report a checked state; callers set the control's value themselves
    // first.
    static void Click(wxWindow* control, wxEventType type) {
        wxCommandEvent e(type, control->GetId());
        e.SetEventObject(control);
        e.SetInt(1);
        control->GetEventHandler()->ProcessEvent(e);
    }
    // True when the edit takes the character typed into it on the keyboard
    // (the digit 1 after it tells when it was handled); the edit then holds
    // what it held before.
    static bool Takes(wxTextCtrl* edit, wxChar c) {
        // For example, with "10" in the edit and c = 'F', the edit shows "10F1" when the character
        // is taken and "101" when it is dropped.
        const wxString before = edit->GetValue();
        const wxString shown = test::TypedAtEnd(edit, before, c, '1');
        // ChangeValue restores the text without sending a text event, so the page reacts to
        // nothing here.
        edit->ChangeValue(before);
        return shown == before + c + '1';
    }
    // Saves into a copy of the record. The page shows nothing itself: the
    // editor shows the refusal once, with the focus on the field it names.
    Refusal SaveExpectingRefusal(CTrigDlgBase* page, TriggerRecord& saved, unsigned message) {
        // The script records any message box shown while it lives. Pending events are run before
        // the check so that a deferred message is also caught.
        test::DialogScript script;
        const Refusal refusal = page->SaveTrigger(saved);
        test::RunPendingEvents();
        EXPECT_TRUE(script.messages.empty()) << "the page showed a message of its own";
        EXPECT_EQ(refusal.messageId, message);
        return refusal;
    }
    std::unique_ptr<wxDialog> host;
};

class TriggerUnitPageLanguageTest : public TriggerUnitPageTest,
                                    public ::testing::WithParamInterface<int> {};

TEST_P(TriggerUnitPageLanguageTest, LabelsFit) {
    const int language = GetParam();
    test::ScopedGuiLanguage scoped(language);
    const std::string lang = ", language " + std::to_string(language);
    // The function-code port shows the code label and the widest lists.
    record().SetU8(trig::kKind, kTriggerContact);
    // Port 2 is the one SetUp gave the function-code protocol, so the code label is shown.
    record().SetU8(trig::kPort, 2);
    record().SetU8(trig::kContactCondition, 4);
    {
        auto* page = Open<CTrigContactDlg>();
        EXPECT_TRUE(page->CodeLabel->IsShown());
        EXPECT_EQ(page->CountUnit->GetLabel(), Res(4063));
        test::ExpectLabelsFit(host.get(), "contact page" + lang);
        // Removed so that the register page is checked alone in the same host.
        page->Destroy();
    }
    record().SetU8(trig::kKind, kTriggerRegister);
    record().SetU8(trig::kRegCompare, 1);
    record().SetU8(trig::kRegDataType, 8);
    record().SetU8(trig::kRegOption, 0);
    auto* page = Open<CTrigRegDlg>();
    EXPECT_TRUE(page->BetweenText->IsShown());
    test::ExpectLabelsFit(host.get(), "register page" + lang);
    page->OptionCheck->SetValue(true);
    // Setting the value sends no event, so the click is delivered by hand. The host is then
    // refitted to the option text it showed.
    Click(page->OptionCheck, wxEVT_CHECKBOX);
    EXPECT_TRUE(page->OptionText->IsShown());
    host->Fit();
    test::ExpectLabelsFit(host.get(), "register page with option A" + lang);
}

INSTANTIATE_TEST_SUITE_P(Languages, TriggerUnitPageLanguageTest,
                         ::testing::ValuesIn(test::kGuiLanguages), test::GuiLanguageName);

TEST_F(TriggerUnitPageTest, ContactWalkOnAnAreaPortSavesTheRecord) {
    auto* page = Open<CTrigContactDlg>();
    // Taken over from the cycle: the unit itself, no station, no count.
    EXPECT_EQ(page->PortBox->GetSelection(), 0);
    EXPECT_FALSE(page->StationBox->IsEnabled());
    EXPECT_FALSE(page->CountEdit->IsEnabled());
    EXPECT_FALSE(page->CodeLabel->IsShown());

    // Position 1 is port 1, the area-protocol port, which enables the station list with 99
    // stations.
    Choose(page->PortBox, 1);
    EXPECT_TRUE(page->StationBox->IsEnabled());
    EXPECT_EQ(page->StationBox->GetCount(), 99u);
    // List position 4 is stored as station 5, as the expected record below shows.
    Choose(page->StationBox, 4);
    Choose(page->CodeBox, 2); // "R"
    // The address is read in hex: "10" is 16, word 1 bit 0. That is why the edit also takes 'F'.
    page->AddressEdit->ChangeValue("10");
    Choose(page->ConditionBox, 4);
    EXPECT_TRUE(page->CountEdit->IsEnabled());
    EXPECT_EQ(page->CountUnit->GetLabel(), Res(4063));
    EXPECT_FALSE(Takes(page->CountEdit, 'x'));
    EXPECT_TRUE(Takes(page->CountEdit, '7'));
    EXPECT_TRUE(Takes(page->AddressEdit, 'F'));
    // The largest 32-bit count, stored as 0xFFFFFFFF.
    page->CountEdit->ChangeValue("4294967295");

    TriggerRecord saved = record();
    ASSERT_FALSE(page->SaveTrigger(saved).Refused());
    // Built from the document's record, which the save left as the cycle with its 0x77 parameters.
    // So only the kind, the zeroed parameters and the fields set here may differ.
    TriggerRecord expected = record();
    expected.SetU8(trig::kKind, kTriggerContact);
    for (size_t b = 0x22; b < 0x2A; ++b)
        expected.SetU8(b, 0);
    expected.SetU8(trig::kPort, 1);
    expected.SetU8(trig::kStation, 5);
    expected.SetU8(trig::kArea, 2);
    expected.SetU32(trig::kAddress, 16); // word 1, bit 0
    expected.SetU8(trig::kContactCondition, 4);
    expected.SetU32(trig::kContactCount, 0xFFFFFFFFu);
    EXPECT_TRUE(saved == expected);
}

// The trailing blank in "5 " makes the count invalid. The refusal names the count field, and the
// copy of the record stays unchanged.
TEST_F(TriggerUnitPageTest, ContactCountWithABlankIsRefusedOnItsEdit) {
    auto* page = Open<CTrigContactDlg>();
    page->AddressEdit->ChangeValue("10");
    Choose(page->ConditionBox, 3);
    page->CountEdit->ChangeValue("5 ");
    TriggerRecord saved = record();
    const TriggerRecord before = saved;
    const Refusal r = SaveExpectingRefusal(page, saved, kMsgContactCountInvalid);
    EXPECT_EQ(r.field, kContactCount);
    EXPECT_EQ(page->FieldWindow(r.field), page->CountEdit);
    EXPECT_TRUE(saved == before);
}

TEST_F(TriggerUnitPageTest, RegisterWalkOnAFunctionCodePortSaves64BitValues) {
    auto* page = Open<CTrigRegDlg>();
    Choose(page->PortBox, 2);
    // The function-code port offers 247 stations, against 99 on the area port.
    EXPECT_EQ(page->StationBox->GetCount(), 247u);
    EXPECT_TRUE(page->CodeLabel->IsShown());
    EXPECT_EQ(page->CodeLabel->GetLabel(), "03"); // holding registers by default
    EXPECT_FALSE(page->ChoiceBox->IsEnabled());
    // Position 9 is stored as station 10.
    Choose(page->StationBox, 9);
    page->AddressEdit->ChangeValue("FFFF");
    Choose(page->TypeBox, 8);
    EXPECT_TRUE(page->ChoiceBox->IsEnabled());
    Choose(page->OperatorBox, 2); // "<=": the first value at most the second
    EXPECT_TRUE(page->Value2Edit->IsEnabled());
    EXPECT_TRUE(page->BetweenText->IsShown());
    EXPECT_FALSE(Takes(page->Value1Edit, '-'));
    page->Value1Edit->ChangeValue("1");
    // The largest 64-bit value, stored as two 32-bit halves that are both 0xFFFFFFFF.
    page->Value2Edit->ChangeValue("18446744073709551615");
    page->ExcludedRadio->SetValue(true);
    Choose(page->ChoiceBox, 1);

    TriggerRecord saved = record();
    ASSERT_FALSE(page->SaveTrigger(saved).Refused());
    TriggerRecord expected = record();
    expected.SetU8(trig::kKind, kTriggerRegister);
    for (size_t b = 0x22; b < 0x2A; ++b)
        expected.SetU8(b, 0);
    expected.SetU8(trig::kPort, 2);
    expected.SetU8(trig::kStation, 10);
    expected.SetU8(trig::kArea, 3);
    expected.SetU32(trig::kAddress, 0xFFFF);
    expected.SetU8(trig::kRegDataType, 8);
    expected.SetU8(trig::kRegCompare, 2);
    expected.SetU8(trig::kRegExcluded, 1);
    expected.SetU32(trig::kRegValue1Low, 1);
    expected.SetU32(trig::kRegValue1High, 0);
    expected.SetU32(trig::kRegValue2Low, 0xFFFFFFFFu);
    expected.SetU32(trig::kRegValue2High, 0xFFFFFFFFu);
    expected.SetU8(0x44, 1);
    EXPECT_TRUE(saved == expected);
}

// The type list is untouched here, so the expected refusal is the value message for type 0. The
// blank in "5 " makes value 1 invalid.
TEST_F(TriggerUnitPageTest, RegisterValueWithABlankIsRefusedOnItsEdit) {
    auto* page = Open<CTrigRegDlg>();
    page->AddressEdit->ChangeValue("100");
    page->Value1Edit->ChangeValue("5 ");
    TriggerRecord saved = record();
    const TriggerRecord before = saved;
    const Refusal r = SaveExpectingRefusal(page, saved, ValueMessageOfType(0));
    EXPECT_EQ(r.field, kRegisterValue1);
    EXPECT_EQ(page->FieldWindow(r.field), page->Value1Edit);
    EXPECT_TRUE(saved == before);
}

} // namespace
} // namespace qv
