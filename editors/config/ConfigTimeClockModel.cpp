/*
 * Turns a typed date and time into the unit's four clock words, turns words read back into text,
 * and runs the clock setting the unit does when a relay is set. CheckClockEntry validates the
 * fields and fills a LocalTime with its weekday, and ClockWordsOf packs that LocalTime two BCD
 * digits to a byte. RunRelayClockSetting drives a CUnitSession through write, poll and read. A
 * SessionCloser closes the session and link on every return.
 */
#include "editors/config/ConfigTimeClockModel.h"

#include "document/TextFormat.h"
#include "link/UnitSession.h"

namespace qv {

namespace {

// Converts binary 0..99 to packed BCD by adding 6 for each ten: 59 gives 59 + 5*6 = 89, which is
// 0x59. Values above 99 do not fit the two digits.
uint8_t Bcd(int value) {
    return static_cast<uint8_t>(value + (value / 10) * 6);
}

bool IsLeapYear(int year) {
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month) {
    static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Callers check that month is 1..12 before this call, because kDays is indexed by month - 1.
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// Closes the session's link on every way out of the setting.
class SessionCloser {
public:
    explicit SessionCloser(CUnitSession& s) : s_(s) {}
    ~SessionCloser() {
        s_.CloseSession();
        s_.CloseLink(); // also one the open flag does not account for
    }
    SessionCloser(const SessionCloser&) = delete;
    SessionCloser& operator=(const SessionCloser&) = delete;

private:
    CUnitSession& s_;
};

} // namespace

// January and February count as part of the previous year, so that year's leap day falls before
// them. Example: 2019-03-14 gives 2019 + 504 - 20 + 5 + 2 + 14 = 2524, and 2524 % 7 = 4, Thursday.
int WeekdayOf(int year, int month, int day) {
    static const int kOffset[12] = {0, 3, 2, 5, 0, 3, 5, 1, 4, 6, 2, 4};
    if (month < 3)
        --year;
    return (year + year / 4 - year / 100 + year / 400 + kOffset[month - 1] + day) % 7;
}

Refusal CheckClockEntry(const ClockEntry& entry, LocalTime& time) {
    int year = 0;
    // At most four digits, so year cannot overflow. An empty text is refused.
    bool digits = !entry.year.empty() && entry.year.size() <= kClockYearChars;
    for (wchar_t c : entry.year) {
        if (c < L'0' || c > L'9') {
            digits = false;
            break;
        }
        year = year * 10 + (c - L'0');
    }
    if (!digits || year < kClockYearMin || year > kClockYearMax)
        return Refuse(kMsgClockYear, 0);
    // A choice with nothing selected gives index -1, so month or day 0, which is refused below.
    const int month = entry.monthIndex + 1;
    const int day = entry.dayIndex + 1;
    // Month is checked before DaysInMonth indexes its table. Feb 29 passes only in a leap year:
    // 2024 passes, 2023 is refused.
    if (month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month))
        return Refuse(kMsgClockDate, 0);
    if (entry.hour < 0 || entry.hour > 23 || entry.minute < 0 || entry.minute > 59 ||
        entry.second < 0 || entry.second > 59)
        return Refuse(kMsgClockDate, 0);
    time = LocalTime{
        year, month, day, entry.hour, entry.minute, entry.second, WeekdayOf(year, month, day)};
    return {};
}

ClockWords ClockWordsOf(const LocalTime& t) {
    // Example: 09:30:00 on 2019-03-14 gives the words 0x3000, 0x1409 and 0x1903, then the weekday
    // 0x0004.
    auto word = [](int low, int high) { return static_cast<uint16_t>(Bcd(low) | Bcd(high) << 8); };
    return {word(t.second, t.minute), word(t.hour, t.day), word(t.month, t.year - 2000),
            static_cast<uint16_t>(Bcd(t.weekday))};
}

std::wstring ClockTextOf(const ClockWords& w) {
    const auto high = [](uint16_t word) { return static_cast<unsigned>(word >> 8); };
    const auto low = [](uint16_t word) { return static_cast<unsigned>(word & 0xFFu); };
    // BCD bytes printed in hex read as decimal digits. The year byte gets 0x2000 added, so 0x19
    // prints as 2019.
    return Printf("%X/%02X/%02X %02X:%02X:%02X", 0x2000u + high(w[2]), low(w[2]), high(w[1]),
                  low(w[1]), high(w[0]), low(w[0]));
}

RelayClockEnd RunRelayClockSetting(CUnitSession& session, Sleeper& sleeper, ClockWords& words) {
    SessionCloser closer(session);
    // A non-zero result from the write ends the setting as NotSet. The closer still shuts the
    // link.
    if (session.WriteContact({"R", "902C"}, 1) != 0)
        return RelayClockEnd::NotSet;
    bool done = false;
    for (int i = 0; i < kRelayClockTries && !done; ++i) {
        // The wait comes before each read, so the first read is made one wait after the write.
        sleeper.SleepMs(kRelayClockWaitMs);
        uint16_t value = 0;
        // A failed read and a read value other than 1 both leave done false and use up a try.
        done = session.SessionReadContact({"R", "902D"}, value) == 0 && value == 1;
    }
    if (!done)
        return RelayClockEnd::NotSet;
    // Only a successful poll reaches this read of the four clock words.
    return session.SessionReadDataWords(kClockFirstWord, kClockWordCount, words.data()) == 0
               ? RelayClockEnd::Done
               : RelayClockEnd::ReadFailed;
}

} // namespace qv
