#include "tests/gui/AccessKeys.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <map>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/stattext.h>
#include <wx/tglbtn.h>

#include "app/core/LanguageProfile.h"

namespace qv::test {

namespace {

// The text of a control that carries an access key, or nothing for one that
// needs none: a label that names no field, a button with a picture only.
wxString KeyedText(wxWindow* w) {
    if (wxDynamicCast(w, wxButton) || wxDynamicCast(w, wxCheckBox) ||
        wxDynamicCast(w, wxRadioButton) || wxDynamicCast(w, wxToggleButton))
        return w->GetLabel();
    if (auto* label = wxDynamicCast(w, wxStaticText)) {
        GtkWidget* widget = label->GetHandle();
        if (widget && GTK_IS_LABEL(widget) && gtk_label_get_mnemonic_widget(GTK_LABEL(widget)))
            return label->GetLabel();
    }
    return wxString();
}

bool HasWideCharacters(const wxString& text) {
    for (wxUniChar c : text)
        if (c.GetValue() > 0x2FF)
            return true;
    return false;
}

void Visit(wxWindow* window, std::map<wxUniChar, wxString>& keys, int language,
           const std::string& where) {
    for (wxWindow* w : window->GetChildren()) {
        if (w->IsTopLevel() || !w->IsShownOnScreen())
            continue;
        Visit(w, keys, language, where);
        const wxString text = KeyedText(w);
        if (text.empty() || wxControl::RemoveMnemonics(text).empty())
            continue;
        // FindAccelIndex gives the place of the "&"; the key follows it.
        const int mark = wxControl::FindAccelIndex(text);
        if (mark < 0) {
            ADD_FAILURE() << where << ": \"" << text.utf8_string() << "\" has no access key";
            continue;
        }
        const int at = mark + 1;
        const wxUniChar key = wxString(text[static_cast<size_t>(at)]).Upper()[0];
        // "キャンセル(&C)": the key in brackets after the text.
        if (language != kLangEnglish && HasWideCharacters(text)) {
            const bool bracketed = at >= 2 && text[static_cast<size_t>(at - 2)] == '(' &&
                                   static_cast<size_t>(at + 1) < text.size() &&
                                   text[static_cast<size_t>(at + 1)] == ')';
            EXPECT_TRUE(bracketed)
                << where << ": \"" << text.utf8_string() << "\" does not give its key in brackets";
        }
        const auto [before, added] = keys.emplace(key, text);
        EXPECT_TRUE(added) << where << ": \"" << text.utf8_string() << "\" and \""
                           << before->second.utf8_string() << "\" share the key "
                           << wxString(key).utf8_string();
    }
}

} // namespace

void ExpectAccessKeys(wxWindow* top, int language, const std::string& where) {
    std::map<wxUniChar, wxString> keys;
    Visit(top, keys, language, where);
}

} // namespace qv::test
