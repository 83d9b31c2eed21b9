#include "ui/EditBalloon.h"

#include <gtk/gtk.h>
#include <wx/artprov.h>
#include <wx/popupwin.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/timer.h>
#include <wx/weakref.h>

#include "ui/Accessible.h"
#include "ui/Messages.h"
#include "ui/ReaderNotice.h"

namespace qv {

namespace {

constexpr int kShownMs = 5000;
constexpr unsigned kStrErrorIcon = 29167;

// The balloon's title and text name and describe it to the reader, which
// then speaks each once: texts of no relation it would read beside the
// description.
void TieTexts(wxWindow* balloon, wxWindow* heading, wxWindow* body) {
    AtkObject* self = gtk_widget_get_accessible(balloon->GetHandle());
    AtkObject* title = gtk_widget_get_accessible(heading->GetHandle());
    AtkObject* text = gtk_widget_get_accessible(body->GetHandle());
    atk_object_add_relationship(title, ATK_RELATION_LABEL_FOR, self);
    atk_object_add_relationship(self, ATK_RELATION_LABELLED_BY, title);
    atk_object_add_relationship(text, ATK_RELATION_DESCRIPTION_FOR, self);
    atk_object_add_relationship(self, ATK_RELATION_DESCRIBED_BY, text);
}

// The field carries the refusal while the balloon stands, for a reader that
// asks where it is; set without telling the reader of the change, which
// would speak it again after the balloon's own notification.
void SetRefusalOnField(wxWindow* field, const wxString& text) {
    GtkWidget* widget = field ? field->GetHandle() : nullptr;
    if (widget && GTK_IS_SCROLLED_WINDOW(widget) && gtk_bin_get_child(GTK_BIN(widget)))
        widget = gtk_bin_get_child(GTK_BIN(widget));
    if (!widget)
        return;
    AtkObject* object = gtk_widget_get_accessible(widget);
    g_free(object->description);
    object->description = text.empty() ? nullptr : g_strdup(text.utf8_str());
}

class Balloon : public wxPopupWindow {
public:
    Balloon(wxWindow* field, const wxString& title, const wxString& text)
        : wxPopupWindow(field, wxBORDER_SIMPLE), field_(field), timer_(this) {
        SetBackgroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_INFOBK));
        auto* heading = new wxStaticText(this, wxID_ANY, title);
        heading->SetFont(heading->GetFont().Bold());
        auto* body = new wxStaticText(this, wxID_ANY, text);
        for (wxStaticText* t : {heading, body})
            t->SetForegroundColour(wxSystemSettings::GetColour(wxSYS_COLOUR_INFOTEXT));
        body->Wrap(field->FromDIP(320));
        auto* top = new wxBoxSizer(wxHORIZONTAL);
        auto* picture =
            new wxStaticBitmap(this, wxID_ANY,
                               wxArtProvider::GetBitmap(wxART_ERROR, wxART_MESSAGE_BOX,
                                                        field->FromDIP(wxSize(24, 24))));
        SetAccessibleName(picture, Res(kStrErrorIcon));
        top->Add(picture, 0, wxALL, 6);
        auto* texts = new wxBoxSizer(wxVERTICAL);
        texts->Add(heading, 0, wxBOTTOM, 4);
        texts->Add(body, 0);
        top->Add(texts, 0, wxTOP | wxRIGHT | wxBOTTOM, 6);
        SetSizerAndFit(top);
        Position(field->ClientToScreen(wxPoint(0, 0)), wxSize(0, field->GetSize().y));
        // The reader speaks the balloon as it appears, and finds the refusal
        // on the field while the balloon stands there; the keys stay in the field.
        MakeNotification(this, title, text);
        TieTexts(this, heading, body);
        SetRefusalOnField(field, title + ". " + text);
        Bind(wxEVT_TIMER, [this](wxTimerEvent&) {
            if (IsBeingDeleted())
                return; // a newer balloon took its place and its description
            if (wxWindow* field = field_)
                SetRefusalOnField(field, wxString());
            Destroy();
        });
        timer_.StartOnce(kShownMs);
    }

private:
    wxWeakRef<wxWindow> field_;
    wxTimer timer_;
};

} // namespace

void ShowEditBalloon(wxWindow* field, const wxString& title, const wxString& text) {
    // One balloon per field: a new one replaces the last.
    for (wxWindow* child : field->GetChildren())
        if (auto* old = dynamic_cast<Balloon*>(child))
            old->Destroy();
    auto* balloon = new Balloon(field, title, text);
    balloon->Show();
}

} // namespace qv
