// A whole job by keys alone, once in each interface language: new settings,
// a device added from an empty row, a trigger, a log file, a save through
// the toolkit's own file dialog, the print preview, then a write to the
// simulated unit and a read back, each through the connection dialog.
// Every key goes through the display; the test only reads what it checks.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/filedlg.h>
#include <wx/menu.h>
#include <wx/radiobut.h>
#include <wx/ribbon/bar.h>
#include <wx/textctrl.h>
#include <wx/uiaction.h>

#include "tests/gui/DisplayInput.h"

#include "app/MainFrame.h"
#include "app/QuorvelApp.h"
#include "app/SettingsTree.h"
#include "app/core/KeyTips.h"
#include "app/core/RibbonLayout.h"
#include "app/core/ToolkitLanguage.h"
#include "document/CodePageText.h"
#include "document/CommandIds.h"
#include "document/CyclePeriod.h"
#include "document/QuorvelDoc.h"
#include "document/SettingsImage.h"
#include "editors/devices/DeviceEditDlg.h"
#include "editors/devices/DeviceListPage.h"
#include "editors/files/FileListPage.h"
#include "editors/files/FileSetDlg.h"
#include "editors/triggers/CycleTriggerPage.h"
#include "editors/triggers/TriggerEditDlg.h"
#include "editors/triggers/TriggerListDlg.h"
#include "online/ConnectionDlg.h"
#include "online/ConnectionModel.h"
#include "online/LanLinkDlg.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/PumpUntil.h"
#include "tests/gui/ToolkitDialog.h"
#include "tests/gui/UserInput.h"
#include "tools/unitsim/UnitSimulator.h"
#include "ui/ListFillers.h"
#include "ui/Messages.h"
#include "ui/QVListCtrl.h"
#include "view/QuorvelView.h"
#include "view/ReportPreviewFrame.h"

namespace qv {
namespace {

using test::Road;

// What the job puts into the settings.
const char kDeviceName[] = "Flow";
const char kTriggerName[] = "Tick";
const char kPeriod[] = "15";
constexpr int kMinutes = 1; // the cycle's unit: the second of seconds, minutes, hours
const char kLogFileName[] = "Line1";
const char kSavedName[] = "whole-job"; // Save As adds the extension

std::vector<uint8_t> Blocks(const CQuorvelDoc& doc) {
    auto image = std::make_unique<TransferImage>();
    doc.DocToImage(*image);
    return std::vector<uint8_t>(image->begin(), image->begin() + kBlocksSize);
}

std::string Text(const uint8_t* field, size_t width) {
    return wxString(ReadTextField(field, width, 932)).utf8_string();
}

// Ends a dialog the walk could not end by keys, so a fault fails the test
// instead of leaving it waiting.
void EndIfOpen(wxDialog* dialog, const char* what) {
    if (dialog->IsModal()) {
        ADD_FAILURE() << what << " stayed open";
        dialog->EndModal(wxID_CANCEL);
    }
}

class WholeJobTest : public ::testing::TestWithParam<int> {
protected:
    CQuorvelApp& app = wxGetApp();
    std::string dir;
    unitsim::UnitSimulator unit;
    uint16_t unitPort = 0;
    wxUIActionSimulator keys;
    std::optional<std::string> languageBefore;

    void SetUp() override {
        if (const char* before = std::getenv("LANGUAGE"))
            languageBefore = before;
        dir = test::PrepareStartInLanguage(GetParam());
        unit.SetRunMode(false);
        unitPort = unit.StartTcp();
        ASSERT_NE(unitPort, 0);
        test::DialogScript none;
        ASSERT_TRUE(app.StartUp({dir + "/a.qv"}));
        ASSERT_EQ(app.languageIndex, GetParam());
        ASSERT_TRUE(test::ActivateWindow(&Frame()));
    }
    void TearDown() override {
        if (app.MainFrame()) {
            for (wxWindow* w : wxTopLevelWindows)
                if (auto* preview = dynamic_cast<CReportPreviewFrame*>(w))
                    preview->Close(true);
            Doc().TakeSnapshot(kSnapshotSaved); // leave without the save question
            app.MainFrame()->Close(true);
        }
        app.Reset();
        test::RunPendingEvents();
        unit.Stop();
        test::RemoveTree(dir);
        SetMessageLanguages(languageBefore ? languageBefore->c_str() : nullptr);
    }
    CMainFrame& Frame() { return *app.MainFrame(); }
    CQuorvelDoc& Doc() { return *app.Document(); }
    CQVTreeCtrl& Tree() { return *Frame().TreePane().Tree(); }
    std::string SavedPath() const { return dir + "/" + kSavedName + ".qv"; }

    // The window takes the keys, with a control of its own holding the
    // focus: under a window manager by itself once it opened or what it
    // opened has gone; on a bare display nothing makes a window active, so
    // the test does as a click on its title would.
    static bool TakesKeys(wxTopLevelWindow* window) {
        if (!test::HasWindowManager() && !test::ActivateWindow(window))
            return false;
        return test::PumpUntil(
            [&] { return window->IsActive() && test::FocusedControl(window) != nullptr; });
    }
    bool MainTakesKeys() { return TakesKeys(&Frame()); }

    // Alt pressed and released alone: the first level's tips show.
    bool ShowKeyTips() {
        keys.KeyDown(WXK_ALT);
        keys.KeyUp(WXK_ALT);
        return test::PumpUntil([&] { return !Frame().KeyTipBadges().empty(); });
    }
    void Type(const std::string& letters) {
        for (char c : letters)
            keys.Char(std::tolower(static_cast<unsigned char>(c)));
    }
    // Alt, the category's tip, the command's tip: the command runs.
    bool RunByKeyTips(int command) {
        const KeyTipLevels levels = MainWindowKeyTips();
        for (size_t c = 0; c < levels.categories.size(); ++c)
            for (const KeyTip& tip : levels.categories[c]) {
                if (tip.value != command)
                    continue;
                std::string category;
                for (const KeyTip& top : levels.top)
                    if (top.action == KeyTipAction::ShowCategory &&
                        top.value == static_cast<int>(c))
                        category = top.keys;
                if (!ShowKeyTips())
                    return false;
                Type(category);
                if (!test::PumpUntil([&] {
                        return Frame().Ribbon().GetActivePage() == static_cast<int>(c) &&
                               Frame().KeyTipBadges().size() == levels.categories[c].size();
                    }))
                    return false;
                Type(tip.keys);
                return true;
            }
        ADD_FAILURE() << "no key tip runs command " << command;
        return false;
    }

    // The settings tree, walked by the arrow keys until it shows the page.
    bool TreeTo(int pageMode, uint32_t item) {
        if (!test::TabTo(&Frame(), {&Tree()}))
            return false;
        auto there = [&] {
            return Frame().View().PageMode() == pageMode && Doc().currentItem == item;
        };
        for (int step = 0; step < 20 && !there(); ++step) {
            const wxDataViewItem from = Tree().GetSelection();
            const int fromMode = Tree().ItemMode(from);
            const int wanted = pageMode == kPageDeviceList ? 31 + static_cast<int>(item) : pageMode;
            keys.Char(fromMode < wanted ? WXK_DOWN : WXK_UP);
            test::AwaitInputHandled();
            test::PumpUntil([&] { return Tree().GetSelection() != from; }, 2000);
        }
        return there();
    }

    void NewSettings();
    void AddDevice();
    void MakeTrigger();
    void DefineLogFile();
    void SaveThroughTheFileDialog();
    void PreviewByKeys();
    void WriteToUnit();
    void ReadBack();
    void ExpectTheJobIn(const ImageBlocks& blocks, const std::string& where);

    // The connection dialog by keys: the LAN link to the simulated unit,
    // its address and port typed in the LAN settings the first time.
    void AnswerConnection(test::DialogScript& script, bool setLink);

    std::vector<uint8_t> written; // the blocks the unit took
    WriteStampBlock writtenStamp; // the time and user they carry
};

// Ctrl+N: new settings, no question since nothing was changed.
void WholeJobTest::NewSettings() {
    ASSERT_FALSE(Doc().IsUntitled());
    test::DialogScript none;
    keys.Char('n', wxMOD_CONTROL);
    ASSERT_TRUE(test::PumpUntil([&] { return Doc().IsUntitled(); }))
        << "Ctrl+N made no new settings";
    EXPECT_TRUE(Doc().IsUnmodified());
}

// File 1 in the tree, Tab to its list, the first (empty) row, Enter: the
// device editor, where the name is typed, OK stores and Escape closes.
void WholeJobTest::AddDevice() {
    ASSERT_TRUE(MainTakesKeys());
    ASSERT_TRUE(TreeTo(kPageDeviceList, 1)) << "the tree did not reach file 1";
    auto* page = dynamic_cast<CDeviceSetPage*>(Frame().View().ShownPage());
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(test::TabTo(&Frame(), test::ListParts(page->List)));
    ASSERT_TRUE(test::ArrowToRow(page->List, 0));

    bool done = false;
    test::DialogScript script;
    script.Then([&](wxDialog* dialog) {
        auto* editor = dynamic_cast<CDevSetDlg*>(dialog);
        EXPECT_NE(editor, nullptr) << "Enter opened no device editor";
        dialog->CallAfter([&, editor, dialog] {
            if (editor && TakesKeys(editor) && test::PumpUntil([editor] {
                    return test::FocusedControl(editor) == editor->NameEdit;
                })) {
                EXPECT_EQ(editor->DeviceNumber, 1);
                EXPECT_TRUE(test::TypeOver(editor->NameEdit, kDeviceName));
                test::Hand(Road::Keyboard, editor).Press(editor->FindWindow(wxID_OK));
                EXPECT_TRUE(test::AwaitInLoop([&] {
                    return CQuorvelDoc::FindDeviceRecord(Doc().Blocks().devices, 1, 1, 0) >= 0;
                })) << "OK stored no device";
                EXPECT_TRUE(editor->IsModal()) << "the editor stays open after OK";
                keys.Char(WXK_ESCAPE);
                test::AwaitClosed(editor);
            } else {
                ADD_FAILURE() << "the device editor did not open with the focus on the name";
            }
            EndIfOpen(dialog, "the device editor");
            done = true;
        });
        return wxID_NONE;
    });
    keys.Char(WXK_RETURN);
    ASSERT_TRUE(test::PumpUntil([&] { return done; })) << "Enter on the row opened no editor";
    EXPECT_EQ(script.Pending(), 0u);
    const int record = CQuorvelDoc::FindDeviceRecord(Doc().Blocks().devices, 1, 1, 0);
    ASSERT_GE(record, 0);
    EXPECT_EQ(Text(Doc().Blocks().devices[static_cast<size_t>(record)].data(), 32), kDeviceName);
    EXPECT_EQ(page->List->GetItemText(0, 3), kDeviceName) << "the list shows the device";
}

// Alt, S, T: the trigger list; the arrow keys to the first row and Enter
// open its editor: name, kind cycle, period, OK; then the list's OK.
void WholeJobTest::MakeTrigger() {
    ASSERT_TRUE(MainTakesKeys());
    bool defined = false, done = false;
    test::DialogScript script;
    script.Then([&](wxDialog* dialog) {
        auto* list = dynamic_cast<CTrigselDlg*>(dialog);
        EXPECT_NE(list, nullptr) << "the key tips opened no trigger list";
        dialog->CallAfter([&, list, dialog] {
            if (list && test::Hand(Road::Keyboard, list).OpenRow(list->List, 0)) {
                EXPECT_TRUE(test::AwaitInLoop([&] { return defined; }))
                    << "Enter on the row opened no editor";
            }
            if (list && list->IsModal())
                test::CloseByOk(list, Road::Keyboard);
            EndIfOpen(dialog, "the trigger list");
            done = true;
        });
        return wxID_NONE;
    });
    script.Then([&](wxDialog* dialog) {
        auto* edit = dynamic_cast<CTrigSetDlg*>(dialog);
        EXPECT_NE(edit, nullptr);
        dialog->CallAfter([&, edit, dialog] {
            test::Hand hand(Road::Keyboard, edit);
            if (edit && TakesKeys(edit) && test::TabTo(edit, {edit->NameEdit}) &&
                test::TypeOver(edit->NameEdit, kTriggerName) &&
                hand.Pick(edit->KindBox, kTriggerCycle)) {
                auto* cycle = dynamic_cast<CTrigCycleDlg*>(edit->Page);
                EXPECT_NE(cycle, nullptr) << "no cycle page";
                if (cycle &&
                    hand.TurnOn(cycle->UnitRadio[kMinutes],
                                {cycle->UnitRadio[0], cycle->UnitRadio[1], cycle->UnitRadio[2]}) &&
                    hand.Type(cycle->PeriodEdit, kPeriod))
                    test::CloseByOk(edit, Road::Keyboard);
            }
            EndIfOpen(dialog, "the trigger editor");
            defined = true;
        });
        return wxID_NONE;
    });
    ASSERT_TRUE(RunByKeyTips(cmd::kTriggerSelect));
    ASSERT_TRUE(test::PumpUntil([&] { return done; })) << "the trigger list did not end";
    EXPECT_EQ(script.Pending(), 0u);
    for (const std::string& m : script.messages)
        ADD_FAILURE() << "message: " << m;
    const TriggerRecord& t = Doc().Blocks().triggers[0];
    EXPECT_EQ(Text(t.data() + trig::kName, 32), kTriggerName);
    EXPECT_EQ(t.U8(trig::kKind), kTriggerCycle);
}

// "Log files" in the tree, Tab to the list, the first row, Enter: the file
// record editor, where the name is typed and the trigger chosen; OK.
void WholeJobTest::DefineLogFile() {
    ASSERT_TRUE(MainTakesKeys());
    ASSERT_TRUE(TreeTo(kPageLogFiles, Doc().currentItem)) << "the tree did not reach the files";
    auto* page = dynamic_cast<CFileSetPage*>(Frame().View().ShownPage());
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(test::TabTo(&Frame(), test::ListParts(page->List)));
    ASSERT_TRUE(test::ArrowToRow(page->List, 0));

    bool done = false;
    test::DialogScript script;
    script.Then([&](wxDialog* dialog) {
        auto* editor = dynamic_cast<CFileSetDlg*>(dialog);
        EXPECT_NE(editor, nullptr) << "Enter opened no file editor";
        dialog->CallAfter([&, editor, dialog] {
            if (editor && TakesKeys(editor) && test::PumpUntil([editor] {
                    return test::FocusedControl(editor) == editor->NameEdit;
                })) {
                // The entry of trigger 1 in the box, found by reading it.
                int entry = -1;
                for (unsigned i = 0; i < editor->TriggerBox->GetCount(); ++i)
                    if (TriggerNumberOf(*editor->TriggerBox, static_cast<int>(i)) == 1)
                        entry = static_cast<int>(i);
                EXPECT_GE(entry, 0) << "the new trigger is not offered";
                if (test::TypeOver(editor->NameEdit, kLogFileName) && entry >= 0 &&
                    test::Hand(Road::Keyboard, editor).Pick(editor->TriggerBox, entry))
                    test::CloseByOk(editor, Road::Keyboard);
            } else {
                ADD_FAILURE() << "the file editor did not open with the focus on the name";
            }
            EndIfOpen(dialog, "the file editor");
            done = true;
        });
        return wxID_NONE;
    });
    keys.Char(WXK_RETURN);
    ASSERT_TRUE(test::PumpUntil([&] { return done; })) << "Enter on the row opened no editor";
    EXPECT_EQ(script.Pending(), 0u);
    for (const std::string& m : script.messages)
        ADD_FAILURE() << "message: " << m;
    const FileRecord& f = Doc().Blocks().files[0];
    EXPECT_EQ(Text(f.data() + file::kName, 32), kLogFileName);
    EXPECT_EQ(f.U16(file::kTrigger), 1);
}

// Ctrl+S on the new settings asks where: the name typed into the toolkit's
// file dialog, Enter.
void WholeJobTest::SaveThroughTheFileDialog() {
    ASSERT_TRUE(MainTakesKeys());
    const std::string typed = dir + "/" + kSavedName;
    bool done = false;
    test::DialogScript script;
    // The toolkit's file dialog passes the modal hooks twice as it opens:
    // as a file dialog, then as a dialog.
    script.Then([](wxDialog*) { return static_cast<int>(wxID_NONE); });
    script.Then([&](wxDialog* dialog) {
        EXPECT_NE(dynamic_cast<wxFileDialog*>(dialog), nullptr) << "Ctrl+S opened no file dialog";
        dialog->CallAfter([&, dialog] {
            test::DisplayInput typing;
            test::TypeIntoFileDialog(dialog, typed, typing);
            EndIfOpen(dialog, "the file dialog");
            done = true;
        });
        return wxID_NONE;
    });
    keys.Char('s', wxMOD_CONTROL);
    ASSERT_TRUE(test::PumpUntil([&] { return done && Doc().IsUnmodified(); }))
        << "Ctrl+S saved nothing " << Doc().PathName() << " " << script.seen.size() << " "
        << (script.messages.empty() ? "" : script.messages[0]);
    EXPECT_EQ(script.Pending(), 0u);
    EXPECT_EQ(Doc().PathName(), SavedPath());

    // What the file holds, read as the program reads a settings file.
    CQuorvelDoc saved(932);
    ASSERT_EQ(saved.LoadSettingsFile(SavedPath()), kFileOk);
    ExpectTheJobIn(saved.Blocks(), "the saved file");
    EXPECT_EQ(Blocks(saved), Blocks(Doc()));
}

void WholeJobTest::ExpectTheJobIn(const ImageBlocks& blocks, const std::string& where) {
    SCOPED_TRACE(where);
    const int record = CQuorvelDoc::FindDeviceRecord(blocks.devices, 1, 1, 0);
    ASSERT_GE(record, 0) << "no device 1 of file 1";
    const DeviceRecord& d = blocks.devices[static_cast<size_t>(record)];
    EXPECT_EQ(Text(d.data() + dev::kName, 32), kDeviceName);
    EXPECT_EQ(d.U8(dev::kFile), 1);
    EXPECT_EQ(d.U16(dev::kNumber), 1);
    const TriggerRecord& t = blocks.triggers[0];
    EXPECT_EQ(Text(t.data() + trig::kName, 32), kTriggerName);
    EXPECT_EQ(t.U8(trig::kKind), kTriggerCycle);
    EXPECT_EQ(t.U8(trig::kCycleUnit), kMinutes);
    EXPECT_EQ(GetCyclePeriod(t), std::stoi(kPeriod));
    const FileRecord& f = blocks.files[0];
    EXPECT_EQ(Text(f.data() + file::kName, 32), kLogFileName);
    EXPECT_EQ(f.U16(file::kTrigger), 1);
}

// Alt, F: the application menu; W its print menu, V the preview. PageDown
// turns a page, Escape closes it and the main window has the keys again.
void WholeJobTest::PreviewByKeys() {
    ASSERT_TRUE(MainTakesKeys());
    std::map<int, char> mnemonic;
    for (const MenuEntry& e : ApplicationMenuEntries())
        if (e.id != kMenuSeparator)
            mnemonic[e.id] = static_cast<char>(
                std::tolower(static_cast<unsigned char>(KeysOfText(e.mnemonic)[0])));
    // A menu runs its own loop: its key goes in once it has opened.
    const char menuKeys[] = {mnemonic.at(kPrintMenu), mnemonic.at(cmd::kFilePrintPreview)};
    size_t opened = 0;
    auto onOpen = [&](wxMenuEvent& e) {
        if (opened < std::size(menuKeys))
            keys.Char(menuKeys[opened]);
        ++opened;
        e.Skip();
    };
    Frame().Bind(wxEVT_MENU_OPEN, onOpen);
    ASSERT_TRUE(ShowKeyTips());
    Type(KeysOfText(ApplicationButton().keyTip));
    CReportPreviewFrame* preview = nullptr;
    const bool shown = test::PumpUntil([&] {
        for (wxWindow* w : wxTopLevelWindows)
            if (auto* p = dynamic_cast<CReportPreviewFrame*>(w))
                preview = p;
        return preview != nullptr;
    });
    Frame().Unbind(wxEVT_MENU_OPEN, onOpen);
    ASSERT_TRUE(shown) << "Alt, F, W, V opened no preview (menus opened: " << opened << ")";
    ASSERT_TRUE(test::AwaitShown(preview));
    EXPECT_TRUE(Frame().inPreview);
    // Opened by keys, the preview has the keys.
    ASSERT_TRUE(TakesKeys(preview)) << "the preview opened by keys does not take them";
    wxPrintPreviewBase* pages = preview->GetControlBar()->GetPrintPreview();
    ASSERT_GT(pages->GetMaxPage(), 1);
    // PageDown moves on: down the page shown, or to the next one.
    auto where = [pages] {
        int x = 0, y = 0;
        pages->GetCanvas()->GetViewStart(&x, &y);
        return std::make_pair(pages->GetCurrentPage(), y);
    };
    const auto before = where();
    keys.Char(WXK_PAGEDOWN);
    EXPECT_TRUE(test::PumpUntil([&] { return where() > before; }))
        << "PageDown left page " << before.first << " at " << before.second;
    keys.Char(WXK_ESCAPE);
    ASSERT_TRUE(test::PumpUntil([&] {
        for (wxWindow* w : wxTopLevelWindows)
            if (dynamic_cast<CReportPreviewFrame*>(w))
                return false;
        return !Frame().inPreview;
    })) << "Escape did not close the preview";
}

void WholeJobTest::AnswerConnection(test::DialogScript& script, bool setLink) {
    script.Then([this, setLink](wxDialog* dialog) {
        auto* link = dynamic_cast<CConnectionDlg*>(dialog);
        EXPECT_NE(link, nullptr) << "no connection dialog";
        dialog->CallAfter([this, link, dialog, setLink] {
            if (link && TakesKeys(link)) {
                test::Hand hand(Road::Keyboard, link);
                bool ready = true;
                if (setLink) {
                    // The unit is reached from this machine's own loopback address.
                    const int loopback = link->PcAddressBox->FindString("127.0.0.1", true);
                    EXPECT_NE(loopback, wxNOT_FOUND);
                    ready = hand.TurnOn(link->LanRadio, {link->SerialRadio, link->LanRadio}) &&
                            loopback != wxNOT_FOUND && hand.Pick(link->PcAddressBox, loopback);
                    if (ready) {
                        hand.Press(link->LanSettingsButton);
                        ready = test::AwaitInLoop(
                            [link] { return link->UnitAddressText->GetValue() == "127.0.0.1"; });
                        EXPECT_TRUE(ready) << "the LAN settings did not take the address";
                    }
                }
                EXPECT_TRUE(link->LanRadio->GetValue());
                if (ready)
                    test::CloseByOk(link, Road::Keyboard);
            }
            EndIfOpen(dialog, "the connection dialog");
        });
        return wxID_NONE;
    });
    if (!setLink)
        return;
    script.Then([this](wxDialog* dialog) {
        auto* lan = dynamic_cast<CLANPortDlg*>(dialog);
        EXPECT_NE(lan, nullptr) << "no LAN settings dialog";
        dialog->CallAfter([this, lan, dialog] {
            test::Hand hand(Road::Keyboard, lan);
            if (lan && TakesKeys(lan) && hand.Type(lan->UnitAddressText, "127.0.0.1") &&
                hand.Type(lan->PortText, std::to_string(unitPort).c_str()))
                test::CloseByOk(lan, Road::Keyboard);
            EndIfOpen(dialog, "the LAN settings");
        });
        return wxID_NONE;
    });
}

// Alt, S, W: the connection dialog, the LAN link set by keys, OK; Enter on
// the message that the write is done.
void WholeJobTest::WriteToUnit() {
    ASSERT_TRUE(MainTakesKeys());
    test::DialogScript script;
    AnswerConnection(script, true);
    // The unit's firmware (2.23) ignores some of the new settings: asked
    // first, No the default; Yes is chosen with Tab.
    script.Then([](wxDialog* box) {
        box->CallAfter([box] {
            if (TakesKeys(box))
                test::Hand(Road::Keyboard, box).Press(box->FindWindow(wxID_YES));
            test::AwaitClosed(box);
            EndIfOpen(box, "the firmware question");
        });
        return static_cast<int>(wxID_NONE);
    });
    script.ThenPress(WXK_RETURN); // the write is done
    ASSERT_TRUE(RunByKeyTips(cmd::kWriteToUnit));
    ASSERT_TRUE(test::PumpUntil([&] {
        return script.Pending() == 0 && script.messages.size() == 2;
    })) << "the write did not end";
    test::AwaitInputHandled();
    ASSERT_EQ(script.messages.size(), 2u);
    EXPECT_TRUE(wxString::FromUTF8(script.messages[0]).StartsWith(Res(kMsgOldFirmwareAsk)))
        << script.messages[0];
    EXPECT_EQ(wxString::FromUTF8(script.messages[1]), Res(kMsgWriteDone));
    const std::vector<uint8_t> image = unit.Image();
    written.assign(image.begin(), image.begin() + kBlocksSize);
    EXPECT_EQ(written, Blocks(Doc())) << "the unit holds other settings than the document";
    auto transfer = std::make_unique<TransferImage>();
    std::copy(image.begin(), image.begin() + transfer->size(), transfer->begin());
    CQuorvelDoc taken(932);
    taken.ImageToDoc(*transfer);
    ExpectTheJobIn(taken.Blocks(), "the unit");
    writtenStamp = taken.Blocks().writeStamp;
    EXPECT_TRUE(MainTakesKeys()) << "the main window did not take the keys again";
}

// New settings again, then Alt, S, R: the connection dialog, OK, Enter on
// the message that the read is done. The settings are those written.
void WholeJobTest::ReadBack() {
    ASSERT_TRUE(MainTakesKeys());
    {
        // The write stamped the settings: New asks to save them (Enter, Yes).
        test::DialogScript script;
        if (!Doc().IsUnmodified())
            script.ThenPress(WXK_RETURN);
        keys.Char('n', wxMOD_CONTROL);
        ASSERT_TRUE(test::PumpUntil([&] { return Doc().IsUntitled(); })) << "Ctrl+N did nothing";
        EXPECT_EQ(script.Pending(), 0u);
    }
    CQuorvelDoc saved(932);
    ASSERT_EQ(saved.LoadSettingsFile(SavedPath()), kFileOk);
    ExpectTheJobIn(saved.Blocks(), "the file saved after the write");
    EXPECT_TRUE(saved.Blocks().writeStamp == writtenStamp) << "the save missed the write's stamp";
    ASSERT_NE(Blocks(Doc()), written);

    ASSERT_TRUE(MainTakesKeys());
    test::DialogScript script;
    AnswerConnection(script, false);
    script.ThenPress(WXK_RETURN); // the read is done
    ASSERT_TRUE(RunByKeyTips(cmd::kReadFromUnit));
    ASSERT_TRUE(test::PumpUntil([&] { return script.Pending() == 0 && !script.messages.empty(); }))
        << "the read did not end";
    test::AwaitInputHandled();
    ASSERT_EQ(script.messages.size(), 1u) << script.messages.front();
    EXPECT_EQ(wxString::FromUTF8(script.messages[0]), Res(kMsgReadDone));
    EXPECT_EQ(Blocks(Doc()), written) << "the read did not bring back what was written";
    EXPECT_FALSE(Doc().IsUnmodified()) << "read settings count as changed";
    EXPECT_TRUE(MainTakesKeys()) << "the main window did not take the keys again";
}

TEST_P(WholeJobTest, ByKeysAloneFromNewSettingsToTheUnitAndBack) {
    NewSettings();
    if (HasFatalFailure())
        return;
    AddDevice();
    if (HasFatalFailure())
        return;
    MakeTrigger();
    if (HasFatalFailure())
        return;
    DefineLogFile();
    if (HasFatalFailure())
        return;
    SaveThroughTheFileDialog();
    if (HasFatalFailure())
        return;
    PreviewByKeys();
    if (HasFatalFailure())
        return;
    WriteToUnit();
    if (HasFatalFailure())
        return;
    ReadBack();
}

INSTANTIATE_TEST_SUITE_P(Languages, WholeJobTest, ::testing::ValuesIn(test::kGuiLanguages),
                         test::GuiLanguageName);

} // namespace
} // namespace qv
