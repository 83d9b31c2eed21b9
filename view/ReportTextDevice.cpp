/*
 * Measures and draws report text in one of two ways. Without a graphics context it uses the DC's
 * own text calls; with one, it uses measuring fonts made once per size in the constructor and
 * drawing fonts made on first use of each size and colour.
 */
#include "view/ReportTextDevice.h"

#include <wx/brush.h>
#include <wx/pen.h>

namespace qv {

namespace {

// Whole units as the DC rounds a graphics context's extents.
wxCoord Whole(double v) {
    // Rounds half up, so 12.5 units becomes 13 and 12.49 becomes 12.
    return static_cast<wxCoord>(v + 0.5);
}

uint32_t Key(const wxColour& c) {
    // Alpha is part of the key, so colours that differ only in alpha get separate drawing fonts.
    return static_cast<uint32_t>(c.GetRGBA());
}

} // namespace

ReportTextDevice::ReportTextDevice(wxDC& dc, const wxFont& font)
    : dc_(dc), gc_(dc.GetGraphicsContext()) {
    fonts_[0] = font;
    // Sizes from 1 on copy the report font at its fractional point size times their scale, so a
    // 10-point font gives 9.5 at size 1 and 3 at the last.
    for (int i = 1; i < kFontSizes; ++i) {
        fonts_[static_cast<size_t>(i)] = font;
        fonts_[static_cast<size_t>(i)].SetFractionalPointSize(font.GetFractionalPointSize() *
                                                              kSmallerScales[i - 1]);
    }
    // Colour does not change an extent, so one black font per size serves for measuring every
    // colour.
    if (gc_)
        for (int i = 0; i < kFontSizes; ++i)
            measuring_[static_cast<size_t>(i)] = gc_->CreateFont(Font(i), *wxBLACK);
    double userX = 1, userY = 1, logicalX = 1, logicalY = 1;
    dc.GetUserScale(&userX, &userY);
    dc.GetLogicalScale(&logicalX, &logicalY);
    const wxSize ppi = dc.GetPPI();
    // Holds every value that changes a measured extent; ReportTextFits drops its cached fits when
    // this string differs.
    setting_ = wxString::Format("%s|%d|%.17g %.17g %.17g %.17g|%d %d", font.GetNativeFontInfoDesc(),
                                gc_ ? 1 : 0, userX, userY, logicalX, logicalY, ppi.x, ppi.y)
                   .ToStdWstring();
}

TextSize ReportTextDevice::Measure(const std::wstring& text, int size) const {
    TextSize out;
    if (!gc_) {
        dc_.GetTextExtent(text, &out.extent.x, &out.extent.y, &out.descent, nullptr, &Font(size));
        return out;
    }
    gc_->SetFont(measuring_[static_cast<size_t>(size)]);
    double w = 0, h = 0, descent = 0, leading = 0;
    gc_->GetTextExtent(text, &w, &h, &descent, &leading);
    out.extent = wxSize(Whole(w), Whole(h));
    out.descent = Whole(descent);
    return out;
}

const wxGraphicsFont& ReportTextDevice::DrawingFont(int size, const wxColour& colour) {
    const auto key = std::make_pair(size, Key(colour));
    auto it = drawing_.find(key);
    // Reached only on the graphics-context path, where gc_ is set.
    if (it == drawing_.end())
        it = drawing_.emplace(key, gc_->CreateFont(Font(size), colour)).first;
    return it->second;
}

void ReportTextDevice::Draw(const std::wstring& text, int size, const wxRect& place,
                            const wxRect& clip, const wxColour& colour,
                            const wxColour* background) {
    // The box is a rectangle of its own and the text goes on it with no
    // background: GTK's printer device loses a text drawn on a solid one.
    if (background)
        Fill(place, clip, *background);
    if (!gc_) {
        dc_.SetFont(Font(size));
        dc_.SetTextForeground(colour);
        // A transparent mode keeps the DC from painting over the box that Fill drew.
        dc_.SetBackgroundMode(wxBRUSHSTYLE_TRANSPARENT);
        wxDCClipper cut(dc_, clip);
        dc_.DrawText(text, place.GetTopLeft());
        return;
    }
    // Push and pop keep this text's clip and font from reaching the next draw.
    gc_->PushState();
    gc_->Clip(clip.x, clip.y, clip.width, clip.height);
    gc_->SetFont(DrawingFont(size, colour));
    gc_->DrawText(text, place.x, place.y);
    gc_->PopState();
}

void ReportTextDevice::Fill(const wxRect& place, const wxRect& clip, const wxColour& colour) {
    wxDCClipper cut(dc_, clip);
    dc_.SetPen(*wxTRANSPARENT_PEN);
    dc_.SetBrush(wxBrush(colour));
    dc_.DrawRectangle(place);
}

} // namespace qv
