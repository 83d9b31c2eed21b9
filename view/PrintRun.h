// A print job run on GTK's print operation itself. wxWidgets' GTK printer
// keeps only the first page range the user typed in the dialog and tells the
// operation too few pages, so it prints part of that range alone; given the
// whole report, the operation asks for every page of every range itself,
// once each and in order.
#pragma once
#include <memory>
#include <wx/dcprint.h>
#include <wx/dialog.h>
#include <wx/print.h>

namespace qv {

class PrintRun : public wxDialog {
public:
    enum class Outcome { Printed, Cancelled, Failed };

    // `pages` pages of `printout` with the settings of `data`, through GTK's
    // print dialog when `prompt`, else straight to the printer `data` names.
    PrintRun(wxWindow* parent, wxPrintout& printout, int pages, wxPrintData& data, bool prompt);

    // Runs the job as a modal run of the program (its dialog is one); on
    // Printed, `data` holds the settings the job printed with.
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
    wxPrintout& printout_;
    int pages_;
    wxPrintData& data_;
    bool prompt_;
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
