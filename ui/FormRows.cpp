/*
 * Names each field under a window for a screen reader by the labelling control before it on its
 * row of the layout. TieWindowRows walks the child windows, stopping at top-level ones. TieRows
 * cuts a sizer into rows: a flex grid of more than one column by its column count, a horizontal
 * box as one row, any other sizer as a column whose nested sizers each start with no label. TieRow
 * carries the current label along a row and into the sizers nested in it. The AddFormRow helpers
 * tie the label as the row is built, and TieRow leaves any field that HasLabel already reports
 * alone.
 */
#include "ui/FormRows.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include <algorithm>
#include <vector>

#include "ui/Accessible.h"

namespace qv {

namespace {

// Texts, check boxes and radio buttons count as labels, since each names the field that follows
// it.
bool IsLabelling(wxWindow* window) {
    return wxDynamicCast(window, wxStaticText) || wxDynamicCast(window, wxCheckBox) ||
           wxDynamicCast(window, wxRadioButton);
}

// A text that is only punctuation (the dot between address parts) names nothing.
bool HasWords(const wxString& text) {
    // Letters of every script count, whatever the C locale's classes say.
    for (wxUniChar c : text)
        if (c.GetValue() > 0x7F || wxIsalnum(c))
            return true;
    return false;
}

// A control that names its own parts counts as a field even when it takes no focus itself, as the
// address entry's panel does; any other field takes focus and is neither a label nor a button.
bool IsField(wxWindow* window) {
    if (dynamic_cast<AccessibleParts*>(window))
        return true;
    return window->AcceptsFocus() && !IsLabelling(window) && !wxDynamicCast(window, wxButton);
}

void TieRows(wxSizer* sizer, wxWindow* label);

// One row of the layout: the label until another stands before a field.
void TieRow(const std::vector<wxSizerItem*>& row, wxWindow* label) {
    // `label` is a copy, so a label found in this row reaches only the later items of the row and
    // never goes back to the caller; a nested sizer gets the label current at its place.
    for (wxSizerItem* item : row) {
        if (wxSizer* inner = item->GetSizer()) {
            TieRows(inner, label);
        } else if (wxWindow* window = item->GetWindow()) {
            if (IsLabelling(window)) {
                // A label of punctuation only, such as the address entry's dots, is passed over
                // and the earlier label stays current.
                if (HasWords(LabelName(*window)))
                    label = window;
            } else if (IsField(window) && label && !HasLabel(window)) {
                TieLabel(label, window);
            }
        }
    }
}

void TieRows(wxSizer* sizer, wxWindow* label) {
    const wxSizerItemList& items = sizer->GetChildren();
    std::vector<wxSizerItem*> all(items.begin(), items.end());
    // Six items in a two-column grid give the rows {0,1}, {2,3} and {4,5}; a grid of one column
    // falls through to the column case.
    if (auto* grid = wxDynamicCast(sizer, wxFlexGridSizer);
        grid && grid->GetEffectiveColsCount() > 1) {
        const size_t cols = static_cast<size_t>(grid->GetEffectiveColsCount());
        for (size_t r = 0; r < all.size(); r += cols)
            TieRow({all.begin() + r, all.begin() + std::min(all.size(), r + cols)}, label);
        return;
    }
    auto* box = wxDynamicCast(sizer, wxBoxSizer);
    if (box && box->GetOrientation() == wxHORIZONTAL) {
        TieRow(all, label);
        return;
    }
    // A column: each of its items is a row of its own.
    for (wxSizerItem* item : all)
        if (wxSizer* inner = item->GetSizer())
            TieRows(inner, nullptr);
}

void TieWindowRows(wxWindow* window) {
    if (wxSizer* sizer = window->GetSizer())
        TieRows(sizer, nullptr);
    if (wxDynamicCast(window, wxStaticText) || wxDynamicCast(window, wxStaticBox))
        GuardLabel(window);
    // Top-level children, such as a dialog the window owns, are left out of this walk.
    for (wxWindow* child : window->GetChildren())
        if (!child->IsTopLevel())
            TieWindowRows(child);
}

} // namespace

void TieFormLabels(wxWindow* top) {
    if (top)
        TieWindowRows(top);
}

void TieLineLabels(wxWindow* label, wxSizer* line) {
    const wxSizerItemList& items = line->GetChildren();
    TieRow({items.begin(), items.end()}, label);
}

wxStaticText* AddFormLabel(wxSizer* grid, wxWindow* parent, const wxString& label,
                           wxWindow* field) {
    auto* text = new wxStaticText(parent, wxID_ANY, label);
    grid->Add(text, 0, wxALIGN_CENTER_VERTICAL);
    if (field)
        TieLabel(text, field);
    return text;
}

wxStaticText* AddFormRow(wxSizer* grid, wxWindow* parent, const wxString& label, wxWindow* control,
                         int flag, int proportion) {
    wxStaticText* text = AddFormLabel(grid, parent, label, control);
    grid->Add(control, proportion, flag);
    return text;
}

wxStaticText* AddFormRow(wxSizer* grid, wxWindow* parent, const wxString& label, wxSizer* controls,
                         int flag, int proportion) {
    // The label is made with no field; TieLineLabels then gives it to the fields of the line,
    // until another label of the line takes over.
    wxStaticText* text = AddFormLabel(grid, parent, label);
    grid->Add(controls, proportion, flag);
    TieLineLabels(text, controls);
    return text;
}

} // namespace qv
