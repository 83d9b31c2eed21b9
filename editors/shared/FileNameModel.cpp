/*
 * Detects whether a text holds any character a file name refuses.
 */
#include "editors/shared/FileNameModel.h"

#include "document/TextChecks.h"

namespace qv {

const wchar_t kFileNameRefused[] = L"\\/:.;*?\"<>|";

bool FileNameHasRefused(const std::wstring& text) {
    return !ContainsNoneOf(text, kFileNameRefused, text.size());
}

} // namespace qv
