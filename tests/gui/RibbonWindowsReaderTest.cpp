// The windows the ribbon opens without the unit, as a screen reader hears
// them in each language: each opened by its command as a user opens it, every
// page, category and tab walked (tests/gui/accessible_walk.py), and the
// dialogs those open in turn. Runs beside an accessibility bus of its own
// (tests/gui/with_at_bus.sh).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <wx/button.h>
#include <wx/choice.h>
#include <wx/listbox.h>
#include <wx/notebook.h>

#include "app/MainFrame.h"
#include "document/CommandIds.h"
#include "editors/PortSettingsDlg.h"
#include "editors/config/ConfigErrDlg.h"
#include "editors/config/ConfigPortDlg.h"
#include "editors/config/ConfigSetDlg.h"
#include "editors/config/ConfigTimeDlg.h"
#include "editors/config/ConfigUserDlg.h"
#include "editors/lan/LanFtpPage.h"
#include "editors/lan/LanMailModel.h"
#include "editors/lan/LanMailPage.h"
#include "editors/lan/LanSetDlg.h"
#include "editors/pmwizard/PowerMeterWizardDlg.h"
#include "editors/pmwizard/UnitTypeDlg.h"
#include "editors/pmwizard/UnitTypeModel.h"
#include "editors/triggers/TriggerListDlg.h"
#include "tests/gui/PumpUntil.h"
#include "tests/gui/ReaderFixture.h"
#include "tests/gui/ReaderWalk.h"
#include "view/ReportPreviewFrame.h"

namespace qv {
namespace {

class RibbonWindowsAccessibleWindowsTest : public test::ReaderFixture {
protected:
    using Step = std::function<void(wxDialog*)>;

    void ExpectHeard(wxTopLevelWindow* top, const std::string& what,
                     std::vector<std::string> extra = {}) {
        test::AwaitShown(top);
        // The reader finds the window by its title: one it opened over another
        // of the same title would leave the user unsure where they are.
        for (wxWindow* other : wxTopLevelWindows) {
            if (other != top && other->IsShown()) {
                EXPECT_NE(other->GetLabel(), top->GetTitle()) << what;
            }
        }
        const test::ReaderRun walk = test::WalkForReader(top, extra);
        EXPECT_EQ(walk.status, 0) << what << " in language " << GetParam() << ":\n" << walk.report;
    }

    // The next dialog that opens shows; `step` runs in it, then it closes as
    // its Cancel does.
    void ThenWalk(Step step) {
        script_.Then([step](wxDialog* dialog) {
            dialog->CallAfter([step, dialog] {
                step(dialog);
                dialog->EndModal(wxID_CANCEL);
            });
            return wxID_NONE;
        });
    }
    // The command as the ribbon runs it; every dialog asked for opened.
    void Run(int command) {
        app.MainFrame()->RunCommand(command);
        EXPECT_EQ(script_.Pending(), 0u) << "command " << command;
    }

    test::DialogScript script_;
};

TEST_P(RibbonWindowsAccessibleWindowsTest, PowerMeterWizardAndItsUnitTypes) {
    ThenWalk([this](wxDialog* dialog) {
        auto* wizard = dynamic_cast<CZuzPelmDlg*>(dialog);
        ASSERT_NE(wizard, nullptr);
        ExpectHeard(wizard, "the power-meter wizard");
        wizard->RunUnitType(1);
    });
    // The unit type shows the points of a station or, for a channel unit, its
    // channels.
    ThenWalk([this](wxDialog* dialog) {
        auto* types = dynamic_cast<CUnitTypeDlg*>(dialog);
        ASSERT_NE(types, nullptr);
        for (int type : {kUnit32Points, kUnitChannels}) {
            test::Choose(types->TypeBox, type);
            ExpectHeard(types, "the unit type, type " + std::to_string(type));
        }
    });
    Run(cmd::kPowerMeterWizard);
}

TEST_P(RibbonWindowsAccessibleWindowsTest, LanSettingsEveryCategory) {
    ThenWalk([this](wxDialog* dialog) {
        auto* lan = dynamic_cast<CLANSetDlg*>(dialog);
        ASSERT_NE(lan, nullptr);
        for (int category : {kLanPageIp, kLanPageMail, kLanPageFtp}) {
            lan->CategoryList->SetSelection(category);
            lan->OnSelchangeCategory();
            ExpectHeard(lan, "LAN settings, category " + std::to_string(category));
            // The fields a choice shows in place of others: a server by its
            // address, the account and the POP server of an authentication.
            // The page then goes back as it was, for the next to take over.
            if (auto* mail = dynamic_cast<CMailSetDlg*>(lan->ShownPage())) {
                const int before = mail->AuthList->GetSelection();
                for (int auth = 0; auth < static_cast<int>(mail->AuthList->GetCount()); ++auth)
                    if (MailAuthUsesAccount(auth) && MailAuthUsesPop(auth))
                        test::Choose(mail->AuthList, auth);
                for (wxCheckBox* box : {mail->SmtpByIp, mail->PopByIp})
                    test::Check(box, !box->GetValue());
                ExpectHeard(lan, "LAN settings, the mail server's other fields");
                for (wxCheckBox* box : {mail->SmtpByIp, mail->PopByIp})
                    test::Check(box, !box->GetValue());
                test::Choose(mail->AuthList, before);
            }
            if (auto* ftp = dynamic_cast<CFTPSetDlg*>(lan->ShownPage())) {
                test::Check(ftp->ByIp, !ftp->ByIp->GetValue());
                ExpectHeard(lan, "LAN settings, the FTP server's other field");
                test::Check(ftp->ByIp, !ftp->ByIp->GetValue());
            }
        }
    });
    Run(cmd::kLanSettings);
}

TEST_P(RibbonWindowsAccessibleWindowsTest, PortSettingsEveryPort) {
    ThenWalk([this](wxDialog* dialog) {
        auto* ports = dynamic_cast<CComSetDlg*>(dialog);
        ASSERT_NE(ports, nullptr);
        for (size_t tab = 0; tab < ports->PortTabs->GetPageCount(); ++tab) {
            ports->PortTabs->SetSelection(tab);
            ExpectHeard(ports, "port settings, port " + std::to_string(tab + 1));
        }
    });
    Run(cmd::kPortSettings);
}

TEST_P(RibbonWindowsAccessibleWindowsTest, TriggerListAndTheEditorItOpens) {
    ThenWalk([this](wxDialog* dialog) {
        auto* list = dynamic_cast<CTrigselDlg*>(dialog);
        ASSERT_NE(list, nullptr);
        ExpectHeard(list, "the trigger list");
        list->EditRow(0);
    });
    ThenWalk([this](wxDialog* dialog) { ExpectHeard(dialog, "the trigger editor from the list"); });
    Run(cmd::kTriggerSelect);
}

TEST_P(RibbonWindowsAccessibleWindowsTest, SystemSettingsEveryCategoryAndTheDialogsItOpens) {
    ThenWalk([this](wxDialog* dialog) {
        auto* settings = dynamic_cast<CConfigSetDlg*>(dialog);
        ASSERT_NE(settings, nullptr);
        for (int category = kCategoryFile; category < kCategoryCount; ++category) {
            settings->CategoryList->SetSelection(category);
            settings->OnSelchangeCategory();
            ExpectHeard(settings, "system settings, category " + std::to_string(category));
            // The dialogs its panes open: a recipient's editor from both
            // recipient lists, the ports' advanced settings, the trigger
            // chooser of the time pane.
            if (auto* errors = dynamic_cast<CConfigErrDlg*>(settings->Pane))
                errors->EditRecipient(0);
            if (auto* users = dynamic_cast<CConfigUserDlg*>(settings->Pane))
                users->EditRecipient(1);
            if (auto* port = dynamic_cast<CConfigPortDlg*>(settings->Pane))
                test::Click(port, port->AdvancedButton->GetId());
            if (auto* time = dynamic_cast<CConfigTimeDlg*>(settings->Pane)) {
                test::Click(time, time->ChooseTriggerButton->GetId());
                test::Check(time->ByAddressCheck, !time->ByAddressCheck->GetValue());
                ExpectHeard(settings, "system settings, the time server's other field");
                test::Check(time->ByAddressCheck, !time->ByAddressCheck->GetValue());
            }
        }
    });
    ThenWalk([this](wxDialog* dialog) {
        ExpectHeard(dialog, "the recipient editor from the error pane");
    });
    ThenWalk([this](wxDialog* dialog) { ExpectHeard(dialog, "the advanced port settings"); });
    ThenWalk([this](wxDialog* dialog) { ExpectHeard(dialog, "the trigger chooser"); });
    ThenWalk([this](wxDialog* dialog) {
        ExpectHeard(dialog, "the recipient editor from the recipient pane");
    });
    Run(cmd::kConfigSettings);
}

TEST_P(RibbonWindowsAccessibleWindowsTest, AboutBox) {
    ThenWalk([this](wxDialog* dialog) { ExpectHeard(dialog, "the About box"); });
    Run(cmd::kAppAbout);
}

// The quick-access tools open the toolkit's own file and print dialogs; of
// the program's own, New asks about unsaved changes first.
TEST_P(RibbonWindowsAccessibleWindowsTest, NewAsksAboutUnsavedChangesAloud) {
    Doc().TakeSnapshot(kSnapshotSaved);
    Doc().Blocks().unit.SetU8(unit::PortRecordOffset(0) + portrec::kProtocol, 1);
    ThenWalk([this](wxDialog* dialog) {
        auto* box = dynamic_cast<wxMessageDialogBase*>(dialog);
        ASSERT_NE(box, nullptr);
        ExpectHeard(dialog, "the save question", {"--alert", box->GetMessage().utf8_string()});
    });
    Run(cmd::kFileNew);
}

// The application menu's own windows: the page set-up and the print preview.
TEST_P(RibbonWindowsAccessibleWindowsTest, PageSetUp) {
    ThenWalk([this](wxDialog* dialog) { ExpectHeard(dialog, "the page set-up"); });
    Run(cmd::kFilePrintSetup);
}

TEST_P(RibbonWindowsAccessibleWindowsTest, PrintPreview) {
    Run(cmd::kFilePrintPreview);
    const auto preview = [] {
        for (wxWindow* w : wxTopLevelWindows)
            if (auto* frame = dynamic_cast<CReportPreviewFrame*>(w);
                frame && !frame->IsBeingDeleted())
                return frame;
        return static_cast<CReportPreviewFrame*>(nullptr);
    };
    ASSERT_TRUE(test::PumpUntil([&] { return preview() != nullptr; }));
    ExpectHeard(preview(), "the print preview");
    preview()->Close(true);
    EXPECT_TRUE(test::PumpUntil([&] { return preview() == nullptr; }));
}

INSTANTIATE_TEST_SUITE_P(Languages, RibbonWindowsAccessibleWindowsTest,
                         ::testing::ValuesIn(test::kGuiLanguages), test::GuiLanguageName);

} // namespace
} // namespace qv
