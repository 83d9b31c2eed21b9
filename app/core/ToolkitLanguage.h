// GTK's own dialogs (the file and folder choosers, the print dialog) take
// their words from the system's message catalogues, chosen by the process's
// message locale and LANGUAGE, that is by the desktop's language. The
// program points them at its interface language instead.
#pragma once

namespace qv {

// The LANGUAGE value of an interface language: "en", "ja" or "zh_CN"; any
// other index is taken as English.
const char* ToolkitLanguageCode(int language);

// Makes the toolkit's translations follow the interface language from now
// on: SetMessageLanguages with its code.
void SpeakToolkitLanguage(int language);

// Sets LANGUAGE (removes it for null) and has gettext look every text up
// again. gettext ignores LANGUAGE while the message locale is "C" or
// "POSIX" (the locale of a session without LANG), so the messages then take
// C.UTF-8, which every glibc system has. A character type whose codeset is
// not UTF-8 takes C.UTF-8's too, so that the system's translated texts come
// as UTF-8; the other categories are left as they are.
void SetMessageLanguages(const char* languages);

} // namespace qv
