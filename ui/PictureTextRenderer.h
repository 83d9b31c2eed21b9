// A list or tree cell that shows a picture before its text, drawn by the
// toolkit's own text cell: a screen reader finds one cell and hears it by its
// text alone (a picture cell of its own, even in the same column, is heard
// as a cell of its own, without a name). Takes wxDataViewIconText values.
#pragma once
#include <wx/dataview.h>

namespace qv {

class PictureTextRenderer : public wxDataViewTextRenderer {
public:
    // `room`: the width kept before every text, picture or not, so that the
    // texts line up.
    explicit PictureTextRenderer(int room);

    bool SetValue(const wxVariant& value) override;
    bool GetValue(wxVariant& value) const override;
    int Room() const { return room_; }

private:
    wxDataViewIconText value_;
    int room_;
};

} // namespace qv
