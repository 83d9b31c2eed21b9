// The unit file browser: lists the unit's storage (its top folders CF, SD and
// RAM and all below), downloads files and whole folders into a local folder
// and deletes them on the unit, by FTP over the LAN or by the unit's file
// commands over the serial link, as the link settings say.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <wx/dialog.h>

#include "link/CommSettings.h"
#include "online/FileBrowserModel.h"

class wxButton;
class wxContextMenuEvent;
class wxDirDialog;
class wxStaticText;
class wxTextCtrl;

namespace qv {

class CQuorvelDoc;
class CUnitSession;
class FtpStorage;
class IpAddressCtrl;
class ReportList;
class SerialStorage;
class Sleeper;
class UnitStorage;

class CFtpClientDlg : public wxDialog {
public:
    explicit CFtpClientDlg(wxWindow* parent);
    ~CFtpClientDlg() override;

    // The port of the unit's FTP server (21; the QV_FTP_PORT environment
    // value, for trying the browser on a server of one's own).
    int FtpPort = 21;
    // The unit's pauses (1 s after "make current file", 0.1 s per item).
    Sleeper* Waits;

    IpAddressCtrl* AddressCtrl;
    wxButton* SearchButton;
    wxStaticText* AddressLabel;
    wxTextCtrl* UserText;
    wxTextCtrl* PasswordText;
    wxButton* ConnectButton;
    wxButton* DisconnectButton;
    wxTextCtrl* FolderText;
    wxButton* UpButton;
    // The folder's entries, each with its box (the top folders' stay empty).
    ReportList* FileList;
    // What the last download did.
    wxStaticText* DoneText;
    wxButton* DownloadButton;
    wxButton* DeleteButton;
    wxButton* CloseButton;

    void Connect();
    void Disconnect();
    void OpenCurrentItem();
    void FolderUp();
    // Download asks for the local folder; Delete asks first.
    void DownloadChecked();
    void DeleteChecked();
    void CheckAll(bool check);
    bool Connected() const;
    bool CheckedRowsEmpty() const { return CheckedRows().empty(); }

private:
    // The roads differ only in their login forms; the storage knows the rest.
    bool Serial() const { return settings_.CommType != kCommTcp; }
    void ApplyButtonSet(bool connected);
    void ShowList();
    // Reads the folder again and shows it, with the wait box once the
    // listing takes a moment; a listing too long or too slow to take is told,
    // a cancelled one leaves the list as it was. False when nothing was read.
    bool RefreshList(bool keepOnFailure);
    void ListAfterChange();
    // The reader hears the folder opened and the row the keys are on.
    void TellFolderOpened();
    // A failure of the unit's storage in full (empty: nothing to tell).
    void TellFailure(const std::wstring& failure);
    // The unit's "make current file" and its pause, under the wait cursor.
    void MakeCurrentFile();
    std::vector<size_t> CheckedRows() const;
    // The serial road's end of the file session: disconnect and say so.
    void SessionEnded();
    // The storage's check before a request; a connection that failed is told.
    ConnectionCheck CheckStorage();
    // After a download or delete: the session's end, or one failure message
    // (also where the check before it found the folder gone), then the folder
    // read again.
    void EndWalk(const FileBrowserModel::Outcome& outcome, ConnectionCheck check,
                 unsigned suffixId);
    bool LoginFtp();
    // The version check and the login of the serial road; refusals are told.
    bool LoginSerial();
    // The first listing after a login, with the unit's current file made.
    bool ListAfterLogin();
    void OnCheck(long row);
    // The reader hears the list by the folder it shows.
    void NameListByFolder(const wxString& folder);
    // The focus is on the file list (or a part of it).
    bool InFileList(const wxWindow* window) const;
    void OnKey(wxKeyEvent& event);
    // Delete from the button, the key or the menu: the keys then in the list.
    void DeleteFromList();
    void OnContextMenu(const wxContextMenuEvent& event);
    void OnSearch();
    void OnClose();

    CommSettings settings_;
    std::unique_ptr<CUnitSession> session_;
    std::unique_ptr<FtpStorage> ftp_;
    std::unique_ptr<SerialStorage> serial_;
    UnitStorage* storage_ = nullptr;
    std::unique_ptr<FileBrowserModel> model_;
};

// Tests answer the folder chooser of a download through this: it gets the
// chooser as built (not shown) and returns the chosen folder, or empty.
using DownloadFolderAnswer = std::function<std::string(const wxDirDialog& chooser)>;
void SetDownloadFolderAnswer(DownloadFolderAnswer answer);

// Runs the browser after the connection dialog stored the link settings.
void RunFileBrowserCommand(wxWindow* frame, CQuorvelDoc& doc);

} // namespace qv
