// The sheet a report is laid out on, as the print dialog chose it (its size
// after the orientation), and where the report's text stands on it: from the
// user's top margin, in the middle of the room between the side margins. A
// sheet with room for the report's columns takes the report at its own size,
// its pages as many lines as its height holds inside the bottom margin; only
// a sheet narrower than that takes the report smaller, scaled so the side
// margins are kept. Preview and paper break pages alike.
#pragma once

namespace qv::report {

struct Margins;

// Twips; A4 portrait unless told.
struct Sheet {
    int width = 11906;
    int height = 16838;
    bool operator==(const Sheet& o) const { return width == o.width && height == o.height; }
};

struct SheetPlace {
    double scale = 1; // of the report's own twips on the sheet
    int left = 0;     // of the text area, sheet twips from the sheet's corner
    int top = 0;
    // Of text on a page, the last one's text inside the bottom margin (below
    // the minimum when the margins leave too little).
    int lines = 0;
};

SheetPlace PlaceOnSheet(const Sheet& sheet, const Margins& margins);

} // namespace qv::report
