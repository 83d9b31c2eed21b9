// A filtered edit pasted into with Ctrl+V: only the characters the rule takes
// go in, and a paste of nothing it takes leaves the text and its selection.
#include <gtest/gtest.h>

#include "tests/gui/DisplayInput.h"
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/frame.h>
#include <wx/textctrl.h>

#include <wx/button.h>
#include <wx/sizer.h>

#include "document/EditChars.h"
#include "editors/shared/FileNameEdit.h"
#include "editors/shared/PortChoiceControls.h"
#include "tests/gui/PumpUntil.h"
#include "ui/IpAddressCtrl.h"
#include "ui/TextInput.h"

namespace qv {
namespace {

TEST(TextInput, CtrlVPastesTheTakenCharactersOnly) {
    wxFrame frame(nullptr, wxID_ANY, "frame");
    auto* edit = new wxTextCtrl(&frame, wxID_ANY);
    int refused = 0;
    // The arguments are a test for each typed character, a filter for pasted text and a callback
    // counted on refusal; the table shows one refusal per paste, since "a1-2" drops two characters
    // but counts 1.
    FilterTextInput(edit, {&AcceptsDigitChar, &KeepDigitChars, [&] { ++refused; }});
    frame.Show();
    ASSERT_TRUE(test::ActivateWindow(&frame));
    ASSERT_TRUE(test::FocusControl(edit));
    // Example: "a1-2" pasted after "34" keeps only 1 and 2, giving "3412", then "34129"; "x y"
    // over a selected "34" keeps nothing, so "34" stays with its selection, End clears it, and the
    // result is "349".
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
        // The count is reset so each case is judged on its own paste.
        refused = 0;
        ASSERT_TRUE(wxTheClipboard->Open());
        wxTheClipboard->SetData(new wxTextDataObject(c.clipboard));
        wxTheClipboard->Close();
        // ChangeValue sets the text without raising a text-changed event.
        edit->ChangeValue("34");
        if (c.selectAll)
            edit->SelectAll();
        else
            edit->SetInsertionPointEnd();
        sim.Char('v', wxMOD_CONTROL);
        sim.Char(WXK_END);
        sim.Char('9');
        // Waiting for the trailing 9 shows that the paste and End were handled before the value is
        // compared.
        EXPECT_TRUE(test::PumpUntil([&] { return edit->GetValue().EndsWith("9"); }));
        EXPECT_EQ(edit->GetValue(), c.shown);
        EXPECT_EQ(refused, c.refused);
    }
}

// Alt with a letter reaches the window's access key from every kind of field
// the editors have, and types nothing into the field.
TEST(TextInput, AltWithALetterPressesTheAccessKeyFromEveryKindOfField) {
    wxFrame frame(nullptr, wxID_ANY, "frame");
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* button = new wxButton(&frame, wxID_ANY, "&Go");
    int pressed = 0;
    button->Bind(wxEVT_BUTTON, [&](wxCommandEvent&) { ++pressed; });
    // Each field is added to the column in the order it is made, so the frame's fit takes all of
    // them.
    const auto field = [&] {
        auto* edit = new wxTextCtrl(&frame, wxID_ANY);
        column->Add(edit);
        return edit;
    };
    wxTextCtrl* plain = field();
    wxTextCtrl* digits = field();
    FilterTextInput(digits, {&AcceptsDigitChar, &KeepDigitChars});
    wxTextCtrl* hex = field();
    FilterEdit(hex, [] { return CharClass::Hex; });
    wxTextCtrl* number = field();
    FilterEdit(number, [] { return CharClass::DecimalNumber; });
    wxTextCtrl* fileName = field();
    RefuseFileNameCharacters(fileName);
    auto* address = new IpAddressCtrl(&frame, wxID_ANY);
    column->Add(address);
    column->Add(button);
    frame.SetSizerAndFit(column);
    frame.Show();
    ASSERT_TRUE(test::ActivateWindow(&frame));
    const struct {
        wxWindow* field;
        const char* kind;
    } kFields[] = {{plain, "plain"},        {digits, "digits"},
                   {hex, "hexadecimal"},    {number, "decimal number"},
                   {fileName, "file name"}, {address->GetChildren()[0], "address part"}};
    test::DisplayInput sim;
    for (const auto& f : kFields) {
        SCOPED_TRACE(f.kind);
        ASSERT_TRUE(test::FocusControl(f.field));
        const int before = pressed;
        // Alt+G matches the access key that "&Go" marks on the button.
        sim.Char('g', wxMOD_ALT);
        test::AwaitInputHandled();
        EXPECT_TRUE(test::PumpUntil([&] { return pressed == before + 1; }))
            << "Alt+G did not reach the button";
        // The value is checked only for fields that are text controls, so that a typed g would
        // show up here.
        if (auto* edit = wxDynamicCast(f.field, wxTextCtrl)) {
            EXPECT_EQ(edit->GetValue(), "");
        }
    }
}

} // namespace
} // namespace qv
