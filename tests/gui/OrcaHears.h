// Hearing Orca itself, the screen reader a blind user runs beside the test
// (tests/gui/with_orca.sh): what it would speak, read from its debug output
// (named in QV_ORCA_LOG), and what a person asks of it by keys. A row of an
// Orca table listens, acts by keys and then waits for the words: in the
// text (AwaitSpoken), as a window opens (HearOpened, Hear for
// a dialog a command opens), as an answer to "where am I" (HearWhereAmI), and
// counts how often they were said (TimesSpoken).
#pragma once
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/gui/DisplayInput.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/ReaderFixture.h"

class wxDialog;
class wxTopLevelWindow;
class wxWindow;

namespace qv::test {

// Whether the text holds every one of the words.
bool HasAll(const std::string& text, const std::vector<std::string>& words);

class OrcaFixture : public ReaderFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // What Orca speaks from here on.
    void Listen();
    // The lines it spoke since, and the same as a failure's message shows them.
    std::vector<std::string> Spoken() const;
    std::string SpokenText() const;
    // Waits until a line since holds the words; the program's loop runs
    // meanwhile, since Orca asks the program as it speaks.
    bool AwaitSpoken(const std::string& words, long ms = kHeardWithinMs);
    // How many times the words were said since (a line may say them twice).
    int TimesSpoken(const std::string& words) const;
    // The first line since, from line `from` on, that holds the words; -1.
    long LineSaying(const std::string& words, size_t from = 0) const;
    // Waits until Orca has told something since line `said` (of Spoken()),
    // beyond a key's echo: the next key goes at a person's pace.
    void AwaitToldSince(size_t said);

    // Orca's "where am I" (the keypad's Enter, in the desktop layout Orca
    // starts with here) says every one of the words, taken as the key is
    // pressed (the row the keys are on then); asked again, as a person
    // would, where Orca answered before it caught up with the keys.
    void HearWhereAmI(const std::string& what,
                      const std::function<std::vector<std::string>()>& wordsNow);

    // The window opened with the keys in it: Orca has said its title and
    // then the first control's name and value. Returns those words.
    std::vector<std::string> HearOpened(wxTopLevelWindow* top, const std::string& what);
    // Tab to the button and press it, at a person's pace.
    void PressAtPace(wxWindow* button);

    // How a dialog heard is left: Escape, the keys going back to the window
    // below; OK by keys, the command going on to its next window; or a
    // button of its own pressed by keys, where Escape never closes it.
    enum class Leave { ByEscape, ByOk, ByButton };
    // A DialogScript answer: the dialog is heard as it opens, then `inside`
    // runs in it (a window it opens in turn), then it is left, the keys go
    // back to `back` (null: the window it belongs over), and once Orca has
    // said that, its first control was heard once; `done` is set.
    DialogScript::Answer Hear(const std::string& what, wxTopLevelWindow* back, bool& done,
                              std::function<void(wxDialog*)> inside = {},
                              Leave leave = Leave::ByEscape, wxWindow* button = nullptr);
    // The dialog opened by `open` (keys) over the main window, heard and
    // closed; `toolkit` for GTK's own file dialog.
    void HearDialog(const std::string& what, const std::function<void()>& open,
                    bool toolkit = false);

    DisplayInput keys;

private:
    // Every line spoken so far, read on from the last look.
    const std::vector<std::string>& Heard() const;
    std::string log_;
    size_t from_ = 0;
    bool fieldFirst_ = false; // the last window heard opened on a field (text or choice)
    mutable size_t read_ = 0;
    mutable std::vector<std::string> heard_;
};

} // namespace qv::test
