#include "view/ReportPrintout.h"

#include <algorithm>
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

int ReportPrintout::FitSheet(const report::Sheet& sheet, int* page) {
    if (!(report_->PageSheet() == sheet)) {
        std::shared_ptr<const report::Report> before = std::move(report_);
        report_ = before->OnSheet(sheet);
        if (page)
            *page = report_->PageHolding(*before, *page);
    }
    return report_->TotalPages();
}

bool ReportPrintout::OnPrintPage(int page) {
    wxDC* dc = GetDC();
    if (!dc || !HasPage(page))
        return false;
    // Logical units are screen pixels on paper, so fonts keep their size in
    // print and preview alike; the scale comes from the sheet itself. The
    // print job's device has its origin at the sheet's corner (PrintRun).
    MapScreenSizeToPaper();
    const wxRect paper = GetLogicalPaperRect();
    const report::Sheet& sheet = report_->PageSheet();
    // Logical units to a twip of the sheet; a paper of other proportions
    // than the sheet the report was laid out on gets it whole, in its middle.
    const double unit = std::min(paper.width / static_cast<double>(sheet.width),
                                 paper.height / static_cast<double>(sheet.height));
    const report::SheetPlace place = report::PlaceOnSheet(sheet, report_->PageMargins());
    const wxPoint origin =
        paper.GetTopLeft() +
        wxPoint(static_cast<int>(
                    std::lround((paper.width - sheet.width * unit) / 2 + place.left * unit)),
                static_cast<int>(
                    std::lround((paper.height - sheet.height * unit) / 2 + place.top * unit)));
    const double k = unit * place.scale;
    int ppiX = 0, ppiY = 0;
    GetPPIScreen(&ppiX, &ppiY);
    ReportPainter painter(*dc, k, origin, report_->Layout().linesPerPage,
                          ReportFont(k, ppiY > 0 ? ppiY : 96, report_->Layout().sizes.points),
                          &deviceSizes_);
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
                 bool prompt, int currentPage) {
    ReportPrintout printout(title, report);
    PrintRun run(parent, printout, data, prompt, currentPage);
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
