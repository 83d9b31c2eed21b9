// The device editor's contact, power-meter and series pages in real windows:
// labels in every language, devices stored through the editor and found in
// the document, and a Tab walk through the pages.
#include <gtest/gtest.h>

#include "tests/gui/AccessKeys.h"
#include "tests/gui/DisplayInput.h"
#include <wx/button.h>

#include "editors/devices/PlcContactModel.h"
#include "editors/devices/PlcContactPage.h"
#include "editors/devices/PowerMeterPage.h"
#include "editors/devices/SeriesPage.h"
#include "tests/gui/DeviceEditorFixture.h"

namespace qv {
namespace {

using test::Choose;
using test::Click;
using test::FakeListPage;
using test::NameOf;

// These are positions in the editor's TypeBox; entry 0, together with kind 0, is what ContactPage
// picks.
constexpr int kTypeEntryPowerMeter = 1;
constexpr int kTypeEntrySeriesA = 2;
constexpr int kTypeEntrySeriesB = 3;

class DeviceTypePagesTest : public test::DeviceEditorFixture {
protected:
    // Choosing type entry 0 and kind 0 makes the editor show the contact page; the result is null
    // if the editor shows a page of another class.
    CDevSet_PLCContact* ContactPage(CDevSetDlg& editor) {
        Choose(editor.TypeBox, 0);
        Choose(editor.KindBox, 0);
        return dynamic_cast<CDevSet_PLCContact*>(editor.Page);
    }
    const DeviceRecord* Stored(int number) {
        // FindDeviceRecord gives a negative index when no record matches, which is turned into
        // null here.
        const int at = CQuorvelDoc::FindDeviceRecord(Doc().Blocks().devices, 1, number, 0);
        return at < 0 ? nullptr : &Doc().Blocks().devices[static_cast<size_t>(at)];
    }
};

class DeviceTypePagesLanguageTest : public DeviceTypePagesTest,
                                    public ::testing::WithParamInterface<int> {};

TEST_P(DeviceTypePagesLanguageTest, EveryPageFitsItsLabels) {
    const int language = GetParam();
    test::ScopedGuiLanguage scoped(language);
    FakeListPage page(Doc().Blocks().devices);
    auto editor = Open(page, 0);
    const std::string lang = ", language " + std::to_string(language);
    // Port 2 addresses by function code, so the contact page shows its code label.
    ASSERT_NE(ContactPage(*editor), nullptr);
    // The labels are measured only after the editor is shown.
    ASSERT_TRUE(test::AwaitShown(editor.get()));
    test::ExpectLabelsFit(editor.get(), "contact page" + lang);
    test::ExpectAccessKeys(editor.get(), language, "contact page" + lang);
    // Each type entry replaces the editor's page, so the page is checked for being non-null and
    // shown again before its labels are measured.
    for (int entry : {kTypeEntryPowerMeter, kTypeEntrySeriesA, kTypeEntrySeriesB}) {
        Choose(editor->TypeBox, entry);
        ASSERT_NE(editor->Page, nullptr) << entry;
        ASSERT_TRUE(test::AwaitShown(editor.get()));
        test::ExpectLabelsFit(editor.get(), "type entry " + std::to_string(entry) + lang);
        test::ExpectAccessKeys(editor.get(), language,
                               "type entry " + std::to_string(entry) + lang);
    }
    // The editor's own buttons and access keys are checked once, after every page has been shown.
    test::ExpectButtonsInLanguage(editor.get(), language, "device editor" + lang);
    test::ExpectAccessKeys(editor.get(), language, "device editor" + lang);
}

INSTANTIATE_TEST_SUITE_P(Languages, DeviceTypePagesLanguageTest,
                         ::testing::ValuesIn(test::kGuiLanguages), test::GuiLanguageName);

TEST_F(DeviceTypePagesTest, PowerMeterAndContactDevicesAreStoredInTheDocument) {
    FakeListPage page(Doc().Blocks().devices);
    auto editor = Open(page, 0);
    editor->NameEdit->SetValue("Meter");
    Choose(editor->TypeBox, kTypeEntryPowerMeter);
    auto* meter = dynamic_cast<CDevSet_Pelm*>(editor->Page);
    ASSERT_NE(meter, nullptr);
    // A new device's power-meter page starts with kind 0.
    EXPECT_EQ(meter->KindBox->GetSelection(), 0);
    Choose(meter->KindBox, 1);
    // OK stores the editor's first device as number 1, so Stored(1) finds it.
    Click(editor.get(), wxID_OK);
    const DeviceRecord* stored = Stored(1);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(NameOf(*stored), "Meter");
    EXPECT_EQ(stored->U8(dev::kDeviceType), kDevicePowerMeter);
    EXPECT_EQ(stored->U8(dev::kMeterKind), 1);
    // Opened again, the page shows what was stored.
    editor->MoveTo(1);
    // The page pointer is taken again after the move instead of reusing the earlier one.
    meter = dynamic_cast<CDevSet_Pelm*>(editor->Page);
    ASSERT_NE(meter, nullptr);
    EXPECT_EQ(meter->KindBox->GetSelection(), 1);

    // A contact on port 1, which uses the area protocol.
    editor->MoveTo(2);
    editor->NameEdit->SetValue("Door");
    Choose(editor->PortBox, 1);
    CDevSet_PLCContact* contact = ContactPage(*editor);
    ASSERT_NE(contact, nullptr);
    // Port 1 uses the area protocol, so the code label stays hidden, the area and address start at
    // X and 0, and the option and type boxes are disabled.
    EXPECT_FALSE(contact->CodeLabel->IsShown());
    EXPECT_EQ(contact->AreaBox->GetStringSelection(), "X");
    EXPECT_EQ(contact->AddressEdit->GetValue(), "0");
    EXPECT_FALSE(contact->OptionBox->IsEnabled());
    EXPECT_FALSE(contact->TypeBox->IsEnabled());
    // Area index 2 is stored as area 2, shown as R below.
    Choose(contact->AreaBox, 2);
    // Only kContactModeWithOption enables the option box.
    Choose(contact->ModeBox, kContactModeWithOption);
    EXPECT_TRUE(contact->OptionBox->IsEnabled());
    Choose(contact->OptionBox, 1);
    contact->UnitEdit->SetValue("s");

    // A bit digit past F is refused with the focus on the area.
    contact->AddressEdit->SetValue("1G");
    // This copy of the table shows that a refused OK stores nothing.
    const DeviceTable before = Doc().Blocks().devices;
    test::DialogScript script;
    // The script answers the one expected message with OK.
    script.ThenEnd(wxID_OK);
    Click(editor.get(), wxID_OK);
    EXPECT_EQ(script.messages.size(), 1u);
    EXPECT_EQ(Doc().Blocks().devices, before);
    // After the refusal, focus goes to the area box, not to the address edit.
    EXPECT_TRUE(test::PumpUntil([&] { return wxWindow::FindFocus() == contact->AreaBox; }));

    // The address is read as hex, so "1F" is 1 * 16 + 15 = 31, as checked below.
    contact->AddressEdit->SetValue("1F");
    Click(editor.get(), wxID_OK);
    // The count stays at 1, so this OK raised no new message.
    EXPECT_EQ(script.messages.size(), 1u);
    stored = Stored(2);
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(NameOf(*stored), "Door");
    EXPECT_EQ(stored->U8(dev::kPort), 1);
    EXPECT_EQ(stored->U8(dev::kDeviceType), kDevicePlc);
    EXPECT_EQ(stored->U8(dev::kIsRegister), 0);
    EXPECT_EQ(stored->U8(dev::kArea), 2); // R
    EXPECT_EQ(stored->U32(dev::kAddress), 31u);
    EXPECT_EQ(stored->U8(dev::kMode), kContactModeWithOption);
    EXPECT_EQ(stored->U8(dev::kContactOption), 1);
    EXPECT_EQ(stored->U8(dev::kDataType), kContactDataType);
    // The fake list page's table must end up equal to the document's table.
    EXPECT_EQ(*page.table, Doc().Blocks().devices);
    // Storing device 2 must leave device 1 and its meter kind in place.
    ASSERT_NE(Stored(1), nullptr) << "the power meter is still there";
    EXPECT_EQ(Stored(1)->U8(dev::kMeterKind), 1);
}

// A real Tab from the area box walks the contact page's enabled fields in
// their order and goes on to the editor's buttons; the power-meter page's box
// is reached from the station button.
TEST_F(DeviceTypePagesTest, TabWalksThePagesInOrder) {
    FakeListPage page(Doc().Blocks().devices);
    auto editor = Open(page, 0);
    ASSERT_TRUE(test::ActivateWindow(editor.get()));
    test::DisplayInput keys;
    // Focuses start, then presses Tab steps times, waiting up to 1000 ms each time for focus to
    // move, and records each control it lands on; the result has steps + 1 entries, or only start
    // if it could not be focused.
    auto walk = [&](wxWindow* start, size_t steps) {
        std::vector<wxWindow*> seen{start};
        if (!test::FocusControl(start))
            return seen;
        for (size_t i = 0; i < steps; ++i) {
            wxWindow* from = seen.back();
            keys.Char(WXK_TAB);
            wxWindow* now = nullptr;
            test::PumpUntil(
                [&] {
                    now = test::FocusedControl(editor.get());
                    return now && now != from;
                },
                1000);
            seen.push_back(now);
        }
        return seen;
    };

    // The platform puts OK or Cancel first among the dialog's buttons.
    auto isMainButton = [&](wxWindow* w) {
        return w && (w == editor->FindWindow(wxID_OK) || w == editor->FindWindow(wxID_CANCEL));
    };
    CDevSet_PLCContact* contact = ContactPage(*editor);
    ASSERT_NE(contact, nullptr);
    // In the default mode the option box is disabled, as checked in the storing test, so four Tabs
    // go area, address, mode, unit and then to a main button.
    std::vector<wxWindow*> seen = walk(contact->AreaBox, 4);
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_TRUE(isMainButton(seen.back()));
    seen.pop_back();
    EXPECT_EQ(seen, (std::vector<wxWindow*>{contact->AreaBox, contact->AddressEdit,
                                            contact->ModeBox, contact->UnitEdit}))
        << "the time unit is skipped while disabled";
    // With the option mode, the option box comes between the mode box and the unit edit.
    Choose(contact->ModeBox, kContactModeWithOption);
    EXPECT_EQ(walk(contact->ModeBox, 2),
              (std::vector<wxWindow*>{contact->ModeBox, contact->OptionBox, contact->UnitEdit}));

    Choose(editor->TypeBox, kTypeEntryPowerMeter);
    auto* meter = dynamic_cast<CDevSet_Pelm*>(editor->Page);
    ASSERT_NE(meter, nullptr);
    // On the power-meter page, one Tab from the station button reaches the kind box, and the next
    // one reaches a main button.
    seen = walk(editor->StationButton, 2);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[1], meter->KindBox);
    EXPECT_TRUE(isMainButton(seen[2]));
}

} // namespace
} // namespace qv
