// Every button and every labelled control of a window has its access key,
// written in the language's own form, and no two share one.
#pragma once
#include <string>

class wxStaticText;
class wxWindow;

namespace qv::test {

// Reads the keys from the window's controls as the toolkit shows them: the
// buttons, check boxes and option buttons, and the labels that name a field.
// In Japanese and Chinese a key stands in brackets after the text: "(&C)".
// A frame whose title has a key stands for its group: the controls inside it
// need none of their own, and it must hold a control that takes the keys.
void ExpectAccessKeys(wxWindow* top, int language, const std::string& where);

// The label under the window whose access key takes the keys to the field,
// as the toolkit links them; null for none.
wxStaticText* LabelNaming(wxWindow* top, wxWindow* field);

} // namespace qv::test
