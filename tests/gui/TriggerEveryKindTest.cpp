// From the ribbon, one trigger of each kind is made through the list and the
// editor; saving and opening the file again keeps the records byte for byte.
#include <gtest/gtest.h>

#include "tests/gui/DisplayInput.h"
#include <algorithm>
#include <cstring>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/msgdlg.h>
#include <wx/radiobut.h>
#include <wx/textctrl.h>

#include "app/MainFrame.h"
#include "document/CommandIds.h"
#include "document/QuorvelDoc.h"
#include "editors/triggers/CombinationTriggerPage.h"
#include "editors/triggers/ContactTriggerPage.h"
#include "editors/triggers/CycleTriggerPage.h"
#include "editors/triggers/DateTriggerPage.h"
#include "editors/triggers/RegisterTriggerPage.h"
#include "editors/triggers/TriggerEditDlg.h"
#include "editors/triggers/TriggerListDlg.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/PumpUntil.h"
#include "ui/QVListCtrl.h"

namespace qv {
namespace {

// Sends a button event straight to the button's handler, without real input. A missing id fails
// the test, and the ASSERT returns only from this function.
void Click(wxWindow* dialog, int id) {
    wxWindow* button = dialog->FindWindow(id);
    ASSERT_NE(button, nullptr) << id;
    wxCommandEvent click(wxEVT_BUTTON, id);
    click.SetEventObject(button);
    // ProcessEvent runs the handler at once, so an OK that ends a modal loop has run when Click
    // returns.
    button->GetEventHandler()->ProcessEvent(click);
}

// A user's choice in a box: the selection, then the box's event.
void Choose(wxChoice* box, int index) {
    // The selection is set first, so a handler that reads GetSelection sees the new value; SetInt
    // carries it as well.
    box->SetSelection(index);
    wxCommandEvent e(wxEVT_CHOICE, box->GetId());
    e.SetEventObject(box);
    e.SetInt(index);
    box->GetEventHandler()->ProcessEvent(e);
}

// Focus first, as a click into the field would do; SetValue then replaces the whole text.
void Type(wxTextCtrl* edit, const char* text) {
    edit->SetFocus();
    edit->SetValue(text);
}

// Fills the page of `kind` as a user would.
void FillPage(CTrigDlgBase* page, int kind) {
    // A null page fails here and returns; the casts below are not checked.
    ASSERT_NE(page, nullptr) << "kind " << kind;
    switch (kind) {
    case kTriggerCycle: {
        auto* p = dynamic_cast<CTrigCycleDlg*>(page);
        p->FreeRadio->SetValue(true);
        // The second unit radio; together with "15" it is checked later as kCycleUnit 1 and
        // kCycleMinutes 15.
        p->UnitRadio[1]->SetValue(true);
        Type(p->PeriodEdit, "15");
        break;
    }
    case kTriggerDate: {
        auto* p = dynamic_cast<CTrigDateDlg*>(page);
        Choose(p->RepeatList, kRepeatEveryDay);
        Choose(p->HourList, 6);
        Choose(p->MinuteList, 30);
        break;
    }
    case kTriggerContact: {
        auto* p = dynamic_cast<CTrigContactDlg*>(page);
        Choose(p->PortBox, 0);
        Choose(p->CodeBox, 0);
        Type(p->AddressEdit, "12"); // word 1, bit 2
        Choose(p->ConditionBox, 0);
        break;
    }
    case kTriggerRegister: {
        auto* p = dynamic_cast<CTrigRegDlg*>(page);
        Choose(p->PortBox, 0);
        Choose(p->CodeBox, 0);
        Type(p->AddressEdit, "40");
        Choose(p->TypeBox, 0);
        Choose(p->OperatorBox, 0);
        // Checked later as kRegValue1Low 250.
        Type(p->Value1Edit, "250");
        break;
    }
    case kTriggerCombination: {
        auto* p = dynamic_cast<CTrigCombiDlg*>(page);
        // Rows 0 and 1 are the triggers this same walk made before the combination, because the
        // list edits rows in kind order.
        Choose(p->FirstList, 0);
        Choose(p->OperatorList, 1);
        Choose(p->SecondList, 1);
        break;
    }
    }
}

class TriggerEveryKindTest : public test::StartedProgramTest {};

TEST_F(TriggerEveryKindTest, MadeFromTheRibbonAndKeptBySaveAndOpen) {
    CQuorvelDoc& doc = *app.Document();
    test::DialogScript script;
    std::vector<std::string> problems;
    // Advanced once per editor that opens. The list edits row kind - 1 for each kind in order, so
    // the n-th editor is given the n-th kind.
    int nextKind = kTriggerCycle;
    // One answer serves every dialog: the list, each editor and any message.
    const test::DialogScript::Answer answer = [&](wxDialog* dialog) -> int {
        // The list's work is posted with CallAfter and wxID_NONE is returned, so the list runs
        // modally and the posted work drives it from inside its own loop.
        if (auto* list = dynamic_cast<CTrigselDlg*>(dialog)) {
            dialog->CallAfter([&, list] {
                // Each EditRow opens a modal editor, which the next entry of the script answers;
                // false counts as a problem.
                for (int kind = kTriggerCycle; kind <= kTriggerCombination; ++kind)
                    if (!list->EditRow(kind - 1))
                        problems.push_back("editor of kind " + std::to_string(kind) +
                                           " stored nothing");
                // OK on the list after all five editors ends the command.
                Click(list, wxID_OK);
            });
            return wxID_NONE;
        }
        if (auto* edit = dynamic_cast<CTrigSetDlg*>(dialog)) {
            // The kind is taken when the editor appears, before CallAfter, so each posted call
            // keeps its own.
            const int kind = nextKind++;
            dialog->CallAfter([&, edit, kind] {
                edit->NameEdit->SetValue(wxString::Format("Kind %d", kind));
                Choose(edit->KindBox, kind);
                FillPage(edit->Page, kind);
                Click(edit, wxID_OK);
                if (edit->IsModal()) { // refused: leave rather than hang
                    problems.push_back("kind " + std::to_string(kind) + " refused");
                    Click(edit, wxID_CANCEL);
                }
            });
            return wxID_NONE;
        }
        // Any other dialog is a problem and is answered with OK.
        problems.push_back("unexpected dialog");
        return wxID_OK;
    };
    // Twelve answers: more than the list and five editors need, leaving spares for messages.
    for (int i = 0; i < 12; ++i)
        script.Then(answer);

    ASSERT_TRUE(app.MainFrame()->StateOf(cmd::kTriggerSelect).enabled);
    // The whole walk happens inside this call, and the checks below run after it returns.
    app.MainFrame()->RunCommand(cmd::kTriggerSelect);

    for (const std::string& p : problems)
        ADD_FAILURE() << p;
    for (const std::string& m : script.messages)
        ADD_FAILURE() << "message: " << m;
    const TriggerTable made = doc.Blocks().triggers;
    for (int kind = kTriggerCycle; kind <= kTriggerCombination; ++kind) {
        const TriggerRecord& r = made[kind - 1];
        EXPECT_EQ(r.U8(trig::kKind), kind);
        // The first six bytes of the record are the name, "Kind n" for a one-digit n.
        const std::string name(reinterpret_cast<const char*>(r.data()), 6);
        EXPECT_EQ(name, "Kind " + std::to_string(kind));
    }
    EXPECT_EQ(made[0].U8(trig::kCycleUnit), 1); // minutes
    EXPECT_EQ(made[0].U8(trig::kCycleMinutes), 15);
    EXPECT_EQ(made[1].U8(trig::kDateRepeat), kRepeatEveryDay);
    EXPECT_EQ(made[1].U8(trig::kDateHour), 6);
    EXPECT_EQ(made[1].U8(trig::kDateMinute), 30);
    // "12" typed as word 1, bit 2 is stored as 1 * 16 + 2 = 18.
    EXPECT_EQ(made[2].U32(trig::kAddress), 1u * 16 + 2);
    EXPECT_EQ(made[3].U32(trig::kAddress), 40u);
    EXPECT_EQ(made[3].U32(trig::kRegValue1Low), 250u);
    EXPECT_EQ(made[4].U8(trig::kCombiFirst), 0);
    EXPECT_EQ(made[4].U8(trig::kCombiSecond), 1);
    EXPECT_EQ(made[4].U8(trig::kCombiOperator), 1);

    const std::string path = dir + "/every-kind.qv";
    ASSERT_EQ(doc.SaveSettingsFile(path), 0);
    // The table is cleared in memory, so the load has to supply every byte that is compared.
    doc.Blocks().triggers = TriggerTable{};
    ASSERT_EQ(doc.LoadSettingsFile(path), kFileOk);
    // The whole table is compared byte for byte, so any field the save or load changes shows up.
    EXPECT_EQ(std::memcmp(&doc.Blocks().triggers, &made, sizeof made), 0);
    doc.TakeSnapshot(kSnapshotSaved);
}

// The enabled controls under `parent` that Tab should reach: of a group of
// radio buttons only the chosen one (arrows move within the group).
void EnabledControls(wxWindow* parent, std::vector<wxWindow*>& out) {
    // Recurses through every shown, enabled child; a hidden or disabled window is skipped together
    // with its children.
    for (wxWindow* child : parent->GetChildren()) {
        if (!child->IsShown() || !child->IsEnabled())
            continue;
        if (auto* radio = dynamic_cast<wxRadioButton*>(child); radio && !radio->GetValue())
            continue;
        // A container that does not accept the focus is still searched for children that do.
        if (child->AcceptsFocus())
            out.push_back(child);
        EnabledControls(child, out);
    }
}

// A real Tab key from the name walks through the header, every enabled
// control of the kind's page and then the buttons, for every kind.
TEST_F(TriggerEveryKindTest, TabWalksTheHeaderThePageAndTheButtons) {
    // Built directly, without the list; each kind is chosen in turn on this same dialog.
    CTrigSetDlg edit(app.MainFrame(), *app.Document(), 0);
    ASSERT_TRUE(test::ActivateWindow(&edit));
    test::DisplayInput keys;
    for (int kind = kTriggerCycle; kind <= kTriggerCombination; ++kind) {
        Choose(edit.KindBox, kind);
        ASSERT_NE(edit.Page, nullptr);
        // Every kind's walk starts from the name field.
        ASSERT_TRUE(test::FocusControl(edit.NameEdit)) << kind;
        std::vector<wxWindow*> walk{edit.NameEdit};
        // At most 40 Tabs. The walk ends when the focus does not move or comes back to a control
        // already seen.
        for (int step = 0; step < 40; ++step) {
            wxWindow* from = walk.back();
            keys.Char(WXK_TAB);
            wxWindow* now = nullptr;
            // Up to 1 s per Tab for the focus to leave `from`; on timeout `now` may still be
            // `from`.
            test::PumpUntil(
                [&] {
                    now = test::FocusedControl(&edit);
                    return now && now != from;
                },
                1000);
            ASSERT_NE(now, nullptr) << "focus lost after " << walk.size() << ", kind " << kind;
            // `now == from` means the Tab did not move the focus within the limit.
            if (now == from || std::find(walk.begin(), walk.end(), now) != walk.end())
                break;
            walk.push_back(now);
        }
        // A control's place in the walk, or `end` (walk.size()) when it was never reached.
        auto at = [&](wxWindow* w) {
            return static_cast<long>(std::find(walk.begin(), walk.end(), w) - walk.begin());
        };
        const auto end = static_cast<long>(walk.size());
        std::vector<wxWindow*> pageControls;
        EnabledControls(edit.Page, pageControls);
        ASSERT_FALSE(pageControls.empty()) << kind;
        // `last` starts at the kind box's place, so every page control must come after it, in
        // child order.
        long last = at(edit.KindBox);
        EXPECT_LT(last, end) << "kind box, kind " << kind;
        for (wxWindow* control : pageControls) {
            const long i = at(control);
            EXPECT_LT(i, end) << control->GetClassInfo()->GetClassName()
                              << " is never reached, kind " << kind;
            EXPECT_GT(i, last) << "page controls out of order, kind " << kind;
            // max keeps `last` rising even after a failed order check, so one misplaced control
            // does not hide later ones.
            last = std::max(last, i);
        }
        // OK must come after every page control and must itself be reached.
        EXPECT_GT(at(edit.FindWindow(wxID_OK)), last) << kind;
        EXPECT_LT(at(edit.FindWindow(wxID_OK)), end) << kind;
        // Every control the focus reached must be enabled.
        for (wxWindow* w : walk)
            EXPECT_TRUE(w->IsEnabled()) << "a disabled control took the focus, kind " << kind;
    }
}

} // namespace
} // namespace qv
