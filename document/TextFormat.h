// Numbers into texts: the program's one printf for texts the user sees, and
// upper-case hexadecimal. Formats here are the program's own literals, never
// a translated text (FormatResText and the report's checked formats fill those).
#pragma once
#include <cstdint>
#include <string>

namespace qv {

// What printf prints for `format` and its arguments, as wide text, whatever
// its length. The compiler checks the arguments against the format; each
// byte becomes one character, so the format and any "%s" argument are ASCII.
std::wstring Printf(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Upper-case hexadecimal of `value` with at least `digits` digits ("%0*X").
std::wstring HexText(uint32_t value, int digits);

} // namespace qv
