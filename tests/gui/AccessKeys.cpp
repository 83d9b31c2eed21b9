#include "tests/gui/AccessKeys.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <map>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/statbox.h>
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

// A text with a key that takes the keys nowhere: a label that names no field.
bool KeyLeadsNowhere(wxWindow* w) {
    auto* label = wxDynamicCast(w, wxStaticText);
    GtkWidget* widget = label ? label->GetHandle() : nullptr;
    return widget && GTK_IS_LABEL(widget) && !gtk_label_get_mnemonic_widget(GTK_LABEL(widget)) &&
           wxControl::FindAccelIndex(label->GetLabel()) >= 0;
}

// A box or button named by a number alone ("07", "01 - 09") is one of a grid
// of them, reached by Tab and the arrows: there are more of them than keys.
bool HasLetters(const wxString& text) {
    for (wxUniChar c : text)
        if (c.GetValue() > 0x2FF || wxIsalpha(c))
            return true;
    return false;
}

// An option button whose group has a key on another shown option: the key
// reaches the group and the arrows move along it, as in every GTK program.
bool GroupHasKey(wxWindow* w) {
    GtkWidget* widget = wxDynamicCast(w, wxRadioButton) ? w->GetHandle() : nullptr;
    if (!widget || !GTK_IS_RADIO_BUTTON(widget))
        return false;
    for (GSList* m = gtk_radio_button_get_group(GTK_RADIO_BUTTON(widget)); m; m = m->next) {
        GtkWidget* other = GTK_WIDGET(m->data);
        if (other == widget || !gtk_widget_is_visible(other))
            continue;
        GtkWidget* child = gtk_bin_get_child(GTK_BIN(other));
        if (child && GTK_IS_LABEL(child) &&
            gtk_label_get_mnemonic_keyval(GTK_LABEL(child)) != GDK_KEY_VoidSymbol)
            return true;
    }
    return false;
}

// The key the toolkit gives a frame's title, which takes the keys into its
// group: VoidSymbol for none.
guint FrameKey(wxWindow* w) {
    GtkWidget* frame = wxDynamicCast(w, wxStaticBox) ? w->GetHandle() : nullptr;
    GtkWidget* title =
        frame && GTK_IS_FRAME(frame) ? gtk_frame_get_label_widget(GTK_FRAME(frame)) : nullptr;
    return title && GTK_IS_LABEL(title) ? gtk_label_get_mnemonic_keyval(GTK_LABEL(title))
                                        : GDK_KEY_VoidSymbol;
}

// A control of the group that can take the keys now.
bool HoldsAControl(wxWindow* frame) {
    for (wxWindow* w : frame->GetChildren())
        if (w->IsShownOnScreen() && w->IsEnabled() && w->CanAcceptFocusFromKeyboard())
            return true;
    return false;
}

bool HasWideCharacters(const wxString& text) {
    for (wxUniChar c : text)
        if (c.GetValue() > 0x2FF)
            return true;
    return false;
}

// `inKeyedFrame`: the window lies in a framed group whose title has a key,
// which takes the keys to the group; its controls go by Tab from there.
void Visit(wxWindow* window, std::map<wxUniChar, wxString>& keys, int language,
           const std::string& where, bool inKeyedFrame) {
    for (wxWindow* w : window->GetChildren()) {
        if (w->IsTopLevel() || !w->IsShownOnScreen())
            continue;
        const bool keyedFrame = FrameKey(w) != GDK_KEY_VoidSymbol;
        Visit(w, keys, language, where, inKeyedFrame || keyedFrame);
        if (KeyLeadsNowhere(w))
            ADD_FAILURE() << where << ": \"" << w->GetLabel().utf8_string()
                          << "\" has a key but names no field";
        if (keyedFrame && w->IsEnabled() && !HoldsAControl(w))
            ADD_FAILURE() << where << ": the frame \"" << w->GetLabel().utf8_string()
                          << "\" has a key but holds nothing that takes the keys";
        const wxString text = keyedFrame ? w->GetLabel() : KeyedText(w);
        if (!HasLetters(wxControl::RemoveMnemonics(text)))
            continue;
        // The key's place in the text as shown, without the marks.
        wxString shown;
        const int at = wxControl::FindAccelIndex(text, &shown);
        if (at < 0 && (inKeyedFrame || GroupHasKey(w)))
            continue;
        if (at < 0) {
            ADD_FAILURE() << where << ": \"" << text.utf8_string() << "\" has no access key";
            continue;
        }
        const auto k = static_cast<size_t>(at);
        const wxUniChar key = wxString(shown[k]).Upper()[0];
        // "キャンセル(&C)": the key in brackets after the text.
        if (language != kLangEnglish && HasWideCharacters(text)) {
            const bool bracketed =
                k >= 1 && shown[k - 1] == '(' && k + 1 < shown.size() && shown[k + 1] == ')';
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

wxStaticText* LabelNaming(wxWindow* top, wxWindow* field) {
    for (wxWindow* w : top->GetChildren()) {
        auto* text = wxDynamicCast(w, wxStaticText);
        if (text && text->GetHandle() && GTK_IS_LABEL(text->GetHandle()) &&
            gtk_label_get_mnemonic_widget(GTK_LABEL(text->GetHandle())) == field->GetHandle())
            return text;
        if (wxStaticText* inner = LabelNaming(w, field))
            return inner;
    }
    return nullptr;
}

void ExpectAccessKeys(wxWindow* top, int language, const std::string& where) {
    std::map<wxUniChar, wxString> keys;
    Visit(top, keys, language, where, false);
}

} // namespace qv::test
