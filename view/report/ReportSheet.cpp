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
    // The columns as drawn: the report's width narrowed to the user's side
    // margins on A4 (where those leave less than the narrowest columns, the
    // columns run past the right margin, on every sheet alike).
    const double used = kReportWidth * ColumnScale(margins);
    const double over = std::max(0.0, used - (kPaperWidth - left - right));
    const int room = sheet.width - left - right;
    SheetPlace place;
    place.scale = std::clamp((room + over) / used, 0.05, 1.0);
    place.left = left + std::max(0, static_cast<int>(std::lround((room - used * place.scale) / 2)));
    place.top = top;
    // The text height in the report's own twips.
    const double text = (sheet.height - top - bottom) / place.scale;
    place.lines = LinesFor(top + bottom + static_cast<int>(std::floor(text)), margins);
    return place;
}

} // namespace qv::report
