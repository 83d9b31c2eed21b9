/*
 * Fills resource format strings with numbers through a printf-style scan that hands only integer
 * conversions to Printf, as long long. It also trims labels, writes IPv4 and host fields, and
 * masks texts. PrintValueLine prints a label, separator and value between the edges of its
 * columns.
 */
#include "view/report/ReportText.h"

#include "document/CodePageText.h"
#include "document/ResText.h"
#include "document/StringTable.h"
#include "document/TextFormat.h"

namespace qv::report {

namespace {

bool IsFlag(wchar_t c) {
    return c == L'-' || c == L'+' || c == L' ' || c == L'0' || c == L'#';
}

bool IsIntegerConversion(wchar_t c) {
    return c == L'd' || c == L'i' || c == L'u' || c == L'x' || c == L'X';
}

} // namespace

std::wstring FormatText(const std::wstring& format, const std::vector<long long>& numbers) {
    std::wstring out;
    size_t next = 0;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] != L'%') {
            out += format[i];
            continue;
        }
        if (i + 1 < format.size() && format[i + 1] == L'%') {
            out += L'%';
            ++i;
            continue;
        }
        // % flags width (at most two digits) length conversion
        size_t j = i + 1;
        // Only ASCII goes into the conversion: flags, digits, "ll" and its letter.
        std::string conversion = "%";
        // At most five flags and two width digits are kept; a third digit ends the scan, so
        // "%123d" is written as it stands.
        while (j < format.size() && IsFlag(format[j]) && conversion.size() < 6)
            conversion += static_cast<char>(format[j++]);
        for (int digits = 0;
             j < format.size() && format[j] >= L'0' && format[j] <= L'9' && digits < 2; ++digits)
            conversion += static_cast<char>(format[j++]);
        // Length letters are dropped because "ll" is added before the letter, matching the long
        // long argument.
        while (j < format.size() && (format[j] == L'l' || format[j] == L'h'))
            ++j;
        if (j >= format.size() || !IsIntegerConversion(format[j])) {
            // Only the '%' is written here; the characters after it go out as plain text on the
            // following turns.
            out += format[i]; // not a conversion we fill: print it as it stands
            continue;
        }
        // A conversion without a number is dropped from the output, and the counter still moves
        // on.
        if (next < numbers.size()) {
            conversion += "ll";
            conversion += static_cast<char>(format[j]);
            out += Printf(conversion.c_str(), numbers[next]);
        }
        ++next;
        i = j;
    }
    return out;
}

std::wstring ResFormat(unsigned id, const std::vector<long long>& numbers) {
    return FormatText(ResString(id), numbers);
}

std::wstring LabelText(unsigned id) {
    std::wstring text = WithoutAccessKey(ResString(id));
    // Colons and blanks at the end, both ASCII and full-width, are stripped after the access key;
    // for example, "Port:" gives "Port".
    while (!text.empty() && (text.back() == L':' || text.back() == L'\uFF1A' ||
                             text.back() == L' ' || text.back() == L'\u3000'))
        text.pop_back();
    return text;
}

std::wstring Ipv4Text(const uint8_t* b) {
    // Each byte is right-aligned in three places; for example, 10, 0, 0, 1 gives " 10.  0.  0.
    // 1".
    return FormatText(L"%3d.%3d.%3d.%3d", {b[0], b[1], b[2], b[3]});
}

std::wstring HostText(const uint8_t* field, size_t width, bool isAddress, uint32_t codePage) {
    return isAddress ? Ipv4Text(field) : ReadTextField(field, width, codePage);
}

std::wstring Masked(const std::wstring& text) {
    // Keeps the text's length, one star per character.
    return std::wstring(text.size(), L'*');
}

void PrintValueLine(ReportPage& page, int line, const Columns& x, const std::wstring& label,
                    const std::wstring& separator, const std::wstring& value) {
    PrintBlack(page, line, label, x.label, x.separator);
    PrintBlack(page, line, separator, x.separator, x.value);
    PrintBlack(page, line, value, x.value, x.end);
}

} // namespace qv::report
