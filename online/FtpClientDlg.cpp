/*
 * A modal dialog that connects to a unit's storage, either over FTP at a typed address or over the
 * serial link through a unit session, and lets the user browse, download and delete its files. The
 * constructor chooses the storage road once from Serial(), and the FileBrowserModel is given that
 * storage for the dialog's whole life. Each user action follows the same path: it checks the
 * connection through CheckStorage, calls the model or the storage, then RefreshList rereads the
 * folder and ShowList rebuilds the list so that row i is the model's entry i. A lost session
 * always ends in SessionEnded, which disconnects. OnKey keeps Escape and a stray Enter from
 * closing the dialog.
 */
#include "online/FtpClientDlg.h"

#include <arpa/inet.h>
#include <cstdlib>
#include <wx/busyinfo.h>
#include <wx/button.h>
#include <wx/dirdlg.h>
#include <wx/menu.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>
#include <wx/utils.h>

#include "document/CodePageText.h"
#include "document/MessageType.h"
#include "document/Refusal.h"
#include "link/FtpStorage.h"
#include "link/LinkResult.h"
#include "link/SerialStorage.h"
#include "link/TcpConnection.h"
#include "link/UnitSession.h"
#include "online/ConnectionDlg.h"
#include "online/FileBrowserModel.h"
#include "online/UnitSearchDlg.h"
#include "ui/Accessible.h"
#include "ui/ColumnFit.h"
#include "ui/DlgBase.h"
#include "ui/FormRows.h"
#include "ui/IpAddressCtrl.h"
#include "ui/ListBindings.h"
#include "ui/MenuPlace.h"
#include "ui/Messages.h"
#include "ui/ProfileMessage.h"
#include "ui/ReadOnlyText.h"
#include "ui/ReaderNotice.h"
#include "ui/ReportList.h"
#include "ui/StdButtons.h"
#include "ui/WaitDlg.h"
#include "ui/WindowContext.h"

namespace qv {

namespace {

// Resource ids for the dialog's texts, messages and context-menu items, all looked up through Res;
// the menu ids are also turned into item ids through MenuItemId.
constexpr unsigned kStrTitle = 3225;
constexpr unsigned kStrAddress = 46801;
constexpr unsigned kStrSearch = 46802;
constexpr unsigned kStrUser = 46803;
constexpr unsigned kStrPassword = 46804;
constexpr unsigned kStrConnect = 46805;
constexpr unsigned kStrDisconnect = 46806;
constexpr unsigned kStrFolder = 46807;
constexpr unsigned kStrUp = 46808;
constexpr unsigned kStrDownload = 46809;
constexpr unsigned kStrDelete = 46810;
constexpr unsigned kStrClose = 46811;
constexpr unsigned kStrChooseFolder = 46812;
constexpr unsigned kStrFolderFiles = 46814;
constexpr unsigned kStrFilesInFolder = 47820;
constexpr unsigned kMsgTopFolderNotChecked = 47821;
constexpr unsigned kMsgDeleteChecked = 20400;
constexpr unsigned kMsgDownloaded = 48253;
constexpr unsigned kMsgFolderOpened = 48254;
constexpr unsigned kMsgEmptyFolderOpened = 48255;
constexpr unsigned kMsgNothingToDelete = 48256;
constexpr unsigned kMsgFirmwareTooOld = 20321;
constexpr unsigned kStrUserTooLong = 63106;
constexpr unsigned kStrPasswordTooLong = 63107;
constexpr unsigned kStrSessionEnded = 63110;
constexpr unsigned kMenuDownload = 33809;
constexpr unsigned kMenuDelete = 33810;
constexpr unsigned kMenuCheckAll = 33811;
constexpr unsigned kMenuUncheckAll = 33812;
// The serial login refuses a user or password longer than this, counted in characters of the
// field's text before the code page conversion.
constexpr size_t kMaxLoginChars = 32;
// MakeCurrentFile sleeps this long, through Waits, after asking the storage to make its current
// file and before anything else is sent.
constexpr int kMakeCurrentWaitMs = 1000;
// A listing shows the wait box only once it takes longer than a unit on a LAN
// needs, so that opening a folder does not flash a window.
constexpr int kListingWaitBoxDelayMs = 400;

// The unit's FTP account as it leaves the factory.
const wchar_t kDefaultUser[] = L"admin";
const wchar_t kDefaultPassword[] = L"wqe";

// The first octet in the top byte, as the address entry takes it.
bool ParseAddress(const char* text, uint32_t& address) {
    in_addr a{};
    if (!ParseIpv4(text, a))
        return false;
    address = ntohl(a.s_addr);
    return true;
}

std::string FormatAddress(uint32_t address) {
    return std::to_string(address >> 24) + "." + std::to_string((address >> 16) & 0xFF) + "." +
           std::to_string((address >> 8) & 0xFF) + "." + std::to_string(address & 0xFF);
}

// One answer function, held in a function-local static and shared by every browser in the process,
// that can pick the download folder in place of the chooser. It is empty until
// SetDownloadFolderAnswer sets it, so the real chooser is shown.
DownloadFolderAnswer& FolderAnswer() {
    static DownloadFolderAnswer answer;
    return answer;
}

// Text that the code page cannot hold becomes an empty string rather than an error, so such a
// login field is sent empty.
std::string ToCodePage(const wxString& text, uint32_t codePage) {
    return WideToMulti(text.ToStdWstring(), codePage).value_or(std::string());
}

} // namespace

CFtpClientDlg::CFtpClientDlg(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, Res(kStrTitle), wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      Waits(&SystemSleeper()) {
    // Only a positive value of QV_FTP_PORT replaces FtpPort. A value that is zero, negative or not
    // a number (atoi gives 0) leaves the port as it was.
    if (const char* port = std::getenv("QV_FTP_PORT"); port && std::atoi(port) > 0)
        FtpPort = std::atoi(port);

    auto* column = new wxBoxSizer(wxVERTICAL);
    // Three columns (label, field, button), with column 1, the fields, taking any extra width as
    // the dialog is resized.
    auto* grid = new wxFlexGridSizer(3, wxSize(8, 6));
    grid->AddGrowableCol(1);

    AddressLabel = new wxStaticText(this, wxID_ANY, Res(kStrAddress));
    AddressCtrl = new IpAddressCtrl(this);
    SearchButton = new wxButton(this, wxID_ANY, Res(kStrSearch));
    grid->Add(AddressLabel, 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(AddressCtrl, 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(SearchButton, 0, wxEXPAND);

    UserText = new wxTextCtrl(this, wxID_ANY, kDefaultUser);
    PasswordText = new wxTextCtrl(this, wxID_ANY, kDefaultPassword, wxDefaultPosition,
                                  wxDefaultSize, wxTE_PASSWORD);
    ConnectButton = new wxButton(this, wxID_ANY, Res(kStrConnect));
    DisconnectButton = new wxButton(this, wxID_ANY, Res(kStrDisconnect));
    grid->Add(new wxStaticText(this, wxID_ANY, Res(kStrUser)), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(UserText, 1, wxEXPAND);
    grid->Add(ConnectButton, 0, wxEXPAND);
    grid->Add(new wxStaticText(this, wxID_ANY, Res(kStrPassword)), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(PasswordText, 1, wxEXPAND);
    grid->Add(DisconnectButton, 0, wxEXPAND);

    FolderText = NewReadOnlyText(this);
    UpButton = new wxButton(this, wxID_ANY, Res(kStrUp));
    grid->Add(new wxStaticText(this, wxID_ANY, Res(kStrFolder)), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(FolderText, 1, wxEXPAND);
    grid->Add(UpButton, 0, wxEXPAND);
    column->Add(grid, 0, wxEXPAND | wxALL, 10);

    // Column 0 holds only the check box at a fixed width, and column 1 holds the model's ItemText.
    // There is no header, so the list gets its name from NameListByFolder instead.
    FileList = new ReportList(this, wxID_ANY, wxDefaultPosition, FromDIP(wxSize(420, 260)),
                              wxLC_NO_HEADER);
    FileList->EnableCheckBoxes(true);
    FileList->AppendColumn(wxEmptyString, wxLIST_FORMAT_CENTRE, CheckBoxLead(*FileList));
    FileList->FixColumnWidth(0);
    FileList->AppendColumn(wxEmptyString, wxLIST_FORMAT_LEFT, FromDIP(380));
    // No label stands over the list: the reader is told what it holds.
    NameListByFolder(wxEmptyString);
    column->Add(FileList, 1, wxEXPAND | wxLEFT | wxRIGHT, 10);
    // What the last download did, where the eye finds it after the wait box.
    DoneText = new wxStaticText(this, wxID_ANY, wxEmptyString, wxDefaultPosition, wxDefaultSize,
                                wxST_ELLIPSIZE_MIDDLE | wxST_NO_AUTORESIZE);
    column->Add(DoneText, 0, wxEXPAND | wxLEFT | wxRIGHT | wxTOP, 10);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    DownloadButton = new wxButton(this, wxID_ANY, Res(kStrDownload));
    DeleteButton = new wxButton(this, wxID_ANY, Res(kStrDelete));
    CloseButton = new wxButton(this, wxID_ANY, Res(kStrClose));
    buttons->Add(DownloadButton, 0, wxRIGHT, 6);
    buttons->Add(DeleteButton, 0, wxRIGHT, 6);
    buttons->AddStretchSpacer();
    buttons->Add(CloseButton);
    column->Add(buttons, 0, wxEXPAND | wxALL, 10);
    SetSizer(column);
    // Each field is named by the label on its row, the address's parts too.
    TieFormLabels(this);
    LabelsNothing(DoneText);

    SearchButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnSearch(); });
    ConnectButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Connect(); });
    DisconnectButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { Disconnect(); });
    UpButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { FolderUp(); });
    DownloadButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { DownloadChecked(); });
    DeleteButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { DeleteFromList(); });
    CloseButton->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) { OnClose(); });
    // A double click or Enter on a folder's row opens it (a file's row opens
    // nothing); Enter on no row ends there and never closes the browser.
    BindRowEditor(this, FileList, [this](long) { OpenCurrentItem(); });
    BindEnterOpensRow(
        FileList, [this](long) { OpenCurrentItem(); }, EnterWithoutRow::Stops);
    FileList->Bind(wxEVT_LIST_ITEM_CHECKED, [this](wxListEvent& e) { OnCheck(e.GetIndex()); });
    FileList->Bind(wxEVT_CONTEXT_MENU, [this](wxContextMenuEvent& e) { OnContextMenu(e); });
    Bind(wxEVT_CHAR_HOOK, &CFtpClientDlg::OnKey, this);
    // The close box ends the browser as Cancel; the connection goes with it.
    Bind(wxEVT_CLOSE_WINDOW, [this](wxCloseEvent&) {
        Disconnect();
        EndModal(wxID_CANCEL);
    });

    // The code page is read once from the window context. LoadCommSettings and the session use it,
    // while the model's copy may later be replaced by the storage's own in RefreshList.
    const uint32_t codePage = ContextOf(this).codePage;
    LoadCommSettings(ContextOf(this).Profile(), codePage, settings_);
    // session_ must exist before serial_, which takes a reference to it. Both storages are built,
    // but storage_ points at the one Serial() selects, and that choice holds until the dialog is
    // destroyed.
    session_ = std::make_unique<CUnitSession>(ContextOf(this).Profile(), codePage, nullptr, nullptr,
                                              SystemSleeper());
    ftp_ = std::make_unique<FtpStorage>();
    serial_ = std::make_unique<SerialStorage>(*session_);
    storage_ = Serial() ? static_cast<UnitStorage*>(serial_.get()) : ftp_.get();
    // The model keeps references to *storage_ and *Waits, so both must outlive model_.
    model_ = std::make_unique<FileBrowserModel>(*storage_, *Waits);
    model_->codePage = codePage;

    // On the serial road the address row and Search are hidden. Only the FTP road fills the
    // address from the saved settings, and a saved address that does not parse leaves the field
    // empty.
    const bool serial = Serial();
    AddressLabel->Show(!serial);
    AddressCtrl->Show(!serial);
    SearchButton->Show(!serial);
    uint32_t address = 0;
    if (!serial && ParseAddress(settings_.TcpIPAddr, address))
        AddressCtrl->SetAddress(address);
    // Starts in the not-connected set, in which only Connect and Search are enabled.
    ApplyButtonSet(false);
    GetSizer()->SetSizeHints(this);
    CentreOnParent();
}

// Covers ways out of the dialog that did not pass through Disconnect. The null check allows for a
// construction that never set storage_.
CFtpClientDlg::~CFtpClientDlg() {
    if (storage_ && storage_->Connected())
        storage_->Disconnect();
}

bool CFtpClientDlg::Connected() const {
    return storage_->Connected();
}

// Connect and Search are enabled exactly when the rest are disabled, so only one of the two sets
// can be used at a time.
void CFtpClientDlg::ApplyButtonSet(bool connected) {
    ConnectButton->Enable(!connected);
    SearchButton->Enable(!connected);
    DisconnectButton->Enable(connected);
    FileList->Enable(connected);
    DownloadButton->Enable(connected);
    DeleteButton->Enable(connected);
    UpButton->Enable(connected);
}

// Rebuilds the list from scratch out of the model's entries, so every check mark is lost on each
// rebuild. CheckedRows, OpenCurrentItem, CheckAll and OnCheck all rely on row i being
// Entries()[i]. The folder name is decoded with the model's code page.
void CFtpClientDlg::ShowList() {
    const wxString folder(MultiToWide(storage_->Folder(), model_->codePage));
    FolderText->ChangeValue(folder);
    NameListByFolder(folder);
    FileList->DeleteAllItems();
    for (size_t row = 0; row < model_->Entries().size(); ++row) {
        const long item = FileList->InsertItem(static_cast<long>(row), wxEmptyString);
        FileList->SetItem(item, 1, wxString(model_->ItemText(row)));
    }
    WidenColumnsToFit(*FileList);
    // The keys land on the folder's first entry, which the reader tells.
    if (FileList->GetItemCount() > 0)
        FileList->SetCurrentRow(0);
}

void CFtpClientDlg::NameListByFolder(const wxString& folder) {
    SetAccessibleName(FileList, folder.empty() ? Res(kStrFolderFiles)
                                               : wxString::Format(Res(kStrFilesInFolder), folder));
}

// Returns the checked rows in ascending order, as indices into the model's Entries.
std::vector<size_t> CFtpClientDlg::CheckedRows() const {
    std::vector<size_t> rows;
    for (long i = 0; i < FileList->GetItemCount(); ++i)
        if (FileList->IsItemChecked(i))
            rows.push_back(static_cast<size_t>(i));
    return rows;
}

// Disconnect first clears any earlier session and list. The && runs the first listing only after a
// successful login, and a false `ok` leaves the not-connected button set in place.
void CFtpClientDlg::Connect() {
    Disconnect();
    const bool ok = (Serial() ? LoginSerial() : LoginFtp()) && ListAfterLogin();
    ApplyButtonSet(ok);
    // The Connect button went grey under the keys: they go on in the list.
    if (ok)
        FileList->SetFocus();
}

// An incomplete address puts the focus on the first bad part and tries nothing; an InvalidField
// below zero falls back to part 0.
bool CFtpClientDlg::LoginFtp() {
    uint32_t address = 0;
    if (!AddressCtrl->GetAddress(address)) {
        AddressCtrl->FocusField(std::max(0, AddressCtrl->InvalidField()));
        return false;
    }
    const std::string host = FormatAddress(address);
    bool connected = false;
    {
        // The busy cursor lasts only for the blocking connect, so an error box that follows shows
        // the normal cursor.
        wxBusyCursor busy;
        connected = ftp_->Connect(host, FtpPort, ToCodePage(UserText->GetValue(), model_->codePage),
                                  ToCodePage(PasswordText->GetValue(), model_->codePage));
    }
    if (!connected) {
        ShowMessage(kMbOk | kMbIconError, wxString::Format(Res(kStrFtpUnreachable),
                                                           wxString::FromUTF8(ftp_->LastError())));
        // After a failed Connect the FTP storage is put back into its not-connected state before
        // the next try.
        ftp_->Disconnect();
        return false;
    }
    return true;
}

// A storage may ask for its current file to be made before the first listing, and every storage
// gets it made after. Only a cancelled first listing disconnects. A listing that merely failed
// still counts as a login, so the user stays connected and can try again.
bool CFtpClientDlg::ListAfterLogin() {
    if (storage_->CurrentFileBeforeFirstListing())
        MakeCurrentFile();
    // A first listing cancelled leaves the browser as it was: not connected.
    if (!RefreshList(false) && model_->RefreshCancelled()) {
        storage_->Disconnect();
        return false;
    }
    MakeCurrentFile();
    return true;
}

// A short-lived CUnitComm, in its own scope, checks the unit's file service version before any
// login and is destroyed before serial_ connects. A failed read shows the session-ended text with
// the link's error in brackets.
bool CFtpClientDlg::LoginSerial() {
    wxBusyCursor busy;
    {
        CUnitComm link(ContextOf(this).Profile(), model_->codePage, nullptr, nullptr,
                       SystemSleeper());
        LinkResult result = 0;
        switch (CheckFileServiceVersion(link, result)) {
        case VersionCheck::ReadFailed:
            ShowMessage(kMbOk,
                        wxString::Format("%s\n\n[%s]", Res(kStrSessionEnded),
                                         wxString(GetCommErrorText(result, link.LastError))));
            return false;
        case VersionCheck::TooOld:
            ShowMessageId(kMsgFirmwareTooOld, kMbOk);
            return false;
        case VersionCheck::Ok:
            break;
        }
    }
    const wxString user = UserText->GetValue();
    const wxString password = PasswordText->GetValue();
    // The length is checked before conversion, so 33 characters are refused whatever their bytes,
    // and the focus goes to the field at fault.
    if (user.length() > kMaxLoginChars) {
        ShowMessageFocus(Res(kStrUserTooLong), UserText);
        return false;
    }
    if (password.length() > kMaxLoginChars) {
        ShowMessageFocus(Res(kStrPasswordTooLong), PasswordText);
        return false;
    }
    const LinkResult login = serial_->Connect(ToCodePage(user, model_->codePage),
                                              ToCodePage(password, model_->codePage));
    // Only a refusal by the unit (kUnitError) is explained here, through LoginRefusal of the
    // unit's code, with the focus on the field it names. Other link results, and unit codes with
    // no refusal, return false without a message from this method.
    if (login != link_result::kOk) {
        if (login == link_result::kUnitError) {
            const Refusal refusal = LoginRefusal(serial_->UnitCode());
            if (refusal.Refused())
                ShowMessageFocus(wxString(RefusalText(refusal)),
                                 refusal.field == kLoginFieldPassword ? PasswordText : UserText);
        }
        return false;
    }
    return true;
}

// Used before each Connect, by SessionEnded and by both ways of closing. It empties the model, the
// list, the folder field, the done line and the list's accessible name, then greys the connected
// set.
void CFtpClientDlg::Disconnect() {
    wxBusyCursor busy;
    storage_->Disconnect();
    model_->Clear();
    FileList->DeleteAllItems();
    FolderText->ChangeValue(wxEmptyString);
    DoneText->SetLabel(wxEmptyString);
    NameListByFolder(wxEmptyString);
    ApplyButtonSet(false);
}

// After the unit ends the file session, the dialog goes back to not connected, and the message
// puts the focus on the user field, ready for a new login.
void CFtpClientDlg::SessionEnded() {
    Disconnect();
    ShowMessageFocus(Res(kStrSessionEnded), UserText);
}

// Asks the storage for its current file and then waits kMakeCurrentWaitMs, all under a busy
// cursor.
void CFtpClientDlg::MakeCurrentFile() {
    wxBusyCursor busy;
    storage_->MakeCurrentFile();
    Waits->SleepMs(kMakeCurrentWaitMs);
}

// After a change of folder, whether a failed listing keeps the old list is up to the storage. The
// reader is told of the new folder only when the listing succeeded.
void CFtpClientDlg::ListAfterChange() {
    MakeCurrentFile();
    if (RefreshList(storage_->KeepsListWhenListingFails()))
        TellFolderOpened();
}

void CFtpClientDlg::TellFolderOpened() {
    // Told once the list holds the new folder: the reader heard only the
    // box of the row the keys were on.
    const wxString folder = FolderText->GetValue();
    const long row = FileList->CurrentRow();
    // With a current row, the message names the folder and that row's text (the first entry, as
    // ShowList set it); an empty folder gets the other message.
    TellReader(FileList, row >= 0 ? wxString::Format(Res(kMsgFolderOpened), folder,
                                                     FileList->GetItemText(row, 1))
                                  : wxString::Format(Res(kMsgEmptyFolderOpened), folder));
}

// The wait box appears only after kListingWaitBoxDelayMs, and it is closed before anything else is
// shown. The storage may switch the code page of its names, so the model takes the new one before
// ShowList decodes them. A cancel is silent. A too long or too slow listing shows the model's
// refusal, and any other failure shows Failure().
bool CFtpClientDlg::RefreshList(bool keepOnFailure) {
    bool listed = false;
    {
        CWaitProgress progress(this, kListingWaitBoxDelayMs);
        listed = model_->Refresh(keepOnFailure, &progress);
    }
    model_->codePage = storage_->NamesCodePage(model_->codePage);
    ShowList();
    if (!listed && !model_->RefreshCancelled()) {
        const std::wstring refusal = model_->RefreshRefusal();
        if (!refusal.empty())
            ShowMessage(kMbOk | kMbIconExclamation, wxString(refusal));
        else
            TellFailure(model_->Failure());
    }
    return listed;
}

// Returns the check result so that callers can tell Failed, where they stop and the refusal has
// already been shown, from FolderGone, which the walks treat as a failure to report afterwards.
ConnectionCheck CFtpClientDlg::CheckStorage() {
    // Only the FTP road keeps a connection that can fail here.
    const ConnectionCheck check = storage_->EnsureConnected();
    const Refusal refusal = model_->CheckRefusal(check);
    if (refusal.Refused())
        ShowMessage(kMbOk | kMbIconError, wxString(RefusalText(refusal)));
    return check;
}

// RowReached gives the row the keys or the mouse are on. A row outside the model's range, or a
// file's row, does nothing.
void CFtpClientDlg::OpenCurrentItem() {
    const long row = FileList->RowReached();
    if (!Connected() || row < 0 || static_cast<size_t>(row) >= model_->Entries().size() ||
        !model_->Entries()[static_cast<size_t>(row)].isFolder)
        return;
    bool opened = false;
    {
        wxBusyCursor busy;
        // A failed check returns from inside the busy cursor's scope, so the cursor ends with it.
        if (CheckStorage() == ConnectionCheck::Failed)
            return;
        opened = model_->Open(static_cast<size_t>(row));
    }
    if (opened)
        ListAfterChange();
    else
        TellFailure(model_->Failure());
    // Checked after either outcome, so that an Open or a listing that lost the session ends it
    // here, after any failure box has been shown.
    if (storage_->SessionLost())
        SessionEnded();
}

// Empty text means the failure was cancelled, silent or already told, so nothing is shown.
void CFtpClientDlg::TellFailure(const std::wstring& failure) {
    if (!failure.empty())
        ShowMessage(kMbOk | kMbIconError, wxString(failure));
}

// Works like OpenCurrentItem, but the storage enters the parent folder itself, and its own
// FailureText explains a failure.
void CFtpClientDlg::FolderUp() {
    if (!Connected())
        return;
    bool ok = false;
    {
        wxBusyCursor busy;
        if (CheckStorage() == ConnectionCheck::Failed)
            return;
        ok = storage_->EnterParentFolder();
    }
    if (ok)
        ListAfterChange();
    else
        TellFailure(storage_->FailureText());
    if (storage_->SessionLost())
        SessionEnded();
}

// The connection check runs before the checked rows are read and before the chooser opens. A
// FolderGone result does not stop the download, but EndWalk then warns and the done line is not
// set.
void CFtpClientDlg::DownloadChecked() {
    if (!Connected())
        return;
    const ConnectionCheck check = CheckStorage();
    if (check == ConnectionCheck::Failed)
        return;
    const std::vector<size_t> rows = CheckedRows();
    if (rows.empty())
        return;
    // A chooser given no folder opens in the toolkit's "Recent" view, where a
    // typed path leads nowhere.
    const std::string start =
        DownloadStartFolder(ContextOf(this).Profile(), wxGetHomeDir().utf8_string());
    wxDirDialog chooser(this, Res(kStrChooseFolder), wxString::FromUTF8(start),
                        wxDD_DEFAULT_STYLE | wxDD_DIR_MUST_EXIST);
    std::string folder;
    // When an answer function is set, it picks the folder instead of the chooser. An empty answer,
    // or Cancel in the chooser, ends here with nothing downloaded.
    if (FolderAnswer())
        folder = FolderAnswer()(chooser);
    else if (chooser.ShowModal() == wxID_OK)
        folder = chooser.GetPath().utf8_string();
    if (folder.empty())
        return;
    // The folder is remembered and the profile written before the download starts, and whether
    // RememberDownloadFolder accepted the folder does not change the download.
    RememberDownloadFolder(ContextOf(this).Profile(), folder);
    FlushProfileOrSay(ContextOf(this).Profile());
    FileBrowserModel::Outcome outcome;
    {
        // The wait box is destroyed at the end of this scope, before EndWalk shows any message or
        // relists.
        CWaitProgress progress(this);
        outcome = model_->Download(rows, folder, progress);
    }
    EndWalk(outcome, check, kStrDownloadFailed);
    // The done line is set only for a walk that ran to its end with no failed item, no cancel, no
    // lost session and the folder still present. By then EndWalk has already relisted.
    if (outcome.ran && !outcome.cancelled && !outcome.sessionLost && outcome.failed.empty() &&
        check != ConnectionCheck::FolderGone) {
        // The ticks went with the new listing: what was done is said there.
        const wxString done = wxString::Format(Res(kMsgDownloaded), wxString::FromUTF8(folder));
        DoneText->SetLabel(done);
        DoneText->SetToolTip(done);
        TellReader(FileList, done);
    }
}

// A lost session ends everything without a relist. Otherwise, unless the walk was cancelled, any
// failures or a lost folder give one warning. Where FailureText is empty, for instance FolderGone
// with nothing failed, the session-ended text stands in. The folder is always reread afterwards,
// which clears every check mark.
void CFtpClientDlg::EndWalk(const FileBrowserModel::Outcome& outcome, ConnectionCheck check,
                            unsigned suffixId) {
    if (outcome.sessionLost) {
        SessionEnded();
        return;
    }
    // One warning for everything that failed; none after a cancel.
    const bool folderLost = check == ConnectionCheck::FolderGone;
    if (!outcome.cancelled && (folderLost || !outcome.failed.empty())) {
        wxString text(model_->FailureText(outcome, suffixId));
        ShowMessage(kMbOk | kMbIconExclamation, text.empty() ? Res(kStrSessionEnded) : text);
    }
    RefreshList(storage_->KeepsListWhenListingFails());
}

// Checked rows are looked at before the question, so nothing is asked when none is checked. They
// are taken again after the question and the connection check, and an empty set then ends quietly.
void CFtpClientDlg::DeleteChecked() {
    if (!Connected())
        return;
    // Nothing checked: nothing to ask about, and the user is told why.
    if (CheckedRows().empty()) {
        ShowMessage(kMbOk | kMbIconInformation, Res(kMsgNothingToDelete));
        return;
    }
    // The files cannot be brought back: asked from the button and the menu
    // alike, with No the default.
    if (ShowMessageId(kMsgDeleteChecked, kMbYesNo | kMbIconQuestion | kMbDefButton2) != kIdYes)
        return;
    const ConnectionCheck check = CheckStorage();
    if (check == ConnectionCheck::Failed)
        return;
    const std::vector<size_t> rows = CheckedRows();
    if (rows.empty())
        return;
    FileBrowserModel::Outcome outcome;
    {
        CWaitProgress progress(this);
        outcome = model_->Delete(rows, progress);
    }
    EndWalk(outcome, check, kStrDeleteFailed);
}

// Unchecking clears every box, while checking sets every box except the protected rows the model
// names.
void CFtpClientDlg::CheckAll(bool check) {
    for (long i = 0; i < FileList->GetItemCount(); ++i)
        FileList->CheckItem(i, check && !model_->IsProtected(static_cast<size_t>(i)));
}

// Negative rows, from events without an item, are ignored, and so are rows that are not protected.
void CFtpClientDlg::OnCheck(long row) {
    if (row < 0 || !model_->IsProtected(static_cast<size_t>(row)))
        return;
    // The unit keeps its top folders: the box goes empty again, and why is
    // told once the toolkit is done with the click or key.
    FileList->CheckItem(row, false);
    CallAfter([this] { ShowMessage(kMbOk | kMbIconInformation, Res(kMsgTopFolderNotChecked)); });
}

// Walks up the parent chain, so the focus on any child window of the list counts as being in the
// list.
bool CFtpClientDlg::InFileList(const wxWindow* window) const {
    for (; window; window = window->GetParent())
        if (window == FileList)
            return true;
    return false;
}

void CFtpClientDlg::OnKey(wxKeyEvent& event) {
    const int key = event.GetKeyCode();
    wxWindow* focus = FindFocus();
    if (key == WXK_ESCAPE)
        return; // never closes the browser
    if (key == WXK_RETURN || key == WXK_NUMPAD_ENTER) {
        if (InFileList(focus))
            event.Skip(); // the list's own Enter opens the row
        else if (focus == PasswordText)
            Connect();
        else if (wxDynamicCast(focus, wxButton))
            event.Skip(); // the focused button takes it and presses itself, as with Space
        // Anywhere else Enter does nothing: it never closes the browser nor
        // presses a button that does not have the focus.
        return;
    }
    // Backspace in the list goes to the parent folder, just as the Up button does.
    if (key == WXK_BACK && InFileList(focus)) {
        FolderUp();
        return;
    }
    // Delete and Ctrl+A in the list, as in the other lists whose boxes
    // choose the rows.
    if (key == WXK_DELETE && !event.HasAnyModifiers() && InFileList(focus)) {
        DeleteFromList();
        return;
    }
    // Only Ctrl alone counts, with no Shift or Alt. Unchecking everything is offered only in the
    // context menu.
    if (key == 'A' && event.GetModifiers() == wxMOD_CONTROL && InFileList(focus)) {
        CheckAll(true);
        return;
    }
    event.Skip();
}

void CFtpClientDlg::DeleteFromList() {
    DeleteChecked();
    // After the question the keys go on in the list, not on the button.
    if (FileList->IsEnabled())
        FileList->SetFocus();
}

// Download and Delete act on the checked rows, not on the row that was clicked. Delete goes
// through DeleteFromList so that the focus returns to the list afterwards.
void CFtpClientDlg::OnContextMenu(const wxContextMenuEvent& event) {
    wxMenu menu;
    for (unsigned item : {kMenuDownload, kMenuDelete, kMenuCheckAll, kMenuUncheckAll})
        menu.Append(MenuItemId(static_cast<int>(item)), Res(item));
    switch (GetPopupMenuSelectionFromUser(menu, ContextMenuPlace(*this, event, *FileList))) {
    case MenuItemId(kMenuDownload):
        DownloadChecked();
        break;
    case MenuItemId(kMenuDelete):
        DeleteFromList();
        break;
    case MenuItemId(kMenuCheckAll):
        CheckAll(true);
        break;
    case MenuItemId(kMenuUncheckAll):
        CheckAll(false);
        break;
    default:
        break;
    }
}

// The settings are reloaded from the profile after the search dialog succeeds, and only an address
// that parses replaces the field.
void CFtpClientDlg::OnSearch() {
    if (!RunUnitSearchDialog(this))
        return;
    LoadCommSettings(ContextOf(this).Profile(), model_->codePage, settings_);
    uint32_t address = 0;
    if (ParseAddress(settings_.TcpIPAddr, address))
        AddressCtrl->SetAddress(address);
}

// The Close button ends the dialog with OK, while the close box ends it with Cancel; both
// disconnect first.
void CFtpClientDlg::OnClose() {
    Disconnect();
    EndModal(wxID_OK);
}

// Replaces the shared answer for every later download; an empty function brings the real chooser
// back.
void SetDownloadFolderAnswer(DownloadFolderAnswer answer) {
    FolderAnswer() = std::move(answer);
}

// The browser opens only when the connection dialog returns true, and it is modal, so it is
// destroyed, and disconnected, before this returns.
void RunFileBrowserCommand(wxWindow* frame, CQuorvelDoc& doc) {
    if (!RunConnectionDialog(frame, ConnectionAction::Tool, doc))
        return;
    CFtpClientDlg browser(frame);
    browser.ShowModal();
}

} // namespace qv
