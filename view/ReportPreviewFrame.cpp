#include "view/ReportPreviewFrame.h"

#include <wx/button.h>
#include <wx/stattext.h>
#include <wx/statusbr.h>
#include <wx/textctrl.h>

#include "ui/Accessible.h"
#include "ui/FocusReturn.h"
#include "ui/Messages.h"
#include "view/report/ReportText.h"

namespace qv {

namespace {

constexpr unsigned kStrClose = 48520;
constexpr unsigned kStrPageOf = 46521;
constexpr unsigned kStrPageNumber = 46529;
constexpr unsigned kStrZoom = 46530;

// The bar's picture buttons and the tips they get.
constexpr std::pair<int, unsigned> kTips[] = {
    {wxID_PREVIEW_PRINT, 46522},   {wxID_PREVIEW_FIRST, 46523}, {wxID_PREVIEW_PREVIOUS, 46524},
    {wxID_PREVIEW_NEXT, 46525},    {wxID_PREVIEW_LAST, 46526},  {wxID_PREVIEW_ZOOM_OUT, 46527},
    {wxID_PREVIEW_ZOOM_IN, 46528},
};

class PreviewBar : public wxPreviewControlBar {
public:
    using wxPreviewControlBar::wxPreviewControlBar;
    void CreateButtons() override {
        wxPreviewControlBar::CreateButtons();
        if (m_closeButton)
            m_closeButton->SetLabel(Res(kStrClose));
        // A picture button's name for a screen reader is its tip.
        for (const auto& [id, tip] : kTips)
            if (wxWindow* button = FindWindow(id)) {
                button->SetToolTip(Res(tip));
                SetAccessibleName(button, Res(tip));
            }
        // The page field and the zoom have no label of their own on the bar.
        // The page count after the field names no button.
        for (wxWindow* child : GetChildren()) {
            if (wxDynamicCast(child, wxTextCtrl))
                SetAccessibleName(child, Res(kStrPageNumber));
            else if (wxDynamicCast(child, wxStaticText))
                LabelsNothing(child);
        }
        if (m_zoomControl)
            SetAccessibleName(m_zoomControl, Res(kStrZoom));
        Layout();
    }
};

// The toolkit's own report of the page it shows, in the system's language.
bool ToolkitPageLine(const wxString& text, const wxPrintPreviewBase& preview) {
    const int page = preview.GetCurrentPage();
    return text == wxString::Format(_("Page %d of %d"), page, preview.GetMaxPage()) ||
           text == wxString::Format(_("Page %d"), page);
}

} // namespace

CReportPreviewFrame::CReportPreviewFrame(wxPrintPreviewBase* preview, wxWindow* parent,
                                         const wxString& title, const wxPoint& pos,
                                         const wxSize& size)
    : wxPreviewFrame(preview, parent, title, pos, size) {
    // Wherever the focus is in the frame; the toolkit's page keys need Ctrl
    // and the page canvas's focus.
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
        const int key = event.GetKeyCode();
        const bool down = key == WXK_PAGEDOWN || key == WXK_NUMPAD_PAGEDOWN;
        const bool up = key == WXK_PAGEUP || key == WXK_NUMPAD_PAGEUP;
        if (!m_controlBar || event.HasAnyModifiers() || !(down || up)) {
            event.Skip();
            return;
        }
        if (down)
            m_controlBar->OnNext();
        else
            m_controlBar->OnPrevious();
    });
}

void CReportPreviewFrame::ShowWithKeys() {
    Show();
    // The window it disabled would keep the keyboard otherwise.
    GiveFocus(m_previewCanvas ? static_cast<wxWindow*>(m_previewCanvas) : this);
}

void CReportPreviewFrame::SetStatusText(const wxString& text, int number) {
    const wxPrintPreviewBase* preview = m_printPreview;
    // Anything else, such as a print's notice, stands as it is.
    if (number != 0 || !preview || !ToolkitPageLine(text, *preview)) {
        wxPreviewFrame::SetStatusText(text, number);
        return;
    }
    const wxString line =
        report::ResFormat(kStrPageOf, {preview->GetCurrentPage(), preview->GetMaxPage()});
    wxPreviewFrame::SetStatusText(line, number);
    // The page and the line draw themselves: a screen reader is told what
    // they show.
    if (m_previewCanvas) {
        SetAccessibleRole(m_previewCanvas, AccessibleRole::Image);
        SetAccessibleName(m_previewCanvas, line);
    }
    if (wxStatusBar* bar = GetStatusBar()) {
        SetAccessibleRole(bar, AccessibleRole::StatusBar);
        SetAccessibleName(bar, line);
    }
}

void CReportPreviewFrame::CreateControlBar() {
    long buttons = wxPREVIEW_DEFAULT;
    if (m_printPreview->GetPrintoutForPrinting())
        buttons |= wxPREVIEW_PRINT;
    m_controlBar = new PreviewBar(m_printPreview, buttons, this);
    m_controlBar->CreateButtons();
}

} // namespace qv
