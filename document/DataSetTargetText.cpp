/*
 * Builds the one-line target text of a data set. It reads the target kind, value, data type, flag
 * and place bytes from the record, words the place through PlaceText, and words the value as
 * ON/OFF for a contact or by data type for a register. The flag's resource string goes last.
 */
#include "document/DataSetTargetText.h"

#include "document/PlaceText.h"
#include "document/StringTable.h"
#include "document/ValueText.h"

namespace qv {

namespace {

constexpr unsigned kStrFlagA = 9609, kStrFlagB = 9608;
constexpr int kTargetContact = 0, kTargetRegister = 1;

} // namespace

std::wstring DataSetTargetText(const DataSetRecord& r, const UnitBlock& unit, CodeNaming naming) {
    const int kind = r.U8(dset::kTargetKind);
    std::wstring value;
    if (kind == kTargetContact)
        value = r.U32(dset::kValue32) == 0 ? L"OFF" : L"ON";
    else if (kind == kTargetRegister)
        value =
            FormatValueByType(r.U8(dset::kDataType), r.U32(dset::kValue32), r.U64(dset::kValue64));
    // A flag byte of zero picks string kStrFlagA; any other value picks kStrFlagB.
    const std::wstring flag = ResString(r.U8(dset::kFlag) == 0 ? kStrFlagA : kStrFlagB);
    return PlaceText(r.U8(dset::kPort), r.U8(dset::kStation), r.U8(dset::kArea),
                     r.U32(dset::kAddress), kind == kTargetContact, unit, naming) +
           L"=" + value + L" " + flag;
}

} // namespace qv
