#include "online/UnitSearchDlg.h"

#include <algorithm>
#include <wx/display.h>
#include <wx/sizer.h>

#include "app/core/WindowPlacement.h"
#include "document/CodePageText.h"
#include "document/MessageType.h"
#include "link/LinkServices.h"
#include "link/UnitComm.h"
#include "ui/ColumnFit.h"
#include "ui/ListBindings.h"
#include "ui/Messages.h"
#include "ui/ProfileMessage.h"
#include "ui/ReportList.h"
#include "ui/WaitDlg.h"
#include "ui/WindowContext.h"

namespace qv {

namespace {
constexpr unsigned kStrTitle = 35501;
// The list's frame round its columns.
constexpr int kListFrame = 8;
} // namespace

int CIPSearchDlg::SearchWindowMs = kSearchWindowMs;

CIPSearchDlg::CIPSearchDlg(wxWindow* parent)
    : CDlgBase(kDlgUnitSearch, nullptr, parent, Res(kStrTitle),
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER) {
    UnitList =
        new ReportList(this, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxLC_HRULES | wxLC_VRULES);
    ColumnWidthTable& widths = ContextOf(this).ColumnWidths();
    LoadListState(ContextOf(this).Profile(), widths, kUnitSearchList);
    // Each column shows its heading and the widest text it can hold, whatever
    // width is stored; a unit's name widens its column when it answers.
    const std::vector<UnitRow> widest = WidestUnitRows();
    int total = 0;
    for (int i = 0; i < kUnitColumnCount; ++i) {
        const int stored = widths[kUnitSearchList][i];
        const wxString heading = Res(kUnitColumns[i].Heading);
        std::vector<std::wstring> texts;
        for (const UnitRow& row : widest)
            texts.push_back(row[i]);
        const int width =
            FitColumnWidth(*UnitList, stored > 0 ? stored : kUnitColumns[i].Width, heading, texts);
        UnitList->AppendColumn(heading, wxLIST_FORMAT_LEFT, width);
        total += width;
    }
    UnitList->SetMinSize(wxSize(total + kListFrame, 200));

    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(UnitList, 1, wxEXPAND | wxALL, 10);
    column->Add(CreateButtons(wxOK | wxCANCEL), 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 10);
    SetSizer(column);

    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnOk(); }, wxID_OK);
    // The list opens no editor: a row is a unit to pick. Enter on the list is
    // OK (the address and the unit's TCP port), told by the key itself, so a
    // quick Enter is never taken for a double click.
    BindEnterKey(UnitList, [this] {
        OnOk();
        return true;
    });
    // The double click does something else than Enter, on purpose: it opens
    // no editor but picks the unit by its address alone, keeping the port
    // the link settings hold, where Enter and OK take the unit's port too.
    // Enter is bound above (it never comes here), so a keyboard user picks
    // the unit and misses nothing.
    BindRowEditor(this, UnitList, [this](long) { OnDoubleClick(); }); // double click: address only

    // Sized by its contents' client size: a minimum taken from the outer size
    // counts on a guess of the window manager's frame and can come out short.
    GetSizer()->SetSizeHints(this);
    CentreOnParent();
    UnitList->SetFocus();
}

CIPSearchDlg::~CIPSearchDlg() {
    UnitList->KeepColumnWidths(kUnitSearchList);
    SaveListState(ContextOf(this).Profile(), ContextOf(this).ColumnWidths(), kUnitSearchList);
}

std::optional<std::wstring> CIPSearchDlg::SearchAndFill() {
    Units.clear();
    CWaitProgress progress(GetParent());
    CUnitComm link(ContextOf(this).Profile(), CodePage, &progress, nullptr, SystemSleeper());
    link.UdpPort = kSearchPort;
    const std::string message =
        WideToMulti(Res(kMsgSearchingUnits).ToStdWstring(), CodePage).value_or(std::string());
    int count = 0;
    const LinkResult result =
        SearchUnits(Units, link, message, count, SystemTicks(), SearchWindowMs);
    Fill(Units, count);
    return SearchFailureText(result, link.LastError);
}

void CIPSearchDlg::Fill(const std::vector<UnitData>& units, int count) {
    if (&units != &Units)
        Units = units;
    UnitList->DeleteAllItems();
    const std::vector<UnitRow> rows = UnitRows(Units, count, CodePage);
    for (size_t i = 0; i < rows.size(); ++i) {
        const long item = UnitList->InsertItem(static_cast<long>(i), wxString(rows[i][0]));
        for (int c = 1; c < kUnitColumnCount; ++c)
            UnitList->SetItem(item, c, wxString(rows[i][c]));
    }
    WidenColumnsToFit(*UnitList);
    ShowEveryColumn();
}

void CIPSearchDlg::ShowEveryColumn() {
    // An answer may have widened a column: the list asks for all of them,
    // and the dialog grows to show them, as far as the screen allows.
    const int total = UnitList->ColumnsWidth();
    const wxSize least = UnitList->GetMinSize();
    if (total + kListFrame <= least.x)
        return;
    UnitList->SetMinSize(wxSize(total + kListFrame, least.y));
    const wxSize needed = GetSizer()->ComputeFittingClientSize(this);
    const wxSize client = GetClientSize();
    if (needed.x <= client.x)
        return;
    const int display = wxDisplay::GetFromWindow(this);
    const wxRect screen =
        wxDisplay(display == wxNOT_FOUND ? 0u : static_cast<unsigned>(display)).GetClientArea();
    const wxSize frame = GetSize() - client;
    const int width = std::min(needed.x, screen.width - frame.x);
    SetMinClientSize(wxSize(width, needed.y));
    SetClientSize(wxSize(width, std::max(client.y, needed.y)));
    // Still whole on the screen after growing to the right.
    wxRect placed = GetScreenRect();
    if (placed.GetRight() > screen.GetRight())
        placed.x = std::max(screen.x, screen.GetRight() - placed.width + 1);
    Move(placed.GetPosition());
}

long CIPSearchDlg::Selected() const {
    return UnitList->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
}

void CIPSearchDlg::OnOk() {
    const long s = Selected();
    if (s < 0 || s >= static_cast<long>(Units.size())) {
        ShowMessage(kMbOk | kMbIconExclamation, Res(kMsgNoUnitChosen));
        UnitList->SetFocus();
        return;
    }
    TakeUnit(ContextOf(this).Profile(), CodePage, Units[s], UnitPick::Ok);
    EndModal(wxID_OK);
}

// Not Enter's road: the address only (see the bindings).
void CIPSearchDlg::OnDoubleClick() {
    const long s = Selected();
    if (s < 0 || s >= static_cast<long>(Units.size()))
        return;
    TakeUnit(ContextOf(this).Profile(), CodePage, Units[s], UnitPick::DoubleClick);
    EndModal(wxID_OK);
}

bool RunUnitSearchDialog(wxWindow* parent) {
    // The chosen unit and the list's widths are written once, after the dialog.
    const FlushProfileOrSayAtEnd flush(ContextOf(parent).Profile(), kMsgLinkSettingsNotStored);
    CIPSearchDlg dlg(parent);
    if (const auto failure = dlg.SearchAndFill()) {
        ShowMessage(kMbOk | kMbIconExclamation, wxString(*failure));
        return false;
    }
    return dlg.ShowModal() == wxID_OK;
}

} // namespace qv
