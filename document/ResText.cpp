#include "document/ResText.h"

#include "document/StringTable.h"

namespace qv {

std::wstring FormatResText(unsigned id, const std::vector<std::wstring>& args) {
    const std::wstring text = ResString(id);
    std::wstring out;
    size_t next = 0;
    for (size_t i = 0; i < text.size(); ++i) {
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
        if (end < text.size() && (text[end] == L'd' || text[end] == L's' || text[end] == L'u')) {
            if (next < args.size())
                out += args[next];
            ++next;
            i = end;
            continue;
        }
        out += text[i];
    }
    return out;
}

} // namespace qv
