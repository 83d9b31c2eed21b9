/*
 * Lets the user choose between a serial link and a LAN link and keeps that choice in the profile.
 * The constructor builds the controls, loads the stored communication settings into `Form` and
 * shows them through TransferDataToWindow. The Search and LAN settings buttons store the chosen PC
 * address, run a dialog of their own and read the unit address back from the profile. OK copies
 * the controls back into `Form` and hands it to ConnectionModel::Accept, whose answer decides
 * whether the dialog ends, and how.
 */
#include "online/ConnectionDlg.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>

#include <wx/button.h>
#include <wx/choice.h>
#include <wx/combobox.h>
#include <wx/msgdlg.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "document/CodePageText.h"
#include "document/MessageType.h"
#include "link/SerialPortList.h"
#include "online/LanLinkDlg.h"
#include "online/LanLinkModel.h"
#include "online/PasswordInputDlg.h"
#include "online/UnitSearchDlg.h"
#include "ui/Accessible.h"
#include "ui/FormRows.h"
#include "ui/FrameBox.h"
#include "ui/Messages.h"
#include "ui/ProfileMessage.h"
#include "ui/ReadOnlyText.h"
#include "ui/WaitDlg.h"
#include "ui/WindowContext.h"

namespace qv {

namespace {

// String ids looked up through Res for the title, the frame, the radio buttons, the form labels
// and the two LAN buttons.
constexpr unsigned kStrTitle = 35401;
constexpr unsigned kStrLink = 35402;
constexpr unsigned kStrSerial = 35403;
constexpr unsigned kStrLan = 35404;
constexpr unsigned kStrPort = 48471;
constexpr unsigned kStrPcAddress = 35406;
constexpr unsigned kStrUnitAddress = 35407;
constexpr unsigned kStrSearch = 35408;
constexpr unsigned kStrLanSettings = 35409;

// The PC's own IPv4 addresses, loopback last so a real adapter comes first.
std::vector<std::string> LocalAddresses() {
    // getifaddrs failing gives an empty list. Only IPv4 entries are kept, and the loopback ones
    // are collected apart and appended at the end.
    std::vector<std::string> found, loopback;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return found;
    for (ifaddrs* i = list; i; i = i->ifa_next) {
        if (!i->ifa_addr || i->ifa_addr->sa_family != AF_INET)
            continue;
        // INET_ADDRSTRLEN holds the longest dotted IPv4 text plus its NUL, so inet_ntop fails only
        // for another reason, and that entry is skipped.
        char text[INET_ADDRSTRLEN] = {};
        const auto* a = reinterpret_cast<const sockaddr_in*>(i->ifa_addr);
        if (!inet_ntop(AF_INET, &a->sin_addr, text, sizeof text))
            continue;
        (ntohl(a->sin_addr.s_addr) >> 24 == 127 ? loopback : found).push_back(text);
    }
    // The list is freed only after every address has been copied into a std::string.
    freeifaddrs(list);
    found.insert(found.end(), loopback.begin(), loopback.end());
    return found;
}

// The dialog's messages as the program's message boxes.
class BoxUser : public ConnectionUser {
public:
    // The button the user pressed goes back to the model as the answer. Tell shows the same box
    // and drops the result.
    int Ask(const ConnectionMessage& m) override {
        return ShowMessage(m.Type, wxString(ConnectionMessageText(m)));
    }
    void Tell(const ConnectionMessage& m) override {
        ShowMessage(m.Type, wxString(ConnectionMessageText(m)));
    }
};

// Turns bytes stored in the link's code page into a wide string for display.
wxString Multi(const std::string& text, uint32_t codePage) {
    return wxString(MultiToWide(text, codePage));
}

} // namespace

CConnectionDlg::CConnectionDlg(wxWindow* parent, ConnectionAction mode, CQuorvelDoc& doc)
    : CDlgBase(kDlgConnection, &doc, parent, Res(kStrTitle)), mode_(mode), doc_(doc) {
    auto* column = new wxBoxSizer(wxVERTICAL);
    auto* box = NewFrameSizer(wxVERTICAL, this, Res(kStrLink));
    wxWindow* frame = box->GetStaticBox();

    // wxRB_GROUP starts a group, so the serial and LAN radios exclude each other.
    SerialRadio = new wxRadioButton(frame, wxID_ANY, Res(kStrSerial), wxDefaultPosition,
                                    wxDefaultSize, wxRB_GROUP);
    LanRadio = new wxRadioButton(frame, wxID_ANY, Res(kStrLan));
    PortBox = new wxComboBox(frame, wxID_ANY);
    OneTabStop(PortBox);
    PcAddressBox = new wxChoice(frame, wxID_ANY);
    UnitAddressText = NewReadOnlyText(frame);
    // The two LAN buttons belong to the dialog, not the frame, and sit in a row below it.
    SearchButton = new wxButton(this, wxID_ANY, Res(kStrSearch));
    LanSettingsButton = new wxButton(this, wxID_ANY, Res(kStrLanSettings));

    auto* grid = new wxFlexGridSizer(2, wxSize(8, 6));
    grid->AddGrowableCol(1);
    auto label = [&](unsigned id) { AddFormLabel(grid, frame, Res(id)); };
    box->Add(SerialRadio, 0, wxALL, 6);
    // `label` captures `grid` by reference, so once `grid` is replaced below, the PC and unit
    // address labels go into the LAN grid. `serialGrid` keeps the first grid so it can still be
    // added.
    auto* serialGrid = grid;
    label(kStrPort);
    grid->Add(PortBox, 1, wxEXPAND);
    box->Add(serialGrid, 0, wxEXPAND | wxLEFT | wxRIGHT, 24);
    box->Add(LanRadio, 0, wxALL, 6);
    grid = new wxFlexGridSizer(2, wxSize(8, 6));
    grid->AddGrowableCol(1);
    label(kStrPcAddress);
    grid->Add(PcAddressBox, 1, wxEXPAND);
    label(kStrUnitAddress);
    grid->Add(UnitAddressText, 1, wxEXPAND);
    box->Add(grid, 0, wxEXPAND | wxLEFT | wxRIGHT, 24);
    auto* lanButtons = new wxBoxSizer(wxHORIZONTAL);
    lanButtons->Add(SearchButton, 0, wxRIGHT, 6);
    lanButtons->Add(LanSettingsButton);

    column->Add(box, 1, wxEXPAND | wxALL, 10);
    column->Add(lanButtons, 0, wxALIGN_RIGHT | wxLEFT | wxRIGHT, 10);
    column->Add(CreateButtons(wxOK | wxCANCEL), 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 10);
    SetSizer(column);

    SerialRadio->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { UpdateLinkControls(); });
    LanRadio->Bind(wxEVT_RADIOBUTTON, [this](wxCommandEvent&) { UpdateLinkControls(); });
    // With this handler bound to wxID_OK and no Skip, the dialog ends only through EndModal in
    // OnOk.
    Bind(
        wxEVT_BUTTON, [this](wxCommandEvent&) { OnOk(); }, wxID_OK);
    SearchButton->Bind(wxEVT_BUTTON,
                       [this](wxCommandEvent&) { OnUnitAddressDialog(RunUnitSearchDialog); });
    LanSettingsButton->Bind(wxEVT_BUTTON,
                            [this](wxCommandEvent&) { OnUnitAddressDialog(RunLanLinkDialog); });

    CommSettings settings;
    // `Form` is taken from the stored settings each time the dialog opens. Edits made in an
    // earlier dialog that was not accepted are not carried over.
    LoadCommSettings(ContextOf(this).Profile(), CodePage, settings);
    Form = LoadConnectionForm(settings);
    TransferDataToWindow();
    // Sized by its contents' client size: a minimum taken from the outer size
    // counts on a guess of the window manager's frame and can come out short.
    GetSizer()->SetSizeHints(this);
    CentreOnParent();
}

bool CConnectionDlg::TransferDataToWindow() {
    // Any link type other than serial shows as LAN.
    const bool serial = Form.LinkType == kCommSerial;
    SerialRadio->SetValue(serial);
    LanRadio->SetValue(!serial);

    // The ports are listed again each time the form is shown.
    PortBox->Clear();
    for (const std::string& port : ListSerialPorts())
        PortBox->Append(wxString::FromUTF8(port));
    // A stored port that is gone still shows, so the user sees what was chosen.
    PortBox->SetValue(Form.SerialPort.empty() && PortBox->GetCount() > 0
                          ? PortBox->GetString(0)
                          : Multi(Form.SerialPort, CodePage));

    PcAddressBox->Clear();
    for (const std::string& address : LocalAddresses())
        PcAddressBox->Append(wxString::FromUTF8(address));
    // With no addresses nothing is selected. A stored address missing from the list falls back to
    // the first, which LocalAddresses makes a real adapter when one exists.
    if (PcAddressBox->GetCount() > 0) {
        const int at = PcAddressBox->FindString(Multi(Form.PcAddress, CodePage), true);
        PcAddressBox->SetSelection(at == wxNOT_FOUND ? 0 : at);
    }
    UnitAddressText->ChangeValue(Multi(Form.UnitAddress, CodePage));
    // Called last so the enabled controls match the radio just set.
    UpdateLinkControls();
    return true;
}

bool CConnectionDlg::TransferDataFromWindow() {
    // Anything but the serial radio is stored as TCP.
    Form.LinkType = SerialRadio->GetValue() ? kCommSerial : kCommTcp;
    // A text left as shown keeps its stored bytes; a new one goes into the
    // code page the link settings are kept in. The unit address is shown only.
    const auto port = ShownTextToMulti(
        Form.SerialPort, PortBox->GetValue().Trim().Trim(false).ToStdWstring(), CodePage);
    const auto pc = ShownTextToMulti(Form.PcAddress,
                                     PcAddressBox->GetStringSelection().ToStdWstring(), CodePage);
    // A port that cannot be written in the code page blocks OK only for a serial link. For LAN the
    // old stored port stays.
    if (!port && Form.LinkType == kCommSerial) {
        ShowMessageFocus(Res(kMsgTextNotInCodePage), PortBox);
        return false;
    }
    if (port)
        Form.SerialPort = *port;
    // A PC address that cannot be written in the code page is stored as empty rather than refused.
    Form.PcAddress = pc.value_or(std::string());
    return true;
}

// Enables only the controls of the chosen link.
void CConnectionDlg::UpdateLinkControls() {
    const bool serial = SerialRadio->GetValue();
    PortBox->Enable(serial);
    PcAddressBox->Enable(!serial);
    UnitAddressText->Enable(!serial);
    SearchButton->Enable(!serial);
    LanSettingsButton->Enable(!serial);
}

// `run` is either the unit search or the LAN link dialog.
void CConnectionDlg::OnUnitAddressDialog(bool (*run)(wxWindow*)) {
    // The search sends from the chosen adapter and the LAN dialog shows it.
    const auto pc = ShownTextToMulti(Form.PcAddress,
                                     PcAddressBox->GetStringSelection().ToStdWstring(), CodePage);
    Form.PcAddress = pc.value_or(std::string());
    // Kept when the dialog is cancelled too.
    const FlushProfileOrSayAtEnd flush(ContextOf(this).Profile(), kMsgLinkSettingsNotStored);
    // Stored before `run` so the search sends from the adapter chosen right now.
    SavePcAddress(ContextOf(this).Profile(), CodePage, Form.PcAddress);
    // A cancelled dialog leaves the unit address shown as it was.
    if (!run(this))
        return;
    CommSettings settings;
    LoadCommSettings(ContextOf(this).Profile(), CodePage, settings);
    // The sub-dialog wrote the unit address to the profile, so it is read back from there.
    Form.UnitAddress = LoadConnectionForm(settings).UnitAddress;
    UnitAddressText->ChangeValue(Multi(Form.UnitAddress, CodePage));
}

void CConnectionDlg::OnOk() {
    // An unencodable serial port keeps the dialog open, with the focus on the port box.
    if (!TransferDataFromWindow())
        return;
    BoxUser user;
    CWaitProgress progress(this);
    PasswordInputPrompt password;
    // The model works on the profile and document and reports through message boxes. It is given
    // the wait dialog as progress and a password prompt.
    ConnectionModel model(ContextOf(this).Profile(), CodePage, doc_, user, &progress, &password,
                          SystemSleeper());
    FormField focus = FormField::None;
    switch (model.Accept(mode_, Form, &focus)) {
    case ConnectionEnd::Ok:
        EndModal(wxID_OK);
        break;
    case ConnectionEnd::Cancel:
        EndModal(wxID_CANCEL);
        break;
    case ConnectionEnd::StayOpen:
        if (focus == FormField::SerialPort)
            PortBox->SetFocus();
        else if (focus == FormField::UnitAddress)
            LanRadio->SetFocus();
        break;
    }
}

bool RunConnectionDialog(wxWindow* parent, ConnectionAction mode, CQuorvelDoc& doc) {
    CConnectionDlg dlg(parent, mode, doc);
    // True only when OnOk ended the dialog with wxID_OK.
    return dlg.ShowModal() == wxID_OK;
}

} // namespace qv
