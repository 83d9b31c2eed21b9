// Draws the records of a report page on any device context: the printout,
// the preview and a bitmap share it. Positions are twips scaled by
// unitsPerTwip into logical units, from the top-left corner of the text area.
#pragma once
#include <cmath>
#include <functional>
#include <wx/bitmap.h>
#include <wx/dc.h>
#include <wx/font.h>

#include "view/DeviceTextSizes.h"
#include "view/ReportTextDevice.h"
#include "view/report/ReportLayout.h"

namespace qv {

// The report font (face from the string table) at the size that is `points`
// of the report's own (8 on A4) when one logical unit is unitsPerTwip twips
// and the device puts fontPpi pixels in an inch of font size.
wxFont ReportFont(double unitsPerTwip, double fontPpi, double points = report::kReportPoints);

// Where one text of a page went (logical units).
struct DrawnText {
    wxRect fitted; // the whole text in the size it was drawn in (all its lines)
    wxRect drawn;  // what of it reached the page: cut at its column's end
    int size;      // of the report font's sizes (ReportTextDevice)
    int room;      // the width the text was fitted into
    int lines;     // it was drawn on
    bool Cut() const { return drawn != fitted; }
};

class ReportPainter {
public:
    // `deviceSizes`, when given, keeps what the painter measures for the next page.
    ReportPainter(wxDC& dc, double unitsPerTwip, const wxPoint& textOrigin, int linesPerPage,
                  const wxFont& font, DeviceTextSizes* deviceSizes = nullptr);

    void Paint(const report::ReportPage& page);
    // Where a record's text lands, as Paint draws it.
    wxRect TextRect(const report::ReportPage& page, const report::PrintRecord& record);
    // Told of every text as it is drawn.
    void OnTextDrawn(std::function<void(const report::PrintRecord&, const DrawnText&)> observer) {
        observer_ = std::move(observer);
    }

private:
    struct Placement {
        std::wstring text; // as drawn on one line
        int size = 0;      // of the report font's sizes
        int room = 0;      // the width the text is fitted into
        wxPoint pos;       // of the first line
        wxSize extent;     // of one line (the widest, when broken)
        double pitch = 0;  // from one broken line to the next
        // From the first broken line to line `i`, whole units: a pitch
        // rounded once would add up over many lines.
        int Down(int i) const { return static_cast<int>(std::lround(pitch * i)); }
        wxRect clip;                                      // the text's column, its rows high
        const std::vector<std::wstring>* lines = nullptr; // when broken
    };

    int X(int twips) const; // a column's x on the page
    int Y(int twips) const; // twips at or below zero, downwards
    int Row(const report::ReportPage& page, const report::PrintRecord& r) const;
    // The top of row `row` of the page, twips at or below zero.
    int RowTop(const report::ReportPage& page, int row) const;
    wxRect CellRect(const report::ReportPage& page, const report::PrintRecord& r) const;
    Placement Place(const report::ReportPage& page, const report::PrintRecord& r);
    // The one place where text reaches the device.
    void DrawPlaced(const report::PrintRecord& r, const Placement& at, const wxColour& colour,
                    const wxColour* background);
    void DrawCell(const report::ReportPage& page, const report::PrintRecord& r);

    wxDC& dc_;
    double k_;
    wxPoint origin_;
    int linesPerPage_;
    double xScale_ = 1; // of the page being drawn: its columns narrowed to the margins
    wxFont font_;
    ReportTextDevice text_;
    DeviceTextSizes ownSizes_;
    DeviceTextSizes& deviceSizes_;
    std::function<void(const report::PrintRecord&, const DrawnText&)> observer_;
};

// Page `page` of the report on a DC whose logical units are pixels at
// `dpi`, with (0, 0) at the sheet's top-left corner.
void PaintReportPage(wxDC& dc, const report::Report& report, int page, int dpi,
                     DeviceTextSizes* deviceSizes = nullptr);
// Page `page` of the report on a white A4 bitmap at `dpi`, margins included.
wxBitmap RenderReportPage(const report::Report& report, int page, int dpi);

} // namespace qv
