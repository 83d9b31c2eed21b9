// What a screen reader is told as a person works by keys alone: each move of
// the focus is one event with the field's name, a refusal appears as a
// notification, the wait box tells what is under way. Runs beside an
// accessibility bus of its own (tests/gui/with_at_bus.sh); the reader's side
// is tests/gui/reader_events.py.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <unistd.h>
#include <wx/listbox.h>
#include <wx/textctrl.h>

#include <gtk/gtk.h>

#include "app/AboutDlg.h"
#include "app/MainFrame.h"
#include "document/MessageType.h"
#include "document/QuorvelDoc.h"
#include "editors/config/ConfigPortDlg.h"
#include "editors/config/ConfigSetDlg.h"
#include "editors/devices/DeviceEditDlg.h"
#include "editors/devices/DeviceEditorModel.h"
#include "tests/gui/DisplayInput.h"
#include "tests/gui/PumpUntil.h"
#include "tests/gui/ReaderFixture.h"
#include "tests/gui/ReaderWalk.h"
#include "ui/MessageBox.h"
#include "ui/Messages.h"
#include "ui/StdButtons.h"
#include "ui/WaitDlg.h"

namespace qv {
namespace {

std::vector<std::string> Fields(const std::string& line) {
    std::vector<std::string> fields;
    std::istringstream parts(line);
    for (std::string field; std::getline(parts, field, '\t');)
        fields.push_back(field);
    return fields;
}

constexpr unsigned kStrPortLabelFirst = 46100;
constexpr unsigned kStrAboutProduct = 29111;

class HeardByReaderTest : public test::ReaderFixture {
protected:
    test::ListeningReader reader{"heard"};
    int marks = 0;

    void TearDown() override {
        if (reader.Listening())
            reader.Stop();
        test::ReaderFixture::TearDown();
    }
    void StartReader() {
        ASSERT_TRUE(reader.Start("reader_events.py", {"300"})) << reader.Stop().report;
    }
    // Every event the program sent so far has reached the reader: the lines
    // it printed since the last mark.
    std::vector<std::vector<std::string>> HeardSinceLastMark() {
        const std::string word = "m" + std::to_string(++marks);
        EXPECT_TRUE(reader.Mark(word)) << reader.Output();
        std::vector<std::vector<std::string>> lines;
        std::istringstream text(reader.Output());
        for (std::string line; std::getline(text, line);) {
            auto fields = Fields(line);
            if (fields.size() == 2 && fields[0] == "mark") {
                if (fields[1] == word)
                    break;
                lines.clear();
                continue;
            }
            lines.push_back(fields);
        }
        return lines;
    }
    using Heard = std::vector<std::vector<std::string>>;
    // What the reader heard until `enough` holds (the toolkit may report a
    // change from its idle time, after the mark), and then until one more
    // mark, so that a repeat is heard too.
    template <typename Enough> Heard HeardUntil(Enough enough) {
        Heard heard;
        for (int round = 0; round < 50 && !enough(heard); ++round) {
            const auto more = HeardSinceLastMark();
            heard.insert(heard.end(), more.begin(), more.end());
        }
        const auto more = HeardSinceLastMark();
        heard.insert(heard.end(), more.begin(), more.end());
        return heard;
    }
    Heard HeardUntilFocus() {
        return HeardUntil([](const Heard& heard) { return !FocusNames(heard).empty(); });
    }
    static std::vector<std::string> FocusNames(const std::vector<std::vector<std::string>>& heard) {
        std::vector<std::string> names;
        for (const auto& line : heard)
            if (line.size() >= 3 && line[0] == "focus")
                names.push_back(line[2]);
        return names;
    }
};

// Tab through the port numbers: each field is heard once, by its label's text
// as the reader speaks it (no colon).
TEST_P(HeardByReaderTest, EachTabIsOneFocusWithTheFieldsName) {
    CConfigSetDlg dlg(app.MainFrame(), Doc());
    dlg.Show();
    dlg.CategoryList->SetSelection(kCategoryPort);
    dlg.OnSelchangeCategory();
    ASSERT_TRUE(test::ActivateWindow(&dlg));
    auto* pane = dynamic_cast<CConfigPortDlg*>(dlg.Pane);
    ASSERT_NE(pane, nullptr);
    StartReader();
    test::DisplayInput input;
    // The first field by a click, as a person reaches it.
    wxTextCtrl* first = pane->NumberEdits[0];
    input.MouseMove(first->GetScreenRect().GetPosition() + first->GetSize() / 2);
    input.MouseClick();
    ASSERT_TRUE(test::PumpUntil([&] { return wxWindow::FindFocus() == first; }));
    HeardUntilFocus();
    for (size_t i = 1; i < pane->NumberEdits.size(); ++i) {
        wxTextCtrl* field = pane->NumberEdits[i];
        input.Char(WXK_TAB);
        ASSERT_TRUE(test::PumpUntil([&] { return wxWindow::FindFocus() == field; })) << i;
        const auto names = FocusNames(HeardUntilFocus());
        const std::string expected =
            test::SpokenName(Res(kStrPortLabelFirst + static_cast<unsigned>(i)));
        EXPECT_EQ(names, std::vector<std::string>{expected}) << "field " << i;
    }
    dlg.Hide();
}

// A refused character: the balloon reaches the reader as a notification
// with its title and text, and the keys stay in the field.
TEST_P(HeardByReaderTest, ARefusalIsANotificationAndTheKeysStay) {
    test::FakeListPage page(Doc().Blocks().devices);
    auto editor = Open(page, 0);
    ASSERT_TRUE(test::FocusControl(editor->NameEdit));
    StartReader();
    HeardSinceLastMark();
    test::DisplayInput input;
    input.Text(",");
    ASSERT_TRUE(test::PumpUntil([&] { return editor->LastBalloon == kMsgDeviceNameCharacter; }));
    const auto heard = HeardSinceLastMark();
    const std::string title = Res(DeviceBalloonTitle(kMsgDeviceNameCharacter)).utf8_string();
    const std::string text = Res(kMsgDeviceNameCharacter).utf8_string();
    bool shown = false;
    for (const auto& line : heard) {
        if (line.size() == 4 && line[0] == "shown" && line[1] == "notification" &&
            line[2] == title && line[3].find(text.substr(0, text.find('\n'))) != std::string::npos)
            shown = true;
        EXPECT_NE(line[0], "focus") << "the balloon took the keys: " << line[2];
    }
    EXPECT_TRUE(shown) << "no notification \"" << title << "\" with its text";
    EXPECT_EQ(wxWindow::FindFocus(), editor->NameEdit);
    editor->Hide();
}

// The wait box: the reader hears what is under way as it opens, and the keys
// are on its Cancel, heard once.
TEST_P(HeardByReaderTest, TheWaitBoxTellsWhatIsUnderWay) {
    constexpr unsigned kReading = 20317;
    ASSERT_TRUE(test::ActivateWindow(app.MainFrame()));
    StartReader();
    HeardSinceLastMark();
    CWaitProgress sink(app.MainFrame());
    sink.Begin(kReading, 100);
    wxWeakRef<CWaitDlg> box = sink.Dialog();
    ASSERT_TRUE(box);
    ASSERT_TRUE(test::PumpUntil([&] {
        sink.PumpAndCancelled();
        return box->IsActive() && wxWindow::FindFocus() == box->FindWindow(wxID_CANCEL);
    }));
    const auto heard = HeardUntilFocus();
    const std::string message = Res(kReading).utf8_string();
    bool told = false;
    for (const auto& line : heard)
        if ((line[0] == "shown" || line[0] == "window") && line.size() == 4 &&
            line[3].find(message) != std::string::npos)
            told = true;
    EXPECT_TRUE(told) << "\"" << message << "\" unheard as the box opened";
    EXPECT_EQ(FocusNames(heard),
              std::vector<std::string>{test::SpokenName(StdButtonLabel(wxID_CANCEL))});
    sink.End();
}

// Every button of a box has its access key, which the reader says with it.
TEST_P(HeardByReaderTest, EveryBoxButtonHasItsAccessKey) {
    for (unsigned type :
         {kMbOk, kMbOkCancel, kMbYesNo, kMbYesNoCancel, kMbRetryCancel, kMbAbortRetryIgnore}) {
        auto box = BuildMessageBox(type | kMbIconQuestion, Res(20380));
        for (int id : {wxID_OK, wxID_CANCEL, wxID_YES, wxID_NO}) {
            wxWindow* button = box->FindWindow(id);
            if (!button)
                continue;
            AtkObject* object = gtk_widget_get_accessible(button->GetHandle());
            const char* key =
                ATK_IS_ACTION(object) ? atk_action_get_keybinding(ATK_ACTION(object), 0) : nullptr;
            EXPECT_TRUE(key && *key) << "type " << type << ", button " << id << " (\""
                                     << button->GetLabel() << "\") has no access key";
        }
    }
}

// The About box tells its version as it opens, where the keys land on OK.
TEST_P(HeardByReaderTest, AboutTellsItsVersionOnArrival) {
    StartReader();
    HeardSinceLastMark();
    CAboutDlg about(app.MainFrame(), "Owner", "Works");
    about.Show();
    ASSERT_TRUE(test::ActivateWindow(&about));
    const std::string version = Res(kStrAboutProduct).utf8_string();
    const auto tellsVersion = [&](const Heard& heard) {
        for (const auto& line : heard)
            if ((line[0] == "window" || line[0] == "shown") && line.size() == 4 &&
                line[3].find(version) != std::string::npos)
                return true;
        return false;
    };
    EXPECT_TRUE(tellsVersion(HeardUntil(tellsVersion)))
        << "\"" << version << "\" unheard as About opened";
    about.Hide();
}

INSTANTIATE_TEST_SUITE_P(Languages, HeardByReaderTest, ::testing::ValuesIn(test::kGuiLanguages),
                         test::GuiLanguageName);

} // namespace
} // namespace qv
