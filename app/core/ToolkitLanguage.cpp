#include "app/core/ToolkitLanguage.h"

#include <cstdlib>
#include <cstring>
#include <langinfo.h>
#include <libintl.h>
#include <locale.h>
#include <string>

#include "app/core/LanguageProfile.h"

namespace qv {

const char* ToolkitLanguageCode(int language) {
    switch (language) {
    case kLangJapanese:
        return "ja";
    case kLangChinese:
        return "zh_CN";
    default:
        return "en";
    }
}

void SpeakToolkitLanguage(int language) {
    SetMessageLanguages(ToolkitLanguageCode(language));
}

// LANGUAGE stays set while the program runs: gettext reads it at every
// lookup. The program starts no other programs that would inherit it.
void SetMessageLanguages(const char* languages) {
    if (languages)
        setenv("LANGUAGE", languages, 1);
    else
        unsetenv("LANGUAGE");
    const char* current = setlocale(LC_MESSAGES, nullptr);
    const std::string messages = current ? current : "C";
    if (messages == "C" || messages == "POSIX")
        setlocale(LC_MESSAGES, "C.UTF-8");
    // gettext hands every translation over in the character set of LC_CTYPE:
    // under "C" a Japanese or Chinese system text (strerror, GLib's, GTK's)
    // would come as question marks. The program reads them as UTF-8.
    if (std::strcmp(nl_langinfo(CODESET), "UTF-8") != 0)
        setlocale(LC_CTYPE, "C.UTF-8");
    // gettext keeps what it found under the locale's name, not LANGUAGE's;
    // naming the text domain again tells it the catalogues have changed.
    const char* domain = textdomain(nullptr);
    if (domain)
        textdomain(std::string(domain).c_str());
}

} // namespace qv
