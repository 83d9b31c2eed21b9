// GTK's file and folder choosers speak the interface language, whatever the
// desktop's language is: their buttons carry the program's own words, and
// the rest of them (places, column titles, labels) GTK's words in the
// interface language.
#include <gtest/gtest.h>

#include <cstdlib>
#include <gtk/gtk.h>
#include <optional>
#include <set>
#include <wx/dirdlg.h>
#include <wx/filedlg.h>

#include "app/MainFrame.h"
#include "app/core/LanguageProfile.h"
#include "app/core/ToolkitLanguage.h"
#include "document/CommandIds.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/PumpUntil.h"
#include "ui/FileDialogButtons.h"
#include "ui/FileDialogs.h"
#include "ui/Messages.h"
#include "ui/StdButtons.h"

namespace qv {
namespace {

// What the GTK button of a response shows.
wxString ButtonLabel(wxDialog& dialog, int response) {
    GtkWidget* button =
        gtk_dialog_get_widget_for_response(GTK_DIALOG(dialog.GetHandle()), response);
    const char* label = button ? gtk_button_get_label(GTK_BUTTON(button)) : nullptr;
    return label ? wxString::FromUTF8(label) : wxString("(none)");
}

// Every text a GTK dialog holds, shown or not: labels, button labels and
// the titles of list columns, without their mnemonic marks.
class GtkTexts {
public:
    explicit GtkTexts(GtkWidget* dialog) { Visit(dialog); }
    std::set<wxString> texts;
    std::set<wxString> columnTitles;

private:
    static wxString Plain(const char* text) {
        wxString plain = wxString::FromUTF8(text ? text : "");
        plain.Replace("_", "");
        return plain;
    }
    void Visit(GtkWidget* widget) {
        if (GTK_IS_LABEL(widget))
            texts.insert(Plain(gtk_label_get_text(GTK_LABEL(widget))));
        if (GTK_IS_BUTTON(widget) && gtk_button_get_label(GTK_BUTTON(widget)))
            texts.insert(Plain(gtk_button_get_label(GTK_BUTTON(widget))));
        if (GTK_IS_TREE_VIEW(widget)) {
            GList* list = gtk_tree_view_get_columns(GTK_TREE_VIEW(widget));
            for (GList* node = list; node; node = node->next)
                columnTitles.insert(
                    Plain(gtk_tree_view_column_get_title(GTK_TREE_VIEW_COLUMN(node->data))));
            g_list_free(list);
        }
        if (GTK_IS_CONTAINER(widget))
            gtk_container_forall(
                GTK_CONTAINER(widget),
                [](GtkWidget* child, gpointer self) { static_cast<GtkTexts*>(self)->Visit(child); },
                this);
    }
};

// GTK's own words in English that a chooser shows: on its buttons, in its
// places list, over its file list and beside its name field.
const char* const kGtkEnglish[] = {
    "Cancel",
    "Open",
    "Select",
    "Save",
    "Name",
    "Size",
    "Type",
    "Modified",
    "Home",
    "Desktop",
    "Recent",
    "Starred",
    "Other Locations",
    "Trash",
    "Location:",
    "Name:",
    "Save in folder:",
    "Create Folder",
};

class FileDialogButtonsTest : public ::testing::TestWithParam<int> {};

TEST_P(FileDialogButtonsTest, CancelAndOpenOrSaveAreInTheInterfaceLanguage) {
    test::ScopedGuiLanguage language(GetParam());
    for (const long style : {long(wxFD_OPEN | wxFD_FILE_MUST_EXIST), long(wxFD_SAVE)}) {
        wxFileDialog dialog(nullptr, wxEmptyString, wxEmptyString, wxEmptyString, "*.qv|*.qv",
                            style);
        LabelFileDialogButtons(dialog);
        const wxString accept = Res(style & wxFD_SAVE ? kStrSaveButton : kStrOpenButton);
        EXPECT_EQ(ButtonLabel(dialog, -6), GtkMnemonics(StdButtonLabel(wxID_CANCEL)));
        EXPECT_EQ(ButtonLabel(dialog, -3), GtkMnemonics(accept));
        EXPECT_FALSE(accept.empty());
    }
}

// The download folder chooser and the file dialogs, opened as the program
// opens them: in Japanese and Chinese none of GTK's English words is left;
// in English they are there (so the walk sees them).
TEST_P(FileDialogButtonsTest, ChoosersOpenInTheInterfaceLanguage) {
    const int lang = GetParam();
    test::ScopedGuiLanguage language(lang);
    struct Chooser {
        const char* what;
        std::unique_ptr<wxDialog> dialog;
    };
    std::vector<Chooser> choosers;
    choosers.push_back({"folder chooser",
                        std::make_unique<wxDirDialog>(nullptr, "", wxGetHomeDir(),
                                                      wxDD_DEFAULT_STYLE | wxDD_DIR_MUST_EXIST)});
    for (const long style : {long(wxFD_OPEN | wxFD_FILE_MUST_EXIST), long(wxFD_SAVE)}) {
        auto file =
            std::make_unique<wxFileDialog>(nullptr, "", wxGetHomeDir(), "", "*.qv|*.qv", style);
        LabelFileDialogButtons(*file);
        choosers.push_back({style & wxFD_SAVE ? "save dialog" : "open dialog", std::move(file)});
    }
    for (Chooser& c : choosers) {
        const std::string where = std::string(c.what) + " in " + LanguageRegistryName(lang);
        c.dialog->Show();
        ASSERT_TRUE(test::AwaitShown(c.dialog.get())) << where;
        const GtkTexts gtk(c.dialog->GetHandle());
        ASSERT_FALSE(gtk.columnTitles.empty()) << where << ": no file list found";
        if (lang == kLangEnglish) {
            EXPECT_TRUE(gtk.columnTitles.count("Name")) << where;
            EXPECT_TRUE(gtk.texts.count("Cancel")) << where;
            EXPECT_TRUE(gtk.texts.count("Other Locations")) << where;
        } else {
            for (const char* english : kGtkEnglish) {
                EXPECT_FALSE(gtk.texts.count(english)) << where << ": " << english;
                EXPECT_FALSE(gtk.columnTitles.count(english)) << where << ": " << english;
            }
        }
        c.dialog->Hide();
    }
}

// The program started in a language gives GTK that language: its Open
// dialog, as the ribbon command builds it, holds none of GTK's English words
// in Japanese and Chinese.
class ProgramFileDialogTest : public ::testing::TestWithParam<int> {
protected:
    CQuorvelApp& app = wxGetApp();
    std::string dir;
    std::optional<std::string> languageBefore;

    void SetUp() override {
        if (const char* before = std::getenv("LANGUAGE"))
            languageBefore = before;
        dir = test::PrepareStartInLanguage(GetParam());
        test::DialogScript none;
        ASSERT_TRUE(app.StartUp({dir + "/a.qv"}));
        ASSERT_EQ(app.languageIndex, GetParam());
        ASSERT_TRUE(test::AwaitShown(app.MainFrame()));
    }
    void TearDown() override {
        SetFileDialogAnswer(nullptr);
        if (app.MainFrame())
            app.MainFrame()->Close(true);
        app.Reset();
        test::RunPendingEvents();
        test::RemoveTree(dir);
        SetMessageLanguages(languageBefore ? languageBefore->c_str() : nullptr);
    }
};

TEST_P(ProgramFileDialogTest, TheOpenDialogSpeaksTheLanguageTheProgramStartedIn) {
    std::optional<GtkTexts> seen;
    SetFileDialogAnswer([&](const wxFileDialog& dialog) {
        seen.emplace(dialog.GetHandle());
        return std::string();
    });
    app.MainFrame()->RunCommand(cmd::kFileOpen);
    ASSERT_TRUE(seen) << "no file dialog";
    ASSERT_FALSE(seen->columnTitles.empty()) << "no file list found";
    if (GetParam() == kLangEnglish) {
        EXPECT_TRUE(seen->columnTitles.count("Name"));
        return;
    }
    for (const char* english : kGtkEnglish) {
        EXPECT_FALSE(seen->texts.count(english)) << english;
        EXPECT_FALSE(seen->columnTitles.count(english)) << english;
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, ProgramFileDialogTest, ::testing::ValuesIn(test::kGuiLanguages),
                         test::GuiLanguageName);

INSTANTIATE_TEST_SUITE_P(Languages, FileDialogButtonsTest, ::testing::ValuesIn(test::kGuiLanguages),
                         test::GuiLanguageName);

TEST(GtkMnemonics, AmpersandsBecomeUnderscores) {
    EXPECT_EQ(GtkMnemonics("&Open"), "_Open");
    EXPECT_EQ(GtkMnemonics(wxString::FromUTF8("開く(&O)")), wxString::FromUTF8("開く(_O)"));
    EXPECT_EQ(GtkMnemonics("R&&D_x"), "R&D__x");
}

} // namespace
} // namespace qv
