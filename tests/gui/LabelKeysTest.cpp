// Alt with the key of a label, pressed on the display, takes the keys where a
// sighted user sees them: a label over a list puts them on the list's row,
// as Tab does, and Down goes on along the rows; a label beside a line of
// fields, some of them hidden, on the first field that shows; a label whose
// fields are all hidden has no live key, looks disabled and leaves the keys
// where they were. Every label of a window that names a list or a hidden
// field is one road of the table below.
#include <gtest/gtest.h>

#include <gtk/gtk-a11y.h>
#include <gtk/gtk.h>
#include <set>
#include <string>
#include <vector>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "app/MainFrame.h"
#include "app/QuorvelApp.h"
#include "app/core/LanguageProfile.h"
#include "document/QuorvelDoc.h"
#include "editors/config/ConfigErrDlg.h"
#include "editors/config/ConfigSetDlg.h"
#include "editors/config/ConfigTimeDlg.h"
#include "editors/config/ConfigTimeModel.h"
#include "editors/datasets/DataSetDlg.h"
#include "editors/lan/LanFtpPage.h"
#include "editors/lan/LanMailPage.h"
#include "editors/lan/LanSetDlg.h"
#include "editors/mail/MailSendDlg.h"
#include "editors/recipients/RecipientDlgs.h"
#include "editors/triggers/RegisterTriggerPage.h"
#include "editors/triggers/TriggerEditDlg.h"
#include "tests/gui/AccessKeys.h"
#include "tests/gui/DisplayInput.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/PumpUntil.h"
#include "tests/gui/UserInput.h"
#include "ui/IpAddressCtrl.h"
#include "ui/ReportList.h"

namespace qv {
namespace {

// One road: the label that names `named` (its first field), and where its
// key must take the keys; null where the label has no live key.
struct Road {
    const char* what;
    wxWindow* named;
    wxWindow* lands;
};

// The key the toolkit gives the label; 0 for none.
int KeyOf(wxStaticText* label) {
    GtkWidget* widget = label ? label->GetHandle() : nullptr;
    if (!widget || !GTK_IS_LABEL(widget))
        return 0;
    const guint32 c = gdk_keyval_to_unicode(
        gdk_keyval_to_lower(gtk_label_get_mnemonic_keyval(GTK_LABEL(widget))));
    return c > 0x20 && c < 0x7F ? static_cast<int>(c) : 0;
}

// The window under `top` whose toolkit widget is `widget` (or holds it as
// the place a reader sees it: a list's rows, a multi-line text).
wxWindow* WindowOf(wxWindow* top, GtkWidget* widget) {
    for (wxWindow* child : top->GetChildren()) {
        if (child->IsTopLevel())
            continue;
        GtkWidget* own = child->GetHandle();
        if (own == widget ||
            (own && GTK_IS_SCROLLED_WINDOW(own) && gtk_bin_get_child(GTK_BIN(own)) == widget))
            return child;
        if (wxWindow* inner = WindowOf(child, widget))
            return inner;
    }
    return nullptr;
}

// Every field the label names: its key's field, and those a reader is told
// it names (the rest of its line).
std::vector<wxWindow*> FieldsNamedBy(wxWindow* top, wxStaticText* label) {
    std::vector<wxWindow*> fields;
    GtkWidget* widget = label->GetHandle();
    if (GtkWidget* first = gtk_label_get_mnemonic_widget(GTK_LABEL(widget)))
        if (wxWindow* w = WindowOf(top, first))
            fields.push_back(w);
    AtkRelationSet* relations = atk_object_ref_relation_set(gtk_widget_get_accessible(widget));
    AtkRelation* labelFor =
        relations ? atk_relation_set_get_relation_by_type(relations, ATK_RELATION_LABEL_FOR)
                  : nullptr;
    GPtrArray* targets = labelFor ? atk_relation_get_target(labelFor) : nullptr;
    for (guint i = 0; targets && i < targets->len; ++i) {
        AtkObject* target = ATK_OBJECT(g_ptr_array_index(targets, i));
        GtkWidget* field =
            GTK_IS_ACCESSIBLE(target) ? gtk_accessible_get_widget(GTK_ACCESSIBLE(target)) : nullptr;
        if (wxWindow* w = field ? WindowOf(top, field) : nullptr)
            fields.push_back(w);
    }
    if (relations)
        g_object_unref(relations);
    return fields;
}

// The labels of the window that have a key and name a list, or a field that
// is hidden now.
void CollectLabels(wxWindow* top, wxWindow* window, std::set<wxStaticText*>& found) {
    for (wxWindow* w : window->GetChildren()) {
        if (w->IsTopLevel() || !w->IsShownOnScreen())
            continue;
        CollectLabels(top, w, found);
        auto* label = wxDynamicCast(w, wxStaticText);
        if (!label || !KeyOf(label) ||
            !gtk_label_get_mnemonic_widget(GTK_LABEL(label->GetHandle())))
            continue;
        for (wxWindow* field : FieldsNamedBy(top, label))
            if (wxDynamicCast(field, ReportList) || !field->IsShown())
                found.insert(label);
    }
}

std::string TextOf(wxWindow* w) {
    auto* edit = wxDynamicCast(w, wxTextCtrl);
    return edit ? edit->GetValue().utf8_string() : std::string();
}

void ExpectRoads(wxTopLevelWindow* top, wxWindow* start, const std::vector<Road>& roads,
                 const std::string& where) {
    ASSERT_TRUE(test::ActivateWindow(top)) << where;
    // The table holds every such label the window shows.
    std::set<wxStaticText*> labels;
    CollectLabels(top, top, labels);
    for (const Road& road : roads)
        labels.erase(test::LabelNaming(top, road.named));
    for (wxStaticText* left : labels)
        ADD_FAILURE() << where << ": no road for \"" << left->GetLabel().utf8_string() << "\"";

    test::DisplayInput input;
    for (const Road& road : roads) {
        const std::string step = where + ", " + road.what;
        wxStaticText* label = test::LabelNaming(top, road.named);
        ASSERT_NE(label, nullptr) << step << ": no label names the field";
        ASSERT_TRUE(label->IsShownOnScreen()) << step;
        const int key = KeyOf(label);
        ASSERT_NE(key, 0) << step << ": the label has no key";
        ASSERT_TRUE(test::FocusControl(start)) << step;
        const std::string before = TextOf(start);
        input.Char(key, wxMOD_ALT);
        // Once the key is handled the keys are where it put them: a wait
        // would only prolong a failure.
        test::AwaitInputHandled();
        test::RunPendingEvents();
        const std::string pressed = step + ": Alt+" + static_cast<char>(key);
        GtkWidget* toplevel = top->GetHandle();
        auto focusWidget = [&] { return gtk_window_get_focus(GTK_WINDOW(toplevel)); };
        if (!road.lands) {
            EXPECT_EQ(test::FocusedControl(top), start) << pressed << " moved the keys";
            EXPECT_FALSE(gtk_widget_is_sensitive(label->GetHandle()))
                << step << ": the label of hidden fields looks live";
        } else if (auto* list = wxDynamicCast(road.lands, ReportList)) {
            // On the rows, where Tab puts the keys, not on the list's frame.
            ASSERT_EQ(focusWidget(), list->GtkGetTreeView())
                << pressed << " left the keys off the list's rows";
            ASSERT_TRUE(test::PumpUntil([&] { return list->CurrentRow() >= 0; }))
                << pressed << " reached no row";
            const long row = list->CurrentRow();
            if (row + 1 < list->GetItemCount()) {
                input.Char(WXK_DOWN);
                test::AwaitInputHandled();
                test::RunPendingEvents();
                EXPECT_TRUE(focusWidget() == list->GtkGetTreeView() &&
                            list->CurrentRow() == row + 1)
                    << step << ": Down from row " << row << " went to "
                    << (focusWidget() == list->GtkGetTreeView()
                            ? "row " + std::to_string(list->CurrentRow())
                            : std::string("another control"));
            }
        } else {
            wxWindow* focused = test::FocusedControl(top);
            EXPECT_TRUE(focused && (focused == road.lands || road.lands->IsDescendant(focused)))
                << pressed << " left the keys elsewhere";
        }
        // Wherever the keys are, a sighted user sees them there.
        wxWindow* focused = test::FocusedControl(top);
        ASSERT_NE(focused, nullptr) << step;
        EXPECT_TRUE(focused->IsShownOnScreen() && focused->IsEnabled())
            << pressed << " put the keys on a control nobody sees";
        EXPECT_EQ(TextOf(start), before) << step;
    }
}

// Turns the check box over by the keys.
void Toggle(wxCheckBox* box) {
    ASSERT_TRUE(test::FocusControl(box));
    const bool was = box->GetValue();
    test::DisplayInput().Char(WXK_SPACE);
    test::AwaitInputHandled();
    ASSERT_TRUE(test::PumpUntil([&] { return box->GetValue() != was; }));
}

// Picks the entry of the choice or list by the keys.
void Pick(wxControlWithItems* box, int entry) {
    ASSERT_TRUE(test::FocusControl(box));
    ASSERT_TRUE(test::ArrowTo(box, entry));
}

class LabelKeysTest : public test::StartedProgramTest, public ::testing::WithParamInterface<int> {
protected:
    CQuorvelDoc& Doc() { return *app.Document(); }
    std::string Where(const char* window) const {
        return std::string(window) + " in " + LanguageRegistryName(GetParam());
    }
    void TearDown() override {
        Doc().TakeSnapshot(kSnapshotSaved);
        StartedProgramTest::TearDown();
    }
};

TEST_P(LabelKeysTest, ALabelOverAListPutsTheKeysOnItsRow) {
    test::ScopedGuiLanguage language(GetParam());
    test::DialogScript none; // a box that opens fails the test at once
    {
        CMailSendDlg editor(0, Doc(), app.MainFrame());
        editor.Show();
        ExpectRoads(&editor, editor.LongTextEdit,
                    {{"the recipients", editor.RecipientList, editor.RecipientList}},
                    Where("mail editor"));
        editor.Hide();
    }
    {
        const UserTable users;
        const GroupTable groups;
        CSendGroupSetDlg editor(app.MainFrame(), Doc(), groups, users, 0);
        editor.Show();
        ExpectRoads(&editor, editor.NameEdit,
                    {{"the members", editor.MemberList, editor.MemberList}},
                    Where("send group editor"));
        editor.Hide();
    }
    {
        CConfigSetDlg dlg(app.MainFrame(), Doc());
        dlg.Show();
        Pick(dlg.CategoryList, kCategoryErr);
        ASSERT_TRUE(test::PumpUntil([&] { return dlg.CurrentCategory == kCategoryErr; }));
        auto* pane = dynamic_cast<CConfigErrDlg*>(dlg.Pane);
        ASSERT_NE(pane, nullptr);
        ExpectRoads(&dlg, pane->SwitchChecks[0],
                    {{"the recipients", pane->RecipientList, pane->RecipientList}},
                    Where("error notification"));
        dlg.Hide();
    }
}

TEST_P(LabelKeysTest, ALabelsKeyFollowsItsFieldsOnAndOffTheScreen) {
    test::ScopedGuiLanguage language(GetParam());
    test::DialogScript none; // a box that opens fails the test at once
    {
        // A contact target, as a new data set has: no data type, on or off
        // for the value.
        CDataSetDlg editor(0, Doc(), app.MainFrame());
        editor.Show();
        ASSERT_EQ(editor.KindBox->GetSelection(), 0);
        ExpectRoads(&editor, editor.NameEdit,
                    {{"the data type", editor.TypeBox, nullptr},
                     {"the value", editor.ValueEdit, editor.OnOffBox}},
                    Where("data set editor, contact"));
        Pick(editor.KindBox, 1);
        ASSERT_TRUE(test::PumpUntil([&] { return editor.TypeBox->IsShown(); }));
        ExpectRoads(&editor, editor.NameEdit,
                    {{"the data type", editor.TypeBox, editor.TypeBox},
                     {"the value", editor.ValueEdit, editor.ValueEdit}},
                    Where("data set editor, register"));
        editor.Hide();
    }
    {
        // The server's name, or its address; a POP server before sending.
        MailServerRecord& mail = Doc().Blocks().mail[0];
        mail.SetU8(mailsrv::kAuth, 1);
        CLANSetDlg dlg(app.MainFrame(), kLanPageMail, Doc());
        dlg.Show();
        auto* page = dynamic_cast<CMailSetDlg*>(dlg.ShownPage());
        ASSERT_NE(page, nullptr);
        ASSERT_FALSE(page->SmtpByIp->GetValue());
        ASSERT_FALSE(page->PopByIp->GetValue());
        ExpectRoads(&dlg, page->AddressEdit,
                    {{"the SMTP server", page->SmtpHostEdit, page->SmtpHostEdit},
                     {"the POP server", page->PopHostEdit, page->PopHostEdit}},
                    Where("LAN mail page, by name"));
        Toggle(page->SmtpByIp);
        Toggle(page->PopByIp);
        ExpectRoads(&dlg, page->AddressEdit,
                    {{"the SMTP server", page->SmtpHostEdit, page->SmtpIp},
                     {"the POP server", page->PopHostEdit, page->PopIp}},
                    Where("LAN mail page, by address"));
        dlg.Hide();
    }
    {
        CLANSetDlg dlg(app.MainFrame(), kLanPageFtp, Doc());
        dlg.Show();
        auto* ftp = dynamic_cast<CFTPSetDlg*>(dlg.ShownPage());
        ASSERT_NE(ftp, nullptr);
        ASSERT_FALSE(ftp->ByIp->GetValue());
        ExpectRoads(&dlg, ftp->TextEdit, {{"the FTP server", ftp->HostEdit, ftp->HostEdit}},
                    Where("LAN FTP page, by name"));
        Toggle(ftp->ByIp);
        ExpectRoads(&dlg, ftp->TextEdit, {{"the FTP server", ftp->HostEdit, ftp->ServerIp}},
                    Where("LAN FTP page, by address"));
        dlg.Hide();
    }
    {
        Doc().Blocks().time.SetU8(timeblk::kMode, kSyncServer);
        CConfigSetDlg dlg(app.MainFrame(), Doc());
        dlg.Show();
        Pick(dlg.CategoryList, kCategoryTime);
        ASSERT_TRUE(test::PumpUntil([&] { return dlg.CurrentCategory == kCategoryTime; }));
        auto* pane = dynamic_cast<CConfigTimeDlg*>(dlg.Pane);
        ASSERT_NE(pane, nullptr);
        ASSERT_FALSE(pane->ByAddressCheck->GetValue());
        ExpectRoads(&dlg, pane->TriggerBox, {{"the time server", pane->HostEdit, pane->HostEdit}},
                    Where("time settings, by name"));
        Toggle(pane->ByAddressCheck);
        ExpectRoads(&dlg, pane->TriggerBox,
                    {{"the time server", pane->HostEdit, pane->AddressCtrl}},
                    Where("time settings, by address"));
        dlg.Hide();
    }
    {
        // The register trigger's option stands in place of its operator.
        TriggerRecord& reg = Doc().Blocks().triggers[1];
        reg.SetU8(trig::kKind, kTriggerRegister);
        CTrigSetDlg edit(app.MainFrame(), Doc(), 1);
        edit.Show();
        auto* page = dynamic_cast<CTrigRegDlg*>(edit.Page);
        ASSERT_NE(page, nullptr);
        ASSERT_TRUE(page->OperatorBox->IsShown());
        ExpectRoads(&edit, edit.NameEdit, {{"the operator", page->OperatorBox, page->OperatorBox}},
                    Where("register trigger"));
        Toggle(page->OptionCheck);
        ASSERT_FALSE(page->OperatorBox->IsShown());
        ExpectRoads(&edit, edit.NameEdit, {{"the operator", page->OperatorBox, nullptr}},
                    Where("register trigger, option"));
        edit.Hide();
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, LabelKeysTest, ::testing::ValuesIn(test::kGuiLanguages),
                         test::GuiLanguageName);

} // namespace
} // namespace qv
