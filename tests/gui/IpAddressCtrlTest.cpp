// The four-field IPv4 entry: its number and byte forms, what it refuses, and
// real typing with the dot moving on and stray characters kept out.
#include <gtest/gtest.h>

#include "tests/gui/DisplayInput.h"
#include <wx/frame.h>
#include <wx/textctrl.h>

#include "tests/gui/PumpUntil.h"
#include "ui/IpAddressCtrl.h"

namespace qv {
namespace {

// Each test builds a fresh frame holding one control, and SetUp waits until the frame is shown so
// typed keys can reach it.
class IpAddressCtrlTest : public ::testing::Test {
protected:
    wxFrame* frame = nullptr;
    IpAddressCtrl* ip = nullptr;

    void SetUp() override {
        frame = new wxFrame(nullptr, wxID_ANY, "ip", wxPoint(0, 0), wxSize(300, 100));
        ip = new IpAddressCtrl(frame);
        ASSERT_TRUE(test::AwaitShown(frame));
    }
    void TearDown() override {
        // Destroy is deferred, so pending events run until the frame is gone before the next test.
        frame->Destroy();
        test::RunPendingEvents();
    }
    // ChangeValue fills each field directly, bypassing the typing filter.
    void SetFields(const char* a, const char* b, const char* c, const char* d) {
        const char* texts[] = {a, b, c, d};
        for (int i = 0; i < 4; ++i)
            ip->Field(i)->ChangeValue(texts[i]);
    }
};

TEST_F(IpAddressCtrlTest, NumberAndBytesKeepTheFirstOctetFirst) {
    // Field 0 takes the high byte: 0xC0A80114 shows 192 first and 20 last, and GetOctets keeps
    // that order.
    ip->SetAddress(0xC0A80114);
    EXPECT_EQ(ip->Field(0)->GetValue(), "192");
    EXPECT_EQ(ip->Field(3)->GetValue(), "20");
    uint8_t bytes[4] = {};
    ASSERT_TRUE(ip->GetOctets(bytes));
    EXPECT_EQ(bytes[0], 192);
    EXPECT_EQ(bytes[3], 20);

    // The reverse way, octets {255, 255, 255, 0} read back as 0xFFFFFF00.
    const uint8_t mask[4] = {255, 255, 255, 0};
    ip->SetOctets(mask);
    uint32_t address = 0;
    ASSERT_TRUE(ip->GetAddress(address));
    EXPECT_EQ(address, 0xFFFFFF00u);
}

TEST_F(IpAddressCtrlTest, AnEmptyOrTooLargeFieldIsNoAddress) {
    struct Case {
        const char* fields[4];
        int invalid;
    };
    // invalid is the index of the first bad field, or -1 when all four are valid; all zeros is a
    // valid address.
    const Case cases[] = {
        {{"10", "0", "0", "1"}, -1}, {{"", "0", "0", "1"}, 0},   {{"10", "256", "0", "1"}, 1},
        {{"10", "0", "0", ""}, 3},   {{"0", "0", "0", "0"}, -1},
    };
    for (const Case& c : cases) {
        SetFields(c.fields[0], c.fields[1], c.fields[2], c.fields[3]);
        EXPECT_EQ(ip->InvalidField(), c.invalid) << c.fields[0] << "." << c.fields[1];
        // The sentinel checks that a refused address leaves the output untouched.
        uint32_t address = 0x12345678;
        EXPECT_EQ(ip->GetAddress(address), c.invalid < 0);
        if (c.invalid >= 0) {
            EXPECT_EQ(address, 0x12345678u);
        }
    }
    // The last case left zeros in every field, which is not blank.
    EXPECT_FALSE(ip->IsBlank());
    ip->ClearAddress();
    EXPECT_TRUE(ip->IsBlank());
}

TEST_F(IpAddressCtrlTest, TypingMovesOnAtDotsAndKeepsOnlyDigits) {
    ASSERT_TRUE(test::FocusControl(ip->Field(0)));
    test::DisplayInput sim;
    // The x and a must be dropped and each dot must move on, so the fields end as 192, 168, 1 and
    // 20.
    sim.Text("1x92.168.1.2a0");
    ASSERT_TRUE(test::PumpUntil([&] { return ip->Field(3)->GetValue() == "20"; }))
        << ip->Field(3)->GetValue();
    uint32_t address = 0;
    ASSERT_TRUE(ip->GetAddress(address));
    EXPECT_EQ(address, 0xC0A80114u);
}

TEST_F(IpAddressCtrlTest, DisabledMeansEveryFieldDisabled) {
    ip->Enable(false);
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(ip->Field(i)->IsEnabled());
    ip->Enable(true);
    EXPECT_TRUE(ip->Field(2)->IsEnabled());
}

} // namespace
} // namespace qv
