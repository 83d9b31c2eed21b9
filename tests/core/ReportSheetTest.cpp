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
    // The report's width on A4: its columns end at the right margin.
    const int room = 11906 - 2 * margin;
    const auto byHeight = [&](int height) { return (height - 2 * margin) / double(a4Text); };
    const auto byWidth = [&](int width) { return (width - 2 * margin) / double(room); };
    const auto centred = [&](int width, double scale) {
        return (width - static_cast<int>(kReportWidth * scale)) / 2;
    };
    const struct {
        const char* name;
        Sheet sheet;
        double scale;
        int left;
        int lines; // -1: as many as the scaled text height holds
    } cases[] = {
        {"A4", {11906, 16838}, 1.0, margin, 49},
        {"A3", {16838, 23811}, 1.0, centred(16838, 1.0), 74},
        {"Letter", {12240, 15840}, byHeight(15840), centred(12240, byHeight(15840)), 49},
        {"A4 landscape", {16838, 11906}, byHeight(11906), centred(16838, byHeight(11906)), 49},
        // Narrower than the report needs: its width decides, both side
        // margins kept; the height then holds more lines.
        {"A5", {8391, 11906}, byWidth(8391), margin, -1},
        {"A5 landscape", {11906, 8391}, byHeight(8391), centred(11906, byHeight(8391)), 49},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const SheetPlace place = PlaceOnSheet(c.sheet, m);
        EXPECT_NEAR(place.scale, c.scale, 1e-3);
        EXPECT_NEAR(place.left, c.left, 1);
        EXPECT_EQ(place.top, margin);
        const int lines =
            c.lines >= 0
                ? c.lines
                : LinesFor(2 * margin + static_cast<int>((c.sheet.height - 2 * margin) / c.scale),
                           m);
        EXPECT_EQ(place.lines, lines);
        // Nothing in the right margin, nothing in the bottom margin.
        EXPECT_LE(place.left + room * place.scale, c.sheet.width - margin + 1);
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
    EXPECT_NEAR(tall.scale, (8391 - 2 * margin) / double(11906 - 2 * margin), 1e-3);
    EXPECT_EQ(tall.lines,
              LinesFor(2 * margin + static_cast<int>((23811 - 2 * margin) / tall.scale), m));
}

// Margins wider than the report's narrowest columns leave them running past
// the right margin on A4: A4 keeps its place and scale all the same.
TEST(ReportSheetTest, MarginsTooWideForTheColumnsKeepA4AsItWas) {
    Margins m;
    m.right = 16000; // 160 mm
    ASSERT_GT(HundredthsMmToTwips(m.left) + kReportWidth * ColumnScale(m),
              11906 - HundredthsMmToTwips(m.right));
    const SheetPlace a4 = PlaceOnSheet({11906, 16838}, m);
    EXPECT_EQ(a4.scale, 1.0);
    EXPECT_EQ(a4.left, HundredthsMmToTwips(m.left));
}

} // namespace
} // namespace qv::report
