/*
 * Checks and stores text typed into fixed-width byte fields. CheckFieldText converts the text to
 * the code page and refuses it when the page cannot hold it or its bytes exceed the width.
 * StoreFieldText converts against the field's current bytes and writes nothing when that
 * conversion fails.
 */
#include "document/FieldText.h"

#include "document/CodePageText.h"
#include "document/StringTable.h"

namespace qv {

Refusal CheckFieldText(const std::wstring& text, size_t width, uint32_t codePage, bool doubleByteUi,
                       int field, unsigned tooLong, unsigned tooLongWide) {
    const std::optional<std::string> bytes = WideToMulti(text, codePage);
    if (!bytes)
        return Refuse(kMsgTextNotInCodePage, field);
    if (bytes->size() > width) {
        // With width 32, a double-byte interface gets the arguments {32, 16}, the byte width and
        // the double-byte character count.
        const long long w = static_cast<long long>(width);
        // The English text has no place for the double-byte count.
        return doubleByteUi ? Refuse(tooLongWide, field, {w, w / 2}) : Refuse(tooLong, field, {w});
    }
    return {};
}

void StoreFieldText(uint8_t* field, size_t width, const std::wstring& text, uint32_t codePage) {
    if (const auto bytes = ShownTextToMulti(FieldBytes(field, width), text, codePage))
        WriteMultiField(field, width, *bytes, codePage);
}

} // namespace qv
