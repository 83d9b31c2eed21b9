// The settings view's print commands.
#include <wx/print.h>
#include <wx/printdlg.h>
#include <wx/toplevel.h>

#include "document/QuorvelDoc.h"
#include "ui/Messages.h"
#include "ui/WindowContext.h"
#include "view/QuorvelView.h"
#include "view/ReportMarginsDlg.h"
#include "view/ReportPreviewFrame.h"
#include "view/ReportPrintout.h"
#include "view/ViewHost.h"

namespace qv {

namespace {

constexpr unsigned kMsgPrintFailed = 46503;
constexpr unsigned kStrPrintPreview = 269;

} // namespace

std::shared_ptr<const report::Report> CQuorvelView::MakeReport() {
    StoreUnitNamePage();
    return std::make_shared<const report::Report>(doc_.Blocks(), ContextOf(this).codePage,
                                                  DocumentFileName(doc_).ToStdWstring(),
                                                  printMargins);
}

static wxPrintData& PrintDataOf(std::shared_ptr<wxPrintData>& data) {
    if (!data)
        data = std::make_shared<wxPrintData>();
    UseA4Portrait(*data);
    return *data;
}

void CQuorvelView::OnFilePrint(bool withDialog) {
    const auto report = MakeReport();
    wxPrintData& data = PrintDataOf(printData_);
    // Straight to the printer chosen earlier in this session; before one was
    // chosen the toolkit would wait for a default printer that may never
    // answer, so the print dialog asks.
    const bool prompt = withDialog || data.GetPrinterName().empty();
    if (PrintReport(&host_.HostWindow(), DocumentFileName(doc_), report, data, prompt))
        UseA4Portrait(data);
}

void CQuorvelView::OnFilePrintPreview() {
    const auto report = MakeReport();
    const wxString title = DocumentFileName(doc_);
    wxPrintDialogData dialogData(PrintDataOf(printData_));
    // A title of its own: the main window's would leave a screen reader's
    // user unsure which of the two is in front.
    const wxString frameTitle = title + " - " + Res(kStrPrintPreview);
    auto* preview = new wxPrintPreview(new ReportPrintout(title, report),
                                       new ReportPrintout(title, report), &dialogData);
    if (!preview->IsOk()) {
        delete preview;
        ShowMessageId(kMsgPrintFailed);
        return;
    }
    host_.BeginPreview();
    wxTopLevelWindow& window = host_.HostWindow();
    auto* previewFrame = new CReportPreviewFrame(preview, &window, frameTitle, window.GetPosition(),
                                                 window.GetSize());
    ViewHost* host = &host_;
    previewFrame->Bind(wxEVT_CLOSE_WINDOW, [host](wxCloseEvent& event) {
        host->EndPreview();
        event.Skip();
    });
    previewFrame->Initialize();
    previewFrame->ShowWithKeys();
}

void CQuorvelView::OnFilePageSetup() {
    CReportMarginsDlg dialog(&host_.HostWindow(), printMargins);
    if (dialog.ShowModal() == wxID_OK)
        printMargins = dialog.Margins();
}

} // namespace qv
