#include "app/QuorvelApp.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <unistd.h>
#include <wx/display.h>
#include <wx/filename.h>
#include <wx/image.h>
#include <wx/msgdlg.h>
#include <wx/mstream.h>

#include "app/AppStartHost.h"
#include "app/MainFrame.h"
#include "app/ProgramIcons.h"
#include "app/SessionEnd.h"
#include "app/SettingsTree.h"
#include "app/SplashWindow.h"
#include "app/StartUpDlg.h"
#include "app/core/CommandLine.h"
#include "app/core/LanguageProfile.h"
#include "app/core/ProgramFolder.h"
#include "app/core/RecoveryNotice.h"
#include "app/core/RegisteredInfo.h"
#include "app/core/ToolkitLanguage.h"
#include "document/MessageType.h"
#include "document/ResText.h"
#include "document/StringTable.h"
#include "platform/Utf8.h"
#include "ui/Messages.h"
#include "ui/ProfileMessage.h"
#include "ui/TextInput.h"
#include "ui/WxProfileStore.h"
#include "view/QuorvelView.h"
#include <algorithm>

namespace qv {

namespace {

// Milliseconds since the process was started, from the kernel's records.
long long MsSinceProcessStart() {
    std::ifstream stat("/proc/self/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), {});
    const size_t close = text.rfind(')'); // the name may hold blanks
    std::istringstream fields(close == std::string::npos ? "" : text.substr(close + 2));
    std::string field;
    unsigned long long startTicks = 0;
    for (int i = 3; i <= 22 && fields >> field; ++i)
        if (i == 22)
            startTicks = std::stoull(field);
    double uptime = 0;
    std::ifstream("/proc/uptime") >> uptime;
    const double startSeconds = static_cast<double>(startTicks) / sysconf(_SC_CLK_TCK);
    return static_cast<long long>((uptime - startSeconds) * 1000.0);
}

void FixedMessage(const char* text) {
    wxMessageBox(text, kProductName, wxOK | wxICON_EXCLAMATION);
}

std::vector<Rect> Screens() {
    std::vector<Rect> screens;
    for (unsigned i = 0; i < wxDisplay::GetCount(); ++i) {
        const wxRect r = wxDisplay(i).GetGeometry();
        screens.push_back({r.GetLeft(), r.GetTop(), r.GetRight() + 1, r.GetBottom() + 1});
    }
    return screens;
}

long ResidentKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::atol(line.c_str() + 6);
    return 0;
}

std::string AbsolutePath(const std::string& path) {
    if (WideToUtf8(Utf8ToWide(path)) == path) {
        wxFileName name(wxString::FromUTF8(path));
        name.MakeAbsolute();
        return name.GetFullPath().utf8_string();
    }
    // A name is bytes: one that is not UTF-8 is kept as given.
    if (path[0] == '/')
        return path;
    std::vector<char> here(4096);
    return ::getcwd(here.data(), here.size()) ? std::string(here.data()) + "/" + path : path;
}

// The arguments as the system gave them. The toolkit drops one that is not
// text in its encoding, yet a file name is bytes: such a name is taken from
// the process's own command line; what the toolkit took as its own options
// stays out.
std::vector<std::string> ArgumentsAsGiven(const std::vector<std::string>& converted) {
    std::ifstream in("/proc/self/cmdline", std::ios::binary);
    const std::string all((std::istreambuf_iterator<char>(in)), {});
    std::vector<std::string> raw;
    for (size_t from = 0; from < all.size();) {
        const size_t end = std::min(all.find('\0', from), all.size());
        raw.push_back(all.substr(from, end - from));
        from = end + 1;
    }
    if (raw.empty())
        return converted;
    std::vector<std::string> args;
    size_t next = 0;
    for (size_t i = 1; i < raw.size(); ++i) {
        const std::string& a = raw[i];
        const bool text = WideToUtf8(Utf8ToWide(a)) == a;
        const auto found =
            std::find(converted.begin() + static_cast<long>(next), converted.end(), a);
        if (found != converted.end()) {
            next = static_cast<size_t>(found - converted.begin()) + 1;
            args.push_back(a);
        } else if (!text) {
            args.push_back(a);
        }
    }
    return args;
}

} // namespace

wxBitmap ResourceBitmap(unsigned id) {
    const ResourceModule* module = wxGetApp().Module();
    if (!module)
        return wxNullBitmap;
    const auto [data, size] = module->FindBitmap(id);
    if (!data)
        return wxNullBitmap;
    wxMemoryInputStream stream(data, size);
    wxImage image(stream, wxBITMAP_TYPE_BMP);
    return image.IsOk() ? wxBitmap(image) : wxNullBitmap;
}

bool CQuorvelApp::Initialize(int& argc, wxChar** argv) {
    // Nothing here draws with OpenGL, yet GTK sets it up as it opens the
    // display, loading the driver: a third of the start-up time. A GDK_GL of
    // the user's own stands, and programs started from here get the
    // environment as it was.
    ShareWithWindows();
    SetProgramContext(&context_);
    focusReturn_ = std::make_unique<ModalFocusReturn>();
    ShowLengthLimitBalloons();
    const bool ours = !std::getenv("GDK_GL") && setenv("GDK_GL", "disable", 0) == 0;
    const bool initialized = wxApp::Initialize(argc, argv);
    if (ours)
        unsetenv("GDK_GL");
    return initialized;
}

bool CQuorvelApp::OnInit() {
    // A release build shows no toolkit assertion boxes: they would ask the
    // user about the toolkit's own consistency checks.
    wxDISABLE_ASSERTS_IN_RELEASE_BUILD();
    wxInitAllImageHandlers();
    UseProgramIconForEveryWindow();
    std::vector<std::string> converted;
    for (int i = 1; i < argc; ++i)
        converted.push_back(argv[i].utf8_string());
    const std::vector<std::string> args = ArgumentsAsGiven(converted);
    // A logout may come while start-up still shows its first windows.
    WatchForSessionEnd();
    // A cancelled start-up chooser ends the program from OnRun with status 0;
    // a false here would end it as a failure.
    return StartUp(args) || endedByUser_;
}

int CQuorvelApp::OnRun() {
    if (endedByUser_)
        return 0;
    return wxApp::OnRun();
}

bool CQuorvelApp::StartUp(const std::vector<std::string>& args) {
    endedByUser_ = false;
    auto store = std::make_unique<WxProfileStore>(WxProfileStore::DefaultPath());
    const ProfileFileCheck opened = store->Opened();
    profile_ = std::move(store);
    ShareWithWindows();
    // Whatever start-up stores, and however it ends, is written once.
    const FlushProfileAtEnd flush(*profile_);
    startingUp_ = true;
    struct StartUpEnds {
        bool& flag;
        ~StartUpEnds() { flag = false; }
    } startUpEnds{startingUp_};

    if (!TakeLanguage())
        return false;
    TellProfileTooLarge(opened);
    // Settings kept when the last session ended without the user are offered
    // first; taken, they open instead of a file named here or the chooser.
    const std::unique_ptr<RecoveredSettings> recovered = OfferRecovered();
    const CommandLine line = ReadCommandLine(args);
    for (const std::string& option : line.unknown)
        ShowMessage(kMbOk | kMbIconExclamation,
                    wxString(FormatResText(kMsgUnknownOption, {Utf8ToWide(option)})));
    const std::string& file = line.file;
    TakeRegisteredInfo();
    if (file.empty() && !recovered) {
        CSplashWnd::Show(ProgramFolder(), ownerText, organizationText);
        CSplashWnd::Wait();
    }
    recent_.Load(*profile_);
    if (!recovered && !ChooseStart(file))
        return false;
    LoadListState(*profile_, columnWidths, -1);
    if (!OpenDocument(recovered.get()))
        return false;
    ShowMainWindow();
    ReportStartUpIfProbed();
    return true;
}

bool CQuorvelApp::TakeLanguage() {
    LanguageChoice language = ChooseLanguage(*profile_, LoadModuleBesideProgram);
    if (!language.module) {
        FixedMessage(kTextNoResourceFile);
        return false;
    }
    languageIndex = language.index;
    codePage = language.codePage;
    module_ = std::move(language.module);
    SetActiveStringTable(module_.get());
    ShareWithWindows();
    SpeakToolkitLanguage(languageIndex);
    if (language.otherThanChosen)
        FixedMessage(kTextOtherLanguage);
    return true;
}

void CQuorvelApp::TellProfileTooLarge(const ProfileFileCheck& opened) {
    if (opened.TooLarge())
        ShowMessage(kMbOk | kMbIconExclamation,
                    wxString::Format(Res(kMsgProfileTooLarge),
                                     wxString::FromUTF8(WxProfileStore::DefaultPath()),
                                     wxString::FromUTF8(opened.keptAs)));
}

std::unique_ptr<RecoveredSettings> CQuorvelApp::OfferRecovered() {
    recoveryPlaces_ = RecoveryPlacesHere(loginFolders_);
    for (const std::wstring& notice :
         {RecoveryPlaceNotice(recoveryPlaces_, *profile_), LostAtEndNotice(recoveryPlaces_)})
        if (!notice.empty())
            ShowMessage(kMbOk | kMbIconExclamation, wxString(notice));
    BoxRecoveryQuestions questions;
    std::unique_ptr<RecoveredSettings> recovered = OfferRecoveryCopies(recoveryPlaces_, questions);
    // Made now, while there is room: the end of the session may find none.
    ReserveLostCopyNote(recoveryPlaces_);
    return recovered;
}

void CQuorvelApp::TakeRegisteredInfo() {
    const RegisteredInfo registered = GetRegisteredInfo();
    ownerText = registered.owner;
    organizationText = registered.organization;
}

bool CQuorvelApp::ChooseStart(const std::string& file) {
    if (!file.empty()) {
        openFilePath_ = AbsolutePath(file);
        startChoice = kStartCommandLineFile;
        return true;
    }
    CStartUpDlg chooser(nullptr, startChoice, true, true);
    if (chooser.ShowModal() == wxID_OK)
        return true;
    endedByUser_ = true;
    return false;
}

bool CQuorvelApp::OpenDocument(RecoveredSettings* recovered) {
    doc_ = std::make_unique<CQuorvelDoc>(codePage);
    doc_->SetLoginFolders(loginFolders_);
    doc_->SetRecentFileSink(this);
    frame_ = new CMainFrame(*doc_, context_);
    SetTopWindow(frame_);
    AppStartHost host(*this);
    if (recovered) {
        recovered->OpenIn(*doc_);
    } else if (!RunStartChoice(*doc_, host) || quitRequested) {
        endedByUser_ = quitRequested; // the chooser shown again was cancelled
        frame_->Destroy();
        frame_ = nullptr;
        return false;
    }
    return true;
}

void CQuorvelApp::ShowMainWindow() {
    const WindowPlacement stored = LoadWindowPlacement(*profile_);
    if (stored.NothingStored())
        frame_->Maximize(true);
    else
        frame_->ApplyPlacement(UsablePlacement(stored, Screens()));
    frame_->UpdateTitle();
    // The tree's root is chosen and the unit-name page in place before the
    // window shows, so that it is laid out once.
    CQVTreeCtrl* tree = frame_->TreePane().Tree();
    tree->SelectItem(tree->RootItem());
    frame_->View().SelectPage(10);
    frame_->Show();
    frame_->Raise();
    // The tree takes the focus.
    tree->SetFocus();
    frame_->Update();
}

void CQuorvelApp::ReportStartUpIfProbed() {
    if (!std::getenv("QV_STARTUP_PROBE"))
        return;
    // Measurement run: report when the window is up, then leave.
    CallAfter([this] {
        std::printf("startup-probe title=\"%s\" ms=%lld rss_kb=%ld\n",
                    frame_->GetTitle().utf8_str().data(), MsSinceProcessStart(), ResidentKb());
        std::fflush(stdout);
        frame_->Close();
    });
}

void CQuorvelApp::SelectSettingsPage(int itemData) {
    if (frame_)
        frame_->View().SelectTreeItem(itemData);
}

void CQuorvelApp::OpenRecentFile(size_t index) {
    if (!frame_ || index >= recent_.Paths().size())
        return;
    const std::string path = recent_.Paths()[index];
    if (!wxFileName::FileExists(wxString::FromUTF8(path))) {
        recent_.Remove(index); // gone: leaves the list without a word
        recent_.Save(*profile_);
        FlushProfileOrSay(*profile_, kMsgRecentFilesNotStored);
        return;
    }
    frame_->View().OpenRecentFile(path);
}

void CQuorvelApp::AddRecentFile(const std::string& path) {
    recent_.AddRecentFile(path);
    recent_.Save(*profile_);
    // Start-up writes what it stored once, at its end, without a word.
    if (!startingUp_)
        FlushProfileOrSay(*profile_, kMsgRecentFilesNotStored);
}

// Written once, with what the rest of the exit leaves; a profile that cannot
// take it is said once, and the exit goes on.
void CQuorvelApp::StoreWindowState(const WindowPlacement& placement) {
    PutWindowState(placement);
    FlushProfileOrSay(*profile_, kMsgWindowStateNotStored);
}

void CQuorvelApp::PutWindowState(const WindowPlacement& placement) {
    SaveWindowPlacement(*profile_, placement);
    SaveListState(*profile_, columnWidths, -1);
    profile_->DeleteValue(kPlacementSection, "ShowCmd");
}

int CQuorvelApp::FilterEvent(wxEvent& event) {
    if (CSplashWnd::FilterAppEvent(event))
        return Event_Processed;
    const wxEventType type = event.GetEventType();
    if (type == wxEVT_KEY_DOWN)
        NoteKeyForPump(static_cast<wxKeyEvent&>(event));
    if (!frame_)
        return Event_Skip;
    if (type == wxEVT_KEY_DOWN || type == wxEVT_KEY_UP) {
        auto& key = static_cast<wxKeyEvent&>(event);
        wxWindow* window = wxDynamicCast(event.GetEventObject(), wxWindow);
        wxWindow* active = window ? wxGetTopLevelParent(window) : nullptr;
        // Escape in a frame window brings back the tree pane that print
        // preview hid; the key goes on.
        if (type == wxEVT_KEY_DOWN && key.GetKeyCode() == WXK_ESCAPE &&
            wxDynamicCast(active, wxFrame))
            frame_->RestoreTreePane();
        if (active == frame_ && frame_->FilterKey(key))
            return Event_Processed;
    } else if (type == wxEVT_LEFT_DOWN || type == wxEVT_RIGHT_DOWN || type == wxEVT_MIDDLE_DOWN) {
        frame_->PutKeyTipsAway();
    }
    return Event_Skip;
}

void CQuorvelApp::Reset() {
    DropLostCopyNote(recoveryPlaces_);
    if (frame_)
        frame_->Destroy();
    frame_ = nullptr;
    doc_.reset();
    SetActiveStringTable(nullptr);
    module_.reset();
    profile_.reset();
    ShareWithWindows();
    recent_ = RecentFiles();
    openFilePath_.clear();
    startChoice = 0;
    quitRequested = false;
    endedByUser_ = false;
}

void CQuorvelApp::ShareWithWindows() {
    context_ = WindowContext{codePage, languageIndex, profile_.get(), &columnWidths};
}

void CQuorvelApp::StoreExitState() {
    if (profile_) {
        profile_->DeleteValue(kPlacementSection, "ShowCmd");
        profile_->Flush();
    }
}

int CQuorvelApp::OnExit() {
    DropLostCopyNote(recoveryPlaces_);
    StoreExitState();
    SetActiveStringTable(nullptr);
    return wxApp::OnExit();
}

int CQuorvelApp::KeepForRecovery() {
    if (!doc_) {
        DropLostCopyNote(recoveryPlaces_);
        return 0;
    }
    const KeptRecovery kept = KeepAtSessionEnd(*doc_, recoveryPlaces_);
    if (kept.error != 0)
        std::fprintf(stderr,
                     "quorvelis: the unsaved settings could not be kept in %s nor in another "
                     "place (%s)%s\n",
                     recoveryPlaces_.folder.c_str(), std::strerror(kept.error),
                     kept.noted ? "; the next start says so" : "");
    return kept.error;
}

// The session ends from the event loop, possibly inside a dialog's loop:
// whatever that dialog holds has not reached the settings and is dropped
// with it, and the process ends here rather than unwinding through it. The
// profile is written as at Exit, but nobody is left to be told when it
// cannot take it.
void CQuorvelApp::EndSession() {
    if (frame_) {
        if (!frame_->inPreview)
            frame_->View().StoreUnitNamePage();
        PutWindowState(frame_->CurrentPlacement());
    }
    const int kept = KeepForRecovery();
    StoreExitState();
    std::fflush(nullptr);
    std::_Exit(kept == 0 ? 0 : 1);
}

} // namespace qv
