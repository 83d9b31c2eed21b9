// The application: start-up (profile, language, splash, start choice, main
// window), the values other windows read from it, and the clean-up at exit.
#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>
#include <wx/app.h>
#include <wx/bitmap.h>

#include "app/core/RecentFiles.h"
#include "app/core/WindowPlacement.h"
#include "document/QuorvelDoc.h"
#include "document/RecoveryCopy.h"
#include "platform/ProfileFile.h"
#include "resources/ResourceModule.h"
#include "ui/FocusReturn.h"
#include "ui/WindowContext.h"

namespace qv {

class CMainFrame;

// It is also the document's recent-file sink: every file opened or saved
// goes to the top of the list, kept in the profile at once.
class CQuorvelApp : public wxApp, public RecentFileSink {
public:
    void AddRecentFile(const std::string& path) override;
    bool Initialize(int& argc, wxChar** argv) override;
    bool OnInit() override;
    int OnRun() override;
    int OnExit() override;
    int FilterEvent(wxEvent& event) override;
    // What the exit stores, once.
    void StoreExitState();

    // The start-up sequence for these command-line arguments (program name
    // left out); false ends the program.
    bool StartUp(const std::vector<std::string>& args);
    // Start-up ended because the user cancelled the start-up chooser: the
    // program ends without an error.
    bool EndedByUser() const { return endedByUser_; }
    // Stores the main window's placement and every list's column widths, and
    // writes the profile.
    void StoreWindowState(const WindowPlacement& placement);
    // The same without writing the profile.
    void PutWindowState(const WindowPlacement& placement);
    // A logout or a shutdown: nothing is asked. Unsaved settings go to the
    // recovery copy, the rest is stored as at Exit, and the program ends.
    void EndSession();
    // Writes the recovery copy when the settings have unsaved changes, in
    // the state folder or else a spare one, the reserved note marked while
    // it is written; 0, or the system error (also told on the standard
    // error).
    int KeepForRecovery();
    // The main window is going away.
    void MainFrameClosed() { frame_ = nullptr; }
    // Drops everything start-up made, so it can run again (tests).
    void Reset();
    // Where a start looks for what an earlier session kept besides the
    // environment's folders: the system's login folders, unless whoever
    // runs the program in its own process names others.
    void SetLoginFolders(LoginFolders folders) { loginFolders_ = std::move(folders); }
    // A settings-tree selection: the view shows the page of that item.
    void SelectSettingsPage(int itemData);
    // Opens entry index of the recent-file list.
    void OpenRecentFile(size_t index);

    ProfileStore& Profile() { return *profile_; }
    ResourceModule* Module() const { return module_.get(); }
    RecentFiles& Recent() { return recent_; }
    CQuorvelDoc* Document() { return doc_.get(); }
    CMainFrame* MainFrame() { return frame_; }
    // What the windows are handed: the main window holds it, and windows made
    // outside it find it as the program's context.
    const WindowContext& Context() const { return context_; }
    void SetOpenFilePath(const std::string& path) { openFilePath_ = path; }
    const std::string& OpenFilePath() const { return openFilePath_; }

    int languageIndex = 0;
    uint32_t codePage = 932;
    ColumnWidthTable columnWidths{};
    int startChoice = 0;
    bool quitRequested = false;
    wxString ownerText;
    wxString organizationText;

private:
    // Puts the values above into the windows' context.
    void ShareWithWindows();
    // The steps of StartUp, in order; a false ends the start.
    bool TakeLanguage();
    void TellProfileTooLarge(const ProfileFileCheck& opened);
    std::unique_ptr<RecoveredSettings> OfferRecovered();
    void TakeRegisteredInfo();
    bool ChooseStart(const std::string& file);
    bool OpenDocument(RecoveredSettings* recovered);
    void ShowMainWindow();
    void ReportStartUpIfProbed();

    WindowContext context_;
    std::unique_ptr<ProfileStore> profile_;
    std::unique_ptr<ResourceModule> module_;
    std::unique_ptr<CQuorvelDoc> doc_;
    RecentFiles recent_;
    CMainFrame* frame_ = nullptr;
    std::string openFilePath_;
    LoginFolders loginFolders_ = SystemLoginFolders();
    RecoveryPlaces recoveryPlaces_;
    bool endedByUser_ = false;
    bool startingUp_ = false;
    std::unique_ptr<ModalFocusReturn> focusReturn_;
};

// A bitmap of the loaded language module by number; invalid when it has none.
wxBitmap ResourceBitmap(unsigned id);

} // namespace qv

wxDECLARE_APP(qv::CQuorvelApp);
