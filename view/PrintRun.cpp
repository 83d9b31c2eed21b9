#include "view/PrintRun.h"

#include <gtk/gtk.h>
#include <memory>
#include <wx/dcprint.h>
#include <wx/gtk/print.h>
#include <wx/modalhook.h>

#include "view/PrintToFile.h"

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

PrintRun::PrintRun(wxWindow* parent, wxPrintout& printout, int pages, wxPrintData& data,
                   bool prompt)
    : wxDialog(parent, wxID_ANY, wxString()), printout_(printout), pages_(pages), data_(data),
      prompt_(prompt) {}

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
    GtkPrintSettings* settings = gtk_print_settings_copy(NativeOf(data_).GetPrintConfig());
    // Each job offers the whole report; the dialog takes the pages asked.
    gtk_print_settings_set_print_pages(settings, GTK_PRINT_PAGES_ALL);
    GtkPrintOperation* operation = gtk_print_operation_new();
    gtk_print_operation_set_print_settings(operation, settings);
    GtkPageSetup* setup = gtk_page_setup_new();
    gtk_page_setup_set_orientation(setup, gtk_print_settings_get_orientation(settings));
    if (GtkPaperSize* paper = gtk_print_settings_get_paper_size(settings)) {
        gtk_page_setup_set_paper_size_and_default_margins(setup, paper);
        gtk_paper_size_free(paper);
    }
    gtk_print_operation_set_default_page_setup(operation, setup);
    g_object_unref(setup);
    g_object_unref(settings);
    PrintToFile toFile(operation, prompt_);
    g_signal_connect(operation, "begin-print",
                     G_CALLBACK(+[](GtkPrintOperation* op, GtkPrintContext* context, gpointer p) {
                         RunOf(p).Begin(op, context);
                     }),
                     this);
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
        prompt_ ? GTK_PRINT_OPERATION_ACTION_PRINT_DIALOG : GTK_PRINT_OPERATION_ACTION_PRINT,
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
        CopySettings(used, NativeOf(data_).GetPrintConfig());
        data_.ConvertFromNative();
    }
    if (error)
        g_error_free(error);
    g_object_unref(operation);
    dc_.reset();
    return outcome_ == Outcome::Printed ? wxID_OK : wxID_CANCEL;
}

void PrintRun::Begin(void* operation, void* context) {
    auto* op = static_cast<GtkPrintOperation*>(operation);
    wxGtkPrintNativeData& native = NativeOf(jobData_);
    CopySettings(gtk_print_operation_get_print_settings(op), native.GetPrintConfig());
    jobData_.ConvertFromNative();
    native.SetPrintContext(static_cast<GtkPrintContext*>(context));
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
