// Print to File through GTK's print dialog writes the chosen file the way a
// save does, as a person's unprivileged account: a link another user put at
// the name in a shared folder is refused with Save's words, a file that is
// replaced keeps its owner, group and mode, and a colleague's file that
// could only be written over in place is refused; nothing the program wrote
// for it stays beside the file, nor what a killed print left there.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <gtk/gtk.h>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "app/core/LanguageProfile.h"
#include "document/QuorvelDoc.h"
#include "document/ResText.h"
#include "document/StringTable.h"
#include "document/UnreplacedFileText.h"
#include "platform/FileReplace.h"
#include "platform/ScratchFolder.h"
#include "platform/Utf8.h"
#include "tests/core/ChildProcess.h"
#include "tests/core/DocFixtures.h"
#include "tests/core/FolderEntries.h"
#include "tests/gui/ActingAsUser.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/PaperPrint.h"
#include "ui/Messages.h"

namespace qv {
namespace {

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
    const std::string folder = Folder("shared", 02770);
    const std::string file = folder + "/own.pdf";
    test::WriteBytes(file, Bytes("old"));
    ASSERT_EQ(chown(file.c_str(), test::kUserId, kSharedGroup), 0);
    ASSERT_EQ(chmod(file.c_str(), 0640), 0);
    const std::vector<std::string> before = test::FolderEntries(folder);
    EXPECT_TRUE(PrintAsUser(file, "pdf", false));
    EXPECT_TRUE(script.messages.empty()) << script.messages.front();
    struct stat st {};
    ASSERT_EQ(lstat(file.c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode));
    EXPECT_EQ(st.st_uid, test::kUserId);
    EXPECT_EQ(st.st_gid, kSharedGroup);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    const std::vector<uint8_t> written = test::ReadBytes(file);
    EXPECT_EQ(std::string(written.begin(), written.begin() + std::min<size_t>(4, written.size())),
              "%PDF");
    EXPECT_EQ(test::FolderEntries(folder), before);
}

// A colleague's file the team may write could only be written over in
// place (it cannot be given back to them), which a print cut short would
// tear: it is refused, its owner named, and stays whole, in a team's folder
// and in a sticky team folder the colleague owns (mode 1770), in PostScript
// and PDF alike. The scratch folder a print killed midway left there goes
// with the next print into that folder.
TEST_F(PrintToFileTest, AColleaguesFileStaysWholeAndAKilledPrintsFolderGoes) {
    struct Row {
        const char* what;
        mode_t mode;
        uid_t folderOwner;
        const char* format;
        const char* name;
    } rows[] = {
        {"team", 02770, 0, "ps", "theirs.ps"},
        {"sticky", 01770, test::kOtherUserId, "pdf", "team.pdf"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const std::string folder = Folder(row.what, row.mode);
        ASSERT_EQ(chown(folder.c_str(), row.folderOwner, kSharedGroup), 0);
        ASSERT_EQ(chmod(folder.c_str(), row.mode), 0);
        const std::string file = folder + "/" + row.name;
        test::WriteBytes(file, Bytes("old"));
        ASSERT_EQ(chown(file.c_str(), test::kOtherUserId, kSharedGroup), 0);
        ASSERT_EQ(chmod(file.c_str(), 0664), 0);
        // A print into the folder killed while its file was half written.
        const test::ChildEnd killed = test::RunAsUserInGroups(test::kUserId, {kSharedGroup}, [&] {
            const int parent = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
            ScratchFolder scratch;
            if (parent < 0 || scratch.Make(parent, TemporaryPrefixFor(file)) != 0)
                return 1;
            const int fd = ::openat(scratch.Fd(), row.name, O_WRONLY | O_CREAT, 0600);
            if (fd < 0 || ::write(fd, "%PDF-1.5", 8) != 8)
                return 2;
            ::raise(SIGKILL);
            return 3;
        });
        ASSERT_TRUE(killed.finished);
        ASSERT_EQ(killed.signal, SIGKILL) << "exit " << killed.exitCode;
        ASSERT_EQ(test::FolderEntries(folder).size(), 2u);

        EXPECT_FALSE(PrintAsUser(file, row.format, true));
        ASSERT_EQ(script.messages.size(), 1u);
        EXPECT_NE(wxString::FromUTF8(script.messages[0])
                      .Find(wxString(FormatResText(
                          kStrOthersFile, {Utf8ToWide(file), std::to_wstring(test::kOtherUserId),
                                           ResString(kStrOthersFileNotInPlace)}))),
                  wxNOT_FOUND)
            << script.messages[0];
        EXPECT_EQ(test::ReadBytes(file), Bytes("old"));
        struct stat st {};
        ASSERT_EQ(stat(file.c_str(), &st), 0);
        EXPECT_EQ(st.st_uid, test::kOtherUserId);
        EXPECT_EQ(test::FolderEntries(folder), std::vector<std::string>{row.name})
            << "a scratch folder stays";
    }
}

} // namespace
} // namespace qv
