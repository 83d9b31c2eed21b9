// The unit's storage as the file browser walks it, by FTP or by the unit's
// file commands: folders by absolute path, entries by their own bytes (the
// unit's code page).
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "link/FtpClient.h"

namespace qv {

// What a check of the connection before a request found.
enum class ConnectionCheck {
    Connected,  // connected, in the folder it was in
    FolderGone, // connected again, but that folder is gone: the storage is at the root
    Failed,     // no connection could be made
};

class UnitStorage {
public:
    virtual ~UnitStorage() = default;

    virtual bool Connected() const = 0;
    // Ends the connection (the serial road logs out whatever the state) and
    // forgets the folder.
    virtual void Disconnect() = 0;
    // Before a request: makes the connection again where the road can lose
    // it between requests, back in the folder it was in. The serial road
    // opens its link for every command and tells an ended session by
    // SessionLost(), so it has nothing to check here.
    virtual ConnectionCheck EnsureConnected() { return ConnectionCheck::Connected; }
    // The unit's "make current file" command; its reply does not matter.
    virtual void MakeCurrentFile() = 0;
    // The folder the storage is in: absolute, "/" for the root; empty while
    // not connected.
    virtual const std::string& Folder() const = 0;
    // Enters the folder of an absolute path.
    virtual bool SetFolder(const std::string& path) = 0;
    // Enters the folder above the current one.
    virtual bool EnterParentFolder() = 0;
    // The entries of the current folder; `watch` is told what has arrived of
    // the listing while it comes and stops it.
    virtual bool List(std::vector<FtpEntry>& entries, const ListingWatch& watch = {}) = 0;
    // The last List failed because its listing was longer than kMaxListingBytes.
    virtual bool ListingTooLong() const = 0;
    // The last List failed because its listing came too slowly.
    virtual bool ListingTooSlow() const { return false; }
    // A file of the current folder into localPath (through a symbolic link
    // there, which stays), replacing an existing copy only when the whole
    // file has arrived, and a copy the user protected never; `watch` is
    // asked between the blocks of data and stops the transfer.
    virtual bool Download(const std::string& name, const std::string& localPath,
                          const DownloadWatch& watch) = 0;
    // Why the last request failed on the unit's side, as the user is told
    // (the interface language); empty when nothing more is known.
    virtual std::wstring FailureReason() const { return {}; }
    // The same in full, as a message tells it: the reason, then on a line of
    // its own the server's or the library's own words; empty where the road
    // tells its failures otherwise.
    virtual std::wstring FailureText() const { return {}; }
    // The system error of the local file when the last Download failed on
    // this PC's side; 0 when it failed on the unit's side or did not fail.
    virtual int LocalError() const { return 0; }
    // What that failure met at the local name, for the reason told.
    virtual ReplaceFacts LocalFacts() const { return {}; }
    virtual bool DeleteFile(const std::string& name) = 0;
    virtual bool RemoveFolder(const std::string& name) = 0;
    // True once the unit has ended the file session: nothing more is sent.
    virtual bool SessionLost() const { return false; }

    // The folder the downloads of a walk go into: every local name below it
    // is opened relative to it, and no link there leads a download out of
    // it. Empty: the local path alone decides.
    void KeepDownloadsIn(const std::string& folder) { downloadsFolder_ = folder; }
    const std::string& DownloadsFolder() const { return downloadsFolder_; }

    // Where the roads go differently after a login and a listing:
    // the unit's current file is made before the first listing after the
    // login as well as after it.
    virtual bool CurrentFileBeforeFirstListing() const = 0;
    // A listing that fails after a change of folder, a download or a delete
    // keeps the list shown before; otherwise the list is emptied.
    virtual bool KeepsListWhenListingFails() const = 0;
    // The code page of the entries' names: the one the storage learnt from
    // the unit, else `otherwise`.
    virtual uint32_t NamesCodePage(uint32_t otherwise) const { return otherwise; }

private:
    std::string downloadsFolder_;
};

// "/" + name at the root, else folder + "/" + name.
std::string JoinUnitPath(const std::string& folder, const std::string& name);
// The folder above; "/" for the root and for a path without one.
std::string ParentUnitPath(const std::string& folder);

} // namespace qv
