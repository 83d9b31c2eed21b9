// Where the report stands on each sheet: A4 portrait as it always was, a
// wider sheet with the report in its middle, a narrower or shorter one with
// the report scaled down to keep the margins and A4's lines, a taller one
// with more lines.
#include <gtest/gtest.h>

#include "view/report/ReportLayout.h"
#include "view/report/ReportSheet.h"

namespace qv::report {
namespace {

TEST(ReportSheetTest, EachSheetPlacesTheReportInsideItsMargins) {
    const Margins m; // 20 mm each
    const int margin = HundredthsMmToTwips(2000);
    const int a4Text = 16838 - 2 * margin;
    const struct {
        const char* name;
        Sheet sheet;
        double scale;
        int left;
        int lines;
    } cases[] = {
        {"A4", {11906, 16838}, 1.0, margin, 49},
        {"A3", {16838, 23811}, 1.0, (16838 - kReportWidth) / 2, 74},
        {"Letter",
         {12240, 15840},
         (15840 - 2 * margin) / double(a4Text),
         (12240 - static_cast<int>(kReportWidth * (15840 - 2 * margin) / double(a4Text))) / 2,
         49},
        {"A4 landscape",
         {16838, 11906},
         (11906 - 2 * margin) / double(a4Text),
         (16838 - static_cast<int>(kReportWidth * (11906 - 2 * margin) / double(a4Text))) / 2,
         49},
        {"A5", {8391, 11906}, (11906 - 2 * margin) / double(a4Text), margin, 49},
        {"A5 landscape",
         {11906, 8391},
         (8391 - 2 * margin) / double(a4Text),
         (11906 - static_cast<int>(kReportWidth * (8391 - 2 * margin) / double(a4Text))) / 2,
         49},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const SheetPlace place = PlaceOnSheet(c.sheet, m);
        EXPECT_NEAR(place.scale, c.scale, 1e-3);
        EXPECT_NEAR(place.left, c.left, 1);
        EXPECT_EQ(place.top, margin);
        if (c.lines >= 0) {
            EXPECT_EQ(place.lines, c.lines);
        }
        // Nothing nearer the sheet's right edge than on A4, nothing in the
        // bottom margin.
        const int rightRoom = 11906 - margin - kReportWidth;
        EXPECT_LE(place.left + kReportWidth * place.scale, c.sheet.width - rightRoom + 1);
        EXPECT_LE(place.top + (place.lines + 1) * kLineHeight * place.scale,
                  c.sheet.height - margin + 1);
    }
}

TEST(ReportSheetTest, ANarrowSheetOnlyScalesTheReportToItsWidth) {
    const Margins m;
    // Taller than A4 and as narrow as A5: the width decides the scale, the
    // height then holds more lines of the smaller report.
    const SheetPlace tall = PlaceOnSheet({8391, 23811}, m);
    const int margin = HundredthsMmToTwips(2000);
    EXPECT_NEAR(tall.scale, (8391 - 11906 + kReportWidth) / double(kReportWidth), 1e-3);
    EXPECT_EQ(tall.lines,
              LinesFor(2 * margin + static_cast<int>((23811 - 2 * margin) / tall.scale), m));
}

} // namespace
} // namespace qv::report
