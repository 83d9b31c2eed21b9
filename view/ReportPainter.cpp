/*
 * Draws one page of the printed report onto any wxDC, and renders a page to a bitmap.
 * PaintReportPage turns the report's margins and the device resolution into a ReportPainter, whose
 * Paint walks the page's records. Texts and headings go through Place, which works out the clip,
 * the room and the fitted size, and then through DrawPlaced; cells also get a fill and an optional
 * outline; rules are plain lines. Positions are in twips with y growing upward, scaled by k_
 * device units per twip and flipped by Y. Fitted sizes come from a DeviceTextSizes cache: the
 * caller's when given, else the painter's own.
 */
#include "view/ReportPainter.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <wx/dcmemory.h>

#include "document/StringTable.h"
#include "view/report/ReportTextFit.h"

namespace qv {

using report::PrintRecord;

namespace {

constexpr int kRuleWidth = 20;
constexpr int kBorderWidth = 10;

// Report colours hold red in the low byte, then green, then blue.
wxColour Colour(report::Rgb c) {
    return wxColour(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

} // namespace

// Turns points into a font size for a device whose text is measured at fontPpi: points to twips,
// twips to device units, device units back to points. At 600 dpi k is 600/1440; 10 points give 200
// twips, about 83.3 units, and with fontPpi 600 that is 10 points again.
wxFont ReportFont(double unitsPerTwip, double fontPpi, double points) {
    wxFontInfo info(points * 20 * unitsPerTwip * 72.0 / fontPpi);
    const std::wstring face = ResString(61000);
    // The string table's face name is used only when present; otherwise the modern family's
    // default face applies.
    if (!face.empty())
        info.FaceName(face);
    return wxFont(info.Family(wxFONTFAMILY_MODERN));
}

// deviceSizes_ binds to the caller's cache when one is given, else to ownSizes_.
ReportPainter::ReportPainter(wxDC& dc, double unitsPerTwip, const wxPoint& textOrigin,
                             int linesPerPage, const wxFont& font, DeviceTextSizes* deviceSizes)
    : dc_(dc), k_(unitsPerTwip), origin_(textOrigin), linesPerPage_(linesPerPage), font_(font),
      text_(dc, font), deviceSizes_(deviceSizes ? *deviceSizes : ownSizes_) {
    dc_.SetFont(font);
}

int ReportPainter::X(int twips) const {
    // xScale_ stretches x before the device scale; it belongs to the page and is set by Paint or
    // TextRect before any X call.
    return origin_.x + static_cast<int>(std::lround(twips * xScale_ * k_));
}

int ReportPainter::Y(int twips) const {
    // Record y values grow upward from the text origin, so they are negated: a y of -240 twips at
    // k 0.5 lands 120 units below origin_.y.
    return origin_.y + static_cast<int>(std::lround(-twips * k_));
}

int ReportPainter::Row(const report::ReportPage& page, const PrintRecord& r) const {
    return r.line - (page.Number() - 1) * linesPerPage_;
}

// Returns a negative twip offset from the text origin, since y grows upward.
int ReportPainter::RowTop(const report::ReportPage& page, int row) const {
    // Below the heading, the page's own line pitch.
    return -static_cast<int>(
        std::lround(report::HeadingHeight(page.Sizes()) + row * page.LinePitch()));
}

wxRect ReportPainter::CellRect(const report::ReportPage& page, const PrintRecord& r) const {
    const int lh = report::kLineHeight;
    const int row = Row(page, r);
    // d moves the cell's top and bottom edges up by half the gap between three quarters and half a
    // line; with a line height of 240 twips, d is (180 - 120) / 2 = 30.
    const int d = ((3 * lh) / 4 - lh / 2) / 2;
    // A cell covers at least one row, even when r.rows is 0 or less.
    const int top = d + RowTop(page, row), bottom = d + RowTop(page, row + std::max(1, r.rows));
    return wxRect(wxPoint(X(r.left), Y(top)), wxPoint(X(r.right), Y(bottom)));
}

ReportPainter::Placement ReportPainter::Place(const report::ReportPage& page,
                                              const PrintRecord& r) {
    Placement at;
    at.text = report::ShownText(r);
    const int rows = std::max(1, r.rows);
    wxRect area; // where the text's lines are centred
    int left = 0;
    if (r.kind == PrintRecord::Kind::Cell) {
        area = CellRect(page, r);
        // Room inside the outline keeps the text off its lines.
        const int pad =
            r.padding > 0 ? std::max(1, static_cast<int>(std::lround(r.padding * k_))) : 0;
        // A non-zero padding becomes at least one device unit; the clip is inset by it on both
        // sides, but never to a negative width.
        at.clip = wxRect(area.x + pad, area.y, std::max(0, area.width - 2 * pad), area.height);
        left = at.clip.x;
    } else {
        // A text on a line, or the heading: its top at the line, its column
        // from its x (after one blank for a line's text) to the column's end.
        const bool heading = r.kind == PrintRecord::Kind::Heading;
        // A heading sits at its own y rather than on a row; a line's text takes its row's top and
        // spans at least one row.
        const int row = heading ? 0 : Row(page, r);
        const int top = Y(heading ? r.y : RowTop(page, row));
        // A heading has the room above its rule, however large the sheet's font.
        const int bottom =
            Y(heading ? r.y - (report::HeadingHeight(page.Sizes()) - report::kLineHeight / 2)
                      : RowTop(page, row + rows));
        left = X(r.left) + (heading ? 0 : static_cast<int>(std::lround(report::kTextIndent * k_)));
        at.clip = wxRect(wxPoint(X(r.left), top),
                         wxSize(std::max(0, X(r.right) - X(r.left)), bottom - top));
        area = at.clip;
    }
    // room is the width from where the text starts to the clip's right edge, never negative.
    at.room = std::max(0, at.clip.GetRight() + 1 - left);
    // A heading too long for its place at the smallest size is cut there, not
    // drawn smaller still.
    const bool cut = r.lines.empty() && page.Sizes().Width(report::TextCells(at.text), r.size) >
                                            report::TextRoom(r, xScale_);
    // When cut, the room passed is unbounded, so the fit keeps the record's size and the clip
    // trims the overflow.
    const DeviceTextSizes::Fit& fit = deviceSizes_.Find(
        text_, at.text, r.lines, r.size, cut ? std::numeric_limits<int>::max() : at.room);
    at.size = fit.size;
    at.extent = fit.fitted.extent;
    int x = left;
    // Only cells align right or centre; texts and headings start at left.
    if (r.kind == PrintRecord::Kind::Cell && r.align == report::Align::Right)
        x = at.clip.GetRight() + 1 - at.extent.x;
    else if (r.kind == PrintRecord::Kind::Cell && r.align == report::Align::Centre)
        x = at.clip.x + (at.clip.width - at.extent.x) / 2;
    if (!r.lines.empty()) {
        // The lines the report broke the text into, as far apart as it counted.
        at.lines = &r.lines;
        at.pitch = page.Sizes().Pitch(r.size) * k_;
        // The block runs from the first line's top to the last line's bottom and is centred in the
        // area.
        const int block = at.extent.y + at.Down(static_cast<int>(r.lines.size()) - 1);
        at.pos = wxPoint(x, area.y + (area.height - block) / 2);
        return at;
    }
    if (r.kind == PrintRecord::Kind::Cell) {
        // Centred in the cell, so no part of a tall font's text falls outside.
        at.pos = wxPoint(x, area.y + (area.height - at.extent.y) / 2);
        return at;
    }
    // A smaller text keeps the line's baseline.
    const int fullAscent = fit.full.extent.y - fit.full.descent;
    at.pos = wxPoint(x, at.clip.y + fullAscent - (fit.fitted.extent.y - fit.fitted.descent));
    return at;
}

wxRect ReportPainter::TextRect(const report::ReportPage& page, const PrintRecord& r) {
    // X reads xScale_, so it is set from the page before Place.
    xScale_ = page.XScale();
    const Placement at = Place(page, r);
    const int lines = at.lines ? static_cast<int>(at.lines->size()) : 1;
    // The text's drawn block, limited to the part inside its clip.
    return wxRect(at.pos, wxSize(at.extent.x, at.extent.y + at.Down(lines - 1))).Intersect(at.clip);
}

void ReportPainter::DrawPlaced(const PrintRecord& r, const Placement& at, const wxColour& colour,
                               const wxColour* background) {
    // Blanks alone draw nothing (a cell still shows its outline).
    if (at.text.empty())
        return;
    if (!at.lines) {
        text_.Draw(at.text, at.size, wxRect(at.pos, at.extent), at.clip, colour, background);
    } else {
        // Each line keeps the place's alignment.
        const wxRect block(
            at.pos,
            wxSize(at.extent.x, at.extent.y + at.Down(static_cast<int>(at.lines->size()) - 1)));
        // The background is filled once over the whole block, so the gaps between lines are
        // covered too; each line is then drawn without one.
        if (background)
            text_.Fill(block, at.clip, *background);
        int y = at.pos.y, i = 0;
        for (const std::wstring& line : *at.lines) {
            const wxSize extent = text_.Measure(line, at.size).extent;
            int x = at.pos.x;
            if (r.kind == PrintRecord::Kind::Cell && r.align == report::Align::Right)
                x = at.clip.GetRight() + 1 - extent.x;
            else if (r.kind == PrintRecord::Kind::Cell && r.align == report::Align::Centre)
                x = at.clip.x + (at.clip.width - extent.x) / 2;
            text_.Draw(line, at.size, wxRect(wxPoint(x, y), extent), at.clip, colour, nullptr);
            // Each next line's top is taken from the first line's top by Down(i), not from the
            // line before.
            y = at.pos.y + at.Down(++i);
        }
    }
    // observer_ gets, for each drawn text, its measured rectangle, the part of it inside the clip,
    // the size used, the room and the line count.
    if (observer_) {
        // Measured apart from the fit, in the font the text was drawn in.
        const wxFont& font = text_.Font(at.size);
        wxRect fitted;
        if (!at.lines) {
            wxSize extent;
            dc_.GetTextExtent(at.text, &extent.x, &extent.y, nullptr, nullptr, &font);
            fitted = wxRect(at.pos, extent);
        } else {
            wxSize widest;
            for (const std::wstring& line : *at.lines) {
                wxSize extent;
                dc_.GetTextExtent(line, &extent.x, &extent.y, nullptr, nullptr, &font);
                widest.x = std::max(widest.x, extent.x);
                // The height is the last line's; the pitch steps below the first line are added
                // after the loop.
                widest.y = extent.y;
            }
            widest.y += at.Down(static_cast<int>(at.lines->size()) - 1);
            // The widest line is placed by the same alignment rule that each drawn line follows.
            const int x =
                r.kind == PrintRecord::Kind::Cell && r.align != report::Align::Left
                    ? at.clip.x + (r.align == report::Align::Right ? at.clip.width - widest.x
                                                                   : (at.clip.width - widest.x) / 2)
                    : at.pos.x;
            fitted = wxRect(wxPoint(x, at.pos.y), widest);
        }
        const int lines = at.lines ? static_cast<int>(at.lines->size()) : 1;
        observer_(r, DrawnText{fitted, wxRect(fitted).Intersect(at.clip), at.size, at.room, lines});
    }
}

void ReportPainter::DrawCell(const report::ReportPage& page, const PrintRecord& r) {
    const wxRect cell = CellRect(page, r);
    // The fill is clipped to the cell itself, then the text is drawn over it with no background of
    // its own.
    text_.Fill(cell, cell, Colour(r.background));
    DrawPlaced(r, Place(page, r), Colour(r.colour), nullptr);
    if (r.border) {
        // The pen width is kBorderWidth twips at the device scale, at least one unit; the
        // transparent brush keeps the fill just drawn.
        dc_.SetPen(wxPen(*wxBLACK, std::max(1, static_cast<int>(std::lround(kBorderWidth * k_)))));
        dc_.SetBrush(*wxTRANSPARENT_BRUSH);
        dc_.DrawRectangle(cell);
    }
}

void ReportPainter::Paint(const report::ReportPage& page) {
    // Set once per page, before any record is placed.
    xScale_ = page.XScale();
    for (const PrintRecord& r : page.Records()) {
        switch (r.kind) {
        case PrintRecord::Kind::Text: {
            const wxColour background = Colour(r.background);
            DrawPlaced(r, Place(page, r), Colour(r.colour), &background);
            break;
        }
        case PrintRecord::Kind::Cell:
            DrawCell(page, r);
            break;
        case PrintRecord::Kind::Heading:
            // Headings always draw in black with no background.
            DrawPlaced(r, Place(page, r), *wxBLACK, nullptr);
            break;
        case PrintRecord::Kind::Rule:
            dc_.SetPen(
                wxPen(*wxBLACK, std::max(1, static_cast<int>(std::lround(kRuleWidth * k_)))));
            // A rule is a horizontal line at its y, from its left to its right.
            dc_.DrawLine(X(r.left), Y(r.y), X(r.right), Y(r.y));
            break;
        }
    }
    // Pen and brush are released so the DC holds none of the painter's after the page.
    dc_.SetPen(wxNullPen);
    dc_.SetBrush(wxNullBrush);
    // The texts may have gone past the DC to its graphics context.
    dc_.SetFont(font_);
}

void PaintReportPage(wxDC& dc, const report::Report& report, int page, int dpi,
                     DeviceTextSizes* deviceSizes) {
    // 1440 twips make an inch, so k is device units per twip: 0.5 at 720 dpi.
    const double k = dpi / 1440.0;
    const report::Margins& m = report.PageMargins();
    // The text origin is the left and top margins, from hundredths of a millimetre, turned into
    // device units.
    const wxPoint origin(static_cast<int>(std::lround(report::HundredthsMmToTwips(m.left) * k)),
                         static_cast<int>(std::lround(report::HundredthsMmToTwips(m.top) * k)));
    ReportPainter painter(dc, k, origin, report.Layout().linesPerPage,
                          ReportFont(k, dc.GetPPI().y, report.Layout().sizes.points), deviceSizes);
    painter.Paint(report.BuildPage(page));
}

wxBitmap RenderReportPage(const report::Report& report, int page, int dpi) {
    const double k = dpi / 1440.0;
    // The bitmap is the whole sheet at dpi, in 24 bits per pixel.
    wxBitmap bitmap(static_cast<int>(std::lround(report::kPaperWidth * k)),
                    static_cast<int>(std::lround(report::kPaperHeight * k)), 24);
    wxMemoryDC dc(bitmap);
    // Cleared to white first, since Paint draws only texts, fills and lines.
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
    PaintReportPage(dc, report, page, dpi);
    // Deselecting releases the bitmap from the DC before it is returned.
    dc.SelectObject(wxNullBitmap);
    return bitmap;
}

} // namespace qv
