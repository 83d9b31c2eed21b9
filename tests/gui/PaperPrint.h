// The printed report on paper as a user gets it: the print command's own job
// on GTK's print operation, its print dialog answered as a user answers it
// (GTK's file printer, a PDF file, the pages asked), and the PDF read back
// with poppler's tools.
#pragma once
#include <memory>
#include <string>
#include <vector>
#include <wx/cmndata.h>

#include "view/report/ReportLayout.h"

class wxWindow;

namespace qv::test {

struct PaperRequest {
    std::string pdf;   // the file the file printer writes
    std::string pages; // as typed in the dialog's Pages field ("2-3", "1,3"); empty: all
    bool landscape = false;
    wxWindow* parent = nullptr; // the window printing (none: a job of no window)
    std::string format = "pdf"; // the file printer's output format: "pdf" or "ps"
};

// Prints the report through the print dialog; true when it printed. A
// failure is told as the program tells it (its message box).
bool PrintOnPaper(const std::shared_ptr<const report::Report>& report, const PaperRequest& request);

// The text of each page of the PDF (pdftotext -raw).
std::vector<std::wstring> PaperPages(const std::string& pdf);

// A word on paper and its box in points from the sheet's top-left corner.
struct PaperWord {
    std::wstring text;
    double xMin, yMin, xMax, yMax;
};
struct PaperSheet {
    double width = 0, height = 0; // points
    std::vector<PaperWord> words;
};
// The words of page `page` (1-based) with their places (pdftotext -bbox).
PaperSheet PaperWords(const std::string& pdf, int page);

// Page `page` rasterised at `dpi` (pdftoppm): width, height and RGB bytes.
struct PaperPixels {
    int width = 0, height = 0;
    std::vector<unsigned char> rgb;
    const unsigned char* At(int x, int y) const {
        return &rgb[(static_cast<size_t>(y) * width + x) * 3];
    }
};
PaperPixels PaperRaster(const std::string& pdf, int page, int dpi);

// The text with no blanks: pdftotext puts its own between and inside texts.
std::wstring Squeezed(const std::wstring& text);

} // namespace qv::test
