#include "ui/WaitDlg.h"

#include "document/CodePageText.h"

#include <algorithm>
#include <vector>
#include <wx/app.h>
#include <wx/button.h>
#include <wx/eventfilter.h>
#include <wx/evtloop.h>
#include <wx/gauge.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/timer.h>
#include <wx/toplevel.h>
#include <wx/utils.h>

#include "ui/Accessible.h"
#include "ui/FocusReturn.h"
#include "ui/Messages.h"
#include "ui/StdButtons.h"
#include "ui/WindowContext.h"

namespace qv {

// Keeps the timer ticks of every window while the dialog is up: on this
// platform a yield runs due timers whatever it is told, and a tick must not
// start a poll in the middle of a transfer. Each timer keeps at most one tick,
// handed to its owner at End, so a one-shot timer is late, never lost.
class CWaitDlg::TimerHold : public wxEventFilter {
public:
    TimerHold() { wxEvtHandler::AddFilter(this); }
    ~TimerHold() override { Release(); }

    int FilterEvent(wxEvent& event) override {
        if (event.GetEventType() != wxEVT_TIMER)
            return Event_Skip;
        wxTimer& timer = static_cast<wxTimerEvent&>(event).GetTimer();
        for (const Held& held : held_)
            if (held.timer == &timer)
                return Event_Ignore;
        held_.push_back({timer.GetOwner(), &timer, std::unique_ptr<wxEvent>(event.Clone())});
        return Event_Ignore;
    }

    void Release() {
        if (!active_)
            return;
        active_ = false;
        wxEvtHandler::RemoveFilter(this);
        for (Held& held : held_)
            if (held.owner)
                held.owner->QueueEvent(held.tick.release());
        held_.clear();
    }

private:
    struct Held {
        wxWeakRef<wxEvtHandler> owner;
        const wxTimer* timer;
        std::unique_ptr<wxEvent> tick;
    };
    std::vector<Held> held_;
    bool active_ = true;
};

CWaitDlg::CWaitDlg(wxWindow* parent) : parent_(parent) {}

CWaitDlg::~CWaitDlg() = default;

bool CWaitDlg::Create(wxWindow* parent) {
    if (!Build(parent))
        return false;
    CentreOnParent();
    Show();
    return true;
}

bool CWaitDlg::Build(wxWindow* parent) {
    ParentWnd = parent;
    if (!wxDialog::Create(parent, wxID_ANY, kProductName, wxDefaultPosition, wxDefaultSize,
                          wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX))
        return false;
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* message = new wxStaticText(this, kIdMessage, wxString());
    column->Add(message, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, FromDIP(12));
    // One line however long the name: the window keeps its width.
    auto* detail = new wxStaticText(this, kIdDetail, wxString(), wxDefaultPosition, wxDefaultSize,
                                    wxST_NO_AUTORESIZE | wxST_ELLIPSIZE_MIDDLE);
    detail->SetMinSize(wxSize(-1, detail->GetCharHeight()));
    detail->Hide();
    column->Add(detail, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, FromDIP(6));
    ProgressBar = new wxGauge(this, kIdProgress, 1, wxDefaultPosition, wxSize(FromDIP(320), -1));
    column->Add(ProgressBar, 0, wxEXPAND | wxALL, FromDIP(12));
    auto* cancel = new wxButton(this, wxID_CANCEL, StdButtonLabel(wxID_CANCEL));
    column->Add(cancel, 0, wxALIGN_CENTER_HORIZONTAL | wxLEFT | wxRIGHT | wxBOTTOM, FromDIP(12));
    SetSizerAndFit(column);

    // Bound on the button itself: the dialog's own Cancel handling would hide it.
    cancel->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnCancel(); });
    Bind(wxEVT_CHAR_HOOK, [this](wxKeyEvent& event) {
        const int key = event.GetKeyCode();
        if (key == WXK_RETURN || key == WXK_NUMPAD_ENTER || key == WXK_ESCAPE)
            OnCancel();
        else
            event.Skip();
    });
    // The operation owns the window: closing it only asks the operation to stop.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent& event) {
        OnCancel();
        if (event.CanVeto())
            event.Veto();
    });
    return true;
}

void CWaitDlg::Begin(unsigned messageId, int rangeMax) {
    BeginWithMessage(Res(messageId), rangeMax);
}

void CWaitDlg::BeginText(const std::string& text, int rangeMax) {
    BeginWithMessage(wxString(MultiToWide(text, ContextOf(parent_).codePage)), rangeMax);
}

void CWaitDlg::BeginWithMessage(const wxString& message, int rangeMax) {
    // The text goes in before the window shows: a shown window that grows
    // waits for the window manager, its buttons squeezed meanwhile.
    if (!GetHandle() && !Build(parent_))
        return;
    SetTitle(kProductName);
    FindWindow(kIdMessage)->SetLabel(message);
    // The bar is set before a reader knows it: a change of its value would be
    // told before the box itself.
    ProgressBar->SetRange(std::max(rangeMax, 1));
    ProgressBar->SetValue(0);
    // A screen reader tells what is under way as the box opens, and on the bar.
    SetAccessibleDescription(this, message);
    SetAccessibleName(ProgressBar, message);
    detail_.clear();
    FindWindow(kIdDetail)->SetLabel(wxString());
    FindWindow(kIdDetail)->Hide();
    GetSizer()->Fit(this);
    CentreOnParent();
    CancelFlag = 0;
    if (!focusBack_)
        focusBack_ = std::make_unique<FocusReturn>();
    Show();
    Raise();
    FindWindow(wxID_CANCEL)->SetFocus();
    if (!timerHold_)
        timerHold_ = std::make_unique<TimerHold>();
    if (!disabler_)
        disabler_ = std::make_unique<wxWindowDisabler>(this);
    if (!waitPump_)
        waitPump_ = std::make_unique<WaitPump>([this] { Serve(); });
    Update();
    lastPump_ = std::chrono::steady_clock::now(); // drawn just now
}

void CWaitDlg::SetPosition(int position) {
    if (!ProgressBar)
        return;
    // The reader tells how far the bar got by itself, as often as its user
    // asked it to; a value set again unchanged would be told all the same.
    const int value = std::clamp(position, 0, ProgressBar->GetRange());
    if (value != ProgressBar->GetValue())
        ProgressBar->SetValue(value);
}

void CWaitDlg::SetDetail(const std::wstring& text) {
    detail_ = wxString(text);
    wxWindow* line = FindWindow(kIdDetail);
    if (!line || line->IsShown())
        return;
    // The first text makes room for the line once; later ones only redraw it.
    line->SetLabel(detail_);
    line->Show();
    GetSizer()->Fit(this);
}

namespace {
// A transfer pumps once a frame, thousands of times; drawing and taking
// input a few dozen times a second is enough to look alive and to see a
// Cancel in time, and keeps the dialog from slowing the transfer.
constexpr auto kPumpInterval = std::chrono::milliseconds(25);
} // namespace

void CWaitDlg::Serve() {
    // Drawn at the pump's pace; what waits for an answer is answered at
    // every slice, so each question of the reader costs a slice at most.
    if (std::chrono::steady_clock::now() - lastPump_ >= kPumpInterval)
        PumpAndCancelled();
    else
        YieldToInput();
}

bool CWaitDlg::PumpAndCancelled() {
    const auto now = std::chrono::steady_clock::now();
    if (now - lastPump_ < kPumpInterval)
        return CancelFlag != 0;
    lastPump_ = now;
    if (wxWindow* line = FindWindow(kIdDetail); line && line->GetLabel() != detail_)
        line->SetLabel(detail_);
    if (IsShown()) {
        Refresh();
        Update();
    }
    YieldToInput();
    return CancelFlag != 0;
}

void CWaitDlg::YieldToInput() {
    // Before the main loop runs (a start-up choice) there is no loop to yield in.
    std::unique_ptr<wxEventLoopBase> ownLoop;
    std::unique_ptr<wxEventLoopActivator> activate;
    wxEventLoopBase* loop = wxEventLoopBase::GetActive();
    if (!loop) {
        ownLoop = std::make_unique<wxGUIEventLoop>();
        activate = std::make_unique<wxEventLoopActivator>(ownLoop.get());
        loop = ownLoop.get();
    }
    // Input and drawing only; what other windows queued for themselves waits.
    wxTheApp->SuspendProcessingOfPendingEvents();
    loop->YieldFor(wxEVT_CATEGORY_UI | wxEVT_CATEGORY_USER_INPUT);
    wxTheApp->ResumeProcessingOfPendingEvents();
    if (m_pendingEvents && !m_pendingEvents->IsEmpty())
        ProcessPendingEvents();
}

void CWaitDlg::End() {
    waitPump_.reset();
    disabler_.reset();
    if (GetHandle())
        Hide();
    if (wxWindow* parent = ParentWnd ? wxGetTopLevelParent(ParentWnd) : nullptr) {
        if (!parent->IsShown())
            parent->Show();
        parent->Raise();
    }
    focusBack_.reset(); // gives the keys back, the windows enabled again
    if (timerHold_)
        timerHold_->Release();
    timerHold_.reset();
}

CWaitProgress::~CWaitProgress() {
    End();
}

CWaitDlg* CWaitProgress::Take() {
    End();
    dialog_ = new CWaitDlg(parent_ ? parent_ : SafeOwnerWindow());
    return dialog_;
}

void CWaitProgress::Begin(unsigned messageId, int rangeMax) {
    if (showAfter_.count() > 0) {
        Pending pending;
        pending.messageId = messageId;
        pending.rangeMax = rangeMax;
        Defer(std::move(pending));
        return;
    }
    Take()->Begin(messageId, rangeMax);
}

void CWaitProgress::BeginText(const std::string& text, int rangeMax) {
    if (showAfter_.count() > 0) {
        Pending pending;
        pending.text = text;
        pending.ownText = true;
        pending.rangeMax = rangeMax;
        Defer(std::move(pending));
        return;
    }
    Take()->BeginText(text, rangeMax);
}

void CWaitProgress::Defer(Pending pending) {
    End();
    pending.since = std::chrono::steady_clock::now();
    pending_ = std::make_unique<Pending>(std::move(pending));
    pendingPump_ = std::make_unique<WaitPump>([this] { PumpAndCancelled(); });
    wxBeginBusyCursor();
}

void CWaitProgress::ShowPending() {
    pendingPump_.reset();
    const std::unique_ptr<Pending> pending = std::move(pending_);
    // The dialog takes over from the wait cursor: its Cancel is to be clicked.
    wxEndBusyCursor();
    CWaitDlg* dialog = Take();
    if (pending->ownText)
        dialog->BeginText(pending->text, pending->rangeMax);
    else
        dialog->Begin(pending->messageId, pending->rangeMax);
    dialog->SetPosition(pending->position);
    if (!pending->detail.empty())
        dialog->SetDetail(pending->detail);
}

void CWaitProgress::SetPosition(int position) {
    if (pending_)
        pending_->position = position;
    else if (dialog_)
        dialog_->SetPosition(position);
}

void CWaitProgress::SetDetail(const std::wstring& text) {
    if (pending_)
        pending_->detail = text;
    else if (dialog_)
        dialog_->SetDetail(text);
}

bool CWaitProgress::PumpAndCancelled() {
    if (pending_ && std::chrono::steady_clock::now() - pending_->since >= showAfter_)
        ShowPending();
    return dialog_ && dialog_->PumpAndCancelled();
}

void CWaitProgress::End() {
    pendingPump_.reset();
    if (pending_) {
        pending_.reset();
        wxEndBusyCursor();
    }
    if (!dialog_)
        return;
    dialog_->End();
    // Never shown again: a window shown at once after it was hidden can be
    // lost by the window manager, still busy taking it back, and the next
    // run's box would then never appear.
    dialog_->Destroy();
    dialog_ = nullptr;
}

wxWindow* SafeOwnerWindow() {
    // A modal dialog is the one that started the operation.
    for (auto node = wxTopLevelWindows.GetLast(); node; node = node->GetPrevious()) {
        auto* dialog = wxDynamicCast(node->GetData(), wxDialog);
        if (dialog && dialog->IsModal() && dialog->IsShown())
            return dialog;
    }
    if (wxWindow* focus = wxWindow::FindFocus())
        if (wxWindow* top = wxGetTopLevelParent(focus); top && top->IsShown())
            return top;
    return wxTheApp ? wxTheApp->GetTopWindow() : nullptr;
}

} // namespace qv
