/*
 * Builds a modal dialog that shows a unit's status in read-only fields, message rows and two
 * storage gauges, filled from a StatusPoll that reads over the window's own CUnitSession. The
 * constructor lays out the widgets, shows the poll's placeholders, polls once and arms a one-shot
 * timer. Each tick polls again and rearms the timer unless the poll failed. Every poll goes
 * through ShowTexts, which writes only changed values and lets the window grow to fit longer ones.
 * Gauge pictures are redrawn only when the poll says so, and timerState_ records whether the timer
 * is armed, stopped or mid-poll.
 */
#include "online/StatusWnd.h"

#include <algorithm>
#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "online/ConnectionDlg.h"
#include "online/GaugeView.h"
#include "ui/Accessible.h"
#include "ui/DrawnPicture.h"
#include "ui/FrameBox.h"
#include "ui/Messages.h"
#include "ui/ReadOnlyText.h"
#include "ui/WindowContext.h"

namespace qv {

namespace {

constexpr unsigned kStrTitle = 46701;
constexpr unsigned kStrError = 46702;
constexpr unsigned kStrClock = 46703;
constexpr unsigned kStrMode = 46704;
constexpr unsigned kStrVersion = 46705;
constexpr unsigned kStrUnitName = 46706;
constexpr unsigned kStrWriteDate = 46707;
constexpr unsigned kStrWriteUser = 46708;
constexpr unsigned kStrAddress1 = 46709; // to 46713
constexpr unsigned kStrMac = 46714;
constexpr unsigned kStrCounter1 = 46715; // to 46717
constexpr unsigned kStrStorage1 = 46718; // and 46719
constexpr unsigned kStrFree = 46720;
constexpr unsigned kStrUsed = 46721;
constexpr unsigned kStrCapacity = 46722;
constexpr unsigned kStrMessages = 46723;
constexpr unsigned kStrRefresh = 46724;
constexpr unsigned kStrAcknowledge = 46725;
constexpr unsigned kStrUnit = 46726;
constexpr unsigned kStrNetwork = 46727;
constexpr unsigned kStrClose = 48470;
constexpr unsigned kStrFreeColour = 47960;
constexpr unsigned kStrUsedColour = 47961;

constexpr int kAckButtonId = 3;

// A colour square beside a gauge's legend: a picture a reader finds in the
// window and is told what it stands for, but no stop for the Tab key, since
// nothing shows it focused.
class Swatch : public wxWindow {
public:
    // The 12 by 12 size matches the spacer the legend puts on the capacity row, so all three
    // legend rows line up.
    Swatch(wxWindow* parent, uint32_t colour, const wxString& meaning)
        : wxWindow(parent, wxID_ANY, wxDefaultPosition, parent->FromDIP(wxSize(12, 12))) {
        SetBackgroundColour(GaugeColour(colour));
        NameDrawnPicture(this, meaning);
    }
    bool AcceptsFocus() const override { return false; }
    bool AcceptsFocusFromKeyboard() const override { return false; }
};

} // namespace

// link_ must be built before poll_, which is handed it; members are built in declaration order,
// where link_ comes first, so reordering them would give poll_ an unbuilt session.
CStatusWnd::CStatusWnd(wxWindow* parent, CQuorvelDoc* doc)
    : CDlgBase(kDlgStatus, doc, parent, Res(kStrTitle)),
      link_(ContextOf(this).Profile(), CodePage, nullptr, nullptr, SystemSleeper()), poll_(link_) {
    // The base spacing: halved between grid rows and legend cells, doubled for the outer margins
    // and between grid columns.
    const int gap = FromDIP(6);
    // Value fields start wide enough for their usual texts.
    const int valueWidth = GetTextExtent("2088/88/88 88:88:88  ").x;
    // A message row names nothing: the reader hears it in its frame.
    auto value = [&](wxWindow* parent) {
        auto* t = new wxStaticText(parent, wxID_ANY, wxEmptyString);
        t->SetMinSize(wxSize(valueWidth, -1));
        LabelsNothing(t);
        return t;
    };
    // A labelled value is a read-only field: a stop for the Tab key, heard
    // with its label, its text selectable to copy.
    auto grid = [&](wxStaticBoxSizer* box,
                    std::initializer_list<std::pair<unsigned, wxTextCtrl**>> rows) {
        // Two columns, label then field, with gap/2 between rows and gap*2 between the columns.
        auto* g = new wxFlexGridSizer(2, gap / 2, gap * 2);
        // Each pair's pointer names the member that receives the new field, so the members are set
        // here.
        for (const auto& [label, field] : rows) {
            auto* name = new wxStaticText(box->GetStaticBox(), wxID_ANY, Res(label));
            g->Add(name, 0, wxALIGN_CENTER_VERTICAL);
            *field = NewReadOnlyText(box->GetStaticBox(), wxID_ANY, wxEmptyString,
                                     wxSize(valueWidth, -1));
            TieLabel(name, *field);
            g->Add(*field, 1, wxEXPAND | wxALIGN_CENTER_VERTICAL);
        }
        // Only the value column takes extra width, so labels keep their width and fields stretch.
        g->AddGrowableCol(1);
        box->Add(g, 0, wxEXPAND | wxALL, gap);
    };

    auto* unitBox = NewFrameSizer(wxVERTICAL, this, Res(kStrUnit));
    grid(unitBox, {{kStrError, &ErrorText},
                   {kStrClock, &ClockText},
                   {kStrMode, &ModeText},
                   {kStrVersion, &VersionText},
                   {kStrUnitName, &NameText},
                   {kStrWriteDate, &WriteDateText},
                   {kStrWriteUser, &WriteUserText}});
    auto* netBox = NewFrameSizer(wxVERTICAL, this, Res(kStrNetwork));
    // The address labels are consecutive string numbers, so row i's label is kStrAddress1 + i; the
    // counters follow the same rule.
    grid(netBox, {{kStrAddress1, &AddressTexts[0]},
                  {kStrAddress1 + 1, &AddressTexts[1]},
                  {kStrAddress1 + 2, &AddressTexts[2]},
                  {kStrAddress1 + 3, &AddressTexts[3]},
                  {kStrAddress1 + 4, &AddressTexts[4]},
                  {kStrMac, &MacText},
                  {kStrCounter1, &CounterTexts[0]},
                  {kStrCounter1 + 1, &CounterTexts[1]},
                  {kStrCounter1 + 2, &CounterTexts[2]}});
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    // Both frames have proportion 1, so they split the row's width evenly.
    top->Add(unitBox, 1, wxEXPAND | wxRIGHT, gap);
    top->Add(netBox, 1, wxEXPAND);

    auto* rowsBox = NewFrameSizer(wxVERTICAL, this, Res(kStrMessages));
    // Each of the five message rows is a bare static text from the value lambda, stacked with a
    // small top gap.
    for (wxStaticText*& row : RowTexts) {
        row = value(rowsBox->GetStaticBox());
        rowsBox->Add(row, 0, wxLEFT | wxRIGHT | wxTOP, gap / 2);
    }

    auto* gauges = new wxBoxSizer(wxHORIZONTAL);
    for (int i = 0; i < 2; ++i) {
        auto* box = NewFrameSizer(wxHORIZONTAL, this, Res(kStrStorage1 + i));
        wxWindow* sb = box->GetStaticBox();
        Gauges[i] = new CGaugeView(sb);
        // The gauge takes its frame's label as its name, so the two storages are told apart by
        // ear.
        NameDrawnPicture(Gauges[i], LabelName(*sb));
        box->Add(Gauges[i], 0, wxALL, gap / 2);
        // Three columns per legend row (swatch or spacer, label, value); rows k = 0, 1, 2 are
        // free, used and capacity, labelled kStrFree + k.
        auto* legend = new wxFlexGridSizer(3, gap / 2, gap);
        const uint32_t colours[2] = {kGaugeFree, kGaugeUsed};
        const unsigned meanings[2] = {kStrFreeColour, kStrUsedColour};
        const wxSize square = FromDIP(wxSize(12, 12));
        for (int k = 0; k < 3; ++k) {
            auto* label = new wxStaticText(sb, wxID_ANY, Res(kStrFree + k));
            if (k < 2)
                legend->Add(new Swatch(sb, colours[k], Res(meanings[k])), 0,
                            wxALIGN_CENTER_VERTICAL);
            else // the capacity has no colour of its own
                legend->Add(square.x, square.y);
            legend->Add(label, 0, wxALIGN_CENTER_VERTICAL);
            GaugeTexts[i][k] = new wxStaticText(sb, wxID_ANY, wxEmptyString);
            LabelsNothing(GaugeTexts[i][k]);
            // Wide enough for a thirteen-digit number with its group separators.
            GaugeTexts[i][k]->SetMinSize(wxSize(GetTextExtent("8,888,888,888,888 ").x, -1));
            legend->Add(GaugeTexts[i][k], 0, wxALIGN_CENTER_VERTICAL);
        }
        box->Add(legend, 0, wxALIGN_CENTER_VERTICAL | wxALL, gap);
        // Only the first frame gets a right gap, which separates it from the second.
        gauges->Add(box, 1, wxEXPAND | (i == 0 ? wxRIGHT : 0), gap);
    }

    RefreshButton = new wxButton(this, wxID_REFRESH, Res(kStrRefresh));
    AckButton = new wxButton(this, kAckButtonId, Res(kStrAcknowledge));
    CloseButton = new wxButton(this, wxID_CLOSE, Res(kStrClose));
    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(RefreshButton, 0, wxRIGHT, gap);
    buttons->Add(AckButton, 0);
    buttons->AddStretchSpacer();
    buttons->Add(CloseButton, 0);

    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(top, 0, wxEXPAND | wxALL, gap * 2);
    column->Add(rowsBox, 0, wxEXPAND | wxLEFT | wxRIGHT, gap * 2);
    column->Add(gauges, 0, wxEXPAND | wxALL, gap * 2);
    column->Add(buttons, 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, gap * 2);
    SetSizer(column);

    // Enter on the dialog polls again rather than closing it.
    RefreshButton->SetDefault();
    // Escape acts as the Close button, whose handler ends the modal loop.
    SetEscapeId(wxID_CLOSE);
    RefreshButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { RefreshStatus(); });
    AckButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { poll_.SendCode1D5(); });
    CloseButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { EndModal(wxID_CANCEL); });
    timer_.Bind(wxEVT_TIMER, [this](wxTimerEvent&) { OnTimer(); });

    // Placeholders are shown and laid out before SetSizeHints, so the first size already fits
    // them; only then does the first real poll run.
    poll_.ShowPlaceholders();
    ShowTexts(poll_.Texts());
    GetSizer()->SetSizeHints(this);
    RefreshStatus();
    // One-shot: OnTimer rearms it after each poll finishes.
    timer_.StartOnce(kStatusPollMs);
    timerState_ = 1;
}

// The timer is stopped first, so no tick reaches a window that is being torn down.
CStatusWnd::~CStatusWnd() {
    timer_.Stop();
    timerState_ = 0;
}

void CStatusWnd::OnTimer() {
    // Polls never overlap: the next one is timed from the end of this one.
    timerState_ = 2;
    RefreshStatus();
    // After a failed poll the timer is not rearmed; the Refresh button can still poll by hand.
    if (poll_.PollFailed()) {
        timerState_ = 0; // nothing to read until the window is opened again
        return;
    }
    timer_.StartOnce(kStatusPollMs);
    timerState_ = 1;
}

// Texts are shown after every poll; the gauges' pictures and spoken descriptions change only when
// Refresh returns true.
void CStatusWnd::RefreshStatus() {
    const bool redraw = poll_.Refresh();
    ShowTexts(poll_.Texts());
    if (redraw)
        for (int i = 0; i < 2; ++i) {
            Gauges[i]->SetGauge(poll_.DrawnGauge(i));
            // The shares the picture shows, as its legend tells them.
            wxString shares;
            // Only free and used are described, the two shares the picture has colours for.
            // ShowTexts has already run, so these labels hold this poll's values.
            for (int k = 0; k < 2; ++k)
                shares += Res(kStrFree + k) + " " + GaugeTexts[i][k]->GetLabelText() + "\n";
            // Trim drops the trailing newline left by the last share.
            SetAccessibleDescription(Gauges[i], shares.Trim());
        }
}

// An unchanged text returns at once, so nothing grows and no relayout is asked for.
void CStatusWnd::SetValue(wxStaticText* text, const std::wstring& value) {
    const wxString label(value);
    if (text->GetLabelText() == label)
        return;
    text->SetLabelText(label);
    Grow(text, text->GetBestSize().x);
}

// ChangeValue, unlike SetValue, sends no text-change event for this programmatic update.
void CStatusWnd::SetValue(wxTextCtrl* text, const std::wstring& value) {
    const wxString shown(value);
    if (text->GetValue() == shown)
        return;
    text->ChangeValue(shown);
    // A field's best size does not follow its text: the text's width and the
    // field's own frame.
    Grow(text, text->GetTextExtent(shown).x + text->GetSizeFromTextSize(0).x);
}

// Minimum widths only ever widen. Example: min 150 and width 180 give min 180 and set grown_;
// width 120 changes nothing.
void CStatusWnd::Grow(wxWindow* value, int width) {
    if (width > value->GetMinSize().x) {
        value->SetMinSize(wxSize(width, -1));
        grown_ = true;
    }
}

void CStatusWnd::ShowTexts(const StatusTexts& t) {
    // Reset first, so only growth from this call triggers the resize below.
    grown_ = false;
    SetValue(ErrorText, t.error);
    SetValue(ClockText, t.clock);
    SetValue(ModeText, t.mode);
    SetValue(VersionText, t.version);
    SetValue(NameText, t.unitName);
    SetValue(WriteDateText, t.writeDate);
    SetValue(WriteUserText, t.writeUser);
    // Five addresses and five message rows share one loop; both arrays hold five.
    for (int i = 0; i < 5; ++i) {
        SetValue(AddressTexts[i], t.addresses[i]);
        SetValue(RowTexts[i], t.rows[i]);
    }
    SetValue(MacText, t.hardwareAddress);
    for (int i = 0; i < 3; ++i)
        SetValue(CounterTexts[i], t.counters[i]);
    for (int g = 0; g < 2; ++g)
        for (int k = 0; k < 3; ++k)
            SetValue(GaugeTexts[g][k], t.gauge[g][k]);
    if (grown_) {
        // Grows to show a longer text; never shrinks under the user.
        const wxSize need = GetSizer()->ComputeFittingWindowSize(this);
        SetMinSize(need);
        // Example: need 500x400 with the window at 600x380 gives 600x400, so the window keeps its
        // width and gains only the missing height.
        SetSize(wxSize(std::max(need.x, GetSize().x), std::max(need.y, GetSize().y)));
    }
    // Runs on every call, so changed texts are re-placed even when nothing grew.
    Layout();
}

void RunStatusWindow(wxWindow* parent, CQuorvelDoc& doc) {
    // A cancelled or failed connection dialog leaves no status window at all.
    if (!RunConnectionDialog(parent, ConnectionAction::Tool, doc))
        return;
    // The window lives on the stack: after ShowModal returns, its destructor stops the timer.
    CStatusWnd wnd(parent, &doc);
    wnd.ShowModal();
}

} // namespace qv
