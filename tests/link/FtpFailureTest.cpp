// What a failed FTP request tells the user: the table from libcurl's result
// and the server's reply code to the program's message, by what was asked;
// and against a real FTP server on loopback, in Japanese, the sentence in the
// interface language first and the server's or the library's own words
// after it, in parentheses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <curl/curl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <unistd.h>

#include "LanguageFixture.h"
#include "document/StringTable.h"
#include "link/FtpClient.h"
#include "link/FtpFailure.h"
#include "platform/Utf8.h"
#include "tests/link/FtpServer.h"

namespace qv {
namespace {

namespace fs = std::filesystem;

// One expected outcome: the kind of request, libcurl's result code as an int, the server's last
// reply code (0 where the table gives none), and the message id that FtpFailureMessage must return
// for these three.
struct Row {
    FtpRequest request;
    int curl;
    long reply;
    unsigned message;
};

// The same libcurl code can lead to different messages depending on the reply and the request. For
// example, CURLE_OPERATION_TIMEDOUT on a Login with reply 0 expects kMsgFtpNoAnswer, but with
// reply 220 it expects kMsgFtpTimedOut. A Folder request with reply 0 also expects
// kMsgFtpTimedOut.
const Row kRows[] = {
    // The program's own causes and this PC's side come first, whatever the reply.
    {FtpRequest::Listing, CURLE_ABORTED_BY_CALLBACK, 150, kMsgFtpCancelled},
    {FtpRequest::File, CURLE_WRITE_ERROR, 150, kMsgFtpLocalWrite},
    {FtpRequest::Login, CURLE_FAILED_INIT, 0, kMsgFtpCannotStart},
    {FtpRequest::File, CURLE_OUT_OF_MEMORY, 0, kMsgFtpCannotStart},
    // The connection and the login.
    {FtpRequest::Login, CURLE_COULDNT_CONNECT, 0, kMsgFtpNoConnection},
    {FtpRequest::Login, CURLE_COULDNT_RESOLVE_HOST, 0, kMsgFtpNoConnection},
    {FtpRequest::Login, CURLE_OPERATION_TIMEDOUT, 0, kMsgFtpNoAnswer},
    {FtpRequest::Login, CURLE_OPERATION_TIMEDOUT, 220, kMsgFtpTimedOut},
    {FtpRequest::Folder, CURLE_OPERATION_TIMEDOUT, 0, kMsgFtpTimedOut},
    {FtpRequest::File, CURLE_OPERATION_TIMEDOUT, 550, kMsgFtpTimedOut},
    {FtpRequest::Login, CURLE_LOGIN_DENIED, 530, kMsgFtpLoginRefused},
    {FtpRequest::Login, CURLE_LOGIN_DENIED, 0, kMsgFtpLoginRefused},
    {FtpRequest::Folder, CURLE_QUOTE_ERROR, 530, kMsgFtpLoginRefused},
    // 550 by what was asked.
    {FtpRequest::Folder, CURLE_QUOTE_ERROR, 550, kMsgFtpFolderMissing},
    {FtpRequest::Listing, CURLE_REMOTE_FILE_NOT_FOUND, 550, kMsgFtpFolderMissing},
    {FtpRequest::Listing, CURLE_FTP_COULDNT_RETR_FILE, 550, kMsgFtpFolderMissing},
    {FtpRequest::File, CURLE_REMOTE_FILE_NOT_FOUND, 550, kMsgFtpFileMissing},
    {FtpRequest::File, CURLE_FTP_COULDNT_RETR_FILE, 550, kMsgFtpFileMissing},
    {FtpRequest::DeleteFile, CURLE_QUOTE_ERROR, 550, kMsgFtpDeleteRefused},
    {FtpRequest::RemoveFolder, CURLE_QUOTE_ERROR, 550, kMsgFtpRemoveFolderRefused},
    {FtpRequest::Command, CURLE_QUOTE_ERROR, 550, kMsgFtpRefused},
    {FtpRequest::Login, CURLE_REMOTE_ACCESS_DENIED, 550, kMsgFtpRefused},
    // Other replies say the same for any request.
    {FtpRequest::Folder, CURLE_QUOTE_ERROR, 421, kMsgFtpServerBusy},
    {FtpRequest::Login, CURLE_GOT_NOTHING, 421, kMsgFtpServerBusy},
    {FtpRequest::File, CURLE_FTP_COULDNT_RETR_FILE, 425, kMsgFtpDataConnection},
    {FtpRequest::File, CURLE_PARTIAL_FILE, 426, kMsgFtpTransferBroken},
    {FtpRequest::DeleteFile, CURLE_QUOTE_ERROR, 450, kMsgFtpInUse},
    {FtpRequest::File, CURLE_FTP_COULDNT_RETR_FILE, 451, kMsgFtpServerError},
    {FtpRequest::RemoveFolder, CURLE_QUOTE_ERROR, 452, kMsgFtpStorageFull},
    {FtpRequest::Command, CURLE_QUOTE_ERROR, 552, kMsgFtpStorageFull},
    {FtpRequest::Folder, CURLE_QUOTE_ERROR, 553, kMsgFtpNotAllowed},
    {FtpRequest::Command, CURLE_QUOTE_ERROR, 532, kMsgFtpNotAllowed},
    {FtpRequest::Command, CURLE_QUOTE_ERROR, 500, kMsgFtpNotSupported},
    {FtpRequest::Command, CURLE_QUOTE_ERROR, 501, kMsgFtpNotSupported},
    {FtpRequest::Command, CURLE_QUOTE_ERROR, 502, kMsgFtpNotSupported},
    {FtpRequest::Command, CURLE_QUOTE_ERROR, 504, kMsgFtpNotSupported},
    {FtpRequest::Folder, CURLE_QUOTE_ERROR, 554, kMsgFtpRefused},
    {FtpRequest::Folder, CURLE_QUOTE_ERROR, 499, kMsgFtpRefused},
    // No failing reply: what libcurl saw of the connection.
    {FtpRequest::Folder, CURLE_GOT_NOTHING, 0, kMsgFtpServerClosed},
    {FtpRequest::File, CURLE_RECV_ERROR, 150, kMsgFtpServerClosed},
    {FtpRequest::Listing, CURLE_SEND_ERROR, 250, kMsgFtpServerClosed},
    {FtpRequest::File, CURLE_PARTIAL_FILE, 150, kMsgFtpServerClosed},
    {FtpRequest::Listing, CURLE_FTP_WEIRD_PASV_REPLY, 227, kMsgFtpDataConnection},
    {FtpRequest::Listing, CURLE_FTP_WEIRD_227_FORMAT, 227, kMsgFtpDataConnection},
    {FtpRequest::File, CURLE_FTP_CANT_GET_HOST, 227, kMsgFtpDataConnection},
    {FtpRequest::File, CURLE_FTP_ACCEPT_FAILED, 0, kMsgFtpDataConnection},
    {FtpRequest::File, CURLE_FTP_ACCEPT_TIMEOUT, 0, kMsgFtpDataConnection},
    {FtpRequest::File, CURLE_FTP_PORT_FAILED, 0, kMsgFtpDataConnection},
    {FtpRequest::Login, CURLE_WEIRD_SERVER_REPLY, 0, kMsgFtpNotUnderstood},
    {FtpRequest::File, CURLE_REMOTE_DISK_FULL, 0, kMsgFtpStorageFull},
    {FtpRequest::File, CURLE_REMOTE_FILE_NOT_FOUND, 0, kMsgFtpFileMissing},
    {FtpRequest::Listing, CURLE_REMOTE_FILE_NOT_FOUND, 0, kMsgFtpFolderMissing},
    {FtpRequest::Folder, CURLE_REMOTE_ACCESS_DENIED, 0, kMsgFtpRefused},
    {FtpRequest::Folder, CURLE_QUOTE_ERROR, 250, kMsgFtpRefused},
    {FtpRequest::File, CURLE_FTP_COULDNT_RETR_FILE, 150, kMsgFtpRefused},
    {FtpRequest::Login, CURLE_SSL_CONNECT_ERROR, 0, kMsgFtpFailed},
    {FtpRequest::Command, CURLE_UNSUPPORTED_PROTOCOL, 0, kMsgFtpFailed},
};

// Every row is checked with EXPECT rather than ASSERT, so one run reports all mismatching rows.
// Each report prints the request as its number together with both codes.
TEST(FtpFailureMessage, ComesFromTheResultAndTheReplyByWhatWasAsked) {
    for (const Row& r : kRows)
        EXPECT_EQ(FtpFailureMessage(r.request, r.curl, r.reply), r.message)
            << "request " << static_cast<int>(r.request) << ", libcurl " << r.curl << ", reply "
            << r.reply;
}

// Only names such as FTP and PC are written in Latin letters in Japanese and
// Chinese: the sentence says it all in the language.
bool OnlyNamesInLatin(std::string text) {
    // Every occurrence of FTP, then of PC, is erased, searching again from the start each time.
    // For example, "FTPサーバーとPC" becomes "サーバーと" before the letter check.
    for (const char* name : {"FTP", "PC"})
        for (size_t at; (at = text.find(name)) != std::string::npos;)
            text.erase(at, std::strlen(name));
    // Whatever is left fails if it holds any ASCII letter. Digits, punctuation and the bytes of
    // non-ASCII UTF-8 characters fall outside both ranges and pass.
    return std::none_of(text.begin(), text.end(),
                        [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); });
}

TEST(FtpFailureMessage, EveryMessageIsASentenceInEveryLanguage) {
    // A set keeps each message id once, although many rows share one.
    std::set<unsigned> messages;
    for (const Row& r : kRows)
        messages.insert(r.message);
    // Each message is read through ResString while the ScopedLanguage for that language is alive.
    for (const test::Language& lang : test::kAllLanguages) {
        test::ScopedLanguage language(lang);
        for (unsigned id : messages) {
            const std::string text = WideToUtf8(ResString(id));
            // More than 10 bytes of UTF-8 rules out empty and very short strings. Four Japanese
            // characters of 3 bytes each already pass.
            EXPECT_GT(text.size(), 10u) << lang.module << " " << id;
            // Languages are compared by module name, and English is the only one exempt from the
            // Latin-letter check.
            if (std::string(lang.module) != test::kEnglish.module) {
                EXPECT_TRUE(OnlyNamesInLatin(text)) << lang.module << " " << id << ": " << text;
            }
        }
    }
}

// Against the tests' FTP server, in Japanese: each failure's message first,
// then on a line of its own the server's or the library's words, kept.
class FtpFailureJapaneseTest : public ::testing::Test {
protected:
    // root is the folder the server serves; local is where downloads land, so a failed download
    // can be checked for a leftover file.
    fs::path root, local;
    std::unique_ptr<test::FtpServer> server;
    FtpClient ftp;

    void SetUp() override {
        // mkdtemp rewrites the XXXXXX in place, which is why the names are writable arrays rather
        // than string literals.
        char rootName[] = "/tmp/qv-ftp-XXXXXX";
        char localName[] = "/tmp/qv-local-XXXXXX";
        root = ::mkdtemp(rootName);
        local = ::mkdtemp(localName);
        // CF/full gets a file so that removing it must fail. CF/hangup is the folder that the
        // hanging-up case later changes into.
        fs::create_directories(root / "CF" / "full");
        fs::create_directories(root / "CF" / "hangup");
        std::ofstream(root / "CF" / "full" / "a.csv") << "1";
        // Port 0 lets the server take a free port. The options go to the script as extra
        // arguments.
        server = std::make_unique<test::FtpServer>(
            root.string(), 0, std::vector<std::string>{"--hang-up", "CWD:hangup"});
        // A port of 0 means the server did not start, and ASSERT ends SetUp before any connect is
        // tried.
        ASSERT_GT(server->Port(), 0);
        // The time-out is set before Connect so that it also bounds the login.
        ftp.timeoutSeconds = 10;
        ASSERT_TRUE(ftp.Connect("127.0.0.1", server->Port(), "admin", "wqe")) << ftp.LastError();
        // Every test starts logged in and inside /CF.
        ASSERT_TRUE(ftp.ChangeFolder("/CF")) << ftp.LastError();
    }
    // The client disconnects before the server process is stopped, and both temporary folders are
    // removed only after that.
    void TearDown() override {
        ftp.Disconnect();
        server.reset();
        fs::remove_all(root);
        fs::remove_all(local);
    }
    // The failure as told: the message in Japanese, then "\n(" the detail ")".
    static void ExpectToldInJapanese(const FtpClient& client, unsigned message) {
        // The id is compared first, and the full text the client tells the user is printed if it
        // differs.
        EXPECT_EQ(client.LastErrorId(), message) << client.LastError();
        const std::string sentence = WideToUtf8(ResString(message));
        ASSERT_FALSE(sentence.empty());
        EXPECT_TRUE(OnlyNamesInLatin(sentence)) << sentence;
        const std::string told = client.LastError();
        // The text must be longer than the sentence plus 3 bytes, which leaves room for "\n(", at
        // least one byte of detail, and ")". A 30-byte sentence therefore needs at least 34 bytes.
        ASSERT_GT(told.size(), sentence.size() + 3) << told;
        EXPECT_EQ(told.substr(0, sentence.size()), sentence) << told;
        EXPECT_EQ(told.substr(sentence.size(), 2), "\n(") << told;
        EXPECT_EQ(told.back(), ')') << told;
        // LastMessage carries the sentence alone, without the detail in parentheses.
        EXPECT_EQ(WideToUtf8(client.LastMessage()), sentence);
    }
};

TEST_F(FtpFailureJapaneseTest, ARefusedLoginAndAMissingFolderFileOrEntrySaySo) {
    // The language is switched here, after SetUp, so the cases below are told in Japanese.
    test::ScopedLanguage language(test::kJapanese);
    {
        SCOPED_TRACE("a wrong password");
        // A second client is used so that the fixture's logged-in connection stays open for the
        // cases below.
        FtpClient other;
        other.timeoutSeconds = 10;
        EXPECT_FALSE(other.Connect("127.0.0.1", server->Port(), "admin", "wrong"));
        ExpectToldInJapanese(other, kMsgFtpLoginRefused);
    }
    // Each case's request is a lambda that captures the fixture by reference and acts on the
    // shared ftp client.
    struct Case {
        const char* what;
        std::function<bool()> request;
        unsigned message;
    } cases[] = {
        {"a folder that is not there", [&] { return ftp.ChangeFolder("nothere"); },
         kMsgFtpFolderMissing},
        {"a file that is not there",
         [&] { return ftp.Download("missing.csv", (local / "missing.csv").string()); },
         kMsgFtpFileMissing},
        {"a delete of a file that is not there", [&] { return ftp.DeleteFile("missing.csv"); },
         kMsgFtpDeleteRefused},
        {"a folder that is not empty", [&] { return ftp.RemoveFolder("full"); },
         kMsgFtpRemoveFolderRefused},
        {"a server that hangs up", [&] { return ftp.ChangeFolder("hangup"); }, kMsgFtpServerClosed},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Going back to /CF before each case confirms the connection still works after the
        // previous failure and gives every case the same starting folder.
        ASSERT_TRUE(ftp.ChangeFolder("/CF")) << ftp.LastError();
        EXPECT_FALSE(c.request());
        ExpectToldInJapanese(ftp, c.message);
    }
    // The failed download leaves no local file behind, and the refused folder removal leaves the
    // remote file in place.
    EXPECT_FALSE(fs::exists(local / "missing.csv"));
    EXPECT_TRUE(fs::exists(root / "CF" / "full" / "a.csv"));
    // A request that succeeds leaves no failure behind.
    EXPECT_TRUE(ftp.ChangeFolder("/CF")) << ftp.LastError();
    // Both the id and the text are cleared by the next request that succeeds.
    EXPECT_EQ(ftp.LastErrorId(), 0u);
    EXPECT_TRUE(ftp.LastError().empty());
}

} // namespace
} // namespace qv
