#include "view/report/ReportSheet.h"

#include <algorithm>
#include <cmath>

#include "view/report/ReportLayout.h"
#include "view/report/ReportPage.h"
#include "view/report/ReportTextFit.h"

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
    // As many lines below the heading as leave the last one's text inside
    // the bottom margin: a line of the report font is Pitch(0) high, all of
    // it, and takes as many of the report's lines as that needs (the text
    // height in its own twips).
    const double text = (sheet.height - top - bottom) / place.scale;
    const TextSizes sizes = SizesOnSheet(place.scale);
    const int tall = sizes.Pitch(0);
    const int rows = (tall + kLineHeight - 1) / kLineHeight;
    place.lines =
        static_cast<int>(std::floor((text - tall - HeadingHeight(sizes)) / kLineHeight)) + rows;
    return place;
}

} // namespace qv::report
