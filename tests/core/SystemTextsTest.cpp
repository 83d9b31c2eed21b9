// The system's translated texts (strerror's, in the program's file
// messages) reach the program as UTF-8 in every interface language, also in
// a session whose locale is "C" or "POSIX", where gettext would hand them
// over in ASCII, as question marks.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <locale.h>
#include <string>

#include "app/core/LanguageProfile.h"
#include "app/core/ToolkitLanguage.h"
#include "document/QuorvelDoc.h"
#include "platform/Utf8.h"
#include "tests/core/KeptLocale.h"

namespace qv {
namespace {

TEST(SystemTexts, TranslatedReasonsArriveAsUtf8WhateverTheSessionLocale) {
    if (!test::HasCatalogue("ja", "libc") || !test::HasCatalogue("zh_CN", "libc"))
        GTEST_SKIP() << "the C library's Japanese and Chinese catalogues are not installed";
    const test::KeptLocale kept;
    struct Language {
        int index;
        const char* missing; // ENOENT's text
    } languages[] = {{kLangEnglish, "No such file or directory"},
                     {kLangJapanese, "そのようなファイルやディレクトリはありません"},
                     {kLangChinese, "没有那个文件或目录"}};
    for (const char* session : {"C", "POSIX", "C.UTF-8"}) {
        for (const Language& l : languages) {
            ASSERT_NE(setlocale(LC_ALL, session), nullptr) << session;
            SpeakToolkitLanguage(l.index);
            const std::string where =
                std::string(session) + ", interface " + LanguageRegistryName(l.index);
            // The C library's own text, and a save's reason built from it.
            EXPECT_STREQ(std::strerror(ENOENT), l.missing) << where;
            EXPECT_EQ(SaveFailureReason(ENOENT, ReplaceFacts{}, "/nowhere/x.qv"),
                      Utf8ToWide(l.missing))
                << where;
        }
    }
}

} // namespace
} // namespace qv
