// The unit's file names as the file editor and the settings wizard take
// them: the characters refused and the balloon that says so.
#pragma once
#include <string>

namespace qv {

constexpr unsigned kMsgFileNameCharacter = 39600;
constexpr unsigned kStrFileNameCharacterTitle = 1000;

// Characters a file name may not hold: the unit makes file names of them.
extern const wchar_t kFileNameRefused[];

// The name key filter: true when the name field's text holds a refused
// character, so the next key must be swallowed.
bool FileNameHasRefused(const std::wstring& text);

} // namespace qv
