#include "view/ReportPreviewFrame.h"

#include <algorithm>
#include <wx/button.h>

#include "ui/Messages.h"
#include "view/report/ReportText.h"

namespace qv {

namespace {

constexpr unsigned kStrClose = 271;
constexpr unsigned kStrPageOf = 46521;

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
        for (const auto& [id, tip] : kTips)
            if (wxWindow* button = FindWindow(id))
                button->SetToolTip(Res(tip));
        Layout();
    }
};

} // namespace

void CReportPreviewFrame::Initialize() {
    wxPreviewFrame::Initialize();
    // The toolkit turns a page only with Ctrl held, and scrolls by PageDown
    // only with the focus on the page. Here PageDown and PageUp scroll the
    // page shown, wherever the focus is in the preview, and turn the page
    // once it has no further to scroll (at once where it fits the window).
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
        const int key = event.GetKeyCode();
        if ((key != WXK_PAGEDOWN && key != WXK_PAGEUP) || event.HasAnyModifiers() ||
            !m_previewCanvas || !m_controlBar) {
            event.Skip();
            return;
        }
        const bool down = key == WXK_PAGEDOWN;
        int x = 0, y = 0;
        m_previewCanvas->GetViewStart(&x, &y);
        const int page = m_previewCanvas->GetScrollThumb(wxVERTICAL);
        const int end = m_previewCanvas->GetScrollRange(wxVERTICAL) - page;
        if (down ? y < end : y > 0)
            m_previewCanvas->Scroll(x, down ? std::min(end, y + page) : std::max(0, y - page));
        else if (down)
            m_controlBar->OnNext();
        else
            m_controlBar->OnPrevious();
    });
}

void CReportPreviewFrame::SetStatusText(const wxString& text, int number) {
    const wxPrintPreviewBase* preview = m_printPreview;
    if (number != 0 || !preview) {
        wxPreviewFrame::SetStatusText(text, number);
        return;
    }
    wxPreviewFrame::SetStatusText(
        report::ResFormat(kStrPageOf, {preview->GetCurrentPage(), preview->GetMaxPage()}), number);
}

void CReportPreviewFrame::CreateControlBar() {
    long buttons = wxPREVIEW_DEFAULT;
    if (m_printPreview->GetPrintoutForPrinting())
        buttons |= wxPREVIEW_PRINT;
    m_controlBar = new PreviewBar(m_printPreview, buttons, this);
    m_controlBar->CreateButtons();
}

} // namespace qv
