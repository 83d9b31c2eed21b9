// The report on paper is readable: printed through GTK's print dialog to its
// file printer on each sheet a user chooses there (A4 either way, A5, Letter)
// and read back from the PDF, no text is smaller than six points on the sheet
// (a mail to sixteen recipients of the longest names among it), the
// recipients break onto the same lines as the preview draws, every word keeps
// off its cell's outline and inside the report's place on the sheet, in each
// language.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <wx/dcmemory.h>

#include "app/core/LanguageProfile.h"
#include "document/ListFillers.h"
#include "platform/Utf8.h"
#include "tests/core/DocFixtures.h"
#include "tests/core/ReportFullImage.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/PaperPrint.h"
#include "view/ReportPainter.h"

namespace qv {
namespace {

using report::PrintRecord;
using namespace test::fullreport;

class ReportReadablePaperTest : public ::testing::TestWithParam<int> {
protected:
    test::ScopedGuiLanguage language{GetParam()};
    test::TempDir temp;

    uint32_t CodePage() const {
        return GetParam() == kLangChinese ? kCodePageChinese : kCodePageJapanese;
    }
    std::string Lang() const { return LanguageRegistryName(GetParam()); }
};

struct Paper {
    const char* paper;
    bool landscape;
    // Points a word keeps off its cell's outline: the cell's room, less what
    // the drawing's whole screen pixels (3/4 point on paper) may take of it
    // on a sheet that scales the report.
    double gap;
};

std::string Name(const Paper& p) {
    return std::string(p.paper) + (p.landscape ? " landscape" : " portrait");
}

TEST_P(ReportReadablePaperTest, SixteenRecipientsPrintReadablyAndBreakAsInThePreview) {
    auto image = std::make_unique<ImageBlocks>();
    const Filler full(CodePage(), GetParam() == kLangEnglish, Fields::Full);
    FillSettings(*image, full, Variant::A);
    image->triggers[0].SetU8(trig::kKind, kTriggerCycle);
    for (size_t i = 0; i < UserTable::kCount; ++i)
        full.Text(image->users[i].data() + user::kName, user::kNameWidth);
    // One mail to all sixteen, one to a single recipient.
    for (size_t i : {0, 1}) {
        MailSendRecord& m = image->mailSends[i];
        full.Text(m.data() + msend::kText, msend::kTextWidth);
        m.SetU8(msend::kTrigger, 1);
        m.SetU16(msend::kRecipients, i == 0 ? 0xFFFF : 1);
    }
    const auto report = std::make_shared<const report::Report>(*image, CodePage(), L"Settings.qv");
    const std::wstring names = L" " + RecipientNames(image->users, 0xFFFF, CodePage());

    // A4 portrait first: its report font is eight points on paper, which
    // says how high a word's box is for a point of its size.
    const Paper papers[] = {{"iso_a4", false, 1.5},
                            {"iso_a4", true, 0.5},
                            {"iso_a5", false, 0.5},
                            {"na_letter", false, 0.5}};
    double heightPerPoint = 0;
    for (const Paper& chosen : papers) {
        SCOPED_TRACE(Lang() + " " + Name(chosen));
        const auto laidOut = report->OnSheet(test::SheetNamed(chosen.paper, chosen.landscape));
        const report::SheetPlace place =
            report::PlaceOnSheet(laidOut->PageSheet(), laidOut->PageMargins());
        const std::string pdf = temp.path() + "/readable-" + Lang() + "-" + chosen.paper +
                                (chosen.landscape ? "-landscape" : "") + ".pdf";
        test::PaperRequest request{pdf};
        request.paper = chosen.paper;
        request.orientation = chosen.landscape ? 1 : 0;
        wxPrintData data;
        test::ChooseFilePrinter(data, pdf);
        ASSERT_TRUE(test::PrintOnPaper(report, request, data, true));

        // The recipients' cell, as the report breaks it on this sheet.
        const int mailPage = laidOut->TotalPages();
        const report::ReportPage page = laidOut->BuildPage(mailPage);
        const auto cell = std::find_if(page.Records().begin(), page.Records().end(),
                                       [&](const PrintRecord& r) { return r.text == names; });
        ASSERT_NE(cell, page.Records().end());
        ASSERT_GT(cell->lines.size(), 2u);
        const std::vector<test::PaperSheet> sheets = test::PaperWordsOfEveryPage(pdf);
        ASSERT_EQ(sheets.size(), static_cast<size_t>(laidOut->TotalPages()));

        // The report's own width, on the sheet: no word passes it.
        const double left = place.left / 20.0;
        const double right =
            left + report::kReportWidth * laidOut->Layout().xScale * place.scale / 20.0;
        // The user's right margin, in points.
        const double margin = laidOut->PageMargins().right / 2540.0 * 72;
        for (int p = 1; p <= laidOut->TotalPages(); ++p) {
            const test::PaperSheet& sheet = sheets[p - 1];
            ASSERT_FALSE(sheet.words.empty()) << "page " << p;
            // Every word of one font: its box is as high as its size.
            double highest = 0;
            const test::PaperWord* smallest = &sheet.words.front();
            for (const test::PaperWord& w : sheet.words) {
                highest = std::max(highest, w.yMax - w.yMin);
                if (w.yMax - w.yMin < smallest->yMax - smallest->yMin)
                    smallest = &w;
            }
            if (heightPerPoint == 0)
                heightPerPoint = highest / 8;
            const double points = (smallest->yMax - smallest->yMin) / heightPerPoint;
            EXPECT_GE(points, 5.95) << "page " << p << ": \"" << WideToUtf8(smallest->text)
                                    << "\" at " << points << " pt on paper";
            // The side margins are kept.
            for (const test::PaperWord& w : sheet.words) {
                // Within a point: the page is drawn in the screen's pixels.
                EXPECT_GE(w.xMin, left - 1) << "page " << p << " " << WideToUtf8(w.text);
                EXPECT_LE(w.xMax, right + 1)
                    << "page " << p << ": \"" << WideToUtf8(w.text) << "\" is "
                    << (sheet.width - w.xMax) / 72 * 25.4 << " mm from the right edge";
                EXPECT_LE(w.xMax, sheet.width - margin + 1)
                    << "page " << p << ": \"" << WideToUtf8(w.text) << "\" is inside the "
                    << laidOut->PageMargins().right / 100.0 << " mm right margin";
            }
            // Every cell's words keep off its outline (where its column is
            // wider than one character at six points on the sheet).
            const report::ReportPage records = laidOut->BuildPage(p);
            for (const PrintRecord& r : records.Records()) {
                if (r.kind != PrintRecord::Kind::Cell || r.padding == 0)
                    continue;
                const test::PaperBox box = test::CellBox(*laidOut, p, r);
                for (const test::PaperWord* w : test::WordsIn(sheet, box)) {
                    EXPECT_GE(w->xMin - box.left, chosen.gap)
                        << "page " << p << ": \"" << WideToUtf8(w->text)
                        << "\" on its cell's left line";
                    EXPECT_GE(box.right - w->xMax, chosen.gap)
                        << "page " << p << ": \"" << WideToUtf8(w->text)
                        << "\" on its cell's right line";
                }
            }
        }

        // On paper the recipients' lines are the report's lines, one under the other.
        const test::PaperSheet& sheet = sheets[mailPage - 1];
        std::map<long, std::wstring> lines; // by the words' middle, in tenths of a point
        for (const test::PaperWord* w :
             test::WordsIn(sheet, test::CellBox(*laidOut, mailPage, *cell))) {
            const long y = std::lround((w->yMin + w->yMax) * 5);
            auto near = std::find_if(lines.begin(), lines.end(),
                                     [&](const auto& l) { return std::abs(l.first - y) < 10; });
            (near == lines.end() ? lines[y] : near->second) += w->text;
        }
        std::vector<std::wstring> paper, expected;
        for (const auto& [y, text] : lines)
            paper.push_back(text);
        for (const std::wstring& line : cell->lines)
            expected.push_back(test::Squeezed(line));
        EXPECT_EQ(paper, expected);

        // The preview draws the same lines, at the screen's resolution.
        wxBitmap scratch(8, 8, 24);
        wxMemoryDC dc(scratch);
        const double k = 96 / 1440.0;
        ReportPainter painter(dc, k, wxPoint(), laidOut->Layout().linesPerPage,
                              ReportFont(k, dc.GetPPI().y, laidOut->Layout().sizes.points));
        int drawnLines = 0;
        painter.OnTextDrawn([&](const PrintRecord& r, const DrawnText& where) {
            if (r.text == names) {
                drawnLines = where.lines;
                EXPECT_FALSE(where.Cut())
                    << "fitted " << where.fitted.x << "," << where.fitted.y << " "
                    << where.fitted.width << "x" << where.fitted.height << ", drawn "
                    << where.drawn.width << "x" << where.drawn.height;
            }
        });
        painter.Paint(page);
        EXPECT_EQ(drawnLines, static_cast<int>(cell->lines.size()));
    }
}

INSTANTIATE_TEST_SUITE_P(Languages, ReportReadablePaperTest,
                         ::testing::ValuesIn(test::kGuiLanguages), test::GuiLanguageName);

} // namespace
} // namespace qv
