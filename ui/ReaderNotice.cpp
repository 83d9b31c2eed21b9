/*
 * Makes a screen reader speak messages through ATK, the accessibility layer under GTK. TellReader
 * keeps one notice object per widget, created on first use and stored in the widget's object data.
 * It renames that object to the message and flips its showing state off and then on, which the
 * reader announces. MakeNotification instead turns the widget's own accessible object into a
 * notification, named by the title and described by the text. Both do nothing for a null window or
 * one without a native widget.
 */
#include "ui/ReaderNotice.h"

#include <gtk/gtk.h>
#include <string>
#include <wx/window.h>

namespace qv {

namespace {

// A notification no window draws: named by its message, showing while the
// reader reads it.
struct NoticeObject {
    // The parent instance comes first, so a pointer to this struct is also an AtkObject.
    AtkObject object;
};
struct NoticeObjectClass {
    AtkObjectClass parent;
};

AtkStateSet* NoticeStates(AtkObject*) {
    AtkStateSet* set = atk_state_set_new();
    atk_state_set_add_state(set, ATK_STATE_VISIBLE);
    atk_state_set_add_state(set, ATK_STATE_SHOWING);
    atk_state_set_add_state(set, ATK_STATE_ENABLED);
    return set;
}

gint NoticeIndex(AtkObject*) {
    return -1; // not among its parent's children: nothing to walk to
}

void NoticeClassInit(gpointer klass, gpointer) {
    ATK_OBJECT_CLASS(klass)->ref_state_set = NoticeStates;
    ATK_OBJECT_CLASS(klass)->get_index_in_parent = NoticeIndex;
}

GType NoticeObjectType() {
    // The type is registered once, on the first call; later calls return the same type.
    static const GType type = [] {
        GTypeInfo info{};
        info.class_size = sizeof(NoticeObjectClass);
        info.class_init = NoticeClassInit;
        info.instance_size = sizeof(NoticeObject);
        return g_type_register_static(ATK_TYPE_OBJECT, "QvReaderNotice", &info, GTypeFlags(0));
    }();
    return type;
}

constexpr char kNoticeKey[] = "qv-reader-notice";

AtkObject* NoticeOf(GtkWidget* widget) {
    auto* notice = static_cast<AtkObject*>(g_object_get_data(G_OBJECT(widget), kNoticeKey));
    if (!notice) {
        notice = ATK_OBJECT(g_object_new(NoticeObjectType(), nullptr));
        atk_object_set_role(notice, ATK_ROLE_NOTIFICATION);
        atk_object_set_parent(notice, gtk_widget_get_accessible(widget));
        // The widget holds the notice as its data and unrefs it when that data is freed; later
        // calls find it under the same key.
        g_object_set_data_full(G_OBJECT(widget), kNoticeKey, notice, g_object_unref);
    }
    return notice;
}

} // namespace

void TellReader(wxWindow* window, const wxString& text) {
    GtkWidget* widget = window ? window->GetHandle() : nullptr;
    if (!widget || text.empty())
        return;
    AtkObject* notice = NoticeOf(widget);
    atk_object_set_name(notice, text.utf8_str());
    // Shown anew each time: the reader speaks a notification as it appears.
    atk_object_notify_state_change(notice, ATK_STATE_SHOWING, FALSE);
    atk_object_notify_state_change(notice, ATK_STATE_SHOWING, TRUE);
}

void MakeNotification(wxWindow* window, const wxString& title, const wxString& text) {
    GtkWidget* widget = window ? window->GetHandle() : nullptr;
    if (!widget)
        return;
    AtkObject* object = gtk_widget_get_accessible(widget);
    atk_object_set_role(object, ATK_ROLE_NOTIFICATION);
    atk_object_set_name(object, title.utf8_str());
    atk_object_set_description(object, text.utf8_str());
}

} // namespace qv
