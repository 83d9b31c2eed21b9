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
#include "view/SheetChoice.h"
#include "view/ViewHost.h"

namespace qv {

namespace {

constexpr unsigned kMsgPrintFailed = 46503;
constexpr unsigned kStrPrintPreview = 269;

// The preview's Print button prints through the program's own job, its
// dialog offering the page the preview shows as the current one.
class ReportPreview : public wxPrintPreview {
public:
    ReportPreview(wxWindow* parent, const wxString& title,
                  const std::shared_ptr<const report::Report>& report,
                  std::shared_ptr<wxPrintData> data)
        : wxPrintPreview(new ReportPrintout(title, report), new ReportPrintout(title, report),
                         data.get()),
          parent_(parent), title_(title), report_(report), data_(std::move(data)) {}

    bool Print(bool interactive) override {
        return PrintReport(GetFrame() ? GetFrame() : parent_, title_, report_, *data_, interactive,
                           GetCurrentPage());
    }

private:
    wxWindow* parent_;
    wxString title_;
    std::shared_ptr<const report::Report> report_;
    std::shared_ptr<wxPrintData> data_; // the session's
};

} // namespace

static wxPrintData& PrintDataOf(std::shared_ptr<wxPrintData>& data) {
    if (!data) {
        data = std::make_shared<wxPrintData>();
        UseA4Portrait(*data);
    }
    return *data;
}

std::shared_ptr<const report::Report> CQuorvelView::MakeReport() {
    StoreUnitNamePage();
    // On the sheet chosen last in this session, so the preview breaks pages
    // as the paper will.
    return std::make_shared<const report::Report>(doc_.Blocks(), ContextOf(this).codePage,
                                                  DocumentFileName(doc_).ToStdWstring(),
                                                  printMargins, SheetOf(PrintDataOf(printData_)));
}

void CQuorvelView::OnFilePrint(bool withDialog) {
    const auto report = MakeReport();
    wxPrintData& data = PrintDataOf(printData_);
    // Straight to the printer chosen earlier in this session; before one was
    // chosen the toolkit would wait for a default printer that may never
    // answer, so the print dialog asks.
    const bool prompt = withDialog || data.GetPrinterName().empty();
    PrintReport(&host_.HostWindow(), DocumentFileName(doc_), report, data, prompt);
}

void CQuorvelView::OnFilePrintPreview() {
    const auto report = MakeReport();
    const wxString title = DocumentFileName(doc_);
    PrintDataOf(printData_);
    // A title of its own: the main window's would leave a screen reader's
    // user unsure which of the two is in front.
    const wxString frameTitle = title + " - " + Res(kStrPrintPreview);
    wxTopLevelWindow& window = host_.HostWindow();
    auto* preview = new ReportPreview(&window, title, report, printData_);
    if (!preview->IsOk()) {
        delete preview;
        ShowMessageId(kMsgPrintFailed);
        return;
    }
    host_.BeginPreview();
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
    wxPrintData& data = PrintDataOf(printData_);
    CReportMarginsDlg dialog(&host_.HostWindow(), printMargins, SheetChoiceOf(data));
    if (dialog.ShowModal() != wxID_OK)
        return;
    printMargins = dialog.Margins();
    // The sheet for the session's next print and preview.
    ChooseSheet(data, dialog.Sheet());
}

} // namespace qv
