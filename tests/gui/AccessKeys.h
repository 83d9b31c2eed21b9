// Every button and every labelled control of a window has its access key,
// written in the language's own form, and no two share one.
#pragma once
#include <string>

class wxWindow;

namespace qv::test {

// Reads the keys from the window's controls as the toolkit shows them: the
// buttons, check boxes and option buttons, and the labels that name a field.
// In Japanese and Chinese a key stands in brackets after the text: "(&C)".
void ExpectAccessKeys(wxWindow* top, int language, const std::string& where);

} // namespace qv::test
