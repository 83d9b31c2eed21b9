// Every text of the printed report stays in its column: with every field at
// its full length, in each language, at a printer's resolution and at the
// screen's (the preview's, and the paper's logical units), what the painter
// draws never crosses into the next text's column or past the report's
// width, and no cell's text is cut: too wide for one line, it is drawn
// smaller or broken onto more lines of its row.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <wx/dcmemory.h>

#include "app/core/LanguageProfile.h"
#include "document/QuorvelDoc.h"
#include "platform/Utf8.h"
#include "tests/core/ReportFullImage.h"
#include "tests/gui/GuiTestSupport.h"
#include "view/ReportPainter.h"
#include "view/report/ReportTextFit.h"

namespace qv {
namespace {

using report::PrintRecord;
using namespace test::fullreport;

constexpr int kDpi = 600;
// The preview's and the printout's logical units: the screen's pixels.
constexpr int kScreenDpi = 96;
// A cell's outline is drawn 10 twips wide on its edge.
constexpr int kOutlineHalf = 5;

struct Drawn {
    PrintRecord record;
    DrawnText where;
};

class ReportFitTest : public ::testing::TestWithParam<int> {
protected:
    test::ScopedGuiLanguage language{GetParam()};

    uint32_t CodePage() const {
        return GetParam() == kLangChinese ? kCodePageChinese : kCodePageJapanese;
    }

    std::unique_ptr<report::Report> MakeReport(Fields fields, Variant variant) const {
        auto image = std::make_unique<ImageBlocks>();
        FillFullReport(*image, CodePage(), GetParam() == kLangEnglish, fields, variant);
        // A document title far longer than its place in the heading.
        auto report = std::make_unique<report::Report>(*image, CodePage(), std::wstring(200, L'T'));
        xScale_ = report->Layout().xScale;
        return report;
    }

    // What the painter drew of page p, text by text; with `fits` from the
    // pages painted before, on a device drawing at `scale`.
    std::vector<Drawn> Draw(const report::Report& report, int p, DeviceTextSizes* fits = nullptr,
                            double scale = 1) const {
        wxBitmap scratch(8, 8, 24);
        wxMemoryDC dc(scratch);
        dc.SetUserScale(scale, scale);
        ReportPainter painter(dc, k_, Origin(), report.Layout().linesPerPage,
                              ReportFont(k_, dc.GetPPI().y), fits);
        std::vector<Drawn> drawn;
        painter.OnTextDrawn([&](const PrintRecord& r, const DrawnText& where) {
            drawn.push_back({r, where});
        });
        painter.Paint(report.BuildPage(p));
        return drawn;
    }

    // Where a column's x lands: the columns are narrowed to the side margins.
    int X(int twips) const {
        return Origin().x + static_cast<int>(std::lround(twips * xScale_ * k_));
    }
    // Draws at `dpi` from now on.
    void At(int dpi) { k_ = dpi / 1440.0; }
    wxPoint Origin() const {
        const int m = static_cast<int>(std::lround(report::HundredthsMmToTwips(2000) * k_));
        return {m, m};
    }
    std::string Where(const Variant v, int p, const PrintRecord& r) const {
        return std::string(LanguageRegistryName(GetParam())) + (v == Variant::A ? " A" : " B") +
               " page " + std::to_string(p) + " line " + std::to_string(r.line) + " x" +
               std::to_string(r.left) + " \"" + WideToUtf8(r.text) + "\"";
    }

    double k_ = kDpi / 1440.0;
    mutable double xScale_ = 1;
};

// Where the column of a page's text ends: a cell at its right edge; a text
// where the next text of its line begins, else at the report's width.
int ColumnEnd(const report::ReportPage& page, const PrintRecord& r) {
    if (r.kind == PrintRecord::Kind::Cell)
        return r.right;
    const auto lineOf = [](const PrintRecord& x) {
        return x.kind == PrintRecord::Kind::Heading ? -1 : x.line;
    };
    int end = report::kReportWidth;
    for (const PrintRecord& other : page.Records())
        if (other.kind != PrintRecord::Kind::Rule && lineOf(other) == lineOf(r) &&
            other.left > r.left)
            end = std::min(end, other.left);
    return end;
}

TEST_P(ReportFitTest, FullLengthTextsStayInTheirColumns) {
    for (const int dpi : {kDpi, kScreenDpi})
        for (Variant variant : {Variant::A, Variant::B}) {
            At(dpi);
            const auto report = MakeReport(Fields::Full, variant);
            ASSERT_GT(report->TotalPages(), 20);
            for (int p = 1; p <= report->TotalPages(); ++p) {
                const report::ReportPage page = report->BuildPage(p);
                const std::vector<Drawn> drawn = Draw(*report, p);
                size_t texts = 0;
                for (const PrintRecord& r : page.Records())
                    texts += r.kind != PrintRecord::Kind::Rule && !report::ShownText(r).empty();
                ASSERT_EQ(drawn.size(), texts) << "page " << p;
                for (const Drawn& d : drawn) {
                    const wxRect& rect = d.where.drawn;
                    EXPECT_GT(rect.width, 0) << Where(variant, p, d.record) << " vanished";
                    // No cell's text is cut, at full length too (a mail
                    // sending's sixteen recipients at their longest among them).
                    if (d.record.kind == PrintRecord::Kind::Cell) {
                        EXPECT_FALSE(d.where.Cut())
                            << Where(variant, p, d.record) << " is cut at " << dpi << " dpi";
                    }
                    EXPECT_GE(rect.x, X(d.record.left)) << Where(variant, p, d.record);
                    EXPECT_LE(rect.GetRight(), X(ColumnEnd(page, d.record)))
                        << Where(variant, p, d.record) << " runs into the next column";
                    EXPECT_LE(rect.GetRight(), X(report::kReportWidth))
                        << Where(variant, p, d.record) << " runs past the report's width";
                    if (d.record.kind == PrintRecord::Kind::Cell) {
                        EXPECT_GT(rect.x, X(d.record.left + kOutlineHalf))
                            << Where(variant, p, d.record) << " touches its cell's outline";
                        EXPECT_LT(rect.GetRight(), X(d.record.right - kOutlineHalf))
                            << Where(variant, p, d.record) << " touches its cell's outline";
                    }
                }
            }
        }
}

// A text that does not fit is drawn in the largest of the smaller sizes, down
// to six points, in which it fits on one line, or broken onto lines.
TEST_P(ReportFitTest, EachTextTakesTheLargestSizeThatFits) {
    for (Variant variant : {Variant::A, Variant::B}) {
        const auto report = MakeReport(Fields::Full, variant);
        const double xScale = report->Layout().xScale;
        int shrunk = 0, broken = 0;
        for (int p = 1; p <= report->TotalPages(); ++p) {
            for (const Drawn& d : Draw(*report, p)) {
                const PrintRecord& r = d.record;
                // A device whose glyphs are whole pixels may draw a line a size
                // smaller than the report chose; never larger.
                EXPECT_GE(d.where.size, r.size) << Where(variant, p, r);
                EXPECT_GE(report::SizePoints(r.size), 6.0) << Where(variant, p, r);
                if (r.size == 0 && r.lines.empty())
                    continue;
                const std::wstring text = report::ShownText(r);
                const int room = report::TextRoom(r, xScale);
                if (!r.lines.empty()) {
                    ++broken;
                    EXPECT_EQ(d.where.lines, static_cast<int>(r.lines.size()));
                    EXPECT_GT(report::CellsWidth(report::TextCells(text), report::kTextSizes - 1),
                              room)
                        << Where(variant, p, r) << " would have fitted on one line";
                } else {
                    ++shrunk;
                    EXPECT_GT(report::CellsWidth(report::TextCells(text), r.size - 1), room)
                        << Where(variant, p, r) << " would have fitted one size larger";
                }
            }
        }
        // The report has texts of both kinds, so the check checked something.
        EXPECT_GT(shrunk, 0);
        EXPECT_GT(broken, 0);
    }
}

// Sizes kept from page to page are the sizes each page finds for itself, also
// when the device's scale changes between pages (a preview zoomed).
TEST_P(ReportFitTest, FitsKeptFromPageToPageAreEachPagesOwn) {
    const auto report = MakeReport(Fields::Full, Variant::A);
    DeviceTextSizes kept;
    for (double scale : {1.0, 0.37}) {
        for (int p = 1; p <= report->TotalPages(); ++p) {
            const std::vector<Drawn> own = Draw(*report, p, nullptr, scale);
            const std::vector<Drawn> shared = Draw(*report, p, &kept, scale);
            ASSERT_EQ(shared.size(), own.size());
            for (size_t i = 0; i < own.size(); ++i) {
                EXPECT_EQ(shared[i].where.size, own[i].where.size)
                    << "scale " << scale << " " << Where(Variant::A, p, own[i].record);
                EXPECT_EQ(shared[i].where.fitted, own[i].where.fitted)
                    << "scale " << scale << " " << Where(Variant::A, p, own[i].record);
            }
        }
    }
}

// With short user texts and small numbers every long text left is the
// program's own: each fits its column whole, on paper and in the preview
// ("Combination (AND/OR)" in the trigger table among them).
TEST_P(ReportFitTest, TheProgramsOwnTextsFitTheirColumns) {
    for (const int dpi : {kDpi, kScreenDpi})
        for (Variant variant : {Variant::A, Variant::B}) {
            At(dpi);
            const auto report = MakeReport(Fields::Short, variant);
            for (int p = 1; p <= report->TotalPages(); ++p) {
                for (const Drawn& d : Draw(*report, p)) {
                    const bool title =
                        d.record.kind == PrintRecord::Kind::Heading && d.record.left == 0;
                    if (!title) {
                        EXPECT_FALSE(d.where.Cut())
                            << Where(variant, p, d.record) << " is cut at " << dpi << " dpi";
                    }
                }
            }
        }
}

INSTANTIATE_TEST_SUITE_P(Languages, ReportFitTest, ::testing::ValuesIn(test::kGuiLanguages),
                         test::GuiLanguageName);

} // namespace
} // namespace qv
