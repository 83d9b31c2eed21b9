// What a screen reader learns of a window beyond what the toolkit tells it by
// itself: which visible label names a field (and so where the label's access
// key takes the keys), the role, name and description of a window that draws
// itself, one event for each move of the focus. These reach below wxWidgets,
// into GTK and its accessibility objects.
#pragma once

class wxString;
class wxWindow;

namespace qv {

enum class AccessibleRole {
    Alert,
    Tree,
    TreeItem,
    Label,
    PushButton,
    ToolTip,
    PageTabList,
    Panel,
    Image,
    StatusBar
};

// A control made of several fields (an address of four parts) names each of
// them from the label that names the whole.
class AccessibleParts {
public:
    virtual void NameParts(const wxString& name) = 0;

protected:
    ~AccessibleParts() = default;
};

// The field is named by the label (a static text, or a check box or radio
// button beside it) and the label says what it names, whichever of the two
// was made first. The label's key takes the keys to the first field it names
// that shows; while none shows, the label looks disabled and has no key.
void TieLabel(wxWindow* label, wxWindow* field);
// Whether one of our labels names the field already.
bool HasLabel(wxWindow* field);
// The field is named by no label (a part named by the whole's label).
void UntieLabels(wxWindow* field);
// The text (a separator) names no field.
void LabelsNothing(wxWindow* text);
// The text a window shows is that window's description: a reader reads it
// once, as the description, rather than again as a loose label.
void DescribesWindow(wxWindow* text, wxWindow* window, const wxString& description);
// A static text or group frame that none of ours ties: it never names a field
// that a label of ours names, and a frame's title names only its frame.
void GuardLabel(wxWindow* text);
// The text a label shows, as a name: without mnemonic marks and the closing colon.
wxString LabelName(const wxWindow& label);

// Each move of the keyboard focus reaches a screen reader as one event.
void TellEachFocusOnce();

// A list whose check boxes are its selection (a toolkit tree view): the cell
// the keys are on is told selected, so that a reader says its box's state
// once and never "not selected" beside "not checked".
void KeysCellToldSelected(wxWindow* list);

// A box one types in or picks from (a combo box) is one Tab stop, its field:
// the button that drops its list (Alt+Down from the field) takes no keys of
// its own, so Shift+Tab lands on the named field too.
void OneTabStop(wxWindow* comboBox);

void SetAccessibleName(wxWindow* window, const wxString& name);
void SetAccessibleDescription(wxWindow* window, const wxString& description);
void SetAccessibleRole(wxWindow* window, AccessibleRole role);

} // namespace qv
