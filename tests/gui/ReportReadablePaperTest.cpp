// The report on paper is readable: printed through GTK's print dialog to its
// file printer and read back from the PDF, no text is smaller than six points
// (a mail to sixteen recipients of the longest names among it), the
// recipients break onto the same lines as the preview draws, every word keeps
// off its cell's outline and inside the sheet's margins, in each language.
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

constexpr double kMarginPt = 2000 / 2540.0 * 72; // the default 20 mm

class ReportReadablePaperTest : public ::testing::TestWithParam<int> {
protected:
    test::ScopedGuiLanguage language{GetParam()};
    test::TempDir temp;

    uint32_t CodePage() const {
        return GetParam() == kLangChinese ? kCodePageChinese : kCodePageJapanese;
    }
    std::string Lang() const { return LanguageRegistryName(GetParam()); }
};

// A cell's box on the sheet, points from its top-left corner (an A4 sheet,
// one page to it, the default margins).
struct Box {
    double left, top, right, bottom;
};
Box CellBox(const report::Report& report, int page, const PrintRecord& r) {
    const double xs = report.Layout().xScale;
    const int lh = report::kLineHeight;
    const int row = r.line - report.Layout().FirstLine(page);
    const int d = ((3 * lh) / 4 - lh / 2) / 2;
    const double top = kMarginPt + ((row + 2) * lh - d) / 20.0;
    return {kMarginPt + r.left * xs / 20.0, top, kMarginPt + r.right * xs / 20.0,
            top + r.rows * lh / 20.0};
}

std::vector<const test::PaperWord*> WordsIn(const test::PaperSheet& sheet, const Box& box) {
    std::vector<const test::PaperWord*> out;
    for (const test::PaperWord& w : sheet.words) {
        const double x = (w.xMin + w.xMax) / 2, y = (w.yMin + w.yMax) / 2;
        if (x > box.left && x < box.right && y > box.top && y < box.bottom)
            out.push_back(&w);
    }
    return out;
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
    const std::string pdf = temp.path() + "/readable-" + Lang() + ".pdf";
    ASSERT_TRUE(test::PrintOnPaper(report, {pdf}));

    // The recipients' cell, as the report breaks it.
    const std::wstring names = L" " + RecipientNames(image->users, 0xFFFF, CodePage());
    const int mailPage = report->TotalPages();
    const report::ReportPage page = report->BuildPage(mailPage);
    const auto cell = std::find_if(page.Records().begin(), page.Records().end(),
                                   [&](const PrintRecord& r) { return r.text == names; });
    ASSERT_NE(cell, page.Records().end());
    ASSERT_GT(cell->lines.size(), 2u);

    for (int p = 1; p <= report->TotalPages(); ++p) {
        const test::PaperSheet sheet = test::PaperWords(pdf, p);
        ASSERT_FALSE(sheet.words.empty()) << Lang() << " page " << p;
        // Every word of one font: its box is as high as its size. The report
        // font itself (8 points) is the highest on the page.
        double highest = 0, lowest = 1e9;
        const test::PaperWord* smallest = nullptr;
        for (const test::PaperWord& w : sheet.words) {
            const double h = w.yMax - w.yMin;
            highest = std::max(highest, h);
            if (h < lowest)
                lowest = h, smallest = &w;
        }
        EXPECT_GE(8 * lowest / highest, 5.95)
            << Lang() << " page " << p << ": \"" << WideToUtf8(smallest->text) << "\" at "
            << 8 * lowest / highest << " pt";
        // The side margins are kept.
        for (const test::PaperWord& w : sheet.words) {
            // Within a point: the page is drawn in the screen's pixels.
            EXPECT_GE(w.xMin, kMarginPt - 1) << Lang() << " page " << p << " " << w.text;
            EXPECT_LE(w.xMax, sheet.width - kMarginPt + 1)
                << Lang() << " page " << p << ": \"" << WideToUtf8(w.text) << "\" is "
                << (sheet.width - w.xMax) / 72 * 25.4 << " mm from the right edge";
        }
        // Every cell's words keep off its outline.
        const report::ReportPage records = report->BuildPage(p);
        for (const PrintRecord& r : records.Records()) {
            if (r.kind != PrintRecord::Kind::Cell)
                continue;
            const Box box = CellBox(*report, p, r);
            for (const test::PaperWord* w : WordsIn(sheet, box)) {
                EXPECT_GE(w->xMin - box.left, 1.5)
                    << Lang() << " page " << p << ": \"" << WideToUtf8(w->text)
                    << "\" on its cell's left line";
                EXPECT_GE(box.right - w->xMax, 1.5)
                    << Lang() << " page " << p << ": \"" << WideToUtf8(w->text)
                    << "\" on its cell's right line";
            }
        }
    }

    // On paper the recipients' lines are the report's lines, one under the other.
    const test::PaperSheet sheet = test::PaperWords(pdf, mailPage);
    std::map<long, std::wstring> lines; // by the words' middle, in tenths of a point
    for (const test::PaperWord* w : WordsIn(sheet, CellBox(*report, mailPage, *cell))) {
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
    EXPECT_EQ(paper, expected) << Lang();

    // The preview draws the same lines, at the screen's resolution.
    wxBitmap scratch(8, 8, 24);
    wxMemoryDC dc(scratch);
    const double k = 96 / 1440.0;
    ReportPainter painter(dc, k, wxPoint(), report->Layout().linesPerPage,
                          ReportFont(k, dc.GetPPI().y));
    int drawnLines = 0;
    painter.OnTextDrawn([&](const PrintRecord& r, const DrawnText& where) {
        if (r.text == names) {
            drawnLines = where.lines;
            EXPECT_FALSE(where.Cut()) << Lang();
        }
    });
    painter.Paint(page);
    EXPECT_EQ(drawnLines, static_cast<int>(cell->lines.size())) << Lang();
}

INSTANTIATE_TEST_SUITE_P(Languages, ReportReadablePaperTest,
                         ::testing::ValuesIn(test::kGuiLanguages), test::GuiLanguageName);

} // namespace
} // namespace qv
