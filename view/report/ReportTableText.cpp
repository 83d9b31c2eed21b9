/*
 * Checks translated printf-style formats against the argument kinds the program passes, then fills
 * them or falls back to their plain words. It also lists the records in use by scanning fixed
 * tables, and prints table sections page by page. RowSpans and HeadingRows measure rows by
 * printing them onto throwaway one-line pages and reading JoinRow. TablePageStarts turns those
 * spans into page starts, and PrintTablePage reads them back by page index. Spans must therefore
 * be measured with the same xScale and sizes as the pages they are printed on.
 */
#include "view/report/ReportTableText.h"

#include <algorithm>

#include "document/StringTable.h"
#include "document/TriggerText.h"

namespace qv::report::tables {

namespace {

// A conversion runs from its '%' up to one past its letter, or to the format's end when the format
// stops before a letter.
struct Conversion {
    size_t begin, end; // the conversion's characters in the format
    char kind;         // 'd' or 's'; 0 for anything the program never passes
    bool leftAlign, zeroPad;
    size_t width;
};

// The conversions of a format, "%%" left out.
std::vector<Conversion> ParseConversions(const std::wstring& f) {
    std::vector<Conversion> out;
    for (size_t i = 0; i < f.size(); ++i) {
        if (f[i] != L'%')
            continue;
        if (i + 1 < f.size() && f[i + 1] == L'%') {
            ++i;
            continue;
        }
        Conversion c{i, i + 1, 0, false, false, 0};
        size_t j = i + 1;
        for (; j < f.size() && std::wstring(L"-+ #0").find(f[j]) != std::wstring::npos; ++j) {
            c.leftAlign |= f[j] == L'-';
            c.zeroPad |= f[j] == L'0';
        }
        // Widths stay small: a wider one is not a format the program uses.
        for (; j < f.size() && f[j] >= L'0' && f[j] <= L'9'; ++j)
            c.width = std::min<size_t>(c.width * 10 + static_cast<size_t>(f[j] - L'0'), 1000);
        if (j < f.size() && f[j] == L'l')
            ++j;
        // A format ending after flags or width consumes no letter, so kind stays 0 and end is the
        // format's end; for example, "%-5" gives begin 0, end 3, leftAlign and width 5.
        if (j < f.size()) {
            if (f[j] == L'd' || f[j] == L'i' || f[j] == L'u')
                c.kind = 'd';
            else if (f[j] == L's')
                c.kind = 's';
            ++j;
        }
        c.end = j;
        out.push_back(c);
        // Resume at the first character after the conversion, since the loop's ++i follows.
        i = j - 1;
    }
    return out;
}

// A value as wide as the width or wider is returned whole, never cut; for example, width 4 with
// zeroPad and "-7" gives fill 2 and "-007".
std::wstring Padded(const Conversion& c, const std::wstring& value) {
    if (value.size() >= c.width)
        return value;
    const size_t fill = c.width - value.size();
    if (c.leftAlign)
        return value + std::wstring(fill, L' ');
    // Zeros pad only numbers, after any minus sign; a text under '0' falls through to blanks on
    // the left.
    if (c.zeroPad && c.kind == 'd') {
        const size_t sign = !value.empty() && value[0] == L'-' ? 1 : 0;
        return value.substr(0, sign) + std::wstring(fill, L'0') + value.substr(sign);
    }
    return std::wstring(fill, L' ') + value;
}

// The format's own words: conversions dropped, "%%" as one "%".
std::wstring WordsOf(const std::wstring& f, const std::vector<Conversion>& conversions) {
    std::wstring out;
    size_t next = 0;
    for (size_t i = 0; i < f.size(); ++i) {
        // Conversions must come in format order, as ParseConversions gives them.
        if (next < conversions.size() && i == conversions[next].begin) {
            i = conversions[next++].end - 1;
            continue;
        }
        out += f[i];
        // A "%%" adds one '%' and skips its second one; with an empty list this collapsing is all
        // the function does.
        if (f[i] == L'%' && i + 1 < f.size() && f[i + 1] == L'%')
            ++i;
    }
    return out;
}

bool AnyByte(const uint8_t* data, size_t size) {
    return std::any_of(data, data + size, [](uint8_t b) { return b != 0; });
}

} // namespace

bool FormatTakes(const std::wstring& format, const std::string& kinds) {
    const std::vector<Conversion> conversions = ParseConversions(format);
    if (conversions.size() != kinds.size())
        return false;
    for (size_t i = 0; i < conversions.size(); ++i)
        if (conversions[i].kind != kinds[i])
            return false;
    return true;
}

std::wstring FormatChecked(unsigned id, const std::string& kinds,
                           const std::vector<std::wstring>& args) {
    const std::wstring format = ResString(id);
    if (format.empty())
        return {};
    const std::vector<Conversion> conversions = ParseConversions(format);
    // A count or kind mismatch never reads the arguments through the format; for example, "Port %d
    // of %s" with kinds "d" and args {"5"} gives "Port  of  5".
    if (args.size() != kinds.size() || !FormatTakes(format, kinds)) {
        std::wstring out = WordsOf(format, conversions);
        for (const std::wstring& a : args)
            if (!a.empty())
                out += L" " + a;
        return out;
    }
    std::wstring out;
    size_t from = 0;
    for (size_t i = 0; i < conversions.size(); ++i) {
        // The words between conversions only have "%%" turned into "%"; the arguments are inserted
        // untouched, so a '%' inside an argument is never read as a format.
        out += WordsOf(format.substr(from, conversions[i].begin - from), {});
        out += Padded(conversions[i], args[i]);
        from = conversions[i].end;
    }
    return out + WordsOf(format.substr(from), {});
}

std::wstring NumberColumn(long long n) {
    // Examples: 7 gives "  7 ", -5 gives " -5 ", and 1234 gives "1234 " with no room kept for
    // longer numbers.
    std::wstring digits = std::to_wstring(n);
    if (digits.size() < 3)
        digits.insert(0, 3 - digits.size(), L' ');
    return digits + L" ";
}

std::vector<int> TriggersInUse(const ImageBlocks& image) {
    std::vector<int> out;
    for (size_t i = 0; i < kReportTriggerCount; ++i)
        if (image.triggers[i].U8(trig::kKind) != kTriggerNone)
            out.push_back(static_cast<int>(i));
    return out;
}

std::vector<int> DevicesOfFile(const ImageBlocks& image, int fileNo) {
    std::vector<int> out;
    for (size_t i = 0; i < dev::kUsedCount; ++i)
        if (image.devices[i].U8(dev::kFile) == fileNo)
            out.push_back(static_cast<int>(i));
    return out;
}

std::vector<int> DataSetsInUse(const ImageBlocks& image) {
    std::vector<int> out;
    for (size_t i = 0; i < DataSetTable::kCount; ++i)
        if (AnyByte(image.dataSets[i].data(), DataSetRecord::kSize))
            out.push_back(static_cast<int>(i));
    return out;
}

std::vector<int> MailSendsInUse(const ImageBlocks& image) {
    std::vector<int> out;
    for (size_t i = 0; i < MailSendTable::kCount; ++i)
        if (AnyByte(image.mailSends[i].data(), MailSendRecord::kSize))
            out.push_back(static_cast<int>(i));
    return out;
}

void PrintHeadingRow(ReportPage& page, int line, const Columns& columns, unsigned firstId) {
    // Columns holds one edge more than it has columns, so strings firstId up to firstId plus the
    // column count minus one head them; fewer than two edges print nothing.
    for (size_t c = 0; c + 1 < columns.size(); ++c)
        page.PrintCell(ResString(firstId + static_cast<unsigned>(c)), line, kHeadingFill, kBlack,
                       columns[c], columns[c + 1], static_cast<int>(Align::Centre), 1);
}

void PrintRowCell(ReportPage& page, int line, const Columns& columns, size_t column,
                  const std::wstring& text, Align align) {
    // at() throws std::out_of_range when column + 1 is not an edge.
    page.PrintCell(text, line, kWhite, kBlack, columns.at(column), columns.at(column + 1),
                   static_cast<int>(align), 1);
}

std::vector<int> RowSpans(const TableSection& section, double xScale, const TextSizes& sizes) {
    std::vector<int> spans;
    spans.reserve(section.entries.size());
    for (int entry : section.entries) {
        // Each entry gets its own fresh page, so its cells join only with each other, and
        // JoinRow(0) gives the rows its tallest cell needs.
        ReportPage scratch(1, xScale, sizes);
        section.row(scratch, 0, entry);
        spans.push_back(scratch.JoinRow(0));
    }
    return spans;
}

int HeadingRows(const TableSection& section, double xScale, const TextSizes& sizes) {
    ReportPage scratch(1, xScale, sizes);
    PrintHeadingRow(scratch, 0, section.columns, section.headingFirst);
    return scratch.JoinRow(0);
}

std::vector<int> TablePageStarts(const std::vector<int>& spans, int linesPerPage, int headingRows) {
    // The room is the lines left after the title line and the heading rows, at least one. For
    // example, 40 lines with a 2-row heading leave 37, and spans {30, 5, 3} give starts {0, 2}. An
    // entry taller than the room stands alone on its page.
    const int room = std::max(1, linesPerPage - 1 - headingRows);
    std::vector<int> starts;
    int used = 0;
    for (size_t i = 0; i < spans.size(); ++i) {
        if (starts.empty() || used + spans[i] > room) {
            starts.push_back(static_cast<int>(i));
            used = 0;
        }
        used += spans[i];
    }
    return starts;
}

void PrintTablePage(ReportPage& page, const PageLayout& layout, const std::vector<int>& starts,
                    int pageInSection, const TableSection& section) {
    // The title goes on the page's first line, as the layout places it for this page number.
    const int first = layout.FirstLine(page.Number());
    page.PrintText(first, section.title, kWhite, kBlack, 0);
    const int end = first + layout.linesPerPage;
    int line = first + 2;
    // On a one-line page there is no heading, and line starts at or past end, so no rows are
    // printed.
    if (layout.linesPerPage > 1) {
        // A heading too long for its column grows its row, and the rows
        // below it move down.
        const size_t heading = page.Records().size();
        // The heading's first record index is taken before printing, so JoinRow joins only the
        // heading cells; its rows are capped at the lines below the title.
        PrintHeadingRow(page, first + 1, section.columns, section.headingFirst);
        line = first + 1 + page.JoinRow(heading, end - first - 1);
    }
    // A page index outside the starts prints the title and heading only.
    if (pageInSection < 0 || static_cast<size_t>(pageInSection) >= starts.size())
        return;
    const size_t from = static_cast<size_t>(starts[static_cast<size_t>(pageInSection)]);
    // A page's entries run to the next page's start, or to the section's end on its last page.
    const size_t to = static_cast<size_t>(pageInSection) + 1 < starts.size()
                          ? static_cast<size_t>(starts[static_cast<size_t>(pageInSection) + 1])
                          : section.entries.size();
    for (size_t i = from; i < to && i < section.entries.size() && line < end; ++i) {
        const size_t row = page.Records().size();
        section.row(page, line, section.entries[i]);
        // A row taller than the page is cut at its end.
        line += page.JoinRow(row, end - line);
    }
}

} // namespace qv::report::tables
