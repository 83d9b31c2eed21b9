#include "view/ReportPrintout.h"

#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <wx/dcprint.h>
#include <wx/frame.h>

#include "document/MessageType.h"
#include "ui/Messages.h"
#include "ui/ReaderNotice.h"
#include "view/PrintRun.h"
#include "view/ReportPainter.h"

namespace qv {

namespace {

constexpr unsigned kMsgPrintFailed = 46503;
constexpr unsigned kMsgPrintFailedBecause = 47880; // %s: the toolkit's reason

// Where the sheet's top-left corner is, in the device's units. wx's GTK
// printer device means its origin to be there, but on a landscape sheet the
// context GTK hands it is moved across by some points more; the context's
// own matrix says where the corner is. A context turned for the sheet (a
// printer fed portrait) and any other device keep their origin.
wxPoint SheetCorner(wxDC& dc) {
    auto* cr = dynamic_cast<wxPrinterDC*>(&dc) ? static_cast<cairo_t*>(dc.GetHandle()) : nullptr;
    if (!cr)
        return {};
    cairo_matrix_t m;
    cairo_get_matrix(cr, &m);
    if (m.xy != 0 || m.yx != 0 || m.xx <= 0 || m.yy <= 0)
        return {};
    return wxPoint(static_cast<int>(std::lround(-m.x0 / m.xx)),
                   static_cast<int>(std::lround(-m.y0 / m.yy)));
}

} // namespace

ReportPrintout::ReportPrintout(const wxString& title, std::shared_ptr<const report::Report> report)
    : wxPrintout(title), report_(std::move(report)) {}

bool ReportPrintout::HasPage(int page) {
    return page >= 1 && page <= report_->TotalPages();
}

void ReportPrintout::GetPageInfo(int* minPage, int* maxPage, int* selFrom, int* selTo) {
    *minPage = *selFrom = 1;
    *maxPage = *selTo = report_->TotalPages();
}

bool ReportPrintout::OnPrintPage(int page) {
    wxDC* dc = GetDC();
    if (!dc || !HasPage(page))
        return false;
    // Logical units are screen pixels on paper, so fonts keep their size in
    // print and preview alike; the scale comes from the sheet itself.
    MapScreenSizeToPaper();
    const wxPoint corner = SheetCorner(*dc);
    wxRect paper = GetLogicalPaperRect();
    paper.Offset(dc->DeviceToLogicalXRel(corner.x), dc->DeviceToLogicalYRel(corner.y));
    // Pages are laid out on A4; a sheet of another size chosen in the print
    // dialog gets the whole A4 page scaled to fit, never a page cut short.
    const double k = std::min(paper.width / static_cast<double>(report::kPaperWidth),
                              paper.height / static_cast<double>(report::kPaperHeight));
    // The page in the middle of the sheet: on a landscape sheet the A4 page
    // is narrower than the sheet, on a long one shorter.
    const wxPoint sheet =
        paper.GetTopLeft() +
        wxPoint(static_cast<int>(std::lround((paper.width - report::kPaperWidth * k) / 2)),
                static_cast<int>(std::lround((paper.height - report::kPaperHeight * k) / 2)));
    const report::Margins& m = report_->PageMargins();
    const wxPoint origin =
        sheet + wxPoint(static_cast<int>(std::lround(report::HundredthsMmToTwips(m.left) * k)),
                        static_cast<int>(std::lround(report::HundredthsMmToTwips(m.top) * k)));
    int ppiX = 0, ppiY = 0;
    GetPPIScreen(&ppiX, &ppiY);
    ReportPainter painter(*dc, k, origin, report_->Layout().linesPerPage,
                          ReportFont(k, ppiY > 0 ? ppiY : 96), &fits_);
    painter.Paint(report_->BuildPage(page));
    return true;
}

void UseA4Portrait(wxPrintData& data) {
    data.SetPaperId(wxPAPER_A4);
    data.SetOrientation(wxPORTRAIT);
}

namespace {
constexpr unsigned kMsgPrintedToFile = 48257;
constexpr unsigned kMsgPrinted = 48258;

// Nothing on the screen changes when a job is done: the status line says it,
// and the reader hears it.
void TellPrinted(wxWindow* parent, const wxString& file) {
    const wxString text =
        file.empty() ? Res(kMsgPrinted) : wxString::Format(Res(kMsgPrintedToFile), file);
    if (auto* frame = wxDynamicCast(parent, wxFrame); frame && frame->GetStatusBar())
        frame->SetStatusText(text);
    TellReader(parent, text);
}
} // namespace

bool PrintReport(wxWindow* parent, const wxString& title,
                 const std::shared_ptr<const report::Report>& report, wxPrintData& data,
                 bool prompt) {
    ReportPrintout printout(title, report);
    PrintRun run(parent, printout, report->TotalPages(), data, prompt);
    switch (run.Run()) {
    case PrintRun::Outcome::Printed:
        TellPrinted(parent, run.OutputFile());
        return true;
    case PrintRun::Outcome::Cancelled:
        return false;
    case PrintRun::Outcome::Failed:
        break;
    }
    if (run.Reason().empty())
        ShowMessageId(kMsgPrintFailed);
    else
        ShowMessage(kMbOk, wxString::Format(Res(kMsgPrintFailedBecause), run.Reason()));
    return false;
}

} // namespace qv
