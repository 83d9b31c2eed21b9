/*
 * Fills a message's markers with arguments in one pass over its characters, and strips access-key
 * marks from label text in another.
 */
#include "document/ResText.h"

#include "document/StringTable.h"

namespace qv {

std::wstring FormatResText(unsigned id, const std::vector<std::wstring>& args) {
    const std::wstring text = ResString(id);
    std::wstring out;
    size_t next = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        // A '%' as the last character has nothing after it and is copied as it stands.
        if (text[i] != L'%' || i + 1 >= text.size()) {
            out += text[i];
            continue;
        }
        if (text[i + 1] == L'%') {
            out += L'%';
            ++i;
            continue;
        }
        size_t end = i + 1;
        if (text[end] == L'l')
            ++end;
        // An unknown marker such as "%x", or a "%l" without d, s or u after it, copies only its
        // '%', and the letters that follow come out as plain text.
        if (end < text.size() && (text[end] == L'd' || text[end] == L's' || text[end] == L'u')) {
            if (next < args.size())
                out += args[next];
            // The count moves even where no argument is left, so every later marker is dropped
            // too.
            ++next;
            i = end;
            continue;
        }
        out += text[i];
    }
    return out;
}

std::wstring WithoutAccessKey(const std::wstring& text) {
    std::wstring out;
    for (size_t i = 0; i < text.size(); ++i) {
        // "(&N)" after the words, as Japanese and Chinese give a key.
        if (text[i] == L'(' && i + 3 < text.size() && text[i + 1] == L'&' && text[i + 2] != L'&' &&
            text[i + 3] == L')') {
            i += 3;
            continue;
        }
        if (text[i] == L'&' && !(i + 1 < text.size() && text[i + 1] == L'&'))
            continue; // the mark before the key
        if (text[i] == L'&')
            ++i; // "&&" is one "&"
        out += text[i];
    }
    return out;
}

} // namespace qv
