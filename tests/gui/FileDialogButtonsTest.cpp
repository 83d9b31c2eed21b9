// GTK's file and folder choosers speak the interface language, whatever the
// desktop's language is: their buttons carry the program's own words, and
// the rest of them (places, column titles, labels) GTK's words in the
// interface language.
#include <gtest/gtest.h>

#include <cstdlib>
#include <dlfcn.h>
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

template <class F> F Gtk(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_DEFAULT, name));
}

// What the GTK button of a response shows.
wxString ButtonLabel(wxDialog& dialog, int response) {
    using WidgetForResponse = void* (*)(void*, int);
    using GetLabel = const char* (*)(void*);
    const auto forResponse = Gtk<WidgetForResponse>("gtk_dialog_get_widget_for_response");
    const auto getLabel = Gtk<GetLabel>("gtk_button_get_label");
    if (!forResponse || !getLabel)
        return "(no GTK)";
    void* button = forResponse(dialog.GetHandle(), response);
    const char* label = button ? getLabel(button) : nullptr;
    return label ? wxString::FromUTF8(label) : wxString("(none)");
}

// Every text a GTK dialog holds, shown or not: labels, button labels and
// the titles of list columns, without their mnemonic marks.
class GtkTexts {
public:
    explicit GtkTexts(void* dialog) {
        if (!forall || !isA || !containerType || !labelType || !buttonType || !treeType ||
            !labelText || !buttonLabel || !columns || !columnTitle || !listFree)
            return;
        Visit(dialog);
    }
    std::set<wxString> texts;
    std::set<wxString> columnTitles;

private:
    using TypeOf = unsigned long (*)();
    using IsA = int (*)(void*, unsigned long);
    using Forall = void (*)(void*, void (*)(void*, void*), void*);
    using Text = const char* (*)(void*);
    using List = void* (*)(void*);
    using Free = void (*)(void*);
    struct ListNode {
        void* data;
        ListNode* next;
        ListNode* prev;
    };

    Forall forall = Gtk<Forall>("gtk_container_forall");
    IsA isA = Gtk<IsA>("g_type_check_instance_is_a");
    TypeOf containerType = Gtk<TypeOf>("gtk_container_get_type");
    TypeOf labelType = Gtk<TypeOf>("gtk_label_get_type");
    TypeOf buttonType = Gtk<TypeOf>("gtk_button_get_type");
    TypeOf treeType = Gtk<TypeOf>("gtk_tree_view_get_type");
    Text labelText = Gtk<Text>("gtk_label_get_text");
    Text buttonLabel = Gtk<Text>("gtk_button_get_label");
    List columns = Gtk<List>("gtk_tree_view_get_columns");
    Text columnTitle = Gtk<Text>("gtk_tree_view_column_get_title");
    Free listFree = Gtk<Free>("g_list_free");

    static wxString Plain(const char* text) {
        wxString plain = wxString::FromUTF8(text ? text : "");
        plain.Replace("_", "");
        return plain;
    }
    void Visit(void* widget) {
        if (isA(widget, labelType()))
            texts.insert(Plain(labelText(widget)));
        if (isA(widget, buttonType()) && buttonLabel(widget))
            texts.insert(Plain(buttonLabel(widget)));
        if (isA(widget, treeType())) {
            void* list = columns(widget);
            for (auto* node = static_cast<ListNode*>(list); node; node = node->next)
                columnTitles.insert(Plain(columnTitle(node->data)));
            listFree(list);
        }
        if (isA(widget, containerType()))
            forall(
                widget, [](void* child, void* self) { static_cast<GtkTexts*>(self)->Visit(child); },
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
        std::system(("rm -rf '" + dir + "'").c_str());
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
