// The print preview's frame in the interface language: the toolkit words its
// buttons, tips and page line after the system's locale, so this frame
// gives them the program's own texts.
#pragma once
#include <wx/print.h>

namespace qv {

class CReportPreviewFrame : public wxPreviewFrame {
public:
    CReportPreviewFrame(wxPrintPreviewBase* preview, wxWindow* parent, const wxString& title,
                        const wxPoint& pos, const wxSize& size);

    // Shows the frame with the keyboard in it, also when a key opened it:
    // PageDown and PageUp turn the pages, Escape closes it.
    void ShowWithKeys();

    // The toolkit reports each page it shows here; the line names the page
    // in the program's words instead. Any other text is shown as it is.
    void SetStatusText(const wxString& text, int number = 0) override;

protected:
    void CreateControlBar() override;
};

} // namespace qv
