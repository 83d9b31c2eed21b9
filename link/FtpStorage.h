// The unit's storage over its FTP server.
#pragma once
#include "link/FtpClient.h"
#include "link/UnitStorage.h"

namespace qv {

class FtpStorage : public UnitStorage {
public:
    // Logs in; false with the client's error text.
    bool Connect(const std::string& host, int port, const std::string& user,
                 const std::string& password);

    bool Connected() const override { return client_.IsConnected(); }
    void Disconnect() override;
    // libcurl makes a dropped connection again by itself: what counts is
    // whether the folder can still be entered.
    ConnectionCheck EnsureConnected() override;
    void MakeCurrentFile() override;
    const std::string& Folder() const override;
    bool SetFolder(const std::string& path) override;
    bool EnterParentFolder() override;
    bool List(std::vector<FtpEntry>& entries, const ListingWatch& watch = {}) override;
    bool ListingTooLong() const override { return client_.ListingTooLong(); }
    bool ListingTooSlow() const override { return client_.ListingTooSlow(); }
    bool Download(const std::string& name, const std::string& localPath,
                  const DownloadWatch& watch) override;
    std::wstring FailureReason() const override { return client_.LastMessage(); }
    std::wstring FailureText() const override;
    int LocalError() const override { return client_.LastLocalError(); }
    ReplaceFacts LocalFacts() const override { return client_.LastLocalFacts(); }
    bool DeleteFile(const std::string& name) override;
    bool RemoveFolder(const std::string& name) override;
    bool CurrentFileBeforeFirstListing() const override { return false; }
    bool KeepsListWhenListingFails() const override { return true; }

    const std::string& LastError() const { return client_.LastError(); }
    FtpClient& Client() { return client_; }

private:
    FtpClient client_;
    std::string host_, user_, password_;
    int port_ = 0;
};

} // namespace qv
