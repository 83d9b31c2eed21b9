// The monitor's rows and polls over a scripted link: one bounded block read
// per file group, values cut by device number, "---" where nothing was read.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>
#include <vector>

#include "document/StringTable.h"
#include "online/MonitorModel.h"
#include "tests/core/LanguageFixture.h"

namespace qv {
namespace {

// Checks MonitorValueText for each data type on the four words of a value, lowest word first.
TEST(MonitorModelTest, ValueTexts) {
    // Splits a 64-bit value into four 16-bit words, low word first: 0x1234ABCD becomes {0xABCD,
    // 0x1234, 0, 0}.
    auto words = [](uint64_t v) {
        return std::array<uint16_t, 4>{static_cast<uint16_t>(v), static_cast<uint16_t>(v >> 16),
                                       static_cast<uint16_t>(v >> 32),
                                       static_cast<uint16_t>(v >> 48)};
    };
    // Copies the float's bit pattern into the low two words, as a unit stores it.
    auto floatWords = [&](float f) {
        uint32_t bits;
        std::memcpy(&bits, &f, sizeof bits);
        return words(bits);
    };
    const struct {
        std::array<uint16_t, 4> w;
        int type;
        const wchar_t* text;
    } cases[] = {
        {words(0xFFFF), 0, L"-1"},
        {words(0xFFFF), 1, L"65535"},
        {words(0x00AB), 2, L"00AB"},
        {words(0xFFFFFFFE), 3, L"-2"},
        {words(0xFFFFFFFE), 4, L"4294967294"},
        {words(0x1234ABCD), 5, L"1234ABCD"},
        {words(0xFFFFFFFFFFFFFFFF), 7, L"-1"},
        {words(0xFFFFFFFFFFFFFFFF), 8, L"18446744073709551615"},
        {words(0x100000000), 126, L"4294967296"},
        {words(0), 127, L"OFF"},
        {words(2), 127, L"ON"},
        {words(5), 9, L""},
        {floatWords(12345678.9f), 6, L"1.234568e+07"},
        {floatWords(10000000.0f), 6, L"10000000.00"},
        {floatWords(1234.5f), 6, L"1234.50"},
    };
    for (const auto& c : cases) {
        const uint16_t w[4] = {c.w[0], c.w[1], c.w[2], c.w[3]};
        // The third argument is the number of decimals; with 2, type 6 prints 1234.5f as "1234.50"
        // but switches to exponent form for 12345678.9f.
        EXPECT_EQ(MonitorValueText(w, c.type, 2), c.text) << c.type;
    }
    // A damaged number of decimals gives a bounded text.
    const uint16_t w[4] = {0, 0x3F80, 0, 0}; // 1.0f
    // 255 decimals would make a huge fixed-point text; the result must still fit in 20 characters.
    EXPECT_LE(MonitorValueText(w, 6, 255).size(), 20u);
}

// Sixteen words hold 256 contact bits, bit n in word n/16 at position n%16; 255 is bit 15 of word
// 15 (0x8000), while 256 and -1 lie outside and read false.
TEST(MonitorModelTest, ContactBits) {
    uint16_t w[16] = {};
    w[0] = 1 << 3;
    w[15] = 0x8000;
    EXPECT_TRUE(TestContactBit(w, 3));
    EXPECT_FALSE(TestContactBit(w, 4));
    EXPECT_TRUE(TestContactBit(w, 255));
    EXPECT_FALSE(TestContactBit(w, 256));
    EXPECT_FALSE(TestContactBit(w, -1));
}

// A unit whose data registers and station bits the test sets.
class ScriptedLink : public MonitorLink {
public:
    // Data registers indexed by register number; reads copy straight out of this vector.
    std::vector<uint16_t> dt = std::vector<uint16_t>(100000, 0);
    // Contact words returned when the read starts at word 0 (r0) or anywhere else (r20).
    uint16_t r0[16] = {}, r20[16] = {};
    bool dataFails = false, systemFails = false;
    LinkResult contactsResult = 0; // not 0: the read fails so
    MonitorRegisters system;
    // Each data read as (first word, count), so tests can check how many reads a poll made and how
    // wide they were.
    std::vector<std::pair<int, int>> reads;
    int closes = 0;

    LinkResult ReadContactWords(int first, uint16_t (&words)[16]) override {
        if (contactsResult == 0x8000) { // refused: the session sets every word
            std::fill(std::begin(words), std::end(words), 0xFFFF);
            return contactsResult;
        }
        if (contactsResult != 0)
            return contactsResult;
        std::memcpy(words, first == 0 ? r0 : r20, sizeof words);
        return 0;
    }
    LinkResult ReadDataWords(int first, int count, uint16_t* words) override {
        reads.emplace_back(first, count);
        // A single block read must never ask for more than 1024 words.
        EXPECT_LE(count, 1024);
        // Any nonzero result is a failed read; the words are left unwritten.
        if (dataFails)
            return 312;
        std::copy_n(dt.begin() + first, count, words);
        return 0;
    }
    // The registers are copied out even when the read fails.
    int ReadMonitorValues(MonitorRegisters& out) override {
        out = system;
        return systemFails ? -1 : 0;
    }
    void CloseSession() override { ++closes; }
};

class MonitorPollTest : public ::testing::Test {
protected:
    // Keeps the English module active for the fixture's life, so row texts come from a known
    // string table.
    test::ScopedLanguage language{test::kEnglish};
    std::unique_ptr<ImageBlocks> blocks = std::make_unique<ImageBlocks>();
    ScriptedLink link;
    // Index of the next free device record; each AddDevice takes the next one.
    size_t next = 0;

    // A device record of file `file` (1-based).
    DeviceRecord& AddDevice(int file, int number, bool isRegister = true, int port = 0,
                            int station = 0) {
        DeviceRecord& r = blocks->devices[next++];
        r.SetU8(dev::kFile, static_cast<uint8_t>(file));
        r.SetU16(dev::kNumber, static_cast<uint16_t>(number));
        r.SetU8(dev::kIsRegister, isRegister ? 1 : 0);
        r.SetU8(dev::kPort, static_cast<uint8_t>(port));
        r.SetU8(dev::kStation, static_cast<uint8_t>(station));
        // Data type 4 shows two words as an unsigned 32-bit number.
        r.SetU8(dev::kDataType, 4);
        return r;
    }
    // Builds a fresh model on every call, so nothing carries over between polls; returns each
    // row's value cell in row order.
    std::vector<std::wstring> Poll(int group) {
        MonitorModel model(blocks->files, 932);
        model.FillGroup(group, *blocks);
        model.Poll(link);
        std::vector<std::wstring> values;
        for (const MonitorRow& row : model.Rows())
            values.push_back(row.cells[kMonitorValueColumn]);
        return values;
    }
};

// Devices 1, 2 and 5 in file 1 (group 0) take two words each at word 2×(n−1); device 5 uses words
// 8–9, so one read of 10 words from 0 covers all and shows 7 + 1×65536 = 65543.
TEST_F(MonitorPollTest, OneReadCutByDeviceNumber) {
    for (int n : {1, 2, 5})
        AddDevice(1, n);
    link.dt[8] = 7;
    link.dt[9] = 1; // device 5: words 8-9
    EXPECT_EQ(Poll(0), (std::vector<std::wstring>{L"0", L"0", L"65543"}));
    ASSERT_EQ(link.reads.size(), 1u);
    EXPECT_EQ(link.reads[0], std::make_pair(0, 10));

    // The same devices in file 3 in 64-bit mode: 4 words each from DT2000.
    for (size_t i = 0; i < 3; ++i)
        blocks->devices[i].SetU8(dev::kFile, 3);
    // files[2] is file 3, which group 2 lists; device 5 there starts at 2000 + 4×4 = 2016, so the
    // read spans 20 words.
    blocks->files[2].SetU8(file::kWide64, 1);
    link.reads.clear();
    link.dt[2016] = 42;
    EXPECT_EQ(Poll(2)[2], L"42");
    EXPECT_EQ(link.reads[0], std::make_pair(2000, 20));
}

// Group 4 has no devices, so there are no rows and no read is made.
TEST_F(MonitorPollTest, EmptyFileReadsNothing) {
    EXPECT_TRUE(Poll(4).empty());
    EXPECT_TRUE(link.reads.empty());
}

// A port 0 device always shows its value; devices on ports 1 and 2 show only when their station's
// bit is set.
TEST_F(MonitorPollTest, StationBitsDecideWhatShows) {
    AddDevice(1, 1, true, 1, 3);
    AddDevice(1, 2, true, 0, 0);
    AddDevice(1, 3, true, 2, 17);
    link.dt[0] = link.dt[2] = link.dt[4] = 9;
    EXPECT_EQ(Poll(0), (std::vector<std::wstring>{L"---", L"9", L"---"}));
    // Port 1 station 3 is bit 3 of the first contact words; port 2 station 17 is bit 1 of word 1
    // (17 = 16 + 1) of the other set.
    link.r0[0] = 1 << 3;
    link.r20[1] = 1 << 1; // station 17
    EXPECT_EQ(Poll(0), (std::vector<std::wstring>{L"9", L"9", L"9"}));
    link.r0[0] = link.r20[1] = 0;
    // A unit that refuses the read sets every bit; bits lost on the link
    // show nothing for their ports.
    link.contactsResult = 0x8000;
    // A refused read leaves every word 0xFFFF, so every station counts as present.
    EXPECT_EQ(Poll(0), (std::vector<std::wstring>{L"9", L"9", L"9"}));
    link.contactsResult = 312;
    // A read failing any other way gives dashes for the station devices while the port 0 device
    // still shows its value.
    EXPECT_EQ(Poll(0), (std::vector<std::wstring>{L"---", L"9", L"---"}));
}

TEST_F(MonitorPollTest, FailedReadShowsDashesAndClosesTheLink) {
    AddDevice(1, 1);
    // A contact device in mode 0 prints its word as ON or OFF and sets the row's on flag.
    AddDevice(1, 2, false).SetU8(dev::kMode, 0);
    MonitorModel model(blocks->files, 932);
    model.FillGroup(0, *blocks);
    link.dt[2] = 1;
    model.Poll(link);
    EXPECT_EQ(model.Rows()[1].cells[kMonitorValueColumn], L"ON");
    EXPECT_TRUE(model.Rows()[1].on);
    link.dataFails = true;
    // A failed data read clears every row to kNoValue, clears on and closes the session once.
    model.Poll(link);
    for (const MonitorRow& row : model.Rows()) {
        EXPECT_EQ(row.cells[kMonitorValueColumn], kNoValue);
        EXPECT_FALSE(row.on);
    }
    EXPECT_EQ(link.closes, 1);
    link.dataFails = false;
    model.Poll(link);
    EXPECT_EQ(model.Rows()[1].cells[kMonitorValueColumn], L"ON");
    // Each of the three polls made exactly one read, the failed one included, and the next poll
    // reads as before.
    EXPECT_EQ(link.reads.size(), 3u);
}

TEST_F(MonitorPollTest, DamagedNumbersStayInsideTheRead) {
    // Numbers no file may hold, in 64-bit mode, and a 64-bit type in a
    // 2-word file at the end of the read.
    AddDevice(1, 65535);
    AddDevice(1, 0);
    blocks->files[0].SetU8(file::kWide64, 1);
    // Device 65535 lies beyond any file and device 0 before it, so both show dashes, and the read
    // stops at kMonitorMaxWords.
    EXPECT_EQ(Poll(0), (std::vector<std::wstring>{L"---", L"---"}));
    EXPECT_EQ(link.reads[0], std::make_pair(0, kMonitorMaxWords));

    blocks->files[0].SetU8(file::kWide64, 0);
    blocks->devices[0].SetU16(dev::kNumber, 1);
    // Type 8 is an unsigned 64-bit type; in a 2-word file it shows only its own two words, so the
    // 0xFFFF words after them never enter the value.
    blocks->devices[0].SetU8(dev::kDataType, 8);
    link.dt[0] = 5;
    link.dt[2] = link.dt[3] = 0xFFFF; // past the item's own two words
    link.reads.clear();
    EXPECT_EQ(Poll(0)[0], L"5");
    EXPECT_EQ(link.reads[0], std::make_pair(0, 2));
}

// The system group lists fixed registers read by ReadMonitorValues, never by a data-word read.
TEST_F(MonitorPollTest, SystemRegisters) {
    link.system.Dt90150 = 0x1A2B0011;
    link.system.Dt90200 = 1;
    link.system.Dt90202 = 2;
    MonitorModel model(blocks->files, 932);
    model.FillGroup(kMonitorSystemGroup, *blocks);
    ASSERT_EQ(model.Rows().size(), 48u);
    model.Poll(link);
    auto valueOf = [&](int number) {
        for (const MonitorRow& row : model.Rows())
            if (row.number == number)
                return row.cells[kMonitorValueColumn];
        return std::wstring(L"no row");
    };
    // Dt90150 is shown as two hex rows, the low half at 90150 and the high half at 90151.
    EXPECT_EQ(valueOf(90150), L"0011");
    EXPECT_EQ(valueOf(90151), L"1A2B");
    // Row 90200 shows Dt90202 as the high 32 bits over Dt90200: 2×4294967296 + 1 = 8589934593.
    EXPECT_EQ(valueOf(90200), L"8589934593");
    EXPECT_EQ(model.Rows()[33].cells[1], ResString(60150));
    EXPECT_TRUE(link.reads.empty());
    link.systemFails = true;
    model.Poll(link);
    // A failed system read clears the values and closes the session, as a failed data read does.
    EXPECT_EQ(valueOf(90150), kNoValue);
    EXPECT_EQ(link.closes, 1);
}

} // namespace
} // namespace qv
