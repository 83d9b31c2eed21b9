/*
 * Converts a cycle trigger's stored bytes to an edit form and back, checking the form in between.
 * Load reads the alignment flag, the unit and the period. Check refuses a period that is empty,
 * zero, not aligned when it must be, without a unit or above the unit's maximum. Store splits the
 * period into days, hours, minutes and seconds, and expects a form that Check accepted.
 */
#include "editors/triggers/CycleTriggerModel.h"

#include <limits>

#include "document/CyclePeriod.h"
#include "document/EditChars.h"
#include "editors/triggers/TriggerKindModel.h"

namespace qv {
namespace {

constexpr uint64_t kMinute = 60, kHour = 3600, kDay = 86400;
// The largest count whose product with an hour's seconds still fits in 64 bits.
constexpr uint64_t kNoWrap = std::numeric_limits<uint64_t>::max() / kHour;
constexpr uint64_t kUnitSeconds[] = {1, kMinute, kHour};
constexpr uint64_t kUnitMax[] = {kCycleMaxSeconds, kCycleMaxMinutes, kCycleMaxHours};
constexpr unsigned kUnitTooMany[] = {kMsgCycleTooManySeconds, kMsgCycleTooManyMinutes,
                                     kMsgCycleTooManyHours};

bool HasUnit(int unit) {
    return unit >= 0 && unit <= 2;
}

// The period fits evenly into a minute, an hour or a day, or is whole days.
bool IsAligned(uint64_t seconds) {
    // Example: 90 s divides 3600, so it passes; 420 s (7 minutes) leaves 240 of an hour and fails;
    // 172800 s is two whole days and passes.
    if (seconds == 0)
        return false;
    if (seconds < kMinute)
        return kMinute % seconds == 0;
    if (seconds < kHour)
        return kHour % seconds == 0;
    if (seconds < kDay)
        return kDay % seconds == 0;
    return seconds % kDay == 0;
}

} // namespace

CycleForm LoadCycleForm(TriggerRecord& record) {
    PrepareKindParameters(record, kTriggerCycle);
    CycleForm form;
    // A stored 0 means aligned, and any other byte means free.
    form.mode = record.U8(trig::kCycleAlign) == 0 ? kCycleAligned : kCycleFree;
    const int unit = record.U8(trig::kCycleUnit);
    form.unit = HasUnit(unit) ? unit : kCycleNoUnit;
    form.period = std::to_wstring(GetCyclePeriod(record));
    return form;
}

Refusal CheckCycleForm(const CycleForm& form) {
    const std::optional<uint64_t> v = ParseDigitText(form.period);
    if (!v || *v == 0)
        return Refuse(kMsgCycleNoPeriod, kCycleFieldPeriod);
    // The alignment check comes before the unit check, so an aligned form without a unit is
    // refused as not aligned.
    if (form.mode == kCycleAligned) {
        // Counted in 64 bits, so that a large count cannot wrap into an aligned one.
        if (!HasUnit(form.unit) || *v > kNoWrap || !IsAligned(*v * kUnitSeconds[form.unit]))
            return Refuse(kMsgCycleNotAligned, kCycleFieldPeriod);
    }
    if (!HasUnit(form.unit))
        return Refuse(kMsgCycleNoUnit, kCycleFieldUnit);
    if (*v > kUnitMax[form.unit])
        return Refuse(kUnitTooMany[form.unit], kCycleFieldPeriod);
    return {};
}

void StoreCycleForm(const CycleForm& form, TriggerRecord& record) {
    record.SetU8(trig::kKind, kTriggerCycle);
    record.SetU8(trig::kCycleAlign, form.mode == kCycleAligned ? 0 : 1);
    const std::optional<uint64_t> v = ParseDigitText(form.period);
    if (!v || !HasUnit(form.unit) || *v > kUnitMax[form.unit])
        return; // not a checked form: the stored period stays
    // Example: 90 minutes is 5400 s, stored as 0 days, 1 hour, 30 minutes and 0 seconds.
    const uint64_t seconds = *v * kUnitSeconds[form.unit];
    record.SetU8(trig::kCycleUnit, static_cast<uint8_t>(form.unit));
    record.SetU8(trig::kCycleDays, static_cast<uint8_t>(seconds / kDay));
    record.SetU8(trig::kCycleHours, static_cast<uint8_t>(seconds % kDay / kHour));
    record.SetU8(trig::kCycleMinutes, static_cast<uint8_t>(seconds % kHour / kMinute));
    record.SetU8(trig::kCycleSeconds, static_cast<uint8_t>(seconds % kMinute));
}

} // namespace qv
