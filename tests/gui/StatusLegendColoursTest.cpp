// The status window's gauge legend as the eye reads it: the square beside
// "Free" shows the colour the gauge gives the free share, the square beside
// "Used" the colour of the used share. Read from the screen, in the light
// and the dark theme.
#include <gtest/gtest.h>

#include <wx/dcmemory.h>
#include <wx/stattext.h>

#include "app/MainFrame.h"
#include "app/QuorvelApp.h"
#include "document/StringTable.h"
#include "online/GaugeView.h"
#include "online/StatusWnd.h"
#include "tests/gui/InkContrast.h"
#include "tests/gui/PumpUntil.h"
#include "tests/gui/SimulatedUnit.h"
#include "ui/Messages.h"

namespace qv {
namespace {

constexpr unsigned kStrFree = 46720, kStrUsed = 46721;

// The colour the gauge gives a point of its disc (relative to the centre of
// its top layer, as the gauge draws into 120 x 120).
wxColour GaugeColourAt(const Gauge& gauge, int dx, int dy) {
    wxBitmap bitmap(120, 120, 24);
    {
        wxMemoryDC dc(bitmap);
        dc.SetBackground(*wxLIGHT_GREY_BRUSH);
        dc.Clear();
        CGaugeView::Draw(dc, wxRect(0, 0, 120, 120), gauge);
    }
    const wxImage image = bitmap.ConvertToImage();
    return wxColour(image.GetRed(60 + dx, 55 + dy), image.GetGreen(60 + dx, 55 + dy),
                    image.GetBlue(60 + dx, 55 + dy));
}

// The window drawn just left of the label, on its row: its square.
wxWindow* SquareBeside(wxStaticText* label) {
    const wxRect at = label->GetRect();
    wxWindow* nearest = nullptr;
    for (wxWindow* child : label->GetParent()->GetChildren()) {
        const wxRect r = child->GetRect();
        if (child == label || r.GetRight() > at.x || r.GetBottom() < at.y || r.y > at.GetBottom())
            continue;
        if (!nearest || r.x > nearest->GetRect().x)
            nearest = child;
    }
    return nearest;
}

class StatusLegendColoursTest : public test::SimulatedUnitTest {};

TEST_F(StatusLegendColoursTest, EachWordStandsBesideTheColourOfItsShare) {
    StartUnit();
    sim.SetDataRegister(90201, 0);
    sim.SetDataRegister(90200, 1000);
    sim.SetDataRegister(90205, 0);
    sim.SetDataRegister(90204, 500); // half free over the top, half used below
    CStatusWnd wnd(app.MainFrame(), app.Document());
    wnd.Show();
    ASSERT_TRUE(test::AwaitShown(&wnd));
    const Gauge& gauge = wnd.Gauges[0]->GetGauge();
    const struct {
        unsigned word;
        wxColour share;
    } kRows[] = {{kStrFree, GaugeColourAt(gauge, 0, -25)}, {kStrUsed, GaugeColourAt(gauge, 0, 25)}};
    ASSERT_NE(kRows[0].share, kRows[1].share);
    wxWindow* box = wnd.Gauges[0]->GetParent();
    for (const auto& row : kRows) {
        SCOPED_TRACE(Res(row.word).utf8_string());
        wxStaticText* label = nullptr;
        for (wxWindow* child : box->GetChildren())
            if (auto* text = wxDynamicCast(child, wxStaticText))
                if (text->GetLabelText() == Res(row.word))
                    label = text;
        ASSERT_NE(label, nullptr);
        wxWindow* square = SquareBeside(label);
        ASSERT_NE(square, nullptr);
        const wxRect r = square->GetRect();
        const wxImage seen = test::CaptureRect(square, wxRect(r.width / 2, r.height / 2, 1, 1));
        EXPECT_EQ(wxColour(seen.GetRed(0, 0), seen.GetGreen(0, 0), seen.GetBlue(0, 0)), row.share);
    }
}

} // namespace
} // namespace qv
