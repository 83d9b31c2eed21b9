#include "view/report/ReportSheet.h"

#include <algorithm>
#include <cmath>

#include "view/report/ReportLayout.h"

namespace qv::report {

static_assert(Sheet().width == kPaperWidth && Sheet().height == kPaperHeight);

SheetPlace PlaceOnSheet(const Sheet& sheet, const Margins& margins) {
    const int left = HundredthsMmToTwips(margins.left);
    const int top = HundredthsMmToTwips(margins.top);
    const int bottom = HundredthsMmToTwips(margins.bottom);
    // The room A4 leaves right of the report is kept on every sheet, so a
    // narrow sheet loses nothing at its right edge; a sheet shorter than A4
    // keeps the lines A4 has, so no page loses a line its layout holds.
    const int rightRoom = std::max(0, kPaperWidth - left - kReportWidth);
    const int a4Text = kPaperHeight - top - bottom;
    const double byWidth = (sheet.width - left - rightRoom) / static_cast<double>(kReportWidth);
    const double byHeight =
        a4Text > 0 ? (sheet.height - top - bottom) / static_cast<double>(a4Text) : 1.0;
    SheetPlace place;
    place.scale = std::clamp(std::min(byWidth, byHeight), 0.05, 1.0);
    const double width = kReportWidth * place.scale;
    place.left = std::max(left, static_cast<int>(std::lround((sheet.width - width) / 2)));
    place.top = top;
    // The text height in the report's own twips.
    const double text = (sheet.height - top - bottom) / place.scale;
    place.lines = LinesFor(top + bottom + static_cast<int>(std::floor(text)), margins);
    return place;
}

} // namespace qv::report
