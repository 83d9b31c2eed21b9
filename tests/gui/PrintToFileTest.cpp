// Print to File through GTK's print dialog writes the chosen file the way a
// save does, as a person's unprivileged account: a link another user put at
// the name in a shared folder is refused with Save's words, and a file that
// is replaced keeps its owner, group and mode, in PDF and PostScript alike;
// nothing the program wrote for it stays beside the file.
#include <gtest/gtest.h>

#include <algorithm>
#include <gtk/gtk.h>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "app/core/LanguageProfile.h"
#include "document/QuorvelDoc.h"
#include "tests/core/ChildProcess.h"
#include "tests/core/DocFixtures.h"
#include "tests/core/FolderEntries.h"
#include "tests/gui/ActingAsUser.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/PaperPrint.h"
#include "ui/Messages.h"

namespace qv {
namespace {

constexpr unsigned kStrNamedPlantedLink = 48450;
constexpr gid_t kSharedGroup = 4713; // the user's and the other user's

std::vector<uint8_t> Bytes(const std::string& text) {
    return {text.begin(), text.end()};
}

// GTK's print dialog asks before it names a file that is there already:
// the user answers that they want it replaced.
class ReplaceAnswer {
public:
    ReplaceAnswer() : source_(g_timeout_add(20, Answer, this)) {}
    ~ReplaceAnswer() { g_source_remove(source_); }
    ReplaceAnswer(const ReplaceAnswer&) = delete;
    ReplaceAnswer& operator=(const ReplaceAnswer&) = delete;
    int asked = 0;

private:
    static gboolean Answer(gpointer p) {
        GList* tops = gtk_window_list_toplevels();
        for (GList* t = tops; t; t = t->next) {
            if (!GTK_IS_MESSAGE_DIALOG(t->data) || !gtk_widget_get_visible(GTK_WIDGET(t->data)))
                continue;
            for (int response : {GTK_RESPONSE_ACCEPT, GTK_RESPONSE_YES, GTK_RESPONSE_OK})
                if (GtkWidget* button =
                        gtk_dialog_get_widget_for_response(GTK_DIALOG(t->data), response)) {
                    ++static_cast<ReplaceAnswer*>(p)->asked;
                    gtk_button_clicked(GTK_BUTTON(button));
                    break;
                }
        }
        g_list_free(tops);
        return G_SOURCE_CONTINUE;
    }
    guint source_;
};

class PrintToFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!test::CanActAsAnotherUser())
            GTEST_SKIP() << "needs root to act as the user and the other user";
        ASSERT_EQ(chmod(temp.path().c_str(), 0755), 0);
    }

    // A folder below the test's own, owned by root and the shared group.
    std::string Folder(const std::string& name, mode_t mode) {
        const std::string folder = temp.File(name);
        EXPECT_EQ(mkdir(folder.c_str(), 0700), 0);
        EXPECT_EQ(chown(folder.c_str(), 0, kSharedGroup), 0);
        EXPECT_EQ(chmod(folder.c_str(), mode), 0);
        return folder;
    }

    // Prints the report to `file` as the user; the program's box, when
    // `told`, is answered with OK and its text kept in script.messages.
    bool PrintAsUser(const std::string& file, const std::string& format, bool told) {
        script.messages.clear();
        script.Then([](wxDialog*) { return wxID_NONE; }); // the print job's own run
        if (told)
            script.ThenEnd(wxID_OK);
        bool printed = false;
        {
            const test::ActingAsUser user(test::kUserId, {kSharedGroup});
            EXPECT_TRUE(user.Ok());
            const ReplaceAnswer replace;
            if (user.Ok()) {
                test::PaperRequest request;
                request.pdf = file;
                request.format = format;
                printed = test::PrintOnPaper(report, request);
            }
        }
        test::RunPendingEvents();
        EXPECT_EQ(script.Pending(), 0u);
        return printed;
    }

    test::ScopedGuiLanguage language{kLangJapanese};
    test::TempDir temp;
    test::DialogScript script;
    CQuorvelDoc doc{kCodePageJapanese};
    std::shared_ptr<const report::Report> report =
        std::make_shared<const report::Report>(doc.Blocks(), kCodePageJapanese, L"Settings.qv");
};

TEST_F(PrintToFileTest, ALinkAnotherUserPutAtTheNameIsRefusedAsSaveRefusesIt) {
    const std::string home = Folder("home", 0755);
    ASSERT_EQ(chown(home.c_str(), test::kUserId, test::kUserId), 0);
    const std::string victim = home + "/mine.pdf";
    test::WriteBytes(victim, Bytes("the user's own file"));
    ASSERT_EQ(chown(victim.c_str(), test::kUserId, test::kUserId), 0);
    ASSERT_EQ(chmod(victim.c_str(), 0644), 0);
    struct Row {
        const char* what;
        mode_t mode;
    } rows[] = {{"group", 02770}, {"sticky", 01777}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const std::string folder = Folder(row.what, row.mode);
        const std::string name = folder + "/report.pdf";
        ASSERT_EQ(symlink(victim.c_str(), name.c_str()), 0);
        ASSERT_EQ(lchown(name.c_str(), test::kOtherUserId, test::kOtherUserId), 0);
        EXPECT_FALSE(PrintAsUser(name, "pdf", true));
        ASSERT_EQ(script.messages.size(), 1u);
        const wxString message = wxString::FromUTF8(script.messages[0]);
        // The link met is named, with who planted it.
        EXPECT_NE(message.Find(wxString::Format(Res(kStrNamedPlantedLink), wxString::FromUTF8(name),
                                                std::to_string(test::kOtherUserId))),
                  wxNOT_FOUND)
            << script.messages[0];
        EXPECT_EQ(test::ReadBytes(victim), Bytes("the user's own file"));
        char target[4096] = {};
        EXPECT_EQ(readlink(name.c_str(), target, sizeof target - 1),
                  static_cast<ssize_t>(victim.size()));
        EXPECT_EQ(test::FolderEntries(folder), std::vector<std::string>{"report.pdf"});
    }
}

TEST_F(PrintToFileTest, AReplacedFileKeepsItsOwnerGroupAndMode) {
    struct Row {
        const char* format;
        const char* name;
        uid_t owner;
        mode_t mode;
        const char* starts;
    } rows[] = {
        {"pdf", "own.pdf", test::kUserId, 0640, "%PDF"},
        // Another user's file the group may write stays theirs.
        {"ps", "theirs.ps", test::kOtherUserId, 0664, "%!PS"},
    };
    const std::string folder = Folder("shared", 02770);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.format);
        const std::string file = folder + "/" + row.name;
        test::WriteBytes(file, Bytes("old"));
        ASSERT_EQ(chown(file.c_str(), row.owner, kSharedGroup), 0);
        ASSERT_EQ(chmod(file.c_str(), row.mode), 0);
        const std::vector<std::string> before = test::FolderEntries(folder);
        EXPECT_TRUE(PrintAsUser(file, row.format, false));
        EXPECT_TRUE(script.messages.empty()) << script.messages.front();
        struct stat st {};
        ASSERT_EQ(lstat(file.c_str(), &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode));
        EXPECT_EQ(st.st_uid, row.owner);
        EXPECT_EQ(st.st_gid, kSharedGroup);
        EXPECT_EQ(st.st_mode & 07777, row.mode);
        const std::vector<uint8_t> written = test::ReadBytes(file);
        EXPECT_EQ(
            std::string(written.begin(), written.begin() + std::min<size_t>(4, written.size())),
            row.starts);
        EXPECT_EQ(test::FolderEntries(folder), before);
    }
}

} // namespace
} // namespace qv
