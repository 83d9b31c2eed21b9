/*
 * Read-only panel showing a fixed number of overview rows that DeviceOverviewRows builds from the
 * document's file and device tables. The constructor creates the columns from stored widths,
 * inserts every row once and shades them. FillFileCounts and Reload only rewrite the texts of
 * those rows.
 */
#include "editors/devices/DeviceOverviewPage.h"

#include <wx/sizer.h>

#include "app/core/WindowPlacement.h"
#include "document/QuorvelDoc.h"
#include "editors/devices/DeviceOverviewModel.h"
#include "ui/Messages.h"
#include "ui/ReportList.h"
#include "ui/WindowContext.h"

namespace qv {

wxWindow* CreateDeviceOverviewPage(wxWindow* parent, CQuorvelDoc& doc, CQuorvelView& view) {
    return new CDeviceInfoPage(parent, doc, view);
}

namespace {
wxColour ShadeColour(OverviewShade shade) {
    // Splits a packed 0xRRGGBB value: 0x112233 gives red 0x11, green 0x22 and blue 0x33.
    auto rgb = [](uint32_t v) { return wxColour((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF); };
    switch (shade) {
    case OverviewShade::Alternate:
        return rgb(kOverviewAlternateRgb);
    case OverviewShade::Total:
        return rgb(kOverviewTotalRgb);
    case OverviewShade::Plain:
        break;
    }
    // Plain rows get wxNullColour, which fails IsOk, so they keep the list's default colours.
    return wxNullColour;
}
} // namespace

CDeviceInfoPage::CDeviceInfoPage(wxWindow* parent, CQuorvelDoc& doc, CQuorvelView&)
    : wxPanel(parent, wxID_ANY), doc_(doc), codePage_(ContextOf(this).codePage) {
    List =
        new ReportList(this, kIdList, wxDefaultPosition, wxDefaultSize, wxLC_HRULES | wxLC_VRULES);

    // The widths are read, never written back: the overview keeps what was stored.
    ColumnWidthTable& widths = ContextOf(this).ColumnWidths();
    LoadListState(ContextOf(this).Profile(), widths, kDeviceOverviewSlot);
    const auto cols = DeviceOverviewColumns(widths[kDeviceOverviewSlot]);
    for (size_t c = 0; c < cols.size(); ++c)
        List->AppendColumn(kStrOverviewHeadings[c] ? Res(kStrOverviewHeadings[c]) : wxString(),
                           cols[c].centred ? wxLIST_FORMAT_CENTRE : wxLIST_FORMAT_LEFT,
                           cols[c].width);
    // The row count never changes after this, so the shades set here stay with their rows.
    for (long r = 0; r < static_cast<long>(kOverviewRowCount); ++r) {
        List->InsertItem(r, wxString());
        const wxColour shade = ShadeColour(OverviewRowShade(static_cast<size_t>(r)));
        if (shade.IsOk()) {
            List->SetItemBackgroundColour(r, shade);
            // Dark themes draw light text; the shades are light.
            List->SetItemTextColour(r, *wxBLACK);
        }
    }
    // The first column carries no text of its own and stays hidden.
    List->FixColumnWidth(0);

    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(List, 1, wxEXPAND | wxTOP, 5);
    SetSizer(sizer);
    FillFileCounts();
}

void CDeviceInfoPage::FillFileCounts() {
    const ImageBlocks& blocks = doc_.Blocks();
    const std::vector<OverviewRow> rows =
        DeviceOverviewRows(blocks.files, blocks.devices, codePage_);
    // Each model row fills the item of the same index that the constructor inserted.
    for (size_t r = 0; r < rows.size(); ++r) {
        const long item = static_cast<long>(r);
        List->SetItem(item, 0, wxString(rows[r].hidden));
        List->SetItem(item, 1, wxString(rows[r].number));
        List->SetItem(item, 2, wxString(rows[r].name));
        List->SetItem(item, 3, wxString(rows[r].count));
    }
}

void CDeviceInfoPage::ResizeList() {
    Layout();
}

// The item is ignored; every reload re-reads the whole overview.
void CDeviceInfoPage::Reload(uint32_t) {
    FillFileCounts();
}

} // namespace qv
