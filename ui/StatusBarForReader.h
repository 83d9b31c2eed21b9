// A status bar a screen reader reads: wxWidgets draws its bar itself, so the
// reader is told it is a status bar, named by the text it shows now.
#pragma once
#include <wx/statusbr.h>

namespace qv {

class CStatusBarForReader : public wxStatusBar {
public:
    CStatusBarForReader(wxWindow* parent, wxWindowID id, long style, const wxString& name);

protected:
    void DoUpdateStatusText(int number) override;
};

} // namespace qv
