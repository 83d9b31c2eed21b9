#include "tests/gui/PaperPrint.h"

#include <gtest/gtest.h>

#include <gtk/gtk.h>
#include <gtk/gtkunixprint.h>

#include <cstdio>
#include <cstdlib>
#include <cwctype>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <wx/gtk/print.h>
#include <wx/string.h>

#include "view/ReportPrintout.h"

namespace qv::test {

namespace {

// GTK's own printer that writes a file: the virtual printer that takes PDF.
std::string FilePrinterName() {
    std::string name;
    gtk_enumerate_printers(
        [](GtkPrinter* printer, gpointer into) -> gboolean {
            if (!gtk_printer_is_virtual(printer) || !gtk_printer_accepts_pdf(printer))
                return FALSE;
            *static_cast<std::string*>(into) = gtk_printer_get_name(printer);
            return TRUE;
        },
        &name, nullptr, TRUE);
    return name;
}

// "2-3,5" as GTK's page ranges (counted from 0).
std::vector<GtkPageRange> Ranges(const std::string& pages) {
    std::vector<GtkPageRange> ranges;
    std::stringstream in(pages);
    std::string part;
    while (std::getline(in, part, ',')) {
        const size_t dash = part.find('-');
        const int first = std::stoi(part.substr(0, dash));
        const int last = dash == std::string::npos ? first : std::stoi(part.substr(dash + 1));
        ranges.push_back({first - 1, last - 1});
    }
    return ranges;
}

// What the user does in the print dialog once it is up: the pages typed
// in, then Print once the file printer is chosen.
struct DialogAnswer {
    std::string printer;
    std::string pages;
    gint64 deadline = 0;
    bool pagesSet = false;
    bool answered = false;
};

GtkWidget* ShownPrintDialog() {
    GtkWidget* found = nullptr;
    GList* tops = gtk_window_list_toplevels();
    for (GList* t = tops; t; t = t->next)
        if (GTK_IS_PRINT_UNIX_DIALOG(t->data) && gtk_widget_get_visible(GTK_WIDGET(t->data)))
            found = GTK_WIDGET(t->data);
    g_list_free(tops);
    return found;
}

gboolean AnswerDialog(gpointer p) {
    DialogAnswer& answer = *static_cast<DialogAnswer*>(p);
    GtkWidget* dialog = ShownPrintDialog();
    if (!dialog) {
        if (g_get_monotonic_time() < answer.deadline)
            return G_SOURCE_CONTINUE;
        ADD_FAILURE() << "the print dialog never showed";
        return G_SOURCE_REMOVE;
    }
    auto* pd = GTK_PRINT_UNIX_DIALOG(dialog);
    GtkPrinter* chosen = gtk_print_unix_dialog_get_selected_printer(pd);
    const bool ready = chosen && answer.printer == gtk_printer_get_name(chosen);
    if (ready && !answer.pagesSet) {
        answer.pagesSet = true;
        if (!answer.pages.empty()) {
            GtkPrintSettings* settings = gtk_print_unix_dialog_get_settings(pd);
            const std::vector<GtkPageRange> ranges = Ranges(answer.pages);
            gtk_print_settings_set_print_pages(settings, GTK_PRINT_PAGES_RANGES);
            gtk_print_settings_set_page_ranges(settings, const_cast<GtkPageRange*>(ranges.data()),
                                               static_cast<int>(ranges.size()));
            gtk_print_unix_dialog_set_settings(pd, settings);
            g_object_unref(settings);
        }
        return G_SOURCE_CONTINUE;
    }
    if (ready) {
        answer.answered = true;
        gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);
        return G_SOURCE_REMOVE;
    }
    if (g_get_monotonic_time() < answer.deadline)
        return G_SOURCE_CONTINUE;
    ADD_FAILURE() << "the print dialog never chose the file printer";
    gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_CANCEL);
    return G_SOURCE_REMOVE;
}

std::string Run(const std::string& command) {
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return out;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        out.append(buffer, n);
    pclose(pipe);
    return out;
}

} // namespace

bool PrintOnPaper(const std::shared_ptr<const report::Report>& report,
                  const PaperRequest& request) {
    const std::string printer = FilePrinterName();
    EXPECT_FALSE(printer.empty()) << "GTK has no file printer";
    wxPrintData data;
    UseA4Portrait(data);
    if (request.landscape)
        data.SetOrientation(wxLANDSCAPE);
    // The printer and file the user chose in this session's dialog before.
    data.SetPrinterName(wxString::FromUTF8(printer));
    data.ConvertToNative();
    GtkPrintSettings* settings =
        static_cast<wxGtkPrintNativeData*>(data.GetNativeData())->GetPrintConfig();
    gchar* uri = g_filename_to_uri(request.pdf.c_str(), nullptr, nullptr);
    gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_URI, uri);
    g_free(uri);
    gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_FILE_FORMAT, request.format.c_str());

    DialogAnswer answer{printer, request.pages, g_get_monotonic_time() + 60 * G_USEC_PER_SEC};
    const guint source = g_timeout_add(10, AnswerDialog, &answer);
    const bool printed = PrintReport(request.parent, "Settings.qv", report, data, true);
    if (printed) {
        // The file chosen is the session's choice for the next print.
        gchar* chosen = g_filename_to_uri(request.pdf.c_str(), nullptr, nullptr);
        EXPECT_STREQ(gtk_print_settings_get(settings, GTK_PRINT_SETTINGS_OUTPUT_URI), chosen);
        g_free(chosen);
    }
    if (!answer.answered && g_main_context_find_source_by_id(nullptr, source))
        g_source_remove(source);
    EXPECT_TRUE(answer.answered);
    return printed;
}

std::vector<std::wstring> PaperPages(const std::string& pdf) {
    const wxString all = wxString::FromUTF8(Run("pdftotext -raw -enc UTF-8 '" + pdf + "' -"));
    std::vector<std::wstring> pages;
    for (const wxString& page : wxSplit(all, '\f', '\0'))
        pages.push_back(page.ToStdWstring());
    // pdftotext ends each page with a form feed.
    if (!pages.empty() && pages.back().empty())
        pages.pop_back();
    return pages;
}

PaperSheet PaperWords(const std::string& pdf, int page) {
    const std::string p = std::to_string(page);
    const std::string html =
        Run("pdftotext -bbox -enc UTF-8 -f " + p + " -l " + p + " '" + pdf + "' -");
    PaperSheet sheet;
    std::smatch m;
    const std::regex size(R"re(<page width="([\d.]+)" height="([\d.]+)")re");
    if (std::regex_search(html, m, size)) {
        sheet.width = std::stod(m[1]);
        sheet.height = std::stod(m[2]);
    }
    const std::regex word(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" )re"
                          R"re(yMax="([\d.]+)">([^<]*)</word>)re");
    for (auto it = std::sregex_iterator(html.begin(), html.end(), word);
         it != std::sregex_iterator(); ++it)
        sheet.words.push_back({wxString::FromUTF8((*it)[5].str()).ToStdWstring(),
                               std::stod((*it)[1]), std::stod((*it)[2]), std::stod((*it)[3]),
                               std::stod((*it)[4])});
    return sheet;
}

PaperPixels PaperRaster(const std::string& pdf, int page, int dpi) {
    const std::string p = std::to_string(page);
    const std::string ppm =
        Run("pdftoppm -r " + std::to_string(dpi) + " -f " + p + " -l " + p + " '" + pdf + "'");
    PaperPixels pixels;
    std::istringstream in(ppm);
    std::string magic;
    int max = 0;
    in >> magic >> pixels.width >> pixels.height >> max;
    in.get();
    if (magic != "P6" || max != 255)
        return {};
    pixels.rgb.resize(static_cast<size_t>(pixels.width) * pixels.height * 3);
    in.read(reinterpret_cast<char*>(pixels.rgb.data()),
            static_cast<std::streamsize>(pixels.rgb.size()));
    return pixels;
}

std::wstring Squeezed(const std::wstring& text) {
    std::wstring out;
    for (wchar_t c : text)
        if (!iswspace(static_cast<wint_t>(c)) && c != L'\x3000' && c != L'\xA0')
            out += c;
    return out;
}

} // namespace qv::test
