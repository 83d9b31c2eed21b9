// The scratch folder a print writes in beside the file it replaces, in a
// folder a team shares: private to the user, held while in use, and the one
// a killed writer left goes at the next one made in that folder, never one
// still in use, another user's, nor a name of another kind.
#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/FileReplace.h"
#include "platform/ScratchFolder.h"
#include "tests/core/ChildProcess.h"
#include "tests/core/DocFixtures.h"
#include "tests/core/FolderEntries.h"

namespace qv {
namespace {

// Half a file written into a new scratch folder, then killed.
int KilledMidWrite(int parent, const std::string& prefix) {
    ScratchFolder folder;
    if (folder.Make(parent, prefix) != 0)
        return 1;
    const int fd = ::openat(folder.Fd(), "report.pdf", O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0 || ::write(fd, "%PDF-1.5", 8) != 8)
        return 2;
    ::raise(SIGKILL);
    return 3;
}

TEST(ScratchFolder, AKilledWritersFolderGoesAtTheNextOneMadeThere) {
    test::TempDir dir;
    const std::string team = dir.File("team");
    ASSERT_EQ(mkdir(team.c_str(), 0770), 0);
    ASSERT_EQ(chmod(team.c_str(), 01777), 0);
    const int parent = open(team.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    ASSERT_GE(parent, 0);
    const std::string prefix = TemporaryPrefixFor(team + "/report.pdf");

    const test::ChildEnd killed = test::RunInChild([&] { return KilledMidWrite(parent, prefix); });
    ASSERT_TRUE(killed.finished);
    ASSERT_EQ(killed.signal, SIGKILL) << "exit " << killed.exitCode;
    const std::vector<std::string> left = test::FolderEntries(team);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_TRUE(IsScratchFolderName(left[0])) << left[0];

    // One still in use, by a program that runs on.
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t writer = fork();
    if (writer == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        ScratchFolder folder;
        const char made = folder.Make(parent, prefix) == 0 ? 'y' : 'n';
        if (::write(ready[1], &made, 1) != 1)
            ::_exit(1);
        for (;;)
            ::pause();
    }
    ASSERT_GT(writer, 0);
    char made = 0;
    ASSERT_EQ(read(ready[0], &made, 1), 1);
    ASSERT_EQ(made, 'y');
    close(ready[0]);
    close(ready[1]);
    std::vector<std::string> inUse = test::FolderEntries(team);
    inUse.erase(std::remove(inUse.begin(), inUse.end(), left[0]), inUse.end());
    // The killed writer's went with the one made in use.
    ASSERT_EQ(inUse.size(), 1u);

    // Names that are no scratch folder of the user's.
    std::vector<std::string> others = {".qv-notascratch", "report.pdf"};
    ASSERT_EQ(mkdir((team + "/" + others[0]).c_str(), 0700), 0);
    test::WriteBytes(team + "/" + others[1], {'o', 'l', 'd'});
    if (test::CanActAsAnotherUser()) {
        const std::string theirs = prefix + "Theirs";
        ASSERT_EQ(mkdir((team + "/" + theirs).c_str(), 0700), 0);
        ASSERT_EQ(chown((team + "/" + theirs).c_str(), test::kOtherUserId, test::kOtherUserId), 0);
        others.push_back(theirs);
    }

    ASSERT_EQ(test::RunInChild([&] { return KilledMidWrite(parent, prefix); }).signal, SIGKILL);
    ScratchFolder mine;
    ASSERT_EQ(mine.Make(parent, prefix), 0);
    struct stat st {};
    ASSERT_EQ(fstat(mine.Fd(), &st), 0);
    EXPECT_EQ(st.st_uid, geteuid());
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    std::vector<std::string> expected = others;
    expected.push_back(inUse[0]);
    expected.push_back(mine.Name());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(test::FolderEntries(team), expected) << "the killed writer's folder stays";

    mine.Remove();
    kill(writer, SIGKILL);
    waitpid(writer, nullptr, 0);
    ScratchFolder next;
    ASSERT_EQ(next.Make(parent, prefix), 0);
    next.Remove();
    std::sort(others.begin(), others.end());
    EXPECT_EQ(test::FolderEntries(team), others);
    close(parent);
}

} // namespace
} // namespace qv
