// The printed report on paper: GTK's print operation draws the report on its
// printer device into a PDF file, and each page of the file holds the texts
// the preview draws on that page, in the order drawn, read back with
// pdftotext.
#include <gtest/gtest.h>

#include <gtk/gtk.h>

#include <cstdlib>
#include <cwctype>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>
#include <wx/dcmemory.h>
#include <wx/dcprint.h>
#include <wx/gtk/print.h>
#include <wx/print.h>

#include "app/core/LanguageProfile.h"
#include "document/QuorvelDoc.h"
#include "tests/core/DocFixtures.h"
#include "tests/core/ReportFixtures.h"
#include "tests/core/ReportTableRichImage.h"
#include "tests/gui/GuiTestSupport.h"
#include "view/ReportPainter.h"
#include "view/ReportPrintout.h"

namespace qv {
namespace {

using report::PrintRecord;

// A print job as wxPrinter runs it on GTK's print operation: the printout on
// a printer DC made on the operation's context, page by page. wxPrinter
// prints only to a printer GTK finds by name, and GTK never finds its own
// file printer that way; the operation's export writes the same PDF.
struct PaperJob {
    wxPrintout* printout;
    wxPrintData data;
    std::unique_ptr<wxPrinterDC> dc;
    int pages = 0;
};

void BeginJob(GtkPrintOperation* operation, GtkPrintContext* context, gpointer p) {
    PaperJob& job = *static_cast<PaperJob*>(p);
    static_cast<wxGtkPrintNativeData*>(job.data.GetNativeData())->SetPrintContext(context);
    job.dc = std::make_unique<wxPrinterDC>(job.data);
    wxPrintout& out = *job.printout;
    out.SetPPIScreen(wxGetDisplayPPI());
    out.SetPPIPrinter(job.dc->GetResolution(), job.dc->GetResolution());
    out.SetDC(job.dc.get());
    const wxSize size = job.dc->GetSize(), mm = job.dc->GetSizeMM();
    out.SetPageSizePixels(size.x, size.y);
    out.SetPaperRectPixels(wxRect(size));
    out.SetPageSizeMM(mm.x, mm.y);
    out.OnPreparePrinting();
    int minPage = 0, maxPage = 0, from = 0, to = 0;
    out.GetPageInfo(&minPage, &maxPage, &from, &to);
    job.pages = maxPage;
    out.OnBeginPrinting();
    gtk_print_operation_set_n_pages(operation, job.pages);
}

void DrawJobPage(GtkPrintOperation*, GtkPrintContext*, gint index, gpointer p) {
    PaperJob& job = *static_cast<PaperJob*>(p);
    const int page = index + 1;
    if (page == 1)
        job.printout->OnBeginDocument(1, job.pages);
    job.dc->StartPage();
    job.printout->OnPrintPage(page);
    job.dc->EndPage();
    if (page == job.pages)
        job.printout->OnEndDocument();
}

// The report printed as the print command prints it, on A4, into the PDF file.
bool PrintToFile(const std::shared_ptr<const report::Report>& report, const std::string& pdf) {
    ReportPrintout printout("Settings.qv", report);
    PaperJob job{&printout, wxPrintData(), nullptr};
    UseA4Portrait(job.data);
    job.data.ConvertToNative();
    GtkPrintSettings* settings =
        static_cast<wxGtkPrintNativeData*>(job.data.GetNativeData())->GetPrintConfig();
    GtkPrintOperation* operation = gtk_print_operation_new();
    gtk_print_operation_set_print_settings(operation, settings);
    GtkPageSetup* setup = gtk_page_setup_new();
    GtkPaperSize* paper = gtk_print_settings_get_paper_size(settings);
    gtk_page_setup_set_paper_size_and_default_margins(setup, paper);
    gtk_paper_size_free(paper);
    gtk_page_setup_set_orientation(setup, gtk_print_settings_get_orientation(settings));
    gtk_print_operation_set_default_page_setup(operation, setup);
    g_object_unref(setup);
    gtk_print_operation_set_export_filename(operation, pdf.c_str());
    g_signal_connect(operation, "begin-print", G_CALLBACK(BeginJob), &job);
    g_signal_connect(operation, "draw-page", G_CALLBACK(DrawJobPage), &job);
    GError* error = nullptr;
    const GtkPrintOperationResult result =
        gtk_print_operation_run(operation, GTK_PRINT_OPERATION_ACTION_EXPORT, nullptr, &error);
    if (error) {
        ADD_FAILURE() << error->message;
        g_error_free(error);
    }
    g_object_unref(operation);
    printout.OnEndPrinting();
    return result == GTK_PRINT_OPERATION_RESULT_APPLY;
}

std::string ReadFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

// The text with no blanks: pdftotext puts its own between and inside texts.
std::wstring Squeezed(const std::wstring& text) {
    std::wstring out;
    for (wchar_t c : text)
        if (!iswspace(static_cast<wint_t>(c)) && c != L'\x3000' && c != L'\xA0')
            out += c;
    return out;
}

// The texts the painter draws on the page, as the preview draws them.
std::vector<PrintRecord> DrawnRecords(const report::Report& report, int page) {
    wxBitmap scratch(8, 8, 24);
    wxMemoryDC dc(scratch);
    const double k = 150 / 1440.0;
    ReportPainter painter(dc, k, wxPoint(), report.Layout().linesPerPage,
                          ReportFont(k, dc.GetPPI().y));
    std::vector<PrintRecord> drawn;
    painter.OnTextDrawn([&](const PrintRecord& r, const DrawnText&) { drawn.push_back(r); });
    painter.Paint(report.BuildPage(page));
    return drawn;
}

class ReportPaperTest : public ::testing::TestWithParam<int> {
protected:
    test::ScopedGuiLanguage language{GetParam()};
};

TEST_P(ReportPaperTest, EveryPageOnPaperHoldsTheTextsThePreviewDraws) {
    const uint32_t codePage = GetParam() == kLangChinese ? kCodePageChinese : kCodePageJapanese;
    CQuorvelDoc doc(codePage);
    // Every kind of page: pages 1 to 3 filled, and each table section.
    test::FillSettingsPages(doc.Blocks());
    test::tablepages::FillRichReport(doc.Blocks());
    const auto report =
        std::make_shared<const report::Report>(doc.Blocks(), codePage, L"Settings.qv");
    // QV_REPORT_PDF_DIR keeps the files for a look.
    const char* keep = std::getenv("QV_REPORT_PDF_DIR");
    test::TempDir temp;
    const std::string stem =
        (keep ? std::string(keep) : temp.path()) + "/report-" + LanguageRegistryName(GetParam());
    const std::string pdf = stem + ".pdf", text = stem + ".txt";
    ASSERT_TRUE(PrintToFile(report, pdf));
    ASSERT_EQ(std::system(("pdftotext -raw -enc UTF-8 '" + pdf + "' '" + text + "'").c_str()), 0);
    // pdftotext ends each page with a form feed.
    const wxString all = wxString::FromUTF8(ReadFile(text));
    const wxArrayString pages = wxSplit(all, '\f', '\0');
    ASSERT_EQ(pages.size(), static_cast<size_t>(report->TotalPages()) + 1);

    int lines = 0;
    for (int p = 1; p <= report->TotalPages(); ++p) {
        const int linesBefore = lines;
        const std::wstring paper = Squeezed(pages[static_cast<size_t>(p - 1)].ToStdWstring());
        size_t at = 0;
        for (const PrintRecord& r : DrawnRecords(*report, p)) {
            const std::wstring drawn = Squeezed(r.text);
            const size_t found = paper.find(drawn, at);
            const std::string where = std::string(LanguageRegistryName(GetParam())) + " page " +
                                      std::to_string(p) + " line " + std::to_string(r.line);
            if (found == std::wstring::npos) {
                ADD_FAILURE() << where << ": \"" << r.text
                              << "\" is not on paper after what came before it";
                continue;
            }
            EXPECT_EQ(paper.substr(at, found - at), L"")
                << where << ": the paper holds more before \"" << r.text << "\"";
            at = found + drawn.size();
            lines += r.kind == PrintRecord::Kind::Text;
        }
        EXPECT_EQ(paper.substr(at), L"") << "page " << p << " holds more than the preview draws";
        // Each page has a plain text line at least: its section's title.
        EXPECT_GT(lines, linesBefore) << "page " << p;
    }
    EXPECT_GT(lines, 60) << "too few plain text lines to say much";
}

INSTANTIATE_TEST_SUITE_P(Languages, ReportPaperTest, ::testing::ValuesIn(test::kGuiLanguages),
                         test::GuiLanguageName);

} // namespace
} // namespace qv
