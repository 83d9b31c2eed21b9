#include "view/PrintRun.h"

#include <gtk/gtk.h>
#include <memory>
#include <wx/dcprint.h>
#include <wx/gtk/print.h>
#include <wx/modalhook.h>

#include "view/PrintToFile.h"
#include "view/ReportPrintout.h"
#include "view/SheetChoice.h"

namespace qv {

namespace {

wxGtkPrintNativeData& NativeOf(const wxPrintData& data) {
    return *static_cast<wxGtkPrintNativeData*>(data.GetNativeData());
}

// Every setting of `from` into `to`, in place: wx's own setter copies
// without letting go of what it replaces.
void CopySettings(GtkPrintSettings* from, GtkPrintSettings* to) {
    gtk_print_settings_foreach(
        from,
        [](const gchar* key, const gchar* value, gpointer into) {
            gtk_print_settings_set(static_cast<GtkPrintSettings*>(into), key, value);
        },
        to);
}

PrintRun& RunOf(gpointer p) {
    return *static_cast<PrintRun*>(p);
}

} // namespace

PrintRun::PrintRun(wxWindow* parent, ReportPrintout& printout, wxPrintData& data, bool prompt,
                   int currentPage)
    : wxDialog(parent, wxID_ANY, wxString()), printout_(printout), data_(data), prompt_(prompt),
      currentPage_(currentPage) {}

PrintRun::Outcome PrintRun::Run() {
    outcome_ = Outcome::Cancelled;
    failed_ = false;
    reason_.clear();
    ShowModal();
    return outcome_;
}

int PrintRun::ShowModal() {
    WX_HOOK_MODAL_DIALOG();
    data_.ConvertToNative();
    // The session's settings never hold a job's pages (KeepChoices): each
    // job, with its dialog or without, prints the whole report unless asked.
    GtkPrintSettings* settings = gtk_print_settings_copy(NativeOf(data_).GetPrintConfig());
    // GTK's print without its dialog never takes its own file printer: it
    // would wait for every other printer to be listed (for ever where no
    // print server answers) and then print on another. A print into a file
    // asks through the dialog, offering the file and the choices kept.
    const bool dialog = prompt_ || PrintToFile::WritesAFile(settings);
    GtkPrintOperation* operation = gtk_print_operation_new();
    gtk_print_operation_set_print_settings(operation, settings);
    GtkPageSetup* setup = PageSetupOf(settings);
    gtk_print_operation_set_default_page_setup(operation, setup);
    g_object_unref(setup);
    g_object_unref(settings);
    // Every sheet and orientation the printer offers, in the dialog itself.
    gtk_print_operation_set_embed_page_setup(operation, TRUE);
    // The report keeps its own margins, measured from the sheet's corner.
    gtk_print_operation_set_use_full_page(operation, TRUE);
    // Offers "Current page"; which page that is, is known once the sheet is.
    if (currentPage_ >= 1)
        gtk_print_operation_set_current_page(operation, currentPage_ - 1);
    PrintToFile toFile(operation, dialog);
    g_signal_connect(operation, "begin-print",
                     G_CALLBACK(+[](GtkPrintOperation* op, GtkPrintContext* context, gpointer p) {
                         RunOf(p).Begin(op, context);
                     }),
                     this);
    g_signal_connect(
        operation, "request-page-setup",
        G_CALLBACK(+[](GtkPrintOperation*, GtkPrintContext*, gint, GtkPageSetup* page, gpointer) {
            // wx's device moves its origin back by the page's
            // margins, which GTK does not move it by on a full
            // page nor on a cell of several pages to a sheet.
            gtk_page_setup_set_top_margin(page, 0, GTK_UNIT_POINTS);
            gtk_page_setup_set_bottom_margin(page, 0, GTK_UNIT_POINTS);
            gtk_page_setup_set_left_margin(page, 0, GTK_UNIT_POINTS);
            gtk_page_setup_set_right_margin(page, 0, GTK_UNIT_POINTS);
        }),
        nullptr);
    g_signal_connect(operation, "draw-page",
                     G_CALLBACK(+[](GtkPrintOperation*, GtkPrintContext*, gint index, gpointer p) {
                         RunOf(p).Draw(index);
                     }),
                     this);
    g_signal_connect(
        operation, "end-print",
        G_CALLBACK(+[](GtkPrintOperation*, GtkPrintContext*, gpointer p) { RunOf(p).End(); }),
        this);

    GtkWidget* parent = GetParent() ? gtk_widget_get_toplevel(GetParent()->GetHandle()) : nullptr;
    GError* error = nullptr;
    const GtkPrintOperationResult result = gtk_print_operation_run(
        operation,
        dialog ? GTK_PRINT_OPERATION_ACTION_PRINT_DIALOG : GTK_PRINT_OPERATION_ACTION_PRINT,
        parent && GTK_IS_WINDOW(parent) ? GTK_WINDOW(parent) : nullptr, &error);
    const bool written =
        toFile.Finish(result == GTK_PRINT_OPERATION_RESULT_APPLY && !error && !failed_);
    if (result == GTK_PRINT_OPERATION_RESULT_ERROR || error || failed_ || !written) {
        outcome_ = Outcome::Failed;
        if (error)
            reason_ = wxString::FromUTF8(error->message);
        else if (!written)
            reason_ = toFile.Reason();
    } else if (result == GTK_PRINT_OPERATION_RESULT_CANCEL) {
        outcome_ = Outcome::Cancelled;
    } else {
        outcome_ = Outcome::Printed;
        GtkPrintSettings* used = gtk_print_operation_get_print_settings(operation);
        if (const gchar* uri =
                used ? gtk_print_settings_get(used, GTK_PRINT_SETTINGS_OUTPUT_URI) : nullptr) {
            if (gchar* file = g_filename_from_uri(uri, nullptr, nullptr)) {
                outputFile_ = wxString::FromUTF8(file);
                g_free(file);
            }
        }
        KeepChoices(operation);
    }
    if (error)
        g_error_free(error);
    g_object_unref(operation);
    dc_.reset();
    return outcome_ == Outcome::Printed ? wxID_OK : wxID_CANCEL;
}

void PrintRun::KeepChoices(void* operation) {
    auto* op = static_cast<GtkPrintOperation*>(operation);
    GtkPrintSettings* kept = NativeOf(data_).GetPrintConfig();
    CopySettings(gtk_print_operation_get_print_settings(op), kept);
    if (GtkPageSetup* setup = gtk_print_operation_get_default_page_setup(op)) {
        gtk_print_settings_set_paper_size(kept, gtk_page_setup_get_paper_size(setup));
        gtk_print_settings_set_orientation(kept, gtk_page_setup_get_orientation(setup));
    }
    // The pages asked were this job's: the next one, through the dialog or
    // straight to the printer, from the program or the preview, prints the
    // whole report.
    gtk_print_settings_set_print_pages(kept, GTK_PRINT_PAGES_ALL);
    gtk_print_settings_unset(kept, GTK_PRINT_SETTINGS_PAGE_RANGES);
    gtk_print_settings_set_page_set(kept, GTK_PAGE_SET_ALL);
    data_.ConvertFromNative();
}

void PrintRun::Begin(void* operation, void* context) {
    auto* op = static_cast<GtkPrintOperation*>(operation);
    auto* printContext = static_cast<GtkPrintContext*>(context);
    // The sheet chosen in the dialog, turned as chosen; several pages to a
    // sheet still lay each out on it, GTK scales them into their cells.
    int current = currentPage_;
    pages_ = printout_.FitSheet(SheetOf(gtk_print_context_get_page_setup(printContext)), &current);
    // "Current page" is the page the report showed, on this sheet: GTK
    // reads it once the job has begun, before its first page.
    if (currentPage_ >= 1)
        gtk_print_operation_set_current_page(op, current - 1);
    wxGtkPrintNativeData& native = NativeOf(jobData_);
    CopySettings(gtk_print_operation_get_print_settings(op), native.GetPrintConfig());
    jobData_.ConvertFromNative();
    native.SetPrintContext(printContext);
    dc_ = std::make_unique<wxPrinterDC>(jobData_);
    if (!dc_->IsOk()) {
        failed_ = true;
        gtk_print_operation_cancel(op);
        return;
    }
    printout_.SetPPIScreen(wxGetDisplayPPI());
    printout_.SetPPIPrinter(dc_->GetResolution(), dc_->GetResolution());
    printout_.SetDC(dc_.get());
    const wxSize size = dc_->GetSize(), mm = dc_->GetSizeMM();
    printout_.SetPageSizePixels(size.x, size.y);
    printout_.SetPaperRectPixels(wxRect(size));
    printout_.SetPageSizeMM(mm.x, mm.y);
    printout_.OnPreparePrinting();
    printout_.OnBeginPrinting();
    printing_ = true;
    // Every page of the report: GTK asks for those of the ranges the user
    // chose, by their place in the whole report.
    gtk_print_operation_set_n_pages(op, pages_);
}

void PrintRun::Draw(int pageIndex) {
    if (!printing_)
        return;
    if (!begun_) {
        begun_ = true;
        printout_.OnBeginDocument(1, pages_);
    }
    dc_->StartPage();
    printout_.OnPrintPage(pageIndex + 1);
    dc_->EndPage();
}

void PrintRun::End() {
    if (begun_)
        printout_.OnEndDocument();
    if (printing_)
        printout_.OnEndPrinting();
    begun_ = printing_ = false;
    printout_.SetDC(nullptr);
}

} // namespace qv
