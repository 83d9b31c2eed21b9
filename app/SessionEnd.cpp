#include "app/SessionEnd.h"

#include <cstdlib>
#include <wx/evtloop.h>
#include <wx/evtloopsrc.h>

#include "app/QuorvelApp.h"
#include "app/core/SessionSignals.h"
#include "document/MessageType.h"
#include "platform/Utf8.h"
#include "ui/Messages.h"
#include "view/QuorvelView.h"

// Last: Xlib's macros (None, Bool, Status) would clash with the names above.
#include <X11/Xlib.h>

namespace qv {

namespace {

constexpr unsigned kStrOpenRecovered = 47451;   // "%s" = the file's full path
constexpr unsigned kStrRecoveryDamaged = 47452; // "%s" = where it was set aside
constexpr unsigned kStrRecoveryRemoved = 47453;
constexpr unsigned kStrOpenRecoveredUntitled = 47471;
constexpr unsigned kStrOpenCutShortSave = 48302; // "%s" = the file's full path
// A longer path keeps its start and its end: the question and its answers
// must fit on the screen.
constexpr size_t kLongestPathShown = 240;

wxString PathShown(const std::string& path) {
    const std::wstring whole = Utf8ToWide(path);
    if (whole.size() <= kLongestPathShown)
        return wxString(whole);
    const size_t head = kLongestPathShown / 3;
    const size_t tail = kLongestPathShown - head - 1;
    return wxString(whole.substr(0, head) + L"\u2026" + whole.substr(whole.size() - tail));
}

class SignalPipeHandler : public wxEventLoopSourceHandler {
public:
    void OnReadWaiting() override {
        if (SessionSignals::Take() != 0)
            wxGetApp().EndSession();
    }
    void OnWriteWaiting() override {}
    void OnExceptionWaiting() override {}
};

// Xlib calls this when the connection to the display breaks, and ends the
// process itself if it returns. Nothing here may talk to the display.
int OnDisplayLost(Display*) {
    wxGetApp().KeepForRecovery();
    std::_Exit(1);
}

} // namespace

void WatchForSessionEnd() {
    const int fd = SessionSignals::Install();
    if (fd >= 0) {
        static SignalPipeHandler handler;
        wxEventLoopBase::AddSourceForFD(fd, &handler, wxEVENT_SOURCE_INPUT);
    }
    // The toolkit's own handler would end the program without a word.
    XSetIOErrorHandler(&OnDisplayLost);
}

bool BoxRecoveryQuestions::AskOpenRecovered(const std::string& path) {
    // The whole path: two kept plant.qv from two folders must be told apart.
    const wxString question = path.empty()
                                  ? Res(kStrOpenRecoveredUntitled)
                                  : wxString::Format(Res(kStrOpenRecovered), PathShown(path));
    auto box = BuildMessageBox(kMbYesNo | kMbIconQuestion, question);
    // Only No discards the kept settings: Escape or the close box opens them,
    // which loses nothing (they count as changed until saved).
    box->SetEscapeId(wxID_YES);
    return box->ShowModal() != wxID_NO;
}

bool BoxRecoveryQuestions::AskOpenCutShortSave(const std::string& path) {
    auto box = BuildMessageBox(kMbYesNo | kMbIconQuestion,
                               wxString::Format(Res(kStrOpenCutShortSave), PathShown(path)));
    box->SetEscapeId(wxID_YES);
    return box->ShowModal() != wxID_NO;
}

void BoxRecoveryQuestions::TellRecoveryDamaged(const std::string& keptAs) {
    if (keptAs.empty())
        ShowMessage(kMbOk, Res(kStrRecoveryRemoved));
    else
        ShowMessage(kMbOk, wxString::Format(Res(kStrRecoveryDamaged), PathShown(keptAs)));
}

} // namespace qv
