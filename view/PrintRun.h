// A print job run on GTK's print operation itself. wxWidgets' GTK printer
// keeps only the first page range the user typed in the dialog and tells the
// operation too few pages, so it prints part of that range alone; given the
// whole report, the operation asks for every page of every range itself,
// once each and in order. The sheet and its orientation are chosen in the
// dialog's own Page Setup tab, and the report is laid out on that sheet.
#pragma once
#include <memory>
#include <wx/dcprint.h>
#include <wx/dialog.h>
#include <wx/print.h>

namespace qv {

class ReportPrintout;

class PrintRun : public wxDialog {
public:
    enum class Outcome { Printed, Cancelled, Failed };

    // The pages of `printout` with the settings of `data`, through GTK's
    // print dialog when `prompt` (or when that printer writes a file, which
    // GTK does only through its dialog), else straight to the printer `data`
    // names. The dialog's "Current page" is `currentPage` (1-based, as the
    // report is laid out when the job begins); on the sheet the dialog
    // chose, it prints the page that holds that page's first row.
    PrintRun(wxWindow* parent, ReportPrintout& printout, wxPrintData& data, bool prompt,
             int currentPage = 1);

    // Runs the job as a modal run of the program (its dialog is one); on
    // Printed, `data` keeps the printer, copies, sheet and orientation the
    // job printed with, and asks for the whole report again.
    Outcome Run();
    // Why the job failed, as the toolkit says it; may be empty.
    const wxString& Reason() const { return reason_; }
    // The file printed into (the toolkit's file printer); empty for a printer.
    const wxString& OutputFile() const { return outputFile_; }

    int ShowModal() override;

    // What the operation calls back, public for its C callbacks.
    void Begin(void* operation, void* context);
    void Draw(int pageIndex);
    void End();

private:
    // What the finished job's dialog chose, kept for the session's next job.
    void KeepChoices(void* operation);

    ReportPrintout& printout_;
    int pages_ = 0;
    wxPrintData& data_;
    bool prompt_;
    int currentPage_;
    Outcome outcome_ = Outcome::Failed;
    wxString reason_;
    wxString outputFile_;
    wxPrintData jobData_; // the settings the operation prints with
    std::unique_ptr<wxPrinterDC> dc_;
    bool printing_ = false; // between OnBeginPrinting and OnEndPrinting
    bool begun_ = false;    // the document begun
    bool failed_ = false;   // the printer's device could not be made
};

} // namespace qv
