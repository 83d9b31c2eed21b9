// Texts typed into a fixed-width field of the settings image: checked
// against the field's width and code page, then stored NUL-padded.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "document/Refusal.h"

namespace qv {

// A text that must fit `width` bytes of the code page: refused rather than
// cut, so a double-byte character is never split. The too-long message takes
// the width (tooLong) or the width and its double-byte count (tooLongWide,
// for a double-byte interface); a text the code page cannot hold gets 29001.
Refusal CheckFieldText(const std::wstring& text, size_t width, uint32_t codePage, bool doubleByteUi,
                       int field, unsigned tooLong, unsigned tooLongWide);
// Stores a text checked by CheckFieldText, NUL-padded over the whole width;
// an unchanged text keeps its stored bytes.
void StoreFieldText(uint8_t* field, size_t width, const std::wstring& text, uint32_t codePage);

} // namespace qv
