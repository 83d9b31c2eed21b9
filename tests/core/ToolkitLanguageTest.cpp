// GTK translates its own dialogs with gettext: they must speak the interface
// language, whatever the desktop's locale and LANGUAGE say.
#include <gtest/gtest.h>

#include <cstdlib>
#include <libintl.h>
#include <locale.h>
#include <string>

#include "app/core/LanguageProfile.h"
#include "app/core/ToolkitLanguage.h"
#include "tests/core/KeptLocale.h"

namespace qv {
namespace {

// GTK's own word for its Cancel buttons, as GTK looks it up.
std::string GtkCancel() {
    bind_textdomain_codeset("gtk30", "UTF-8"); // as GTK does at start-up
    return dgettext("gtk30", "_Cancel");
}

TEST(ToolkitLanguage, GtkSpeaksTheInterfaceLanguageWhateverTheDesktopSays) {
    if (!test::HasCatalogue("ja", "gtk30") || !test::HasCatalogue("zh_CN", "gtk30"))
        GTEST_SKIP() << "GTK's Japanese and Chinese catalogues are not installed";
    const test::KeptLocale kept;
    struct Desktop {
        const char* locale;   // the session's locale (LANG)
        const char* language; // the session's LANGUAGE, or none
    };
    // A session without LANG runs in "C", where gettext ignores LANGUAGE; a
    // Japanese or Chinese desktop names its language in LANGUAGE.
    const Desktop desktops[] = {
        {"C", nullptr}, {"POSIX", "de"}, {"C.UTF-8", "ja"}, {"C.UTF-8", "zh_CN:ja"}};
    // Each interface language in turn, and back: a language changed in the
    // running process must not find the words of the one before.
    struct Step {
        int language;
        const char* expected; // a part of GTK's word for Cancel; null: left in English
    };
    const Step steps[] = {{kLangEnglish, nullptr},
                          {kLangJapanese, "キャンセル"},
                          {kLangChinese, "取消"},
                          {kLangEnglish, nullptr},
                          {kLangJapanese, "キャンセル"}};
    for (const Desktop& d : desktops) {
        ASSERT_NE(setlocale(LC_ALL, d.locale), nullptr) << d.locale;
        if (d.language)
            setenv("LANGUAGE", d.language, 1);
        else
            unsetenv("LANGUAGE");
        for (const Step& s : steps) {
            SpeakToolkitLanguage(s.language);
            const std::string cancel = GtkCancel();
            const std::string where = std::string(d.locale) + ", LANGUAGE " +
                                      (d.language ? d.language : "(none)") + ", interface " +
                                      LanguageRegistryName(s.language);
            if (s.expected)
                EXPECT_NE(cancel.find(s.expected), std::string::npos) << where << ": " << cancel;
            else
                EXPECT_EQ(cancel, "_Cancel") << where;
        }
    }
}

} // namespace
} // namespace qv
