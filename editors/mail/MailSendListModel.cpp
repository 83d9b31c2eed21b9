/*
 * Turns mail-send records into the list's row texts, builds one sample row for first column widths
 * and clears chosen entries. FormatMailSendRow always fills the number. Its other cells stay empty
 * for an index out of range or an entry IsMailSendSetUp reports as unused.
 */
#include "editors/mail/MailSendListModel.h"

#include <memory>

#include "document/CodePageText.h"
#include "document/ListFillers.h"
#include "document/StringTable.h"
#include "document/TriggerText.h"
#include "editors/triggers/TriggerListModel.h"

namespace qv {

bool IsMailSendSetUp(const MailSendRecord& r) {
    // Only these fields are looked at; an entry with bytes set only elsewhere counts as unused.
    return r.U8(msend::kText) || r.U8(msend::kLongText) || r.U8(msend::kChoice16) ||
           r.U8(msend::kReserved119) || r.U8(msend::kChoice24) || r.U8(msend::kTrigger) ||
           r.U16(msend::kRecipients);
}

MailSendRowText FormatMailSendRow(const MailSendTable& mails, const TriggerTable& triggers,
                                  const UserTable& users, int index, uint32_t codePage) {
    MailSendRowText row;
    // The number is set before the range check, so even an index out of range gets its number
    // text.
    row.number = std::to_wstring(index + 1);
    if (index < 0 || index >= kMailSendCount)
        return row;
    const MailSendRecord& r = mails[static_cast<size_t>(index)];
    if (!IsMailSendSetUp(r))
        return row;
    const int trigger = r.U8(msend::kTrigger);
    // Trigger 0 shows the no-trigger text, 1..TriggerTable::kCount shows e.g. "7(name)", and
    // larger values show the bare number.
    if (trigger == 0)
        row.trigger = ResString(kStrNoTrigger);
    else if (static_cast<size_t>(trigger) <= TriggerTable::kCount)
        row.trigger = std::to_wstring(trigger) + L"(" +
                      TriggerNameByNumber(triggers, trigger, codePage, TriggerTable::kCount) + L")";
    else
        row.trigger = std::to_wstring(trigger);
    row.recipients = RecipientNames(users, r.U16(msend::kRecipients), codePage);
    row.shortText = ReadTextField(r.data() + msend::kText, msend::kTextWidth, codePage);
    return row;
}

std::vector<MailSendRowText> TypicalMailSendRows(uint32_t codePage) {
    const std::unique_ptr<TriggerTable> triggers = TypicalTriggerTable();
    auto users = std::make_unique<UserTable>();
    (*users)[0].SetAscii(user::kName, user::kNameWidth, "Maintenance");
    (*users)[1].SetAscii(user::kName, user::kNameWidth, "Shift leader");
    auto mails = std::make_unique<MailSendTable>();
    MailSendRecord& r = (*mails)[0];
    r.SetAscii(msend::kText, msend::kTextWidth, "Level too high");
    r.SetU8(msend::kTrigger, 7);
    // Mask 0x3 sets bits 0 and 1, the two users named above.
    r.SetU16(msend::kRecipients, 0x3);
    return {FormatMailSendRow(*mails, *triggers, *users, 0, codePage)};
}

void ClearMailSends(MailSendTable& mails, const std::vector<int>& rows) {
    for (int row : rows)
        if (row >= 0 && row < kMailSendCount)
            mails[static_cast<size_t>(row)] = MailSendRecord{};
}

} // namespace qv
