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
    std::string pdf;        // the file the file printer writes
    std::string pages{};    // as typed in the dialog's Pages field ("2-3", "1,3"); empty: all
    bool landscape = false; // the sheet chosen before, in this session
    // Chosen in the dialog's Page Setup tab by keys, as a user chooses them:
    std::string paper{};  // GTK's name of a sheet ("iso_a5", "na_letter"); empty: as offered
    int orientation = -1; // the Orientation box's row (0 portrait, 1 landscape); -1: as offered
    int perSide = 0;      // Pages per side; 0: as offered
    // "Current page" chosen in the dialog, by its access key.
    bool currentPage = false;
    int copies = 0;             // 0: as offered
    wxWindow* parent = nullptr; // the window printing (none: a job of no window)
    std::string format = "pdf"; // the file printer's output format: "pdf" or "ps"
};

// What the print dialog offered when it came up.
struct DialogOffer {
    std::string paper{};  // GTK's name of the sheet
    int orientation = -1; // GtkPageOrientation
    int copies = 0;
    bool allPages = false;       // "All pages" chosen
    bool sheetChoosable = false; // Paper size and Orientation not greyed
    bool currentOffered = false; // "Current page" not greyed
};

// Answers the next print dialog that comes up as `request` says, with GTK's
// file printer and the file `request.pdf` chosen in it first when
// `choosePrinter`; from a timer, so that it answers inside whatever runs
// the dialog. Done once the dialog has its answer.
class PrintDialogAnswer {
public:
    PrintDialogAnswer(const PaperRequest& request, bool choosePrinter);
    ~PrintDialogAnswer();
    bool Answered() const;
    const DialogOffer& Offer() const;

private:
    struct State;
    std::unique_ptr<State> state_;
    unsigned source_ = 0;
};

// The sheet GTK names ("iso_a5", "na_letter"), turned, in twips.
report::Sheet SheetNamed(const std::string& paper, bool landscape);

// The session's print settings with GTK's file printer writing `pdf` (as a
// user chose them in an earlier dialog), on A4 portrait or landscape.
void ChooseFilePrinter(wxPrintData& data, const std::string& pdf, bool landscape = false,
                       const std::string& format = "pdf");

// Prints the report through the print dialog; true when it printed. A
// failure is told as the program tells it (its message box).
bool PrintOnPaper(const std::shared_ptr<const report::Report>& report, const PaperRequest& request);
// The same with the session's settings `data`, kept from job to job as the
// print command keeps them, through the dialog when `prompt`; `offer` is
// told what the dialog offered.
bool PrintOnPaper(const std::shared_ptr<const report::Report>& report, const PaperRequest& request,
                  wxPrintData& data, bool prompt, int currentPage = 1,
                  DialogOffer* offer = nullptr);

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
// The words of every page, read in one go: page 1 first.
std::vector<PaperSheet> PaperWordsOfEveryPage(const std::string& pdf);

// Where a cell of page `page` stands on the sheet the report is laid out
// for, in points from its top-left corner (one page to a sheet).
struct PaperBox {
    double left, top, right, bottom;
};
PaperBox CellBox(const report::Report& report, int page, const report::PrintRecord& r);
// The words whose middle is inside the box.
std::vector<const PaperWord*> WordsIn(const PaperSheet& sheet, const PaperBox& box);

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
// Every text of page `page` in the order the preview draws them, no blanks.
std::wstring PreviewText(const report::Report& report, int page);

} // namespace qv::test
