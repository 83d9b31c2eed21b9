#include "ui/ExpanderButton.h"

#include <gtk/gtk.h>
#include <map>
#include <string>
#include <wx/window.h>

namespace qv {

namespace {

constexpr char kExpandedKey[] = "qv-expanded";

// The toolkit's button tells no expandable state and takes none from outside:
// its accessible object becomes one of a type of ours, the same but for the
// states it reports.
AtkStateSet* ExpanderStates(AtkObject* object) {
    auto* parent = ATK_OBJECT_CLASS(g_type_class_peek_parent(G_OBJECT_GET_CLASS(object)));
    AtkStateSet* set = parent->ref_state_set(object);
    atk_state_set_add_state(set, ATK_STATE_EXPANDABLE);
    if (g_object_get_data(G_OBJECT(object), kExpandedKey))
        atk_state_set_add_state(set, ATK_STATE_EXPANDED);
    return set;
}

void ExpanderClassInit(gpointer klass, gpointer) {
    ATK_OBJECT_CLASS(klass)->ref_state_set = ExpanderStates;
}

GType ExpanderType(GType base) {
    static std::map<GType, GType> types;
    if (const auto found = types.find(base); found != types.end())
        return found->second;
    GTypeQuery query{};
    g_type_query(base, &query);
    GTypeInfo info{};
    info.class_size = static_cast<guint16>(query.class_size);
    info.class_init = ExpanderClassInit;
    info.instance_size = static_cast<guint16>(query.instance_size);
    const std::string name = std::string("QvExpander") + g_type_name(base);
    const GType type = g_type_register_static(base, name.c_str(), &info, GTypeFlags(0));
    types.emplace(base, type);
    return type;
}

} // namespace

void SetExpanderState(wxWindow* button, bool expanded) {
    GtkWidget* widget = button ? button->GetHandle() : nullptr;
    if (!widget)
        return;
    AtkObject* object = gtk_widget_get_accessible(widget);
    const GType base = G_OBJECT_TYPE(object);
    if (!g_type_name(base) || std::string(g_type_name(base)).rfind("QvExpander", 0) != 0) {
        // Same size, one method more: the object is of our type from now on.
        reinterpret_cast<GTypeInstance*>(object)->g_class =
            static_cast<GTypeClass*>(g_type_class_ref(ExpanderType(base)));
    }
    const bool was = g_object_get_data(G_OBJECT(object), kExpandedKey) != nullptr;
    g_object_set_data(G_OBJECT(object), kExpandedKey, GINT_TO_POINTER(expanded ? 1 : 0));
    if (was != expanded)
        atk_object_notify_state_change(object, ATK_STATE_EXPANDED, expanded);
}

} // namespace qv
