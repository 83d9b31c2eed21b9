#include "ui/Accessible.h"

#include <gtk/gtk-a11y.h>
#include <gtk/gtk.h>
#include <wx/control.h>
#include <wx/window.h>

#include <algorithm>
#include <vector>

namespace qv {

namespace {

// The widget a screen reader sees for the window and that takes the focus:
// what a scrolled frame holds (the text view of a multi-line edit, the
// drawing area of a window that draws itself).
AtkObject* AccessibleOf(wxWindow* window) {
    if (!window)
        return nullptr;
    GtkWidget* widget = window->GetHandle();
    if (!widget)
        return nullptr;
    if (GTK_IS_SCROLLED_WINDOW(widget)) {
        if (GtkWidget* inner = gtk_bin_get_child(GTK_BIN(widget)))
            widget = inner;
    }
    return gtk_widget_get_accessible(widget);
}

AtkRole AtkRoleOf(AccessibleRole role) {
    switch (role) {
    case AccessibleRole::Alert:
        return ATK_ROLE_ALERT;
    case AccessibleRole::Tree:
        return ATK_ROLE_TREE;
    case AccessibleRole::TreeItem:
        return ATK_ROLE_TREE_ITEM;
    case AccessibleRole::Label:
        return ATK_ROLE_LABEL;
    case AccessibleRole::PushButton:
        return ATK_ROLE_PUSH_BUTTON;
    case AccessibleRole::ToolTip:
        return ATK_ROLE_TOOL_TIP;
    case AccessibleRole::PageTabList:
        return ATK_ROLE_PAGE_TAB_LIST;
    case AccessibleRole::Panel:
        return ATK_ROLE_PANEL;
    case AccessibleRole::Image:
        return ATK_ROLE_IMAGE;
    case AccessibleRole::StatusBar:
        return ATK_ROLE_STATUSBAR;
    }
    return ATK_ROLE_UNKNOWN;
}

} // namespace

wxString LabelName(const wxWindow& label) {
    const auto* control = wxDynamicCast(&label, wxControl);
    wxString text = control ? control->GetLabelText() : label.GetLabel();
    text.Trim();
    while (text.EndsWith(":") || text.EndsWith(wxString::FromUTF8("\xEF\xBC\x9A"))) {
        text.RemoveLast();
        text.Trim();
    }
    return text.Trim(false);
}

namespace {

// Set on a field that one of our labels names.
constexpr char kTiedKey[] = "qv-label-tied";
constexpr char kPinKey[] = "qv-label-pin";

// Where a label's mnemonic widget (the field a screen reader hears it name)
// stays. wxWidgets gives each static text the next control made after it
// whenever it orders the tab stops again, which in a form made field first is
// the field of the row below, and a group frame's title the next frame.
struct LabelPin {
    GtkWidget* field = nullptr; // weak
    bool fixed = false;         // this field (or none); else any field no label of ours names
    bool greyed = false;        // by us, while none of its fields shows
};

void ForgetField(LabelPin* pin) {
    if (pin->field)
        g_object_remove_weak_pointer(G_OBJECT(pin->field),
                                     reinterpret_cast<gpointer*>(&pin->field));
    pin->field = nullptr;
}

void FreePin(gpointer data) {
    auto* pin = static_cast<LabelPin*>(data);
    ForgetField(pin);
    delete pin;
}

void KeepPin(GtkLabel* label, GParamSpec*, gpointer) {
    if (gtk_widget_in_destruction(GTK_WIDGET(label)))
        return;
    auto* pin = static_cast<LabelPin*>(g_object_get_data(G_OBJECT(label), kPinKey));
    if (!pin)
        return;
    GtkWidget* now = gtk_label_get_mnemonic_widget(label);
    // A button or check box says its own text, a group frame its title; a
    // field another label names.
    const bool taken = now && (GTK_IS_BUTTON(now) || GTK_IS_FRAME(now) ||
                               g_object_get_data(G_OBJECT(now), kTiedKey));
    GtkWidget* want = pin->fixed ? pin->field : taken ? nullptr : now;
    if (want && gtk_widget_in_destruction(want))
        return;
    if (want != now)
        gtk_label_set_mnemonic_widget(label, want);
}

void Pin(GtkWidget* label, GtkWidget* field, bool fixed) {
    if (!label || !GTK_IS_LABEL(label))
        return;
    auto* pin = static_cast<LabelPin*>(g_object_get_data(G_OBJECT(label), kPinKey));
    if (!pin) {
        pin = new LabelPin;
        g_object_set_data_full(G_OBJECT(label), kPinKey, pin, FreePin);
        g_signal_connect(label, "notify::mnemonic-widget", G_CALLBACK(KeepPin), nullptr);
    }
    ForgetField(pin);
    pin->fixed = fixed;
    pin->field = field;
    if (field)
        g_object_add_weak_pointer(G_OBJECT(field), reinterpret_cast<gpointer*>(&pin->field));
    KeepPin(GTK_LABEL(label), nullptr, nullptr);
}

// The label widget of a static text, or the title of a group frame.
GtkWidget* LabelWidgetOf(wxWindow* window) {
    GtkWidget* widget = window ? window->GetHandle() : nullptr;
    if (widget && GTK_IS_FRAME(widget))
        widget = gtk_frame_get_label_widget(GTK_FRAME(widget));
    return widget && GTK_IS_LABEL(widget) ? widget : nullptr;
}

} // namespace

bool HasLabel(wxWindow* field) {
    GtkWidget* widget = field ? field->GetHandle() : nullptr;
    return widget && g_object_get_data(G_OBJECT(widget), kTiedKey);
}

void UntieLabels(wxWindow* field) {
    GtkWidget* widget = field ? field->GetHandle() : nullptr;
    if (!widget)
        return;
    GList* labels = gtk_widget_list_mnemonic_labels(widget);
    for (GList* l = labels; l; l = l->next)
        Pin(GTK_WIDGET(l->data), nullptr, true);
    g_list_free(labels);
    g_object_set_data(G_OBJECT(widget), kTiedKey, GINT_TO_POINTER(1));
    AtkObject* object = AccessibleOf(field);
    AtkRelationSet* relations = object ? atk_object_ref_relation_set(object) : nullptr;
    if (!relations)
        return;
    if (AtkRelation* by =
            atk_relation_set_get_relation_by_type(relations, ATK_RELATION_LABELLED_BY)) {
        GPtrArray* targets = atk_relation_get_target(by);
        std::vector<AtkObject*> from;
        for (guint i = 0; targets && i < targets->len; ++i)
            from.push_back(ATK_OBJECT(g_ptr_array_index(targets, i)));
        for (AtkObject* label : from) {
            atk_object_remove_relationship(object, ATK_RELATION_LABELLED_BY, label);
            atk_object_remove_relationship(label, ATK_RELATION_LABEL_FOR, object);
        }
    }
    g_object_unref(relations);
}

void LabelsNothing(wxWindow* text) {
    Pin(LabelWidgetOf(text), nullptr, true);
}

void DescribesWindow(wxWindow* text, wxWindow* window, const wxString& description) {
    SetAccessibleDescription(window, description);
    AtkObject* from = AccessibleOf(text);
    AtkObject* to = AccessibleOf(window);
    if (!from || !to)
        return;
    atk_object_add_relationship(from, ATK_RELATION_DESCRIPTION_FOR, to);
    atk_object_add_relationship(to, ATK_RELATION_DESCRIBED_BY, from);
}

void GuardLabel(wxWindow* text) {
    GtkWidget* label = LabelWidgetOf(text);
    if (!label)
        return;
    if (GTK_IS_FRAME(text->GetHandle())) {
        Pin(label, nullptr, true); // a frame's title names the frame
        return;
    }
    if (!g_object_get_data(G_OBJECT(label), kPinKey))
        Pin(label, nullptr, false);
}

namespace {

// The fields the label names, as a person reads its row: the one its key
// belongs to, then the rest of its line, as a reader is told of them.
std::vector<GtkWidget*> NamedFields(GtkWidget* label) {
    std::vector<GtkWidget*> fields;
    if (GtkWidget* first = gtk_label_get_mnemonic_widget(GTK_LABEL(label)))
        if (!gtk_widget_in_destruction(first))
            fields.push_back(first);
    AtkRelationSet* relations = atk_object_ref_relation_set(gtk_widget_get_accessible(label));
    if (!relations)
        return fields;
    if (AtkRelation* named =
            atk_relation_set_get_relation_by_type(relations, ATK_RELATION_LABEL_FOR)) {
        GPtrArray* targets = atk_relation_get_target(named);
        for (guint i = 0; targets && i < targets->len; ++i) {
            auto* target = ATK_OBJECT(g_ptr_array_index(targets, i));
            GtkWidget* field = GTK_IS_ACCESSIBLE(target)
                                   ? gtk_accessible_get_widget(GTK_ACCESSIBLE(target))
                                   : nullptr;
            if (field && !gtk_widget_in_destruction(field) &&
                std::find(fields.begin(), fields.end(), field) == fields.end())
                fields.push_back(field);
        }
    }
    g_object_unref(relations);
    return fields;
}

// Shown wherever its label is: the field and each of its parents up to the
// one that holds the label too (the window itself may not be shown yet).
bool ShownBeside(GtkWidget* field, GtkWidget* label) {
    for (GtkWidget* w = field; w && !gtk_widget_is_ancestor(label, w); w = gtk_widget_get_parent(w))
        if (!gtk_widget_get_visible(w))
            return false;
    return true;
}

// The key takes the keys to the first field of the label that shows; a
// hidden one would take them out of sight.
gboolean TakeLabelKey(GtkWidget* label, gboolean cycling, gpointer) {
    const std::vector<GtkWidget*> fields = NamedFields(label);
    if (fields.empty())
        return FALSE; // the toolkit's own way
    for (GtkWidget* field : fields)
        if (ShownBeside(field, label))
            return gtk_widget_mnemonic_activate(field, cycling);
    gtk_widget_error_bell(label);
    return TRUE;
}

// While none of its fields shows, the label looks disabled and its key is
// no key: the toolkit passes over a label that is not sensitive.
void KeyLiveWhileShown(GtkWidget* label) {
    auto* pin = static_cast<LabelPin*>(g_object_get_data(G_OBJECT(label), kPinKey));
    if (!pin || gtk_widget_in_destruction(label))
        return;
    const std::vector<GtkWidget*> fields = NamedFields(label);
    const bool shown = std::any_of(fields.begin(), fields.end(),
                                   [label](GtkWidget* f) { return ShownBeside(f, label); });
    if (!fields.empty() && !shown && gtk_widget_get_sensitive(label)) {
        gtk_widget_set_sensitive(label, FALSE);
        pin->greyed = true;
    } else if ((fields.empty() || shown) && pin->greyed) {
        gtk_widget_set_sensitive(label, TRUE);
        pin->greyed = false;
    }
}

void FieldShownOrHidden(GObject*, GParamSpec*, gpointer label) {
    KeyLiveWhileShown(GTK_WIDGET(label));
}

// The label's key follows the field on and off the screen.
void FollowField(GtkWidget* label, GtkWidget* field) {
    if (!g_signal_handler_find(label, G_SIGNAL_MATCH_FUNC, 0, 0, nullptr,
                               reinterpret_cast<gpointer>(TakeLabelKey), nullptr))
        g_signal_connect(label, "mnemonic-activate", G_CALLBACK(TakeLabelKey), nullptr);
    if (!g_signal_handler_find(
            field, static_cast<GSignalMatchType>(G_SIGNAL_MATCH_FUNC | G_SIGNAL_MATCH_DATA), 0, 0,
            nullptr, reinterpret_cast<gpointer>(FieldShownOrHidden), label))
        g_signal_connect_object(field, "notify::visible", G_CALLBACK(FieldShownOrHidden), label,
                                GConnectFlags(0));
    KeyLiveWhileShown(label);
}

} // namespace

void TieLabel(wxWindow* label, wxWindow* field) {
    if (!label || !field || !label->GetHandle() || !field->GetHandle())
        return;
    const wxString name = LabelName(*label);
    if (auto* parts = dynamic_cast<AccessibleParts*>(field))
        parts->NameParts(name);
    UntieLabels(field);
    SetAccessibleName(field, name);
    GtkWidget* labelWidget = label->GetHandle();
    if (GTK_IS_LABEL(labelWidget)) {
        GtkWidget* named = gtk_label_get_mnemonic_widget(GTK_LABEL(labelWidget));
        auto* pin = static_cast<LabelPin*>(g_object_get_data(G_OBJECT(labelWidget), kPinKey));
        if (!pin || !pin->fixed || !pin->field || named == field->GetHandle()) {
            // The label's mnemonic, too, then takes the keys to its own
            // field (the first, where it names a line of them).
            Pin(labelWidget, field->GetHandle(), true);
            FollowField(labelWidget, field->GetHandle());
            return;
        }
    }
    AtkObject* from = AccessibleOf(label);
    AtkObject* to = AccessibleOf(field);
    if (from && to) {
        atk_object_add_relationship(to, ATK_RELATION_LABELLED_BY, from);
        atk_object_add_relationship(from, ATK_RELATION_LABEL_FOR, to);
    }
    if (GTK_IS_LABEL(labelWidget))
        FollowField(labelWidget, field->GetHandle());
}

namespace {
void KeepButtonOutOfTabs(GtkWidget* child, gpointer) {
    if (GTK_IS_BUTTON(child))
        gtk_widget_set_can_focus(child, FALSE);
}
} // namespace

void OneTabStop(wxWindow* comboBox) {
    GtkWidget* widget = comboBox ? comboBox->GetHandle() : nullptr;
    if (!widget || !GTK_IS_COMBO_BOX(widget))
        return;
    // The toggle button is an internal child: forall reaches it.
    gtk_container_forall(GTK_CONTAINER(widget), KeepButtonOutOfTabs, nullptr);
}

namespace {

constexpr char kHeaderNamedKey[] = "qv-header-named";

// A reader's "where am I" on a row of a list or tree says the row's cell and
// that cell's column header, never the list's own name: a first column that
// shows no title (a tree's one column, a column of check boxes) carries the
// list's name as its header's, so the list is named there too.
void NameUntitledHeader(GtkTreeView* view) {
    AtkObject* table = gtk_widget_get_accessible(GTK_WIDGET(view));
    const char* name = table ? atk_object_get_name(table) : nullptr;
    GtkTreeViewColumn* first = nullptr;
    for (guint i = 0; !first && i < gtk_tree_view_get_n_columns(view); ++i) {
        GtkTreeViewColumn* column = gtk_tree_view_get_column(view, static_cast<gint>(i));
        if (gtk_tree_view_column_get_visible(column))
            first = column;
    }
    GtkWidget* button = first ? gtk_tree_view_column_get_button(first) : nullptr;
    if (!button || !name || !*name)
        return;
    // The header's own name is the title it shows (in a label of its own).
    AtkObject* header = gtk_widget_get_accessible(button);
    const char* title = atk_object_get_name(header);
    if (title && *title && !g_object_get_data(G_OBJECT(button), kHeaderNamedKey))
        return;
    g_object_set_data(G_OBJECT(button), kHeaderNamedKey, GINT_TO_POINTER(1));
    atk_object_set_name(header, name);
}

void FollowColumns(GtkTreeView* view, gpointer) {
    NameUntitledHeader(view);
}

void FollowName(AtkObject*, GParamSpec*, gpointer view) {
    NameUntitledHeader(GTK_TREE_VIEW(view));
}

} // namespace

void SetAccessibleName(wxWindow* window, const wxString& name) {
    AtkObject* object = AccessibleOf(window);
    if (!object)
        return;
    atk_object_set_name(object, name.utf8_str());
    GtkWidget* widget =
        GTK_IS_ACCESSIBLE(object) ? gtk_accessible_get_widget(GTK_ACCESSIBLE(object)) : nullptr;
    if (!widget || !GTK_IS_TREE_VIEW(widget))
        return;
    // Columns come and go after the list is named, and so may its name.
    if (!g_object_get_data(G_OBJECT(widget), kHeaderNamedKey)) {
        g_object_set_data(G_OBJECT(widget), kHeaderNamedKey, GINT_TO_POINTER(1));
        g_signal_connect(widget, "columns-changed", G_CALLBACK(FollowColumns), nullptr);
        g_signal_connect_object(object, "notify::accessible-name", G_CALLBACK(FollowName), widget,
                                GConnectFlags(0));
    }
    NameUntitledHeader(GTK_TREE_VIEW(widget));
}

void SetAccessibleDescription(wxWindow* window, const wxString& description) {
    if (AtkObject* object = AccessibleOf(window))
        atk_object_set_description(object, description.utf8_str());
}

void SetAccessibleRole(wxWindow* window, AccessibleRole role) {
    if (AtkObject* object = AccessibleOf(window))
        atk_object_set_role(object, AtkRoleOf(role));
}

namespace {

// GTK tells a reader of each focus twice: at once, as the widget takes the
// keys, and again from its focus tracker when the loop is next idle. A text
// field selects its text between the two, and the reader, which then treats
// the second as no move at all, never speaks the field's name. The first is
// the one in order with what follows, so the tracker's is kept quiet: for a
// moment the widget's object points it at an object of no use to the reader
// (the toolkit's own mark for objects it does not report).
//
// Only where the user moves the keys inside a window (a key, a click): the
// first focus of a window as it opens or comes back (after a modal one, in
// GTK's own dialogs) is told with the window.
//
// The toolkit calls a marked field unfocused, and a reader asks for the
// state as soon as it hears the focus: on a page just shown the loop is busy
// long after that, and the reader would skip the field. So the field says it
// has the keys whatever the mark, for as long as it has them.
using FocusEventHandler = void (*)(AtkObject*, gboolean);
FocusEventHandler widgetFocusEvent = nullptr;
using StateSetHandler = AtkStateSet* (*)(AtkObject*);
StateSetHandler widgetStates = nullptr;
constexpr char kTrackerObjectKey[] = "gail-focus-object";

AtkObject* quietObject = nullptr;

AtkObject* QuietObject() {
    // A widget's own object, as the toolkit expects to find there, of a
    // widget never shown. Known before its role is set: setting it asks the
    // states of objects, which ask whether they are marked.
    if (!quietObject) {
        GtkWidget* widget = gtk_label_new(nullptr);
        g_object_ref_sink(widget);
        quietObject = gtk_widget_get_accessible(widget);
        atk_object_set_role(quietObject, ATK_ROLE_REDUNDANT_OBJECT);
    }
    return quietObject;
}

bool MarkedQuiet(GObject* object) {
    return quietObject && g_object_get_data(object, kTrackerObjectKey) == quietObject;
}

gboolean EndQuiet(gpointer data) {
    auto* object = static_cast<GObject*>(data);
    if (MarkedQuiet(object))
        g_object_set_data(object, kTrackerObjectKey, nullptr);
    return G_SOURCE_REMOVE;
}

// Whether the focus moves on a key or a click: not on a window's own focus
// (one opened, one given the keys back) nor on a move the program makes.
bool MovedByUser() {
    GdkEvent* event = gtk_get_current_event();
    if (!event)
        return false;
    const GdkEventType type = event->type;
    gdk_event_free(event);
    return type == GDK_KEY_PRESS || type == GDK_KEY_RELEASE || type == GDK_BUTTON_PRESS ||
           type == GDK_BUTTON_RELEASE;
}

void FocusEventOnce(AtkObject* object, gboolean in) {
    GObject* self = G_OBJECT(object);
    const bool quiet = MarkedQuiet(self);
    if (quiet)
        g_object_set_data(self, kTrackerObjectKey, nullptr);
    if (widgetFocusEvent)
        widgetFocusEvent(object, in);
    // Only a text field moves its caret and selection between the two; a
    // list or tree keeps the tracker, which tells its focused row. Another
    // object the toolkit reports for this one stays.
    GtkWidget* widget =
        GTK_IS_ACCESSIBLE(object) ? gtk_accessible_get_widget(GTK_ACCESSIBLE(object)) : nullptr;
    if (!in || !widget || !(GTK_IS_ENTRY(widget) || GTK_IS_TEXT_VIEW(widget)) ||
        (!quiet && g_object_get_data(self, kTrackerObjectKey)) || !MovedByUser())
        return;
    g_object_set_data(self, kTrackerObjectKey, QuietObject());
    // After the tracker's idle turns (it may take two), the tracker speaks
    // for the widget again: where a menu gives the keys back without a focus
    // change of the widget's own.
    g_idle_add_full(G_PRIORITY_LOW, EndQuiet, g_object_ref(self), g_object_unref);
}

AtkStateSet* StatesWhileQuiet(AtkObject* object) {
    AtkStateSet* states = widgetStates(object);
    if (!MarkedQuiet(G_OBJECT(object)))
        return states;
    GtkWidget* widget = gtk_accessible_get_widget(GTK_ACCESSIBLE(object));
    if (widget && gtk_widget_has_focus(widget))
        atk_state_set_add_state(states, ATK_STATE_FOCUSED);
    return states;
}

// Changes the class and the classes made from it so far, where they exist;
// those made later copy it.
template <class Change> void ChangeClassAndItsChildren(GType type, Change change) {
    if (auto* klass = static_cast<AtkObjectClass*>(g_type_class_peek(type)))
        change(klass);
    guint count = 0;
    GType* children = g_type_children(type, &count);
    for (guint i = 0; i < count; ++i)
        ChangeClassAndItsChildren(children[i], change);
    g_free(children);
}

void TakeFocusEvents(GType type) {
    ChangeClassAndItsChildren(type, [](AtkObjectClass* klass) {
        if (klass->focus_event == widgetFocusEvent)
            klass->focus_event = FocusEventOnce;
        if (klass->ref_state_set == widgetStates)
            klass->ref_state_set = StatesWhileQuiet;
    });
}

// The cells of the lists whose boxes are their selection.
constexpr char kKeysCellSelectedKey[] = "qv-keys-cell-selected";
StateSetHandler cellStates = nullptr;

AtkStateSet* KeysCellStates(AtkObject* cell) {
    AtkStateSet* states = cellStates(cell);
    GtkWidget* list = gtk_accessible_get_widget(GTK_ACCESSIBLE(cell));
    // The toolkit marks the keys' cell active, focused or not.
    if (list && g_object_get_data(G_OBJECT(list), kKeysCellSelectedKey) &&
        atk_state_set_contains_state(states, ATK_STATE_ACTIVE))
        atk_state_set_add_state(states, ATK_STATE_SELECTED);
    return states;
}

void TakeCellStates(GType type) {
    ChangeClassAndItsChildren(type, [](AtkObjectClass* klass) {
        if (klass->ref_state_set == cellStates)
            klass->ref_state_set = KeysCellStates;
    });
}

} // namespace

void KeysCellToldSelected(wxWindow* list) {
    GtkWidget* widget = list ? list->GetHandle() : nullptr;
    if (widget && GTK_IS_SCROLLED_WINDOW(widget))
        widget = gtk_bin_get_child(GTK_BIN(widget));
    if (!widget || !GTK_IS_TREE_VIEW(widget))
        return;
    g_object_set_data(G_OBJECT(widget), kKeysCellSelectedKey, GINT_TO_POINTER(1));
    auto* klass = static_cast<AtkObjectClass*>(g_type_class_ref(GTK_TYPE_CELL_ACCESSIBLE));
    if (!cellStates) {
        cellStates = klass->ref_state_set;
        TakeCellStates(GTK_TYPE_CELL_ACCESSIBLE);
    }
    g_type_class_unref(klass);
}

void TellEachFocusOnce() {
    auto* klass = static_cast<AtkObjectClass*>(g_type_class_ref(GTK_TYPE_WIDGET_ACCESSIBLE));
    if (klass->focus_event == FocusEventOnce)
        return;
    widgetFocusEvent = klass->focus_event;
    widgetStates = klass->ref_state_set;
    TakeFocusEvents(GTK_TYPE_WIDGET_ACCESSIBLE);
}

} // namespace qv
