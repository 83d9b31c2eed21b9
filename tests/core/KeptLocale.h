// The process's locale and LANGUAGE, put back when a test that changes them
// ends, and whether a message catalogue the test reads is installed.
#pragma once
#include <cstdlib>
#include <locale.h>
#include <optional>
#include <string>
#include <sys/stat.h>

namespace qv::test {

class KeptLocale {
public:
    KeptLocale() : all_(setlocale(LC_ALL, nullptr)) {
        if (const char* language = std::getenv("LANGUAGE"))
            language_ = language;
    }
    ~KeptLocale() {
        setlocale(LC_ALL, all_.c_str());
        if (language_)
            setenv("LANGUAGE", language_->c_str(), 1);
        else
            unsetenv("LANGUAGE");
    }
    KeptLocale(const KeptLocale&) = delete;
    KeptLocale& operator=(const KeptLocale&) = delete;

private:
    std::string all_;
    std::optional<std::string> language_;
};

// "gtk30" or "libc" in "ja", "zh_CN"...
inline bool HasCatalogue(const char* language, const char* domain) {
    struct stat st {};
    const std::string path =
        std::string("/usr/share/locale/") + language + "/LC_MESSAGES/" + domain + ".mo";
    return stat(path.c_str(), &st) == 0;
}

} // namespace qv::test
