// The program's message boxes in a real window: their buttons in the order of
// the dialogs' own rows (No, Cancel, then OK or Yes rightmost), the default
// button holding the focus so that Enter answers it, Escape and the close box
// answering Cancel (or No in a box without Cancel), the editors' questions
// defaulting to the answer that changes nothing, and long texts wrapped.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>
#include <wx/button.h>
#include <wx/frame.h>
#include <wx/sizer.h>
#include <wx/stattext.h>

#include "document/MessageType.h"
#include "editors/devices/DeviceEditorModel.h"
#include "editors/devices/DeviceListModel.h"
#include "editors/triggers/TriggerListModel.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/PumpUntil.h"
#include "ui/BoxQuestions.h"
#include "ui/DlgBase.h"
#include "ui/Messages.h"

namespace qv {
namespace {

// One row of the table below: a message box type and what its buttons, its default and its keys
// must be. SCOPED_TRACE prints `what` so that a failing row can be told apart.
struct BoxCase {
    const char* what;
    unsigned type;
    // Zero makes the first test skip the dialog half of the row after the box is hidden.
    long dialogFlags;       // the same buttons on a dialog's row; 0: no such row
    std::vector<int> order; // left to right
    // A wxID of a button: it must be the box's default item and hold the focus. The test with
    // Enter and Escape also expects it in each recorded focus.
    int defaultId;
    // These answers are kId values returned by ShowMessage, not the wxID values of the buttons
    // they answer.
    int enterAnswer;
    int escapeAnswer; // also the close box's
};

// No always stands leftmost and Yes rightmost, with Cancel between them when there is one.
const std::vector<int> kNoYes{wxID_NO, wxID_YES};
const std::vector<int> kNoCancelYes{wxID_NO, wxID_CANCEL, wxID_YES};
const std::vector<int> kCancelOk{wxID_CANCEL, wxID_OK};

// The Retry/Cancel row has no dialog counterpart. Its Retry button is expected under wxID_OK in
// the box, while ShowMessage answers kIdRetry.
const BoxCase kBoxes[] = {
    {"OK", kMbOk, wxOK, {wxID_OK}, wxID_OK, kIdOk, kIdOk},
    {"OK/Cancel", kMbOkCancel, wxOK | wxCANCEL, kCancelOk, wxID_OK, kIdOk, kIdCancel},
    {"OK/Cancel, Cancel the default", kMbOkCancel | kMbDefButton2,
     wxOK | wxCANCEL | wxCANCEL_DEFAULT, kCancelOk, wxID_CANCEL, kIdCancel, kIdCancel},
    {"Yes/No", kMbYesNo | kMbIconQuestion, wxYES_NO, kNoYes, wxID_YES, kIdYes, kIdNo},
    {"Yes/No, No the default", kMbYesNo | kMbDefButton2, wxYES_NO | wxNO_DEFAULT, kNoYes, wxID_NO,
     kIdNo, kIdNo},
    {"Yes/No/Cancel", kMbYesNoCancel, wxYES_NO | wxCANCEL, kNoCancelYes, wxID_YES, kIdYes,
     kIdCancel},
    {"Yes/No/Cancel, No the default", kMbYesNoCancel | kMbDefButton2,
     wxYES_NO | wxCANCEL | wxNO_DEFAULT, kNoCancelYes, wxID_NO, kIdNo, kIdCancel},
    {"Yes/No/Cancel, Cancel the default", kMbYesNoCancel | kMbIconQuestion | kMbDefButton3,
     wxYES_NO | wxCANCEL | wxCANCEL_DEFAULT, kNoCancelYes, wxID_CANCEL, kIdCancel, kIdCancel},
    {"Retry/Cancel", kMbRetryCancel, 0, kCancelOk, wxID_OK, kIdRetry, kIdCancel},
};

// Only direct children that are wxButton are taken, in the order GetChildren gives them. A button
// inside a child panel would be missed.
std::vector<wxButton*> Buttons(wxWindow* top) {
    std::vector<wxButton*> buttons;
    for (wxWindow* child : top->GetChildren())
        if (auto* b = wxDynamicCast(child, wxButton))
            buttons.push_back(b);
    return buttons;
}

std::vector<int> Ids(const std::vector<wxButton*>& buttons) {
    std::vector<int> ids;
    for (wxButton* b : buttons)
        ids.push_back(b->GetId());
    return ids;
}

// The sort compares screen positions, so the window must be shown and laid out first. That is why
// each caller shows and activates or awaits the window before this call.
std::vector<int> LeftToRight(wxWindow* top) {
    std::vector<wxButton*> buttons = Buttons(top);
    std::sort(buttons.begin(), buttons.end(), [](wxButton* a, wxButton* b) {
        return a->GetScreenPosition().x < b->GetScreenPosition().x;
    });
    return Ids(buttons);
}

// Children are tabbed through in the order they were made.
std::vector<int> TabOrder(wxWindow* top) {
    return Ids(Buttons(top));
}

TEST(MessageBoxKeys, ButtonsStandInTheDialogsOrderWithTheDefaultFocused) {
    test::ScopedGuiLanguage english;
    wxFrame frame(nullptr, wxID_ANY, "frame");
    for (const BoxCase& c : kBoxes) {
        SCOPED_TRACE(c.what);
        // The box is shown without a modal loop, so its layout, default item and focus can be read
        // directly.
        auto box = BuildMessageBox(c.type, "text");
        box->Show();
        // The box must be activated so that the focus can land on a control inside it.
        ASSERT_TRUE(test::ActivateWindow(box.get()));
        EXPECT_EQ(LeftToRight(box.get()), c.order);
        EXPECT_EQ(TabOrder(box.get()), c.order) << "Tab goes from left to right";
        ASSERT_NE(box->GetDefaultItem(), nullptr);
        EXPECT_EQ(box->GetDefaultItem()->GetId(), c.defaultId);
        // Enter presses the focused button: the default must hold the focus.
        EXPECT_TRUE(test::PumpUntil([&] {
            // Focus arrives through events after activation, so the check polls rather than
            // reading the focus once.
            wxWindow* focus = test::FocusedControl(box.get());
            return focus && focus->GetId() == c.defaultId;
        }));
        box->Hide();
        if (!c.dialogFlags)
            continue;

        // The same buttons built by the dialog base's own row, so the box's order can be compared
        // with a real dialog.
        CDlgBase dlg(354, nullptr, &frame, "dialog");
        auto* column = new wxBoxSizer(wxVERTICAL);
        column->Add(new wxStaticText(&dlg, wxID_ANY, "text"), 0, wxALL, 10);
        column->Add(dlg.CreateButtons(c.dialogFlags), 0, wxEXPAND | wxALL, 10);
        // Fitting lays the row out, giving the buttons the positions LeftToRight sorts by.
        dlg.SetSizerAndFit(column);
        dlg.Show();
        ASSERT_TRUE(test::AwaitShown(&dlg));
        EXPECT_EQ(LeftToRight(&dlg), c.order) << "the dialog's own row";
        EXPECT_EQ(TabOrder(&dlg), c.order);
        ASSERT_NE(dlg.GetDefaultItem(), nullptr);
        EXPECT_EQ(dlg.GetDefaultItem()->GetId(), c.defaultId);
    }
}

TEST(MessageBoxKeys, EnterAnswersTheDefaultEscapeAndTheCloseBoxNeverAct) {
    test::ScopedGuiLanguage english;
    for (const BoxCase& c : kBoxes) {
        SCOPED_TRACE(c.what);
        test::DialogScript script;
        // Each step is queued before its ShowMessage call, because ShowMessage does not return
        // until the box is answered.
        script.ThenPress(WXK_RETURN);
        EXPECT_EQ(ShowMessage(c.type, "text"), c.enterAnswer) << "Enter";
        script.ThenPress(WXK_ESCAPE);
        EXPECT_EQ(ShowMessage(c.type, "text"), c.escapeAnswer) << "Escape";
        script.ThenCloseBox();
        EXPECT_EQ(ShowMessage(c.type, "text"), c.escapeAnswer) << "the close box";
        // Zero pending means every queued key and close was used by a box.
        EXPECT_EQ(script.Pending(), 0u);
        // Only the two key presses record the focused button; the close box adds no entry. The
        // expected vector therefore holds the default id twice.
        EXPECT_EQ(script.focused, (std::vector<int>{c.defaultId, c.defaultId}));
    }
}

// Every Yes of an editor's question stores at once what no Cancel takes back.
TEST(MessageBoxKeys, EditorQuestionsDefaultToTheAnswerThatChangesNothing) {
    test::ScopedGuiLanguage english;
    BoxQuestions questions;
    test::DialogScript script;
    // Enter and Escape must both give the answer that changes nothing, since the default is that
    // answer.
    for (int key : {WXK_RETURN, WXK_ESCAPE}) {
        SCOPED_TRACE(key);
        script.ThenPress(key);
        EXPECT_FALSE(questions.AskYesNo(kMsgOverwriteDevice));
        script.ThenPress(key);
        EXPECT_FALSE(questions.AskOkCancel(kMsgDeleteTriggers));
        script.ThenPress(key);
        EXPECT_EQ(questions.AskYesNoCancel(kMsgDeleteRenumber), YesNoCancel::Cancel);
    }
    script.ThenCloseBox();
    EXPECT_EQ(questions.AskYesNoCancel(kMsgDeleteRenumber), YesNoCancel::Cancel);
    script.ThenClick(wxID_NO);
    EXPECT_EQ(questions.AskYesNoCancel(kMsgDeleteRenumber), YesNoCancel::No);
    script.ThenClick(wxID_YES);
    EXPECT_EQ(questions.AskYesNoCancel(kMsgDeleteRenumber), YesNoCancel::Yes);
    // Traced: each key adds No for AskYesNo, then Cancel for AskOkCancel and Cancel for
    // AskYesNoCancel, which makes six entries. The close box and the two clicks record nothing.
    EXPECT_EQ(script.focused, (std::vector<int>{wxID_NO, wxID_CANCEL, wxID_CANCEL, wxID_NO,
                                                wxID_CANCEL, wxID_CANCEL}));
    EXPECT_EQ(script.Pending(), 0u);
}

TEST(MessageBoxText, LongLinesBreakBetweenWordsAndBetweenChineseOrJapaneseCharacters) {
    wxFrame frame(nullptr, wxID_ANY, "frame");
    // Pixels, measured with the frame's font through GetTextExtent.
    const int width = 300;
    // Chinese and Japanese closing punctuation, which must never open a line.
    const wxString closing = L"、。，．）」』】？！：；";
    const wxString texts[] = {
        "The settings are also written, one data set per further station, into the data "
        "sets below this one, and some of them are in use. Overwrite them?",
        L"接点アドレスが正しくありません。ワード番号に続けてビット番号を 16 進数 1 桁 (0 ～ F) "
        L"で入力するか、ファンクションコードの場合は 16 進数 4 桁以内で入力してください。",
        L"触点地址无效。请输入字编号，后接一位十六进制位编号 (0 到 F)；使用功能码时，请输入不超过 "
        L"4 "
        L"位的十六进制数。",
    };
    for (const wxString& text : texts) {
        SCOPED_TRACE(text.utf8_string());
        const wxString wrapped = WrapMessageText(frame, text, width);
        // An escape character of '\0' keeps backslashes in the text as they are while splitting.
        const wxArrayString lines = wxSplit(wrapped, '\n', '\0');
        // More than two lines proves each sample was actually wrapped at this width.
        EXPECT_GT(lines.size(), 2u);
        for (const wxString& line : lines) {
            EXPECT_LE(frame.GetTextExtent(line).x, width) << line;
            ASSERT_FALSE(line.empty());
            EXPECT_EQ(closing.Find(line[0]), wxNOT_FOUND) << "begins with a closing mark: " << line;
            EXPECT_NE(line[0], ' ');
            EXPECT_NE(line.Last(), ' ');
        }
        // Nothing lost but the spaces where a line ends.
        wxString joined = wrapped, plain = text;
        joined.Replace("\n", "");
        joined.Replace(" ", "");
        plain.Replace(" ", "");
        // Removing every space from both sides lets the comparison ignore the spaces dropped at
        // line breaks. Any other lost or added character still fails.
        EXPECT_EQ(joined, plain);
    }
    // A CRLF pair becomes a single newline, and a short line comes back unchanged, with its % and
    // & kept as written.
    EXPECT_EQ(WrapMessageText(frame, "Short.\r\nTwo lines.", width), "Short.\nTwo lines.");
    EXPECT_EQ(WrapMessageText(frame, "One line of 100% & more", width), "One line of 100% & more");
}

} // namespace
} // namespace qv
