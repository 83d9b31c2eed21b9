#include "view/report/ReportSheet.h"

#include <algorithm>
#include <cmath>

#include "view/report/ReportLayout.h"

namespace qv::report {

static_assert(Sheet().width == kPaperWidth && Sheet().height == kPaperHeight);

SheetPlace PlaceOnSheet(const Sheet& sheet, const Margins& margins) {
    const int left = HundredthsMmToTwips(margins.left);
    const int right = HundredthsMmToTwips(std::max(margins.right, 0));
    const int top = HundredthsMmToTwips(margins.top);
    const int bottom = HundredthsMmToTwips(margins.bottom);
    // The report's width on A4, its columns narrowed to the user's right
    // margin; a sheet narrower than it needs is scaled so the user's side
    // margins are kept there too (what runs past them on A4, where margins
    // leave less than the narrowest columns, runs past them alike). A sheet
    // shorter than A4 keeps the lines A4 has, so no page loses a line its
    // layout holds.
    const double used = kReportWidth * ColumnScale(margins);
    const double over = std::max(0.0, used - (kPaperWidth - left - right));
    const int a4Text = kPaperHeight - top - bottom;
    const double byWidth = (sheet.width - left - right + over) / used;
    const double byHeight =
        a4Text > 0 ? (sheet.height - top - bottom) / static_cast<double>(a4Text) : 1.0;
    SheetPlace place;
    place.scale = std::clamp(std::min(byWidth, byHeight), 0.05, 1.0);
    // Centred as the whole report width would be, so A4 keeps its place.
    const double width = kReportWidth * place.scale;
    place.left = std::max(left, static_cast<int>(std::lround((sheet.width - width) / 2)));
    place.top = top;
    // The text height in the report's own twips.
    const double text = (sheet.height - top - bottom) / place.scale;
    place.lines = LinesFor(top + bottom + static_cast<int>(std::floor(text)), margins);
    return place;
}

} // namespace qv::report
