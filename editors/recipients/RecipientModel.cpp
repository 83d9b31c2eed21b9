/*
 * Converts between one record's fixed-width byte fields and the strings a dialog edits, for
 * recipients and send groups. Load reads the fields with the model's code page, Check refuses text
 * that will not fit or is not a mail address, and Store writes the fields back into the same
 * record. Store is meant to run only after Check passed.
 */
#include "editors/recipients/RecipientModel.h"

#include <optional>

#include "document/CodePageText.h"
#include "document/FieldText.h"
#include "document/TextChecks.h"

namespace qv {

namespace {

// Both recipient and group names go through CheckFieldText with the recipient's two too-long
// messages; which one is used is left to CheckFieldText.
Refusal CheckFits(const std::wstring& text, size_t width, uint32_t codePage, bool doubleByteUi,
                  int field) {
    return CheckFieldText(text, width, codePage, doubleByteUi, field, kMsgRecipientTextTooLong,
                          kMsgRecipientTextTooLongWide);
}

} // namespace

RecipientForm RecipientModel::Load(const UserTable& users, int index) const {
    const UserRecord& r = users.records.at(static_cast<size_t>(index));
    return {ReadTextField(r.data() + user::kName, user::kNameWidth, codePage_),
            ReadTextField(r.data() + user::kAddress, user::kAddressWidth, codePage_)};
}

Refusal RecipientModel::Check(const RecipientForm& form, bool doubleByteUi) const {
    // The name is checked first, so when both fields are bad only the name is reported.
    if (Refusal r = CheckFits(form.name, user::kNameWidth, codePage_, doubleByteUi, kRecipientName);
        r.Refused())
        return r;
    // The address format is checked before its length, so the length test below counts single-byte
    // text only.
    if (!IsMailAddressText(form.address, form.address.size()))
        return Refuse(kMsgBadMailAddress, kRecipientAddress);
    // Only single-byte characters pass the address check, so one byte each.
    if (form.address.size() > user::kAddressWidth)
        return Refuse(kMsgRecipientTextTooLong, kRecipientAddress,
                      {static_cast<long long>(user::kAddressWidth)});
    // A default Refusal is a pass.
    return {};
}

void RecipientModel::Store(const RecipientForm& form, UserTable& users, int index) const {
    UserRecord& r = users.records.at(static_cast<size_t>(index));
    // Each field is written at its own offset, with its width bounding the write.
    StoreFieldText(r.data() + user::kName, user::kNameWidth, form.name, codePage_);
    StoreFieldText(r.data() + user::kAddress, user::kAddressWidth, form.address, codePage_);
}

SendGroupForm SendGroupModel::Load(const GroupTable& groups, int index) const {
    const SendGroupRecord& r = groups.records.at(static_cast<size_t>(index));
    // Members are the 16-bit value at the record's kMembers offset.
    return {ReadTextField(r.data() + sgroup::kName, sgroup::kNameWidth, codePage_),
            r.U16(sgroup::kMembers)};
}

Refusal SendGroupModel::Check(const SendGroupForm& form, bool doubleByteUi) const {
    return CheckFits(form.name, sgroup::kNameWidth, codePage_, doubleByteUi, kSendGroupName);
}

void SendGroupModel::Store(const SendGroupForm& form, GroupTable& groups, int index) const {
    SendGroupRecord& r = groups.records.at(static_cast<size_t>(index));
    StoreFieldText(r.data() + sgroup::kName, sgroup::kNameWidth, form.name, codePage_);
    // The members value is written back whole, replacing the stored one.
    r.SetU16(sgroup::kMembers, form.members);
}

} // namespace qv
