// A filtered edit pasted into with Ctrl+V: only the characters the rule takes
// go in, and a paste of nothing it takes leaves the text and its selection.
#include <gtest/gtest.h>

#include "tests/gui/DisplayInput.h"
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/frame.h>
#include <wx/textctrl.h>

#include "editors/shared/EditCharsModel.h"
#include "tests/gui/PumpUntil.h"
#include "ui/TextInput.h"

namespace qv {
namespace {

TEST(TextInput, CtrlVPastesTheTakenCharactersOnly) {
    wxFrame frame(nullptr, wxID_ANY, "frame");
    auto* edit = new wxTextCtrl(&frame, wxID_ANY);
    int refused = 0;
    FilterTextInput(edit, {&AcceptsDigitChar, &KeepDigitChars, [&] { ++refused; }});
    frame.Show();
    ASSERT_TRUE(test::ActivateWindow(&frame));
    ASSERT_TRUE(test::FocusControl(edit));
    const struct {
        bool selectAll; // the paste goes over "34", else after it
        const wchar_t* clipboard;
        const char* shown; // then End and the witness 9 typed
        int refused;
    } cases[] = {
        {false, L"a1-2", "34129", 1},
        {true, L"a1-2", "129", 1},
        {true, L"56", "569", 0},
        {true, L"x y", "349", 1},
    };
    test::DisplayInput sim;
    for (const auto& c : cases) {
        SCOPED_TRACE(wxString(c.clipboard).utf8_string());
        refused = 0;
        ASSERT_TRUE(wxTheClipboard->Open());
        wxTheClipboard->SetData(new wxTextDataObject(c.clipboard));
        wxTheClipboard->Close();
        edit->ChangeValue("34");
        if (c.selectAll)
            edit->SelectAll();
        else
            edit->SetInsertionPointEnd();
        sim.Char('v', wxMOD_CONTROL);
        sim.Char(WXK_END);
        sim.Char('9');
        EXPECT_TRUE(test::PumpUntil([&] { return edit->GetValue().EndsWith("9"); }));
        EXPECT_EQ(edit->GetValue(), c.shown);
        EXPECT_EQ(refused, c.refused);
    }
}

} // namespace
} // namespace qv
