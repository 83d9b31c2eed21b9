// The preview's road to paper: the program's own Page Setup chooses the
// sheet of preview and print alike, and the preview's Print button offers the
// page it shows as GTK's "Current page", also on a sheet chosen in that
// dialog; the print's notice stands on the preview's status line.
#include <gtest/gtest.h>

#include <gtk/gtk.h>

#include <string>
#include <wx/choice.h>
#include <wx/filefn.h>
#include <wx/print.h>
#include <wx/statusbr.h>

#include "app/MainFrame.h"
#include "document/CommandIds.h"
#include "tests/core/DocFixtures.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/PaperPrint.h"
#include "tests/gui/PumpUntil.h"
#include "tests/gui/Toolkit.h"
#include "ui/Messages.h"
#include "view/QuorvelView.h"
#include "view/ReportMarginsDlg.h"
#include "view/SheetChoice.h"
#include "view/report/ReportText.h"

namespace qv {
namespace {

using test::PaperRequest;
using test::SheetNamed;
using test::Squeezed;

class ReportPreviewPrintTest : public test::StartedProgramTest {
protected:
    // PageDown through the preview, as a user turns its pages, until its
    // status line says `shown`.
    static void TurnTo(wxPreviewFrame* preview, const wxString& shown) {
        while (preview->GetStatusBar()->GetStatusText() != shown) {
            const wxString before = preview->GetStatusBar()->GetStatusText();
            test::SendKey(GDK_KEY_Page_Down);
            ASSERT_TRUE(test::PumpUntil([&] {
                return preview->GetStatusBar()->GetStatusText() != before;
            })) << "PageDown did not turn the preview's page";
        }
    }
    // The preview's Print button clicked and its dialog answered as asked,
    // "Current page" offered; returns once the one page is in the file.
    static void PrintOnePage(wxPreviewFrame* preview, const PaperRequest& request) {
        test::PrintDialogAnswer answer(request, true);
        wxWindow* print = preview->FindWindow(wxID_PREVIEW_PRINT);
        ASSERT_NE(print, nullptr);
        test::SendClick(print->GetScreenRect().GetPosition() + print->GetSize() / 2);
        ASSERT_TRUE(
            test::PumpUntil([&] { return answer.Answered() && wxFileExists(request.pdf); }, 120000))
            << "the print dialog was not answered, or printed nothing";
        EXPECT_TRUE(answer.Offer().currentOffered);
        // The file is whole once the job has ended.
        ASSERT_TRUE(
            test::PumpUntil([&] { return test::PaperPages(request.pdf).size() == 1; }, 30000))
            << "the file never held the one page asked";
    }
};

// The program's own Page Setup offers every sheet and orientation GTK
// offers; the one chosen lays out the preview and is the print dialog's.
TEST_F(ReportPreviewPrintTest, PageSetupChoosesTheSheetOfPreviewAndPrint) {
    test::ScopedGuiLanguage english;
    test::TempDir temp;
    CMainFrame& frame = *app.MainFrame();
    size_t offered = 0;
    {
        test::DialogScript script;
        script.Then([&](wxDialog* dialog) {
            auto* setup = dynamic_cast<CReportMarginsDlg*>(dialog);
            EXPECT_NE(setup, nullptr);
            if (!setup)
                return wxID_CANCEL;
            setup->TransferDataToWindow();
            EXPECT_EQ(setup->OrientationField()->GetCount(), 4u);
            offered = setup->PaperField()->GetCount();
            const auto sheets = OfferedSheets();
            for (size_t i = 0; i < sheets.size(); ++i)
                if (sheets[i].first == "iso_a5")
                    setup->PaperField()->SetSelection(static_cast<int>(i));
            setup->OrientationField()->SetSelection(1);
            setup->TransferDataFromWindow();
            return wxID_OK;
        });
        frame.RunCommand(cmd::kFilePrintSetup);
    }
    GList* papers = gtk_paper_size_get_paper_sizes(FALSE);
    EXPECT_EQ(offered, g_list_length(papers)) << "not every sheet GTK offers";
    g_list_free_full(papers, reinterpret_cast<GDestroyNotify>(gtk_paper_size_free));
    const auto report = frame.View().MakeReport();
    EXPECT_TRUE(report->PageSheet() == SheetNamed("iso_a5", true));

    // The print dialog offers the same sheet.
    const std::string pdf = temp.File("a5.pdf");
    test::PrintDialogAnswer answer({pdf}, true);
    frame.RunCommand(cmd::kFilePrint);
    ASSERT_TRUE(answer.Answered());
    EXPECT_EQ(answer.Offer().paper, "iso_a5");
    EXPECT_EQ(answer.Offer().orientation, GTK_PAGE_ORIENTATION_LANDSCAPE);
    ASSERT_TRUE(test::PumpUntil(
        [&] { return test::PaperPages(pdf).size() == static_cast<size_t>(report->TotalPages()); }));
    const test::PaperSheet sheet = test::PaperWords(pdf, 1);
    EXPECT_GT(sheet.width, sheet.height);
    EXPECT_EQ(Squeezed(test::PaperPages(pdf)[0]), test::PreviewText(*report, 1));
}

// The preview shows page 3; its Print button's dialog offers "Current page",
// and choosing it prints page 3 alone.
TEST_F(ReportPreviewPrintTest, CurrentPageIsThePreviewsPage) {
    test::ScopedGuiLanguage english;
    test::TempDir temp;
    CMainFrame& frame = *app.MainFrame();
    frame.RunCommand(cmd::kFilePrintPreview);
    wxPreviewFrame* preview = test::AwaitPreviewFrame();
    ASSERT_NE(preview, nullptr);
    const auto report = frame.View().MakeReport();
    ASSERT_GE(report->TotalPages(), 3);
    const wxString third = report::ResFormat(46521, {3, report->TotalPages()});
    ASSERT_NO_FATAL_FAILURE(TurnTo(preview, third));

    const std::string pdf = temp.File("current.pdf");
    PaperRequest request{pdf};
    request.currentPage = true;
    ASSERT_NO_FATAL_FAILURE(PrintOnePage(preview, request));
    EXPECT_EQ(Squeezed(test::PaperPages(pdf)[0]), test::PreviewText(*report, 3));
    preview->Close();
    test::RunPendingEvents();
}

// The preview shows its last page; in the dialog of its Print button
// "Current page" and a landscape sheet: the page that prints is the one
// that holds that page's first row, laid out anew on the landscape sheet, not
// the page of the same number. The preview's status line then tells where
// the print went.
TEST_F(ReportPreviewPrintTest, CurrentPageOnAnotherSheetIsThePreviewsPageLaidOutAnew) {
    test::ScopedGuiLanguage english;
    test::TempDir temp;
    CMainFrame& frame = *app.MainFrame();
    frame.RunCommand(cmd::kFilePrintPreview);
    wxPreviewFrame* preview = test::AwaitPreviewFrame();
    ASSERT_NE(preview, nullptr);
    const auto report = frame.View().MakeReport();
    const int last = report->TotalPages();
    const wxString shown = report::ResFormat(46521, {last, last});
    ASSERT_NO_FATAL_FAILURE(TurnTo(preview, shown));
    const auto landscape = report->OnSheet(SheetNamed("iso_a4", true));
    const int expected = landscape->PageHolding(*report, last);
    ASSERT_NE(expected, last) << "the page's number would print it as well: no test";

    const std::string pdf = temp.File("current-landscape.pdf");
    PaperRequest request{pdf};
    request.currentPage = true;
    request.orientation = 1;
    ASSERT_NO_FATAL_FAILURE(PrintOnePage(preview, request));
    EXPECT_EQ(Squeezed(test::PaperPages(pdf)[0]), test::PreviewText(*landscape, expected))
        << "not page " << expected << " of " << landscape->TotalPages() << " on landscape";
    const test::PaperSheet sheet = test::PaperWords(pdf, 1);
    EXPECT_GT(sheet.width, sheet.height) << "not landscape";
    // The print ran within the click, which has ended once the file is there.
    EXPECT_EQ(preview->GetStatusBar()->GetStatusText().utf8_string(),
              wxString::Format(Res(48257), wxString::FromUTF8(pdf)).utf8_string())
        << "the preview's status line does not tell where the print went";
    preview->Close();
    test::RunPendingEvents();
}

} // namespace
} // namespace qv
