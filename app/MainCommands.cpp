// The main window's commands and their enabled and checked states.
#include <algorithm>
#include <wx/ribbon/art.h>
#include <wx/ribbon/bar.h>
#include <wx/ribbon/buttonbar.h>
#include <wx/statusbr.h>

#include "app/AboutDlg.h"
#include "app/MainFrame.h"
#include "app/QuorvelApp.h"
#include "app/RibbonBar.h"
#include "app/RibbonStyles.h"
#include "app/UnitToolCommands.h"
#include "document/CommandIds.h"
#include "editors/PortSettingsDlg.h"
#include "editors/config/ConfigSetDlg.h"
#include "editors/devices/DeviceListPage.h"
#include "editors/lan/LanSetDlg.h"
#include "editors/pmwizard/PowerMeterWizardDlg.h"
#include "editors/triggers/TriggerListDlg.h"
#include "editors/wizard/WizardDlg.h"
#include "online/ConnectionDlg.h"
#include "online/FtpClientDlg.h"
#include "online/MonitorWnd.h"
#include "online/PasswordDlg.h"
#include "online/StatusWnd.h"
#include "ui/PageBase.h"
#include "ui/ProfileMessage.h"
#include "view/QuorvelView.h"

namespace qv {

namespace {

// A half-open range: kRecentFileCount ids beginning at kRecentFile1, the first id included and
// kRecentFile1 + kRecentFileCount excluded.
bool IsRecentFile(int id) {
    return id >= cmd::kRecentFile1 && id < cmd::kRecentFile1 + cmd::kRecentFileCount;
}

// The file and application commands of the menus and the tools.
const int kFileCommands[] = {cmd::kFileNew,          cmd::kFileOpen,       cmd::kFileSave,
                             cmd::kFileSaveAs,       cmd::kFilePrint,      cmd::kFilePrintDirect,
                             cmd::kFilePrintPreview, cmd::kFilePrintSetup, cmd::kFileClose,
                             cmd::kAppExit,          cmd::kAppAbout};

} // namespace

// The order is the file commands, then the ribbon buttons in ascending id (the map's order), then
// every look id. Nothing removes an id that appears in more than one of these lists.
std::vector<int> CMainFrame::AllCommands() const {
    std::vector<int> ids(std::begin(kFileCommands), std::end(kFileCommands));
    for (const auto& entry : ribbonButtons_)
        ids.push_back(entry.first);
    for (int id = cmd::kLookFirst; id <= cmd::kLookLast; ++id)
        ids.push_back(id);
    return ids;
}

// Every command starts enabled and unchecked, and only the ids listed below change that. A look id
// is checked only when it equals appLook, so just one style shows as chosen. A recent-file id is
// enabled only when its offset falls inside the history: offset 2 needs at least three stored
// paths.
CommandState CMainFrame::StateOf(int id) const {
    CommandState s;
    s.enabled = true;
    if (id >= cmd::kLookFirst && id <= cmd::kLookLast)
        s.checked = id == appLook;
    else if (id == cmd::kViewCaptionBar)
        s.checked = CaptionBarShown();
    else if (id == cmd::kViewTreePane)
        s.checked = TreePaneShown();
    else if (id == cmd::kViewStatusBar)
        s.checked = GetStatusBar() && GetStatusBar()->IsShown();
    else if (id == cmd::kEditSelectAll)
        s.enabled = view_->GetCurrentTab() == 0;
    else if (id == cmd::kEditCopy || id == cmd::kEditCut)
        s.enabled = ShownDeviceList() != nullptr && ShownDeviceList()->CanCopy();
    else if (id == cmd::kEditPaste)
        s.enabled = ShownDeviceList() != nullptr && view_->copiedRowCount > 0;
    else if (IsRecentFile(id))
        s.enabled =
            static_cast<size_t>(id - cmd::kRecentFile1) < wxGetApp().Recent().Paths().size();
    return s;
}

// The state is checked again here, so a disabled command does nothing whether it came from a menu,
// a tool, the ribbon or a key tip. Recent files and looks return early, so they skip the
// UpdateRibbonStates call at the end.
void CMainFrame::RunCommand(int id) {
    if (!StateOf(id).enabled)
        return;
    if (IsRecentFile(id)) {
        wxGetApp().OpenRecentFile(static_cast<size_t>(id - cmd::kRecentFile1));
        return;
    }
    if (id >= cmd::kLookFirst && id <= cmd::kLookLast) {
        ApplyLook(id);
        // ApplyLook writes the new look to the profile; this flushes that write.
        FlushProfileOrSay(wxGetApp().Profile());
        return;
    }
    switch (id) {
    case cmd::kFileNew:
        view_->OnFileNew();
        break;
    case cmd::kFileOpen:
        view_->OnFileOpen();
        break;
    case cmd::kFileSave:
        view_->OnFileSave();
        break;
    case cmd::kFileSaveAs:
        view_->OnFileSaveAs();
        break;
    // Close and Exit both run the shut-down sequence with its save question.
    case cmd::kFileClose:
    case cmd::kAppExit:
        Close();
        break;
    case cmd::kAppAbout: {
        CAboutDlg about(this, wxGetApp().ownerText, wxGetApp().organizationText);
        about.ShowModal();
        break;
    }
    case cmd::kViewCaptionBar:
        ToggleCaptionBar();
        break;
    case cmd::kViewTreePane:
        ToggleTreePane();
        break;
    case cmd::kViewStatusBar:
        // The size event makes the frame lay out its client area again, with or without the bar.
        GetStatusBar()->Show(!GetStatusBar()->IsShown());
        SendSizeEvent();
        break;
    case cmd::kReadFromUnit:
        // The read replaces the settings, so unsaved changes are asked about
        // first, before the link is chosen. It does not renew the saved
        // snapshot: the read settings count as changed.
        view_->StoreUnitNamePage();
        if (!view_->AskSaveChanges())
            break;
        // The page is refreshed only when the read went through; a cancelled dialog leaves the
        // page as it was.
        if (RunConnectionDialog(this, ConnectionAction::Read, *wxGetApp().Document()))
            view_->RefreshPage(wxGetApp().Document()->currentItem);
        break;
    case cmd::kWriteToUnit:
        view_->StoreUnitNamePage();
        RunConnectionDialog(this, ConnectionAction::Write, *wxGetApp().Document());
        break;
    case cmd::kRunProgramMode:
        RunProgramModeCommand(this, *wxGetApp().Document());
        break;
    case cmd::kClearUnit:
        ClearUnitCommand(this, *wxGetApp().Document());
        break;
    case cmd::kFirmwareUpdate:
        FirmwareUpdateCommand(this, *wxGetApp().Document());
        break;
    case cmd::kUnitPassword: {
        CPasswordDlg password(this, *wxGetApp().Document());
        password.ShowModal();
        break;
    }
    case cmd::kPortSettings:
        // The unit block holds the unit's name too: a name typed on its page is
        // stored first so the dialog's copy does not drop it. A changed
        // protocol removes devices, data sets and triggers the page may show.
        view_->StoreUnitNamePage();
        if (RunPortSettingsDialog(this, *wxGetApp().Document()))
            view_->RefreshPage(wxGetApp().Document()->currentItem);
        break;
    case cmd::kConfigSettings:
        // The page is refreshed whatever the dialog returned.
        RunConfigSettingsDialog(this, *wxGetApp().Document());
        view_->RefreshPage(wxGetApp().Document()->currentItem);
        break;
    case cmd::kLanSettings:
        if (RunLanSettingsDialog(this, *wxGetApp().Document(), kLanPageIp))
            view_->RefreshPage(wxGetApp().Document()->currentItem);
        break;
    case cmd::kSettingsWizard: {
        // The wizard resets the settings: a cancelled run gets them back.
        CQuorvelDoc& doc = *wxGetApp().Document();
        // The snapshot must be taken before the wizard runs, because RestoreSnapshot below brings
        // back exactly that state.
        doc.TakeSnapshot(kSnapshotUndo);
        if (RunSettingsWizard(this, doc, kWizardOnOpenDocument)) {
            // When the wizard asks for a write, the connection dialog sends the new settings
            // before the page is refreshed.
            if (doc.writeRequested)
                RunConnectionDialog(nullptr, ConnectionAction::Write, doc);
            view_->RefreshPage(doc.currentItem);
        } else {
            doc.RestoreSnapshot();
        }
        break;
    }
    case cmd::kPowerMeterWizard: {
        // The wizard changes the document only on its OK.
        CQuorvelDoc& doc = *wxGetApp().Document();
        if (RunPowerMeterWizard(this, doc, 1)) {
            if (doc.writeRequested)
                RunConnectionDialog(nullptr, ConnectionAction::Write, doc);
            view_->RefreshPage(doc.currentItem);
        }
        break;
    }
    case cmd::kFtpClient:
        RunFileBrowserCommand(this, *wxGetApp().Document());
        break;
    case cmd::kFilePrint:
    case cmd::kFilePrintDirect:
        // The same handler serves both commands: only kFilePrint passes true.
        view_->OnFilePrint(id == cmd::kFilePrint);
        break;
    case cmd::kFilePrintPreview:
        view_->OnFilePrintPreview();
        break;
    case cmd::kFilePrintSetup:
        view_->OnFilePageSetup();
        break;
    case cmd::kUnitStatus:
        RunStatusWindow(this, *wxGetApp().Document());
        break;
    case cmd::kMonitor:
        RunMonitorWindow(this, *wxGetApp().Document());
        break;
    case cmd::kTriggerSelect:
        RunTriggerList(this, *wxGetApp().Document());
        view_->RefreshPage(wxGetApp().Document()->currentItem);
        break;
    case cmd::kEditCopy:
    case cmd::kEditCut:
    case cmd::kEditPaste:
    case cmd::kEditSelectAll:
        RunEditCommand(id);
        break;
    default:
        break;
    }
    // Commands run from the switch update the ribbon at once instead of waiting for the next idle
    // event, so a toggled check or a newly disabled button shows immediately.
    UpdateRibbonStates();
}

// The edit commands act on the device list while it is the shown tab.
CDeviceSetPage* CMainFrame::ShownDeviceList() const {
    // Null unless the device-list page is shown on its first tab. The dynamic_cast can still yield
    // null if the shown page is of another type.
    if (view_->PageMode() != kPageDeviceList || view_->GetCurrentTab() != 0)
        return nullptr;
    return dynamic_cast<CDeviceSetPage*>(view_->ShownPage());
}

// Without a device list, only Select All on the first tab reaches a CPageBase page; copy, cut and
// paste then do nothing.
void CMainFrame::RunEditCommand(int id) {
    CDeviceSetPage* page = ShownDeviceList();
    if (!page) {
        // The other list pages only check every row.
        if (auto* list = dynamic_cast<CPageBase*>(view_->ShownPage());
            list && id == cmd::kEditSelectAll && view_->GetCurrentTab() == 0)
            list->OnSelectAll();
        return;
    }
    switch (id) {
    case cmd::kEditCopy:
        page->CopyRows(false);
        break;
    case cmd::kEditCut:
        page->CutRows();
        break;
    case cmd::kEditPaste:
        page->PasteRows();
        break;
    case cmd::kEditSelectAll:
        page->SelectAllRows();
        break;
    default:
        break;
    }
}

// The same sets that AllCommands lists, plus the recent-file range, which AllCommands leaves out.
bool CMainFrame::IsCommand(int id) const {
    return IsRecentFile(id) || ribbonButtons_.count(id) ||
           (id >= cmd::kLookFirst && id <= cmd::kLookLast) ||
           std::find(std::begin(kFileCommands), std::end(kFileCommands), id) !=
               std::end(kFileCommands);
}

// Menu ids are mapped to command ids first. Ids that are not commands are skipped on, so other
// handlers still receive them.
void CMainFrame::OnCommand(wxCommandEvent& event) {
    const int id = cmd::CommandOfMenuId(event.GetId());
    if (IsCommand(id))
        RunCommand(id);
    else
        event.Skip();
}

// Only the commands are ours to enable: a sub-menu's own item (the recent
// files) and the menus' headings keep the state they were given.
void CMainFrame::OnUpdateUi(wxUpdateUIEvent& event) {
    // Unknown ids are skipped and keep whatever state they were given elsewhere.
    const int id = cmd::CommandOfMenuId(event.GetId());
    if (!IsCommand(id)) {
        event.Skip();
        return;
    }
    const CommandState s = StateOf(id);
    event.Enable(s.enabled);
    // Look items always receive their check, so the current style stays marked; other items are
    // checked only when the event asks for it.
    if (event.GetSetChecked() || (id >= cmd::kLookFirst && id <= cmd::kLookLast))
        event.Check(s.checked);
}

// This also runs on every idle event. A disabled button gets its faded icons before EnableButton,
// so the faded bitmaps are ready when the button is drawn as disabled.
void CMainFrame::UpdateRibbonStates() {
    for (const auto& [id, bar] : ribbonButtons_) {
        const CommandState s = StateOf(id);
        if (!s.enabled)
            FadeRibbonIcons(id);
        bar->EnableButton(id, s.enabled);
        bar->ToggleButton(id, s.checked);
    }
}

// Visual styles: the ribbon's art and colours.
void CMainFrame::ApplyLook(int id) {
    // The order matters: the new art supplies the colour the icons are remade against, and Realize
    // then lays out the ribbon with the new art and icons. Storing the look in the profile keeps
    // it for the next start.
    appLook = id;
    const wxColour back = SetRibbonArt(id);
    UpdateRibbonIcons(back);
    ribbon_->Realize();
    Refresh();
    wxGetApp().Profile().WriteNumber("Workspace", "ApplicationLook", static_cast<uint32_t>(id));
}

// The fade colour is read from the art before SetArtProvider hands the art to the ribbon.
wxColour CMainFrame::SetRibbonArt(int id) {
    wxRibbonArtProvider* art = MakeRibbonArt(id);
    const wxColour back = DisabledBackground(*art);
    ribbon_->SetArtProvider(art);
    return back;
}

} // namespace qv
