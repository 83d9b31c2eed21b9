#include "tests/gui/OrcaHears.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <wx/choice.h>
#include <wx/filedlg.h>
#include <wx/listbox.h>
#include <wx/stopwatch.h>

#include <gtk/gtk.h>

#include "tests/gui/PumpUntil.h"
#include "tests/gui/ToolkitDialog.h"
#include "tests/gui/UserInput.h"
#include "ui/FocusReturn.h"
#include "ui/ReportList.h"

namespace qv::test {

namespace {

// What the reader is to hear of the control with the keys in a window: its
// name and its value as Orca speaks them (a field's text, a list's row).
std::vector<std::string> FirstControlWords(GtkWidget* focus) {
    std::vector<std::string> words;
    if (auto* box = dynamic_cast<wxListBox*>(wxWindow::FindFocus())) {
        if (box->GetSelection() != wxNOT_FOUND)
            words.push_back(box->GetStringSelection().utf8_string());
        return words;
    }
    if (GTK_IS_TREE_VIEW(focus)) {
        // A list is heard by the row the keys are on.
        for (wxWindow* w = wxWindow::FindFocus(); w; w = w->GetParent())
            if (auto* list = dynamic_cast<ReportList*>(w)) {
                const long row = list->CurrentRow();
                for (int c = 0; row >= 0 && c < static_cast<int>(list->GetColumnCount()); ++c)
                    if (!list->GetItemText(row, c).empty()) {
                        words.push_back(list->GetItemText(row, c).utf8_string());
                        break;
                    }
                break;
            }
        return words;
    }
    // A choice has the keys on a button of its own: heard by the choice's
    // name and the item it shows.
    if (GtkWidget* combo = gtk_widget_get_ancestor(focus, GTK_TYPE_COMBO_BOX)) {
        const char* name = atk_object_get_name(gtk_widget_get_accessible(combo));
        if (name && *name)
            words.push_back(name);
        if (auto* choice = dynamic_cast<wxChoice*>(ControlWithKeys()))
            words.push_back(choice->GetStringSelection().utf8_string());
        return words;
    }
    const char* name = atk_object_get_name(gtk_widget_get_accessible(focus));
    if (name && *name)
        words.push_back(name);
    if (GTK_IS_ENTRY(focus) && *gtk_entry_get_text(GTK_ENTRY(focus)))
        words.push_back(gtk_entry_get_text(GTK_ENTRY(focus)));
    return words;
}

// An utterance of the value's start alone: Orca 43 reads a field's value up
// to the first change of its text's runs, which in Japanese under the C
// locale may come inside the value ("エラーなし" said "エラ").
bool SaysValueStart(std::string said, const std::string& value) {
    for (const std::string tail : {".", " selected"})
        if (said.size() > tail.size() &&
            said.compare(said.size() - tail.size(), tail.size(), tail) == 0)
            said.erase(said.size() - tail.size());
    return !said.empty() && value.rfind(said, 0) == 0;
}

// The words said from line `at` on: the name there, the value with it or
// in the utterance after it.
bool SaidAt(const std::vector<std::string>& lines, size_t at,
            const std::vector<std::string>& words) {
    if (words.empty() || lines[at].find(words[0]) == std::string::npos)
        return false;
    const std::vector<std::string> rest(words.begin() + 1, words.end());
    return HasAll(lines[at], rest) ||
           (at + 1 < lines.size() &&
            (HasAll(lines[at + 1], rest) ||
             (rest.size() == 1 && SaysValueStart(lines[at + 1], rest[0]))));
}

} // namespace

bool HasAll(const std::string& text, const std::vector<std::string>& words) {
    for (const std::string& w : words)
        if (text.find(w) == std::string::npos)
            return false;
    return true;
}

void OrcaFixture::SetUp() {
    log_ = std::getenv("QV_ORCA_LOG") ? std::getenv("QV_ORCA_LOG") : "";
    if (log_.empty())
        GTEST_SKIP() << "runs beside Orca (tests/gui/with_orca.sh)";
    ReaderFixture::SetUp();
}

void OrcaFixture::TearDown() {
    if (!log_.empty())
        ReaderFixture::TearDown();
}

void OrcaFixture::Listen() {
    from_ = Heard().size();
}

std::vector<std::string> OrcaFixture::Spoken() const {
    const std::vector<std::string>& heard = Heard();
    return {heard.begin() + static_cast<std::ptrdiff_t>(std::min(from_, heard.size())),
            heard.end()};
}

bool OrcaFixture::AwaitSpoken(const std::string& words, long ms) {
    return PumpUntil(
        [&] {
            for (const std::string& line : Spoken())
                if (line.find(words) != std::string::npos)
                    return true;
            return false;
        },
        ms);
}

int OrcaFixture::TimesSpoken(const std::string& words) const {
    int times = 0;
    for (const std::string& line : Spoken())
        for (size_t at = line.find(words); !words.empty() && at != std::string::npos;
             at = line.find(words, at + words.size()))
            ++times;
    return times;
}

long OrcaFixture::LineSaying(const std::string& words, size_t from) const {
    const std::vector<std::string> lines = Spoken();
    for (size_t i = from; i < lines.size(); ++i)
        if (lines[i].find(words) != std::string::npos)
            return static_cast<long>(i);
    return -1;
}

std::string OrcaFixture::SpokenText() const {
    std::string all;
    for (const std::string& line : Spoken())
        all += "  " + line + "\n";
    return all;
}

// Orca has told something since line `said`, beyond a key's echo: the
// next key goes at a person's pace.
void OrcaFixture::AwaitToldSince(size_t said) {
    PumpUntil([&] {
        const std::vector<std::string> lines = Spoken();
        for (size_t i = said; i < lines.size(); ++i)
            if (!lines[i].empty() && lines[i].back() != ' ') // not a key's echo
                return true;
        return false;
    });
}

// Orca's "where am I" (the keypad's Enter, in the desktop layout Orca
// starts with here) names the tree or list and says the row the keys are on.
// Orca may answer from the control it told last while it has not caught
// up with the keys' last moves yet (on a busy machine, for a while): a
// person then asks again, once it has answered.
// The words are taken as the key is pressed: the row the keys are on then.
void OrcaFixture::HearWhereAmI(const std::string& what,
                               const std::function<std::vector<std::string>()>& wordsNow) {
    SCOPED_TRACE(what);
    // On a busy machine Orca may take its key too late, and the key then
    // reaches the program, where Enter opens the row: a window opened so is
    // ended unseen and the question asked again, as a person would.
    DialogScript leaked;
    for (int i = 0; i < 30; ++i)
        leaked.ThenEnd(wxID_CANCEL);
    bool heard = false;
    std::vector<std::string> words;
    wxStopWatch asking;
    for (int attempt = 0; attempt < 30 && !heard && asking.Time() < kHeardWithinMs; ++attempt) {
        words = wordsNow();
        Listen();
        keys.Char(WXK_NUMPAD_ENTER);
        // Its answer ends with the place in the table.
        PumpUntil([&] {
            heard = HasAll(SpokenText(), words);
            return heard || SpokenText().find(" of ") != std::string::npos;
        });
        heard = HasAll(SpokenText(), words);
    }
    EXPECT_TRUE(heard) << what << ": \"where am I\" did not say " << testing::PrintToString(words)
                       << "; Orca said:\n"
                       << SpokenText();
}

// The window opened with the keys in it: Orca has said its title and
// then the first control's name and value. Returns those words.
std::vector<std::string> OrcaFixture::HearOpened(wxTopLevelWindow* top, const std::string& what) {
    const bool toolkit = dynamic_cast<wxFileDialog*>(top) != nullptr;
    EXPECT_TRUE(toolkit ? ToolkitDialogActive(static_cast<wxDialog*>(top)) : ActivateWindow(top))
        << what << " never became active";
    GtkWindow* window = GTK_WINDOW(top->GetHandle());
    GtkWidget* focus = nullptr;
    EXPECT_TRUE(PumpUntil([&] {
        focus = gtk_window_get_focus(window);
        return focus && gtk_widget_has_focus(focus);
    })) << what
        << " opened with the keys nowhere";
    if (!focus)
        return {};
    const std::string title = gtk_window_get_title(window) ? gtk_window_get_title(window) : "";
    const std::vector<std::string> words = FirstControlWords(focus);
    fieldFirst_ = GTK_IS_ENTRY(focus) || GTK_IS_TEXT_VIEW(focus) ||
                  gtk_widget_get_ancestor(focus, GTK_TYPE_COMBO_BOX);
    EXPECT_FALSE(words.empty()) << what << ": its first control shows nothing to hear";
    const bool heard = PumpUntil(
        [&] {
            bool titleSaid = false;
            const std::vector<std::string> lines = Spoken();
            for (size_t i = 0; i < lines.size(); ++i) {
                titleSaid = titleSaid || lines[i].find(title) != std::string::npos;
                // A list's first row is not always told at once yet:
                // its window is, with its title.
                // GTK's own name field has no name in every language:
                // its value (the part it selects) is said after the title.
                if (titleSaid &&
                    (!fieldFirst_ || SaidAt(lines, i, words) ||
                     (toolkit && lines[i].find(words.back().substr(0, words.back().rfind('.'))) !=
                                     std::string::npos)))
                    return true;
            }
            return false;
        },
        kHeardWithinMs);
    EXPECT_TRUE(heard) << what << ": Orca did not say \"" << title << "\" and then \""
                       << testing::PrintToString(words) << "\"; it said:\n"
                       << SpokenText();
    return words;
}

// Tab to the button and press it, at a person's pace: each Tab once
// Orca told where the last one went. A burst of moves floods Orca's
// queue on a busy machine, and it falls silent for the window that
// opens next.
void OrcaFixture::PressAtPace(wxWindow* button) {
    ASSERT_NE(button, nullptr);
    for (int step = 0; step < 30 && wxWindow::FindFocus() != button; ++step) {
        wxWindow* from = wxWindow::FindFocus();
        const size_t said = Spoken().size();
        keys.Char(WXK_TAB);
        AwaitInputHandled();
        PumpUntil([&] { return wxWindow::FindFocus() != from; }, 2000);
        AwaitToldSince(said);
    }
    EXPECT_EQ(wxWindow::FindFocus(), button) << "Tab never reached the button";
    keys.Char(WXK_RETURN);
}

// What the dialog does as it opens: heard, then `inside` runs in it (a
// window it opens in turn), then Escape closes it, the keys go back to
// `back`, and once Orca has said that, the first control was heard once.
DialogScript::Answer OrcaFixture::Hear(const std::string& what, wxTopLevelWindow* back, bool& done,
                                       std::function<void(wxDialog*)> inside, Leave leave,
                                       wxWindow* button) {
    return [=, &done](wxDialog* dialog) {
        dialog->CallAfter([=, &done] {
            const std::vector<std::string> words = HearOpened(dialog, what);
            if (inside)
                inside(dialog);
            if (leave == Leave::ByOk) {
                PressAtPace(dialog->FindWindow(wxID_OK));
                if (!AwaitClosed(dialog)) {
                    ADD_FAILURE() << what << " stayed open";
                    dialog->EndModal(wxID_CANCEL);
                }
                done = true;
                return;
            }
            const size_t before = Spoken().size();
            if (leave == Leave::ByButton)
                PressAtPace(button);
            else
                keys.Char(WXK_ESCAPE);
            AwaitClosed(dialog);
            if (dialog->IsModal()) {
                ADD_FAILURE() << what << " stayed open";
                dialog->EndModal(wxID_CANCEL);
            }
            // The window below, by default the one it belongs over.
            auto* to =
                back ? back
                     : dynamic_cast<wxTopLevelWindow*>(wxGetTopLevelParent(dialog->GetParent()));
            EXPECT_TRUE(to && ActivateWindow(to));
            // Orca tells the window the keys came back to after all the
            // dialog's own events.
            const std::string title = to ? to->GetTitle().utf8_string() : std::string();
            PumpUntil([&] {
                const auto lines = Spoken();
                for (size_t i = before; i < lines.size(); ++i)
                    if (lines[i].find(title) != std::string::npos)
                        return true;
                return false;
            });
            // A field's name, said once (a list's row number is no
            // word of its own to count).
            int times = 0;
            const std::vector<std::string> lines = Spoken();
            // (GTK's own dialog is counted by its words alone.)
            const bool own = dynamic_cast<wxFileDialog*>(dialog) == nullptr;
            for (size_t i = 0; own && fieldFirst_ && i < lines.size(); ++i)
                times += SaidAt(lines, i, words);
            EXPECT_LE(times, 1) << what << ": its first control heard " << times
                                << " times; Orca said:\n"
                                << SpokenText();
            done = true;
        });
        return static_cast<int>(wxID_NONE);
    };
}

// The dialog opened by `open` (keys) over the main window, heard and closed.
void OrcaFixture::HearDialog(const std::string& what, const std::function<void()>& open,
                             bool toolkit) {
    SCOPED_TRACE(what);
    Listen();
    bool done = false;
    DialogScript script;
    if (toolkit) // GTK's file dialog passes the modal hooks twice as it opens
        script.Then([](wxDialog*) { return static_cast<int>(wxID_NONE); });
    script.Then(Hear(what, app.MainFrame(), done));
    open();
    ASSERT_TRUE(PumpUntil([&] { return done; }, 60000)) << what << " never ended";
}

// Every line spoken so far. Orca's debug output grows by megabytes and a
// wait looks at it every few milliseconds: only what came since the last
// look is read, up to its last whole line.
const std::vector<std::string>& OrcaFixture::Heard() const {
    std::ifstream file(log_, std::ios::binary);
    file.seekg(static_cast<std::streamoff>(read_));
    const std::string more{std::istreambuf_iterator<char>(file), {}};
    const size_t whole = more.rfind('\n');
    if (whole == std::string::npos)
        return heard_;
    read_ += whole + 1;
    std::istringstream text(more.substr(0, whole + 1));
    const std::string mark = "SPEECH OUTPUT: '";
    for (std::string line; std::getline(text, line);) {
        const size_t at = line.find(mark);
        if (at == std::string::npos)
            continue;
        std::string said = line.substr(at + mark.size());
        const size_t end = said.find("'{");
        said = said.substr(0, end != std::string::npos ? end : said.rfind('\''));
        heard_.push_back(said);
    }
    return heard_;
}

} // namespace qv::test
