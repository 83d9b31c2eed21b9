// A labelled frame around a group of controls. The toolkit draws the frame's
// line inside the rectangle the sizer gives the frame, but wx's sizer counts
// only the label: a control laid out against the frame's inner edge lost a
// pixel or two to the line (the connection dialog's unit address field).
//
// A frame whose label gives an access key ("&Weekdays") stands for its whole
// group: Alt and the key take the keys to the group's first control that can
// take them (an option group's chosen option), and Tab walks on from there.
// A page with more controls than letters gives its groups keys this way.
#pragma once
#include <wx/sizer.h>
#include <wx/statbox.h>

namespace qv {

// A frame whose sizer keeps room for its line on every side.
class CFrameBox : public wxStaticBox {
public:
    CFrameBox(wxWindow* parent, const wxString& label);
    ~CFrameBox() override;
    void GetBordersForSizer(int* borderTop, int* borderOther) const override;

    // Where the frame's access key takes the keys; null when no control of
    // the group can take them now.
    wxWindow* FirstControl() const;
};

// The sizer of a new frame in `parent`; the frame is its GetStaticBox() and
// the parent of the controls it holds.
wxStaticBoxSizer* NewFrameSizer(int orient, wxWindow* parent, const wxString& label);

} // namespace qv
