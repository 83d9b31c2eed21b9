// Alt with a label's access key, pressed on the display, moves the keys to
// the field the label names, from every kind of field a window has: one that
// takes digits only, an address part, a spin field, a password, a field shown
// only. The field left keeps its text: the letter is typed nowhere.
#include <gtest/gtest.h>

#include <gtk/gtk.h>
#include <memory>
#include <string>
#include <vector>
#include <wx/choice.h>
#include <wx/spinctrl.h>
#include <wx/textctrl.h>

#include "app/MainFrame.h"
#include "app/QuorvelApp.h"
#include "app/core/LanguageProfile.h"
#include "online/FtpClientDlg.h"
#include "online/LanLinkDlg.h"
#include "online/PasswordDlg.h"
#include "online/StatusWnd.h"
#include "tests/gui/DisplayInput.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/PumpUntil.h"
#include "tests/gui/SimulatedUnit.h"
#include "ui/IpAddressCtrl.h"
#include "view/ReportMarginsDlg.h"

namespace qv {
namespace {

// The key of the label that names the field, as the toolkit reads it; 0
// where no label names it or its key is no character of the keyboard.
int AccessKeyOf(wxWindow* field) {
    // The key starts as VoidSymbol so the loop stops at the first label that gives one; a field
    // that no label names keeps VoidSymbol, which maps to 0 below.
    guint keyval = GDK_KEY_VoidSymbol;
    // GTK hands back a new list of the labels linked to this field, and only the list itself is
    // freed afterwards.
    GList* labels = gtk_widget_list_mnemonic_labels(field->GetHandle());
    for (GList* l = labels; l && keyval == GDK_KEY_VoidSymbol; l = l->next)
        if (GTK_IS_LABEL(l->data))
            keyval = gtk_label_get_mnemonic_keyval(GTK_LABEL(l->data));
    g_list_free(labels);
    // The key is lowered before conversion, so a label keyed on 'C' yields 'c' (0x63), which lies
    // inside 0x21..0x7E and is returned; VoidSymbol converts to 0 and a key outside that range
    // gives 0 too.
    const guint32 c = gdk_keyval_to_unicode(gdk_keyval_to_lower(keyval));
    return c > 0x20 && c < 0x7F ? static_cast<int>(c) : 0;
}

// The text is compared before and after the keystroke; any other kind of field gives an empty
// string, so its check always passes.
std::string TextOf(wxWindow* field) {
    if (auto* edit = wxDynamicCast(field, wxTextCtrl))
        return edit->GetValue().utf8_string();
    if (auto* spin = wxDynamicCast(field, wxSpinCtrl))
        return std::to_string(spin->GetValue());
    return {};
}

// One road: the keys start in `from`, Alt and each field's key send them to
// the field.
struct Road {
    // Names the starting field in failure messages; `start` is the field that holds the keys, and
    // `to` pairs each target's name with its field.
    const char* from;
    wxWindow* start;
    std::vector<std::pair<const char*, wxWindow*>> to;
};

// For each target of each road: focus the start, note its text, send Alt with the target's key
// through the display, then wait until the keys sit in the target and check that the start's text
// is unchanged.
void ExpectAltReaches(wxTopLevelWindow* top, const std::vector<Road>& roads,
                      const std::string& where) {
    // Keys pressed on the display reach only the active window.
    ASSERT_TRUE(test::ActivateWindow(top)) << where;
    test::DisplayInput input;
    for (const Road& road : roads) {
        for (const auto& [name, field] : road.to) {
            const std::string step = where + ", from " + road.from + " to " + name;
            // A failed ASSERT here returns from this helper only, so the remaining roads of the
            // window are skipped.
            ASSERT_TRUE(road.start->IsShownOnScreen() && field->IsShownOnScreen()) << step;
            ASSERT_TRUE(field->IsEnabled()) << step;
            const int key = AccessKeyOf(field);
            ASSERT_NE(key, 0) << step << ": no label gives the field a key";
            // The focus goes back to the start before each target, since the previous step moved
            // it away.
            ASSERT_TRUE(test::FocusControl(road.start)) << step;
            const std::string before = TextOf(road.start);
            input.Char(key, wxMOD_ALT);
            test::AwaitInputHandled();
            EXPECT_TRUE(test::AwaitAfterInput([&] {
                wxWindow* focused = test::FocusedControl(top);
                // A descendant also counts, since a field made of parts, such as the address
                // control, passes the keys on to one of its children.
                return focused && (focused == field || field->IsDescendant(focused));
            })) << step
                << ": Alt+" << static_cast<char>(key) << " left the keys elsewhere";
            // Had the letter been typed into the start field, its text would differ here.
            EXPECT_EQ(TextOf(road.start), before) << step;
        }
    }
}

class AltKeyFieldsTest : public test::SimulatedUnitTest, public ::testing::WithParamInterface<int> {
protected:
    std::string Where(const char* window) const {
        return std::string(window) + " in " + LanguageRegistryName(GetParam());
    }
};

TEST_P(AltKeyFieldsTest, FromDigitsAndAddressFieldsInTheLinkSettings) {
    // The labels, and so their keys, are built in the language under test while this object lives.
    test::ScopedGuiLanguage language(GetParam());
    CLANPortDlg dlg(app.MainFrame());
    dlg.Show();
    // Two roads: from the port to four fields, and back to the port from the unit address.
    ExpectAltReaches(
        &dlg,
        {{"the port (digits only)",
          dlg.PortText,
          {{"the PC address", dlg.PcAddressText},
           {"the unit address", dlg.UnitAddressText},
           {"the send time-out", dlg.SendTimeoutBox},
           {"the connect time-out", dlg.ConnectTimeoutBox}}},
         {"the unit address (digits and dots)", dlg.UnitAddressText, {{"the port", dlg.PortText}}}},
        Where("LAN link settings"));
}

TEST_P(AltKeyFieldsTest, FromAnAddressPartAndATextInTheUnitFiles) {
    test::ScopedGuiLanguage language(GetParam());
    StartUnit(); // a LAN link: the address row shows
    // The dialog lives on the heap and ends through Destroy; the pending events then let the
    // toolkit delete it.
    auto* dlg = new CFtpClientDlg(app.GetTopWindow());
    dlg->Show();
    ExpectAltReaches(dlg,
                     {{"an address part (digits only)",
                       dlg->AddressCtrl->GetChildren()[0],
                       {{"the user name", dlg->UserText}, {"the password", dlg->PasswordText}}},
                      {"the user name", dlg->UserText, {{"the address", dlg->AddressCtrl}}}},
                     Where("unit files"));
    dlg->Destroy();
    test::RunPendingEvents();
}

TEST_P(AltKeyFieldsTest, FromASpinFieldInThePageSetup) {
    test::ScopedGuiLanguage language(GetParam());
    // The dialog opens with default margins.
    CReportMarginsDlg dlg(app.MainFrame(), report::Margins());
    dlg.Show();
    ExpectAltReaches(&dlg,
                     {{"the left margin",
                       dlg.Field(report::kMarginLeft),
                       {{"the paper size", dlg.PaperField()},
                        {"the orientation", dlg.OrientationField()},
                        {"the top margin", dlg.Field(report::kMarginTop)},
                        {"the right margin", dlg.Field(report::kMarginRight)},
                        {"the bottom margin", dlg.Field(report::kMarginBottom)}}},
                      {"the bottom margin",
                       dlg.Field(report::kMarginBottom),
                       {{"the left margin", dlg.Field(report::kMarginLeft)}}}},
                     Where("page setup"));
}

TEST_P(AltKeyFieldsTest, FromPasswordsAndFieldsShownOnly) {
    test::ScopedGuiLanguage language(GetParam());
    {
        CPasswordDlg dlg(app.MainFrame(), *app.Document());
        dlg.Show();
        ExpectAltReaches(
            &dlg,
            {{"the current password",
              dlg.CurrentText,
              {{"the new password", dlg.NewText}, {"the repeated password", dlg.RepeatText}}},
             {"the repeated password",
              dlg.RepeatText,
              {{"the current password", dlg.CurrentText}}}},
            Where("unit password"));
    }
    StartUnit();
    CStatusWnd wnd(app.MainFrame(), app.Document());
    wnd.Show();
    ExpectAltReaches(&wnd,
                     {{"the error (shown only)",
                       wnd.ErrorText,
                       {{"the MAC address", wnd.MacText},
                        {"the third counter", wnd.CounterTexts[2]},
                        {"the writer", wnd.WriteUserText}}}},
                     Where("unit status"));
    wnd.Hide();
}

// Each test runs once per GUI language, named by that language.
INSTANTIATE_TEST_SUITE_P(Languages, AltKeyFieldsTest, ::testing::ValuesIn(test::kGuiLanguages),
                         test::GuiLanguageName);

} // namespace
} // namespace qv
