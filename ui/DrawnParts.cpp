#include "ui/DrawnParts.h"

#include <gtk/gtk-a11y.h>
#include <gtk/gtk.h>
#include <wx/window.h>

#include <string>

namespace qv {

namespace {

// One drawn part as the reader sees it: an accessible object of its own.
struct PartObject {
    AtkObject object;
    GtkWidget* host; // weak: the window that draws it
    GdkRectangle rect;
    int index;
    bool enabled, selected, checked, focused, tab, toggle;
};
struct PartObjectClass {
    AtkObjectClass parent;
};

GType PartObjectType();

PartObject* AsPart(gpointer object) {
    return G_TYPE_CHECK_INSTANCE_CAST(object, PartObjectType(), PartObject);
}

AtkStateSet* PartStates(AtkObject* object) {
    PartObject* part = AsPart(object);
    AtkStateSet* set = atk_state_set_new();
    if (!part->host) {
        atk_state_set_add_state(set, ATK_STATE_DEFUNCT);
        return set;
    }
    atk_state_set_add_state(set, ATK_STATE_VISIBLE);
    if (gtk_widget_get_mapped(part->host))
        atk_state_set_add_state(set, ATK_STATE_SHOWING);
    if (part->enabled) {
        atk_state_set_add_state(set, ATK_STATE_ENABLED);
        atk_state_set_add_state(set, ATK_STATE_SENSITIVE);
    }
    atk_state_set_add_state(set, ATK_STATE_FOCUSABLE);
    if (part->focused)
        atk_state_set_add_state(set, ATK_STATE_FOCUSED);
    if (part->tab) {
        atk_state_set_add_state(set, ATK_STATE_SELECTABLE);
        if (part->selected)
            atk_state_set_add_state(set, ATK_STATE_SELECTED);
    }
    if (part->toggle) {
        atk_state_set_add_state(set, ATK_STATE_CHECKABLE);
        if (part->checked)
            atk_state_set_add_state(set, ATK_STATE_CHECKED);
    }
    return set;
}

gint PartIndex(AtkObject* object) {
    return AsPart(object)->index;
}

void PartExtents(AtkComponent* component, gint* x, gint* y, gint* width, gint* height,
                 AtkCoordType type) {
    PartObject* part = AsPart(component);
    *x = part->rect.x;
    *y = part->rect.y;
    *width = part->rect.width;
    *height = part->rect.height;
    if (type == ATK_XY_WINDOW && part->host) {
        // From the top-level window's corner.
        GdkWindow* top = gtk_widget_get_window(gtk_widget_get_toplevel(part->host));
        int ox = 0, oy = 0;
        if (top)
            gdk_window_get_origin(top, &ox, &oy);
        *x -= ox;
        *y -= oy;
    }
}

void PartComponentInit(gpointer iface, gpointer) {
    static_cast<AtkComponentIface*>(iface)->get_extents = PartExtents;
}

void ForgetHost(PartObject* part) {
    if (part->host)
        g_object_remove_weak_pointer(G_OBJECT(part->host),
                                     reinterpret_cast<gpointer*>(&part->host));
    part->host = nullptr;
}

GObjectClass* partParent = nullptr;

void PartFinalize(GObject* object) {
    ForgetHost(AsPart(object));
    partParent->finalize(object);
}

void PartClassInit(gpointer klass, gpointer) {
    partParent = G_OBJECT_CLASS(g_type_class_peek_parent(klass));
    G_OBJECT_CLASS(klass)->finalize = PartFinalize;
    ATK_OBJECT_CLASS(klass)->ref_state_set = PartStates;
    ATK_OBJECT_CLASS(klass)->get_index_in_parent = PartIndex;
}

GType PartObjectType() {
    static const GType type = [] {
        GTypeInfo info{};
        info.class_size = sizeof(PartObjectClass);
        info.class_init = PartClassInit;
        info.instance_size = sizeof(PartObject);
        const GType t =
            g_type_register_static(ATK_TYPE_OBJECT, "QvDrawnPart", &info, GTypeFlags(0));
        const GInterfaceInfo component{PartComponentInit, nullptr, nullptr};
        g_type_add_interface_static(t, ATK_TYPE_COMPONENT, &component);
        return t;
    }();
    return type;
}

// What a window that draws parts keeps for the reader.
struct Parts {
    DrawnPartsOf now;
    std::vector<AtkObject*> objects;
    int focused = -1;
    std::string description;
    ~Parts() {
        for (AtkObject* object : objects)
            g_object_unref(object);
    }
};

constexpr char kPartsKey[] = "qv-drawn-parts";

Parts* PartsOf(GtkWidget* widget) {
    return widget ? static_cast<Parts*>(g_object_get_data(G_OBJECT(widget), kPartsKey)) : nullptr;
}

AtkRole RoleOf(DrawnRole role) {
    switch (role) {
    case DrawnRole::PageTab:
        return ATK_ROLE_PAGE_TAB;
    case DrawnRole::PushButton:
        return ATK_ROLE_PUSH_BUTTON;
    case DrawnRole::ToggleButton:
        return ATK_ROLE_TOGGLE_BUTTON;
    }
    return ATK_ROLE_UNKNOWN;
}

// The parts as drawn now, each object told what it shows.
void Refresh(Parts& parts, GtkWidget* widget, AtkObject* host) {
    const std::vector<DrawnPart> now = parts.now();
    while (parts.objects.size() > now.size()) {
        g_object_unref(parts.objects.back());
        parts.objects.pop_back();
    }
    while (parts.objects.size() < now.size()) {
        auto* object = ATK_OBJECT(g_object_new(PartObjectType(), nullptr));
        PartObject* part = AsPart(object);
        part->host = widget;
        g_object_add_weak_pointer(G_OBJECT(widget), reinterpret_cast<gpointer*>(&part->host));
        part->index = static_cast<int>(parts.objects.size());
        atk_object_set_parent(object, host);
        parts.objects.push_back(object);
    }
    for (size_t i = 0; i < now.size(); ++i) {
        AtkObject* object = parts.objects[i];
        PartObject* part = AsPart(object);
        const DrawnPart& d = now[i];
        if (atk_object_get_role(object) != RoleOf(d.role))
            atk_object_set_role(object, RoleOf(d.role));
        const std::string name(d.name.utf8_str());
        const char* had = atk_object_get_name(object);
        if (!had || name != had)
            atk_object_set_name(object, name.c_str());
        part->rect = {d.rect.x, d.rect.y, d.rect.width, d.rect.height};
        part->tab = d.role == DrawnRole::PageTab;
        part->toggle = d.role == DrawnRole::ToggleButton;
        part->selected = d.selected;
        part->checked = d.checked;
        part->focused = static_cast<int>(i) == parts.focused;
        // A change the reader should hear of while the part has its focus.
        if (part->enabled != d.enabled && part->focused)
            atk_object_notify_state_change(object, ATK_STATE_ENABLED, d.enabled);
        part->enabled = d.enabled;
    }
}

// A window's own accessible, with the parts it draws before its child windows.
GObjectClass* hostParent = nullptr;

gint HostChildCount(AtkObject* host) {
    const gint own = ATK_OBJECT_CLASS(hostParent)->get_n_children(host);
    GtkWidget* widget = gtk_accessible_get_widget(GTK_ACCESSIBLE(host));
    Parts* parts = PartsOf(widget);
    if (!parts)
        return own;
    Refresh(*parts, widget, host);
    return own + static_cast<gint>(parts->objects.size());
}

AtkObject* HostChild(AtkObject* host, gint i) {
    GtkWidget* widget = gtk_accessible_get_widget(GTK_ACCESSIBLE(host));
    Parts* parts = PartsOf(widget);
    if (!parts)
        return ATK_OBJECT_CLASS(hostParent)->ref_child(host, i);
    Refresh(*parts, widget, host);
    const gint drawn = static_cast<gint>(parts->objects.size());
    if (i < 0)
        return nullptr;
    if (i < drawn)
        return ATK_OBJECT(g_object_ref(parts->objects[static_cast<size_t>(i)]));
    return ATK_OBJECT_CLASS(hostParent)->ref_child(host, i - drawn);
}

void HostClassInit(gpointer klass, gpointer) {
    hostParent = G_OBJECT_CLASS(g_type_class_peek_parent(klass));
    ATK_OBJECT_CLASS(klass)->get_n_children = HostChildCount;
    ATK_OBJECT_CLASS(klass)->ref_child = HostChild;
}

// Made from the type of accessible the window's kind of widget has, so that
// it stays that for every other window of the kind.
GType HostType(GType base) {
    static GType type = 0;
    if (!type) {
        GTypeQuery query;
        g_type_query(base, &query);
        GTypeInfo info{};
        info.class_size = static_cast<guint16>(query.class_size);
        info.class_init = HostClassInit;
        info.instance_size = static_cast<guint16>(query.instance_size);
        type = g_type_register_static(base, "QvDrawingWindowAccessible", &info, GTypeFlags(0));
    }
    return type;
}

AtkObject* HostAccessible(GtkWidget* widget) {
    AtkObject* host = gtk_widget_get_accessible(widget);
    return host && G_TYPE_CHECK_INSTANCE_TYPE(host, HostType(GTK_TYPE_CONTAINER_ACCESSIBLE))
               ? host
               : nullptr;
}

} // namespace

void SetDrawnParts(wxWindow* window, DrawnPartsOf parts) {
    GtkWidget* widget = window ? window->GetHandle() : nullptr;
    if (!widget || !GTK_IS_CONTAINER(widget))
        return;
    // Windows of this kind that are made from now on get the accessible that
    // shows drawn parts; one that has none shows what it showed before.
    gtk_widget_class_set_accessible_type(GTK_WIDGET_GET_CLASS(widget),
                                         HostType(GTK_TYPE_CONTAINER_ACCESSIBLE));
    auto* kept = new Parts;
    kept->now = std::move(parts);
    g_object_set_data_full(G_OBJECT(widget), kPartsKey, kept,
                           [](gpointer data) { delete static_cast<Parts*>(data); });
    if (!HostAccessible(widget))
        g_warning("the reader cannot see the parts a window draws: its accessible was made before");
}

void FocusDrawnPart(wxWindow* window, int index, const wxString& description) {
    GtkWidget* widget = window ? window->GetHandle() : nullptr;
    Parts* parts = PartsOf(widget);
    AtkObject* host = widget ? HostAccessible(widget) : nullptr;
    if (!parts || !host)
        return;
    Refresh(*parts, widget, host);
    if (index >= static_cast<int>(parts->objects.size()))
        index = -1;
    const std::string text(description.utf8_str());
    if (index == parts->focused && (index < 0 || text == parts->description))
        return;
    const int before = parts->focused;
    parts->focused = index;
    parts->description = text;
    if (before >= 0 && before < static_cast<int>(parts->objects.size())) {
        AsPart(parts->objects[static_cast<size_t>(before)])->focused = false;
        atk_object_notify_state_change(parts->objects[static_cast<size_t>(before)],
                                       ATK_STATE_FOCUSED, FALSE);
    }
    if (index >= 0) {
        AtkObject* object = parts->objects[static_cast<size_t>(index)];
        AsPart(object)->focused = true;
        atk_object_set_description(object, text.c_str());
        atk_object_notify_state_change(object, ATK_STATE_FOCUSED, TRUE);
        return;
    }
    // Back to the widget that has the keyboard's focus.
    GtkWidget* top = gtk_widget_get_toplevel(widget);
    GtkWidget* focus = GTK_IS_WINDOW(top) ? gtk_window_get_focus(GTK_WINDOW(top)) : nullptr;
    if (focus && gtk_widget_has_focus(focus))
        atk_object_notify_state_change(gtk_widget_get_accessible(focus), ATK_STATE_FOCUSED, TRUE);
}

} // namespace qv
