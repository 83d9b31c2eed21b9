// The unit search dialog's rows, what taking a unit stores, and which
// search results are told as failures.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include "document/CodePageText.h"
#include "link/CommSettings.h"
#include "online/UnitSearchModel.h"
#include "platform/ProfileStore.h"
#include "tests/core/LanguageFixture.h"

namespace qv {
namespace {

// strcpy copies without a bound, so each text passed in must fit its UnitData field. The MAC
// address is the same for every unit.
UnitData Unit(const char* name, const char* address, uint32_t port) {
    UnitData u;
    std::strcpy(u.Name, name);
    std::strcpy(u.IPAddress, address);
    std::strcpy(u.MacAddress, "00:1A:2B:3C:4D:5E");
    u.TcpPort = port;
    return u;
}

// Any nonzero flag reads as set: 0x80 shows ON and 0xFF shows RUN. The version prints as hex with
// the minor part in two digits: 2 and 0x1E give "2.1E", and 0x1A and 0x05 give "1A.05".
TEST(UnitSearchModel, RowsShowEachRecord) {
    struct Case {
        uint8_t onOff, run, major, minor;
        const wchar_t *power, *version, *state;
    };
    const Case cases[] = {
        {1, 1, 2, 0x1E, L"ON", L"2.1E", L"RUN"},
        {0, 0, 0x1A, 0x05, L"OFF", L"1A.05", L"STOP"},
        {0x80, 0xFF, 0, 0, L"ON", L"0.00", L"RUN"},
    };
    for (const Case& c : cases) {
        UnitData u = Unit("PLANT-1", "10.77.0.33", 9094);
        u.OnOffFlag = c.onOff;
        u.RunFlag = c.run;
        u.VersionMajor = c.major;
        u.VersionMinor = c.minor;
        const auto rows = UnitRows({u}, 1, kCodePageJapanese);
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows[0], (UnitRow{L"PLANT-1", L"10.77.0.33", c.power, L"00:1A:2B:3C:4D:5E",
                                    c.version, c.state}));
    }
}

// The row count is the smaller of the count and the vector's size, so 5 gives two rows and -1
// gives none. Names are decoded in the code page passed in.
TEST(UnitSearchModel, NamesAreTextOfTheCodePageAndRowsFollowTheCount) {
    const std::vector<UnitData> units = {Unit("\x83\x8D\x83\x4F", "10.0.0.1", 1),
                                         Unit("\xCA\xFD\xBE\xDD", "10.0.0.2", 2)};
    EXPECT_EQ(UnitRows(units, 2, kCodePageJapanese)[0][0], L"\x30ED\x30B0");
    EXPECT_EQ(UnitRows(units, 2, kCodePageChinese)[1][0], L"\x6570\x636E");
    EXPECT_EQ(UnitRows(units, 1, kCodePageJapanese).size(), 1u);
    EXPECT_EQ(UnitRows(units, 5, kCodePageJapanese).size(), 2u);
    EXPECT_TRUE(UnitRows(units, -1, kCodePageJapanese).empty());
}

// Both picks write the unit's address over a longer one that was saved first. Only Ok also stores
// the unit's port 9095; DoubleClick keeps 20000. The PC address and the send timeout must come
// through unchanged.
TEST(UnitSearchModel, OkStoresAddressAndPortDoubleClickTheAddressOnly) {
    struct Case {
        UnitPick pick;
        uint32_t port;
    };
    for (const Case c : {Case{UnitPick::Ok, 9095}, Case{UnitPick::DoubleClick, 20000}}) {
        MemoryProfile profile;
        CommSettings before;
        std::strcpy(before.PCIPAddr, "10.77.0.1");
        std::strcpy(before.TcpIPAddr, "192.168.100.200");
        before.TcpPort = 20000;
        before.TcpSendTimeout = 7000;
        SaveCommSettings(profile, kCodePageJapanese, before);

        // TakeUnit works through the profile, so the result is checked by loading the settings
        // back.
        TakeUnit(profile, kCodePageJapanese, Unit("U", "10.77.0.33", 9095), c.pick);
        CommSettings after;
        LoadCommSettings(profile, kCodePageJapanese, after);
        EXPECT_STREQ(after.TcpIPAddr, "10.77.0.33"); // no tail of the longer address
        EXPECT_EQ(after.TcpPort, c.port);
        EXPECT_STREQ(after.PCIPAddr, "10.77.0.1");
        EXPECT_EQ(after.TcpSendTimeout, 7000);
    }
}

// A failure text comes only from a socket failure that carries a nonzero last error. Zero results,
// status or reply problems and cancellation stay silent, and so does kSocketBind with no error, as
// a status byte may hold it.
TEST(UnitSearchModel, OnlyASocketThatFailedIsTold) {
    using namespace link_result;
    test::ScopedLanguage language(test::kEnglish);
    struct Case {
        LinkResult result;
        uint32_t lastError;
        bool told;
    };
    const Case cases[] = {
        {kSocketBind, EADDRNOTAVAIL, true},
        {kUdpNoSocket, EMFILE, true},
        {kUdpSend, ENETUNREACH, true},
        {kUdpRecv, EBADF, true},
        {0, 0, false},
        {kSearchStatusNoMark, 0, false},
        {kSearchNotAReply, 0, false},
        {kCancelled, 0, false},
        // A unit's status byte may hold the number of a socket failure.
        {kSocketBind, 0, false},
    };
    for (const Case& c : cases) {
        const auto text = SearchFailureText(c.result, c.lastError);
        EXPECT_EQ(text.has_value(), c.told) << c.result;
        if (text) {
            // rfind at position 0 checks that the text begins with the search-failed message; the
            // communication error text must follow somewhere in it.
            EXPECT_EQ(text->rfind(ResString(kMsgSearchFailed), 0), 0u);
            EXPECT_NE(text->find(GetCommErrorText(c.result, c.lastError)), std::wstring::npos);
        }
    }
}

} // namespace
} // namespace qv
