// A text control that takes only the characters a rule lets through, typed
// or pasted.
#pragma once
#include <functional>
#include <string>

class wxKeyEvent;
class wxTextCtrl;

namespace qv {

// True when the key types a character into the text; false for the editing
// and moving keys (Backspace, Delete, Tab, Enter, arrows), Ctrl chords and
// Alt chords (access keys).
bool TypesCharacter(const wxKeyEvent& event);

struct TextInputRule {
    std::function<bool(wchar_t)> accepts;                  // one typed character
    std::function<std::wstring(const std::wstring&)> keep; // what of a pasted text goes in
    std::function<void()> refused = {}; // told when a character was left out; may be empty
};

// A refused key types nothing. A paste writes what `keep` leaves of the
// clipboard's text; when that is nothing, the text and its selection stay.
void FilterTextInput(wxTextCtrl* edit, TextInputRule rule);

// A refused character shown as the name fields show theirs: a balloon under
// the field saying what it takes (text `messageId`), which the reader hears;
// the keys stay in the field.
std::function<void()> CharacterRefused(wxTextCtrl* edit, unsigned messageId);
// The same for a field of digits alone.
std::function<void()> DigitsRefused(wxTextCtrl* edit);

// From now on, a key or paste that a field's length limit stops shows a
// balloon on the field saying how many characters it takes (installed once,
// for the program's life).
void ShowLengthLimitBalloons();

} // namespace qv
