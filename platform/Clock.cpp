/*
 * Supplies the real local time and the effective user's account name behind the Clock and
 * UserNameSource interfaces, each as one shared instance.
 */
#include "platform/Clock.h"

#include <ctime>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace qv {

namespace {

class LocalClock : public Clock {
public:
    // localtime_r fills a local copy; the year and month are shifted because tm counts years from
    // 1900 and months from 0.
    LocalTime Now() const override {
        const std::time_t now = std::time(nullptr);
        std::tm tm{};
        localtime_r(&now, &tm);
        LocalTime t;
        t.year = tm.tm_year + 1900;
        t.month = tm.tm_mon + 1;
        t.day = tm.tm_mday;
        t.hour = tm.tm_hour;
        t.minute = tm.tm_min;
        t.second = tm.tm_sec > 59 ? 59 : tm.tm_sec; // a leap second is not a valid field value
        t.weekday = tm.tm_wday;
        return t;
    }
};

class PasswdUserName : public UserNameSource {
public:
    std::string LoggedOnUser() const override {
        // sysconf can return -1 when there is no limit, so 16384 bytes are used then.
        long size = sysconf(_SC_GETPW_R_SIZE_MAX);
        std::vector<char> buf(size > 0 ? static_cast<size_t>(size) : 16384);
        passwd pw{};
        passwd* result = nullptr;
        // A failed lookup or no entry for this user gives an empty name.
        if (getpwuid_r(geteuid(), &pw, buf.data(), buf.size(), &result) != 0 || !result)
            return {};
        return result->pw_name ? result->pw_name : "";
    }
};

} // namespace

const Clock& SystemClock() {
    // Built on the first call; every later call returns the same object.
    static const LocalClock clock;
    return clock;
}

const UserNameSource& SystemUserName() {
    static const PasswdUserName name;
    return name;
}

} // namespace qv
