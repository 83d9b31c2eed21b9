#include "ui/DrawnParts.h"

#include <gtk/gtk-a11y.h>
#include <gtk/gtk.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include <string>

namespace qv {

namespace {

// What a window that draws parts, or acts as a button, keeps for the reader.
struct Parts {
    wxWindow* window = nullptr; // the window this is kept on
    DrawnPartsOf now;
    PressDrawnPart press;
    std::function<void()> pressWindow;
    std::vector<AtkObject*> objects;
    int focused = -1;
    std::string description;
    bool refreshing = false;
    ~Parts() {
        for (AtkObject* object : objects)
            g_object_unref(object);
    }
};

constexpr char kPartsKey[] = "qv-drawn-parts";

Parts* PartsOf(GtkWidget* widget) {
    return widget ? static_cast<Parts*>(g_object_get_data(G_OBJECT(widget), kPartsKey)) : nullptr;
}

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

void RefreshPartsOf(GtkWidget* widget);

AtkStateSet* PartStates(AtkObject* object) {
    PartObject* part = AsPart(object);
    AtkStateSet* set = atk_state_set_new();
    if (!part->host) {
        atk_state_set_add_state(set, ATK_STATE_DEFUNCT);
        return set;
    }
    RefreshPartsOf(part->host); // as drawn now (a command enabled since)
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

// Defined below, with the window's accessible.
void Refresh(Parts& parts, GtkWidget* widget, AtkObject* host);
AtkObject* HostAccessible(GtkWidget* widget);
void PressLater(wxWindow* window, int index);

// A part's press: a page tab switches to its page, a button is clicked. A
// disabled part offers none (the reader's answer to a press is always yes),
// asked as drawn now; nor does a part no mouse reaches (on a hidden page).
Parts* PressableParts(PartObject* part) {
    GtkWidget* widget = part->host;
    Parts* parts = widget ? PartsOf(widget) : nullptr;
    AtkObject* host = parts && parts->press ? HostAccessible(widget) : nullptr;
    if (!host)
        return nullptr;
    Refresh(*parts, widget, host);
    const size_t index = static_cast<size_t>(part->index);
    if (index >= parts->objects.size() || parts->objects[index] != ATK_OBJECT(part))
        return nullptr; // no longer drawn
    return part->enabled && gtk_widget_is_visible(widget) && gtk_widget_is_sensitive(widget)
               ? parts
               : nullptr;
}

gint PartActionCount(AtkAction* action) {
    return PressableParts(AsPart(action)) ? 1 : 0;
}

const gchar* PartActionName(AtkAction* action, gint i) {
    if (i != 0 || !PressableParts(AsPart(action)))
        return nullptr;
    return AsPart(action)->tab ? "switch" : "click";
}

gboolean PartDoAction(AtkAction* action, gint i) {
    PartObject* part = AsPart(action);
    Parts* parts = PressableParts(part);
    if (i != 0 || !parts)
        return FALSE;
    PressLater(parts->window, part->index);
    return TRUE;
}

void PartActionInit(gpointer iface, gpointer) {
    auto* action = static_cast<AtkActionIface*>(iface);
    action->get_n_actions = PartActionCount;
    action->get_name = PartActionName;
    action->do_action = PartDoAction;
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
        const GInterfaceInfo action{PartActionInit, nullptr, nullptr};
        g_type_add_interface_static(t, ATK_TYPE_ACTION, &action);
        return t;
    }();
    return type;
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
    // A window on its way out (or its parent) may no longer answer; and the
    // reader, told of a change, asks again before this has ended.
    if (!parts.now || parts.window->IsBeingDeleted() || parts.refreshing)
        return;
    parts.refreshing = true;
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
    // Each object knows what it shows before the reader hears of a change:
    // the reader asks again while it is told.
    std::vector<AtkObject*> enabledChanged;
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
        part->focused = static_cast<int>(i) == parts.focused;
        // A change the reader should hear of while the part has its focus.
        if (part->enabled != d.enabled && part->focused)
            enabledChanged.push_back(object);
        part->selected = d.selected;
        part->checked = d.checked;
        part->enabled = d.enabled;
    }
    parts.refreshing = false;
    for (AtkObject* object : enabledChanged)
        atk_object_notify_state_change(object, ATK_STATE_ENABLED, AsPart(object)->enabled);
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

// A window that acts as a button as a whole is clicked by the reader, while
// it is enabled.
Parts* PressableWindow(AtkAction* host) {
    GtkWidget* widget = gtk_accessible_get_widget(GTK_ACCESSIBLE(host));
    Parts* parts = PartsOf(widget);
    return parts && parts->pressWindow && gtk_widget_is_sensitive(widget) ? parts : nullptr;
}

gint HostActionCount(AtkAction* host) {
    return PressableWindow(host) ? 1 : 0;
}

const gchar* HostActionName(AtkAction* host, gint i) {
    return i == 0 && PressableWindow(host) ? "click" : nullptr;
}

gboolean HostDoAction(AtkAction* host, gint i) {
    Parts* parts = PressableWindow(host);
    GtkWidget* widget = gtk_accessible_get_widget(GTK_ACCESSIBLE(host));
    if (i != 0 || !parts || !gtk_widget_is_visible(widget) || !gtk_widget_is_sensitive(widget))
        return FALSE;
    PressLater(parts->window, -1);
    return TRUE;
}

void HostActionInit(gpointer iface, gpointer) {
    auto* action = static_cast<AtkActionIface*>(iface);
    action->get_n_actions = HostActionCount;
    action->get_name = HostActionName;
    action->do_action = HostDoAction;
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
        const GInterfaceInfo action{HostActionInit, nullptr, nullptr};
        g_type_add_interface_static(type, ATK_TYPE_ACTION, &action);
    }
    return type;
}

AtkObject* HostAccessible(GtkWidget* widget) {
    AtkObject* host = gtk_widget_get_accessible(widget);
    return host && G_TYPE_CHECK_INSTANCE_TYPE(host, HostType(GTK_TYPE_CONTAINER_ACCESSIBLE))
               ? host
               : nullptr;
}

void RefreshPartsOf(GtkWidget* widget) {
    Parts* parts = PartsOf(widget);
    if (AtkObject* host = parts ? HostAccessible(widget) : nullptr)
        Refresh(*parts, widget, host);
}

// The press runs once the reader's request is answered: a command may open
// a window and wait in it, and the reader waits for no window.
void PressLater(wxWindow* window, int index) {
    window->CallAfter([window, index] {
        Parts* parts = PartsOf(window->GetHandle());
        if (!parts)
            return;
        if (index < 0) {
            if (parts->pressWindow)
                parts->pressWindow();
            return;
        }
        AtkObject* host = parts->press ? HostAccessible(window->GetHandle()) : nullptr;
        if (!host)
            return;
        // The reader hears what the press changed: a page shown, a toggle
        // pressed in or out.
        struct Shown {
            bool selected, checked;
        };
        auto shown = [&] {
            Refresh(*parts, window->GetHandle(), host);
            std::vector<Shown> all;
            for (AtkObject* object : parts->objects)
                all.push_back({AsPart(object)->selected, AsPart(object)->checked});
            return all;
        };
        const std::vector<Shown> before = shown();
        const wxWeakRef<wxWindow> alive(window);
        parts->press(static_cast<size_t>(index));
        if (!alive || PartsOf(window->GetHandle()) != parts)
            return;
        const std::vector<Shown> after = shown();
        for (size_t i = 0; i < before.size() && i < after.size(); ++i) {
            AtkObject* object = parts->objects[i];
            if (before[i].selected != after[i].selected)
                atk_object_notify_state_change(object, ATK_STATE_SELECTED, after[i].selected);
            if (before[i].checked != after[i].checked)
                atk_object_notify_state_change(object, ATK_STATE_CHECKED, after[i].checked);
        }
    });
}

// What the window keeps for the reader, made the first time. Windows of
// its kind whose accessible is made from then on get the one that shows
// drawn parts and presses; one that has neither shows what it showed before.
Parts* KeptFor(wxWindow* window) {
    GtkWidget* widget = window ? window->GetHandle() : nullptr;
    if (!widget || !GTK_IS_CONTAINER(widget))
        return nullptr;
    if (Parts* kept = PartsOf(widget))
        return kept;
    gtk_widget_class_set_accessible_type(GTK_WIDGET_GET_CLASS(widget),
                                         HostType(GTK_TYPE_CONTAINER_ACCESSIBLE));
    auto* kept = new Parts;
    kept->window = window;
    g_object_set_data_full(G_OBJECT(widget), kPartsKey, kept,
                           [](gpointer data) { delete static_cast<Parts*>(data); });
    if (!HostAccessible(widget))
        g_warning("the reader cannot see the parts a window draws: its accessible was made before");
    return kept;
}

} // namespace

void SetDrawnParts(wxWindow* window, DrawnPartsOf parts, PressDrawnPart press) {
    if (Parts* kept = KeptFor(window)) {
        kept->now = std::move(parts);
        kept->press = std::move(press);
    }
}

void SetPressAction(wxWindow* window, std::function<void()> press) {
    if (Parts* kept = KeptFor(window))
        kept->pressWindow = std::move(press);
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
