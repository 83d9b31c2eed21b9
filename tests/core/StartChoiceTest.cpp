/*
 * Drives RunStartChoice through every start path with a scripted host that replays queued dialog
 * answers and logs each dialog it is asked to show. Each case sets the first choice, the queued
 * answers and a command-line path. It then checks the return value and that quit was requested
 * exactly when that value is false. It also checks the dialog log and the first unit-name byte,
 * which is 'G' only when the fixture's saved file was loaded. The fixture writes one valid
 * settings file and one 100-byte file that must be refused.
 */
#include <gtest/gtest.h>

#include <deque>

#include "document/StartChoice.h"
#include "tests/core/DocFixtures.h"

namespace qv {
namespace {

// Plays the user: answers each dialog from a script and records what was shown.
class ScriptedHost : public StartChoiceHost {
public:
    // Read back through StartChoice(); RunStartUpChooser overwrites it, so a chooser answer
    // changes which path is tried next.
    int choice = kStartNewSettings;
    std::string openFilePath;
    bool quit = false;
    // Each dialog pops its next scripted answer, and an empty queue answers false like Cancel, so
    // a case that runs out of answers ends instead of looping.
    std::deque<bool> wizardAnswers, meterAnswers, connectAnswers;
    std::deque<std::string> browseAnswers;
    std::deque<int> chooserAnswers; // -1: Cancel, else the new start choice
    // Copied into doc.writeRequested by both wizards; the 'then write' cases show that this flag
    // is what brings up the write connection dialog afterwards.
    bool wizardRequestsWrite = false;
    // Every dialog call appends one entry, so the log records both which dialogs ran and their
    // order.
    std::vector<std::string> log;

    int StartChoice() const override { return choice; }
    std::string OpenFilePath() const override { return openFilePath; }
    void SetOpenFilePath(const std::string& p) override { openFilePath = p; }
    void RequestQuit() override { quit = true; }
    // Resets the document to defaults before answering, so a finished or cancelled wizard leaves
    // the unit name at its default first byte 'B'.
    bool RunSettingsWizard(CQuorvelDoc& doc) override {
        log.push_back("wizard");
        doc.SetDefaultSettings();
        doc.writeRequested = wizardRequestsWrite;
        return Next(wizardAnswers);
    }
    bool RunPowerMeterWizard(CQuorvelDoc& doc) override {
        log.push_back("meter");
        const bool ok = Next(meterAnswers);
        if (ok) {
            // Keeps the IP block across the reset so the meter wizard preserves whatever LAN
            // settings the document already held; the second test checks those are the defaults.
            const IpBlock keep = doc.Blocks().ip;
            doc.SetDefaultSettings();
            doc.SetIpBlock(keep);
            doc.writeRequested = wizardRequestsWrite;
        }
        return ok;
    }
    bool RunConnectionDialog(CQuorvelDoc&, ConnectionMode mode) override {
        log.push_back(mode == kConnectRead ? "read" : "write");
        return Next(connectAnswers);
    }
    bool RunStartUpChooser() override {
        log.push_back("chooser");
        // -1 is both the scripted Cancel and the answer given when the queue is empty.
        const int next = chooserAnswers.empty() ? -1 : chooserAnswers.front();
        if (!chooserAnswers.empty())
            chooserAnswers.pop_front();
        if (next < 0)
            return false;
        // A non-negative answer replaces the start choice, which is how 'read cancelled twice'
        // ends up running the read dialog a second time.
        choice = next;
        return true;
    }
    std::string BrowseSettingsFile() override {
        log.push_back("browse");
        // An empty string is what the 'empty answer' case feeds in, and that case expects no
        // message before the chooser.
        std::string p = browseAnswers.empty() ? "" : browseAnswers.front();
        if (!browseAnswers.empty())
            browseAnswers.pop_front();
        return p;
    }
    // Ids are logged by number, so each case compares against the exact id shown.
    void ShowMessageId(unsigned id) override { log.push_back("msg " + std::to_string(id)); }

private:
    // Pops one answer; false when the queue is empty.
    static bool Next(std::deque<bool>& q) {
        const bool v = !q.empty() && q.front();
        if (!q.empty())
            q.pop_front();
        return v;
    }
};

using Log = std::vector<std::string>;

class StartChoiceTest : public ::testing::Test {
protected:
    // Temporary folder holding good.qv and short.qv for every case; gone.qv is never created in
    // it.
    test::TempDir dir;
    std::string goodFile;
    void SetUp() override {
        // The saved unit name starts with 'G', unlike a fresh document's 'B', so a successful load
        // can be told apart.
        CQuorvelDoc d(kCodePageJapanese);
        d.Blocks().unit.SetU8(0, 'G');
        goodFile = dir.File("good.qv");
        // A failed save aborts the fixture, since every file-opening case depends on this file.
        ASSERT_EQ(d.SaveSettingsFile(goodFile), 0);
        // 100 zero bytes: the file exists but is refused as settings, giving the 'not a settings
        // file' case.
        test::WriteBytes(dir.File("short.qv"), std::vector<uint8_t>(100));
    }
};

TEST_F(StartChoiceTest, ChoicesAndTheirDialogs) {
    // One row per path through RunStartChoice: the inputs the scripted host replays, then the
    // expected return, dialog log and unit-name byte.
    struct Case {
        const char* what;
        int choice;
        bool requestWrite;
        std::deque<bool> wizard, meter, connect;
        std::deque<std::string> browse;
        std::deque<int> chooser;
        std::string cmdLine;
        bool result;
        Log log;
        char unitNameFirst; // first byte of the unit name afterwards
    };
    // gone.qv is never written, so opening it fails; dir.path() itself serves as the folder case.
    const std::string good = goodFile, bad = dir.File("short.qv"), gone = dir.File("gone.qv");
    // Example trace, 'read cancelled twice': read answers false, the chooser picks read again,
    // read fails again, the chooser answers -1, so the result is false, quit is set and the log
    // holds those four entries in order.
    const Case cases[] = {
        {"new settings", kStartNewSettings, false, {}, {}, {}, {}, {}, "", true, {}, 'B'},
        {"unknown choice acts as new", 4, false, {}, {}, {}, {}, {}, "", true, {}, 'B'},
        {"wizard finished",
         kStartSettingsWizard,
         false,
         {true},
         {},
         {},
         {},
         {},
         "",
         true,
         {"wizard"},
         'B'},
        {"wizard then write",
         kStartSettingsWizard,
         true,
         {true},
         {},
         {true},
         {},
         {},
         "",
         true,
         {"wizard", "write"},
         'B'},
        {"wizard write cancelled, then cancel",
         kStartSettingsWizard,
         true,
         {true},
         {},
         {false},
         {},
         {-1},
         "",
         false,
         {"wizard", "write", "chooser"},
         'B'},
        {"wizard cancelled, chooser opens a file",
         kStartSettingsWizard,
         false,
         {false},
         {},
         {},
         {good},
         {kStartOpenFile},
         "",
         true,
         {"wizard", "chooser", "browse"},
         'G'},
        {"open file", kStartOpenFile, false, {}, {}, {}, {good}, {}, "", true, {"browse"}, 'G'},
        {"open: empty answer shows no message",
         kStartOpenFile,
         false,
         {},
         {},
         {},
         {""},
         {-1},
         "",
         false,
         {"browse", "chooser"},
         'B'},
        {"open: unreadable file",
         kStartOpenFile,
         false,
         {},
         {},
         {},
         {gone},
         {-1},
         "",
         false,
         {"browse", "msg 20283", "chooser"},
         'B'},
        {"open: not a settings file",
         kStartOpenFile,
         false,
         {},
         {},
         {},
         {bad},
         {-1},
         "",
         false,
         {"browse", "msg 20281", "chooser"},
         'B'},
        {"read from unit",
         kStartReadFromUnit,
         false,
         {},
         {},
         {true},
         {},
         {},
         "",
         true,
         {"read"},
         'B'},
        {"read cancelled twice",
         kStartReadFromUnit,
         false,
         {},
         {},
         {false, false},
         {},
         {kStartReadFromUnit, -1},
         "",
         false,
         {"read", "chooser", "read", "chooser"},
         'B'},
        {"power meter",
         kStartPowerMeterWizard,
         false,
         {},
         {true},
         {},
         {},
         {},
         "",
         true,
         {"meter"},
         'B'},
        {"power meter then write",
         kStartPowerMeterWizard,
         true,
         {},
         {true},
         {true},
         {},
         {},
         "",
         true,
         {"meter", "write"},
         'B'},
        {"power meter cancelled",
         kStartPowerMeterWizard,
         false,
         {},
         {false},
         {},
         {},
         {-1},
         "",
         false,
         {"meter", "chooser"},
         'B'},
        {"command-line file",
         kStartCommandLineFile,
         false,
         {},
         {},
         {},
         {},
         {},
         good,
         true,
         {},
         'G'},
        {"command-line file missing",
         kStartCommandLineFile,
         false,
         {},
         {},
         {},
         {},
         {kStartNewSettings},
         gone,
         true,
         {"msg 20283", "chooser"},
         'B'},
        {"command-line file a folder",
         kStartCommandLineFile,
         false,
         {},
         {},
         {},
         {},
         {kStartNewSettings},
         dir.path(),
         true,
         {"msg 47861", "chooser"},
         'B'},
    };
    // A fresh host and document per case, so no queued answers or document state carry over
    // between rows.
    for (const Case& c : cases) {
        ScriptedHost host;
        host.choice = c.choice;
        host.wizardRequestsWrite = c.requestWrite;
        host.wizardAnswers = c.wizard;
        host.meterAnswers = c.meter;
        host.connectAnswers = c.connect;
        host.browseAnswers = c.browse;
        host.chooserAnswers = c.chooser;
        host.openFilePath = c.cmdLine;
        CQuorvelDoc doc(kCodePageJapanese);
        EXPECT_EQ(RunStartChoice(doc, host), c.result) << c.what;
        // Quit must be requested exactly when RunStartChoice reports failure.
        EXPECT_EQ(host.quit, !c.result) << c.what;
        EXPECT_EQ(host.log, c.log) << c.what;
        EXPECT_EQ(doc.Blocks().unit.U8(0), c.unitNameFirst) << c.what;
        // Only a successful load stores the path in both the document and the host's open-file
        // path.
        if (c.unitNameFirst == 'G') {
            EXPECT_EQ(doc.PathName(), good) << c.what;
            EXPECT_EQ(host.openFilePath, good) << c.what;
        } else {
            EXPECT_TRUE(doc.IsUntitled()) << c.what; // a failed file never becomes the path
        }
    }
}

// The power-meter wizard keeps the LAN block it finds: it must hold the
// defaults, never uninitialised bytes.
TEST_F(StartChoiceTest, DocumentHoldsDefaultsBeforeTheChoiceRuns) {
    // A document no choice has touched supplies the reference IP block.
    CQuorvelDoc fresh(kCodePageJapanese);
    ScriptedHost host;
    host.choice = kStartPowerMeterWizard;
    host.meterAnswers = {true};
    CQuorvelDoc doc(kCodePageJapanese);
    ASSERT_TRUE(RunStartChoice(doc, host));
    // Equality with a fresh document's block shows the document already held defaults when the
    // meter wizard copied it.
    EXPECT_EQ(doc.Blocks().ip, fresh.Blocks().ip);
    // A concrete first byte guards against both documents merely sharing the same uninitialised
    // contents.
    EXPECT_EQ(doc.Blocks().ip.U8(0), 192);
}

} // namespace
} // namespace qv
