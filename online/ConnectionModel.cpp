/*
 * Turns the connection dialog's form into stored link settings, then reads the unit's settings
 * into the document or writes the document's settings to the unit. Accept loads the stored
 * CommSettings, checks the form, saves and flushes them, and for Read or Write builds a CUnitComm
 * and runs Read or Write. Write first runs CheckUnitBeforeWrite, which reads the unit's status and
 * firmware version and can end the road before any login. Every outcome reaches the user as a
 * ConnectionMessage of string ids through ConnectionUser. Once a login succeeds, each path
 * afterwards sends the logout password command.
 */
#include "online/ConnectionModel.h"

#include <arpa/inet.h>

#include <cstring>
#include <memory>

#include "document/MessageType.h"
#include "document/ProfileText.h"
#include "document/QuorvelDoc.h"
#include "document/Records.h"
#include "document/StringTable.h"
#include "link/UnitComm.h"
#include "link/UnitTools.h"
#include "platform/ProfileFile.h"
#include "platform/ProfileStore.h"

namespace qv {

using namespace link_result;

namespace {

// Message-box styles; the question boxes below add kMbDefButton2 to kYesNoExclamation.
constexpr unsigned kOkExclamation = kMbOk | kMbIconExclamation;
constexpr unsigned kOkInformation = kMbOk | kMbIconInformation;
constexpr unsigned kYesNoExclamation = kMbYesNo | kMbIconExclamation;

// Firmware thresholds, compared with the version word as plain 16-bit numbers. For example, 0x0228
// passes the 64-bit check but is refused for clock mode 2.
constexpr uint16_t kVersion230 = 0x021E;
constexpr uint16_t kVersion240 = 0x0228;
constexpr uint16_t kVersion250 = 0x0232;
constexpr uint8_t kClockSyncMode2 = 2;
// The port number the old-firmware question treats as unchanged.
constexpr uint8_t kPortNumberDefault = 60;
// The data-type codes that Is64BitType counts as 64-bit.
constexpr uint8_t kType64Signed = 7, kType64Unsigned = 8;
// How many file and trigger records DocumentUses64Bit scans.
constexpr size_t kLogFiles = 16, kUsedTriggers = 128;
// Read asks for kBlockImageSize bytes and copies image->size() bytes out of the reply, so the two
// sizes must agree.
static_assert(sizeof(TransferImage) == kBlockImageSize, "the read fills the whole transfer image");

// Zero-fills the field, then copies at most N-1 bytes, so the field always ends in a NUL. For
// example, N=16 and a 20-character text keeps the first 15 characters.
template <size_t N> void CopyField(char (&field)[N], const std::string& text) {
    std::memset(field, 0, N);
    std::memcpy(field, text.data(), text.size() < N - 1 ? text.size() : N - 1);
}

// Reads up to the first NUL, or all N bytes when none is set, so an unterminated field still gives
// at most N characters.
template <size_t N> std::string FieldText(const char (&field)[N]) {
    return std::string(field, strnlen(field, N));
}

// A unit address the link can reach: dotted IPv4 and not 0.0.0.0.
bool UsableUnitAddress(const std::string& text) {
    in_addr a{};
    return inet_pton(AF_INET, text.c_str(), &a) == 1 && a.s_addr != 0;
}

bool Is64BitType(uint8_t type) {
    return type == kType64Signed || type == kType64Unsigned;
}

} // namespace

ConnectionForm LoadConnectionForm(const CommSettings& settings) {
    ConnectionForm form;
    // Any stored type other than serial opens as TCP, so the form only ever holds one of the two
    // types.
    form.LinkType = settings.CommType == kCommSerial ? kCommSerial : kCommTcp;
    form.SerialPort = FieldText(settings.ComName);
    form.PcAddress = FieldText(settings.PCIPAddr);
    form.UnitAddress = FieldText(settings.TcpIPAddr);
    return form;
}

// A serial port must be non-empty and shorter than the field, so CopyField can keep it whole with
// its terminator. A default FormCheck has MessageId 0 and passes.
FormCheck CheckConnectionForm(const ConnectionForm& form, const CommSettings& stored) {
    if (form.LinkType == kCommSerial) {
        if (form.SerialPort.empty() || form.SerialPort.size() >= kComNameField)
            return {kMsgNoSerialPort, FormField::SerialPort};
        return {};
    }
    if (!UsableUnitAddress(FieldText(stored.TcpIPAddr)))
        return {kMsgNoUnitAddress, FormField::UnitAddress};
    return {};
}

// Only serial mode overwrites ComName, so switching to TCP keeps the last port chosen; the unit
// address is not written here.
void StoreConnectionForm(const ConnectionForm& form, CommSettings& settings) {
    settings.CommType = form.LinkType == kCommSerial ? kCommSerial : kCommTcp;
    CopyField(settings.PCIPAddr, form.PcAddress);
    if (settings.CommType == kCommSerial)
        CopyField(settings.ComName, form.SerialPort);
}

std::wstring ConnectionMessageText(const ConnectionMessage& message) {
    std::wstring text;
    // Ids are joined with "\r\n" and the detail with "\n". For example, two ids with Bracketed
    // give "A\r\nB\n\n[detail]".
    for (size_t i = 0; i < message.Ids.size(); ++i) {
        if (i > 0)
            text += L"\r\n";
        text += ResString(message.Ids[i]);
    }
    // With None, any Detail is dropped.
    switch (message.Join) {
    case DetailJoin::None:
        break;
    case DetailJoin::BlankLine:
        text += L"\n\n" + message.Detail;
        break;
    case DetailJoin::Bracketed:
        text += L"\n\n[" + message.Detail + L"]";
        break;
    case DetailJoin::Parenthesised:
        text += L"\n(" + message.Detail + L")";
        break;
    }
    return text;
}

bool DocumentUses64Bit(const CQuorvelDoc& doc) {
    const ImageBlocks& b = doc.Blocks();
    // A file counts only when its 64-bit byte is exactly 1. The scan returns at the first hit.
    for (size_t i = 0; i < kLogFiles; ++i)
        if (b.files[i].U8(file::kWide64) == 1)
            return true;
    for (size_t i = 0; i < DataSetTable::kCount; ++i)
        if (Is64BitType(b.dataSets[i].U8(dset::kDataType)))
            return true;
    // Only register triggers have their data type checked; other trigger kinds are skipped.
    for (size_t i = 0; i < kUsedTriggers; ++i)
        if (b.triggers[i].U8(trig::kKind) == kTriggerRegister &&
            Is64BitType(b.triggers[i].U8(trig::kRegDataType)))
            return true;
    return false;
}

// Holds references and pointers only; progress and prompt go unchanged to each CUnitComm that
// Accept builds.
ConnectionModel::ConnectionModel(ProfileStore& profile, uint32_t codePage, CQuorvelDoc& doc,
                                 ConnectionUser& user, ProgressSink* progress,
                                 PasswordPrompt* prompt, Sleeper& sleeper)
    : profile_(profile), codePage_(codePage), doc_(doc), user_(user), progress_(progress),
      prompt_(prompt), sleeper_(sleeper) {}

ConnectionEnd ConnectionModel::Accept(ConnectionAction mode, const ConnectionForm& form,
                                      FormField* focus) {
    CommSettings settings;
    // Settings are reloaded on every OK, so the fields the form does not cover keep their stored
    // values.
    LoadCommSettings(profile_, codePage_, settings);
    const FormCheck check = CheckConnectionForm(form, settings);
    // The focus is written even when the form passes; it is then FormField::None.
    if (focus)
        *focus = check.Focus;
    if (!check.Passed()) {
        Tell(check.MessageId, kOkExclamation);
        return ConnectionEnd::StayOpen;
    }
    StoreConnectionForm(form, settings);
    SaveCommSettings(profile_, codePage_, settings);
    // Confirmed by OK: kept even when the transfer that follows goes wrong.
    const ProfileFlush flush = profile_.Flush();
    // A flush failure already marked repeated is not told again. The road goes on either way.
    if (!flush.Ok() && !flush.repeated)
        user_.Tell({{kMsgLinkSettingsNotStored},
                    kOkExclamation,
                    ProfileFaultText(flush),
                    DetailJoin::BlankLine});
    if (mode == ConnectionAction::Tool)
        return ConnectionEnd::Ok;

    // Each OK builds a new link, which lives only for this read or write.
    CUnitComm link(profile_, codePage_, progress_, prompt_, sleeper_);
    return mode == ConnectionAction::Read ? Read(link) : Write(link);
}

ConnectionEnd ConnectionModel::Read(CUnitComm& link) {
    LinkResult result = link.Login();
    const bool loggedIn = result == kOk;
    std::vector<uint8_t> bytes;
    if (loggedIn)
        result = link.ReadBlock(kBlockImageSize, bytes);
    // Logout runs here only when the login worked but the read did not. LastError is saved and put
    // back, so the failure text reports the read and not the logout's answer.
    if (result != kOk && loggedIn) {
        // Leave the unit free for the next one; what it answers changes nothing.
        const uint32_t detail = link.LastError;
        link.PasswordCommand(kPasswordLogout);
        link.LastError = detail;
    }
    // A cancel ends without a message.
    if (result == kCancelled)
        return ConnectionEnd::Cancel;
    // This unit error code gets the wrong-password message instead of the general link-failure
    // text.
    if (result == kUnitError && link.LastError == 0x61) {
        Tell(kMsgWrongPassword, kOkExclamation);
        return ConnectionEnd::Cancel;
    }
    if (result != kOk) {
        TellLinkFailure(kMsgReadFailed, DetailJoin::BlankLine, link, result);
        return ConnectionEnd::Cancel;
    }
    // After a successful read the logout comes before the document is touched; its result is
    // ignored.
    link.PasswordCommand(kPasswordLogout);
    auto image = std::make_unique<TransferImage>();
    std::memcpy(image->data(), bytes.data(), image->size());
    doc_.ImageToDoc(*image);
    Tell(kMsgReadDone, kOkInformation);
    return ConnectionEnd::Ok;
}

// Steps run in a fixed order: status, decode, version word, firmware limits, old-firmware
// question, then RUN mode. An Ok return closes the dialog without writing; Cancel reports a
// refusal or failure.
ConnectionEnd ConnectionModel::CheckUnitBeforeWrite(CUnitComm& link) {
    std::string status;
    LinkResult result = link.ReadStatus(status);
    UnitStatusFields fields;
    // A status that arrives but does not decode goes through the same failure message, as
    // kReplyMalformed.
    if (result == kOk && !DecodeStatusReply(status, fields))
        result = kReplyMalformed;
    if (result != kOk) {
        TellLinkFailure(kMsgWriteFailed, DetailJoin::Bracketed, link, result);
        return ConnectionEnd::Cancel;
    }
    const bool uses64Bit = DocumentUses64Bit(doc_);
    uint16_t version = 0;
    result = link.ReadDataWords(kFirmwareVersionWord, 1, &version);
    if (result != kOk) {
        TellLinkFailure(kMsgWriteFailed, DetailJoin::Bracketed, link, result);
        return ConnectionEnd::Cancel;
    }

    const ImageBlocks& b = doc_.Blocks();
    // Clock mode 2 needs at least kVersion250. The firmware checks tell the user and end with Ok,
    // so the write is skipped.
    if (b.time.U8(timeblk::kMode) == kClockSyncMode2 && version < kVersion250) {
        Tell(kMsgFirmwareNoClockMode2, kOkExclamation);
        return ConnectionEnd::Ok;
    }
    if (uses64Bit && version < kVersion240) {
        Tell(kMsgFirmwareNo64Bit, kOkExclamation);
        return ConnectionEnd::Ok;
    }
    // Equal counts as old: a unit reporting exactly kVersion230 is asked too.
    if (version <= kVersion230) {
        // This question and the RUN-mode one below lead to a write over the
        // unit's settings, which cannot be undone: No is their default.
        ConnectionMessage ask{
            {kMsgOldFirmwareAsk}, kYesNoExclamation | kMbDefButton2, {}, DetailJoin::None};
        if (b.unit.U8(unit::kPortChoice) != 0 || b.unit.U8(unit::kPortChoice + 1) != 0)
            ask.Ids.push_back(kMsgOldFirmwarePortChoice);
        if (b.portNumbers.U8(portnum::kAdvanced1) != kPortNumberDefault ||
            b.portNumbers.U8(portnum::kAdvanced2) != kPortNumberDefault)
            ask.Ids.push_back(kMsgOldFirmwarePortNumbers);
        // Ids starts with one entry, so the question is asked only when at least one port line was
        // added; otherwise the write goes ahead unasked. Any answer but Yes ends with Ok and no
        // write.
        if (ask.Ids.size() > 1 && user_.Ask(ask) != kIdYes)
            return ConnectionEnd::Ok;
    }

    // A running unit must first be put into program mode; a No or a failed switch cancels.
    if (fields.Running()) {
        if (user_.Ask({{kMsgUnitRunsAskProgram},
                       kYesNoExclamation | kMbDefButton2,
                       {},
                       DetailJoin::None}) != kIdYes)
            return ConnectionEnd::Cancel;
        if (link.SetProgramMode() != kOk) {
            Tell(kMsgProgramModeFailed, kOkExclamation);
            return ConnectionEnd::Cancel;
        }
    }
    // StayOpen tells Write to go on to the login and the block write.
    return ConnectionEnd::StayOpen;
}

ConnectionEnd ConnectionModel::Write(CUnitComm& link) {
    const ConnectionEnd checked = CheckUnitBeforeWrite(link);
    if (checked != ConnectionEnd::StayOpen)
        return checked;

    // The login comes only after the checks; the status and version reads above run without it.
    LinkResult result = link.Login();
    const bool loggedIn = result == kOk;
    // The unit gets the stamp; the document takes it only from a write that
    // succeeded, so a saved file never records a write that did not happen.
    const WriteStampBlock stamp = doc_.MakeWriteStamp();
    if (loggedIn) {
        auto image = std::make_unique<TransferImage>();
        doc_.DocToImage(*image, stamp);
        result = link.WriteBlock(image->data());
    }
    if (result == kOk) {
        doc_.Blocks().writeStamp = stamp;
        link.PasswordCommand(kPasswordLogout);
        Tell(kMsgWriteDone, kOkInformation);
        return ConnectionEnd::Ok;
    }
    // The error code is taken before the relay waits and the logout make further calls on the
    // link.
    const uint32_t detail = link.LastError;
    unsigned id = kMsgWriteFailed;
    // Except after a cancel or a wrong password, two relay waits pick the message: the first to
    // return 1 wins, otherwise the general write failure stays.
    if (result != kCancelled && !(result == kUnitError && detail == 0x61)) {
        if (link.WaitRelay999F() == 1)
            id = kMsgWriteFirmwareUpdating;
        else if (link.WaitRelay999E() == 1)
            id = kMsgWriteUnitError;
    }
    // The byte count is read before the logout, and only a count above zero triggers the
    // partial-write warning.
    const uint32_t taken = link.BlockBytesTaken;
    if (loggedIn)
        link.PasswordCommand(kPasswordLogout); // best effort; its answer changes nothing
    if (result == kCancelled) {
        // A unit stores each frame as it comes: after a cancel it may hold part
        // of the new settings. Cancelled before anything reached it, it holds
        // what it held, and that needs no word.
        if (taken > 0)
            Tell(kMsgWriteCancelledPartly, kOkExclamation);
        return ConnectionEnd::Cancel;
    }
    if (result == kUnitError && detail == 0x61) {
        Tell(kMsgWrongPassword, kOkExclamation);
        return ConnectionEnd::Cancel;
    }
    ConnectionMessage failed{{id}, kOkExclamation, {}, DetailJoin::None};
    // A write that ended early gets the time-out text for the link type, with that result passed
    // as both result and code.
    if (result == kEndedEarly) {
        const LinkResult timeout =
            link.CommSettings.CommType == kCommSerial ? kSerialSetTimeouts : kTcpSendWait;
        failed.Detail = GetCommErrorText(timeout, static_cast<uint32_t>(timeout));
        failed.Join = DetailJoin::Parenthesised;
    }
    user_.Tell(failed);
    return ConnectionEnd::Cancel;
}

// The detail text comes from the link result and the link's LastError.
void ConnectionModel::TellLinkFailure(unsigned id, DetailJoin join, const CUnitComm& link,
                                      LinkResult result) {
    user_.Tell({{id}, kOkExclamation, GetCommErrorText(result, link.LastError), join});
}

// A message with no detail text.
void ConnectionModel::Tell(unsigned id, unsigned type) {
    user_.Tell({{id}, type, {}, DetailJoin::None});
}

} // namespace qv
