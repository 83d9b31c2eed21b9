// Texts the table pages of the report share: translated formats checked
// against the arguments the program hands them, number columns, the lists
// of records in use, and the look of heading and table cells.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "view/report/ReportPage.h"

namespace qv::report::tables {

// The text of format string `id` with its conversions filled from `args`.
// `kinds` names what the program passes, one letter per argument: 'd' a
// number (its decimal text), 's' a text. A translation whose conversions do
// not take exactly these kinds is not used as a format: its words are kept
// without the conversions and every non-empty argument follows after a blank,
// so nothing is read that was not passed and no value is lost. A missing
// string gives the empty text.
std::wstring FormatChecked(unsigned id, const std::string& kinds,
                           const std::vector<std::wstring>& args);
// True when the format's conversions take exactly `kinds`.
bool FormatTakes(const std::wstring& format, const std::string& kinds);

// "%3d " of a number: right-aligned in three places, then a blank.
std::wstring NumberColumn(long long n);

// The records in use, as 0-based indexes in table order.
std::vector<int> TriggersInUse(const ImageBlocks& image);
std::vector<int> DevicesOfFile(const ImageBlocks& image, int fileNo); // files 1 to 16
std::vector<int> DataSetsInUse(const ImageBlocks& image);
std::vector<int> MailSendsInUse(const ImageBlocks& image);

// A table's columns: x of the left edge of each column, then the right edge
// of the last one.
using Columns = std::vector<int>;

constexpr Rgb kHeadingFill = MakeRgb(232, 232, 232);

// The grey heading row of a table: one centred, outlined cell per string.
void PrintHeadingRow(ReportPage& page, int line, const Columns& columns, unsigned firstId);
// One white outlined cell of column `column`.
void PrintRowCell(ReportPage& page, int line, const Columns& columns, size_t column,
                  const std::wstring& text, Align align = Align::Left);

// A table section: its title and heading, the entries in use and how one
// entry's row is printed on a line.
struct TableSection {
    std::wstring title;
    Columns columns;
    unsigned headingFirst = 0;
    std::vector<int> entries;
    std::function<void(ReportPage& page, int line, int entry)> row;
};

// The rows each entry takes: as many as its tallest cell needs.
std::vector<int> RowSpans(const TableSection& section, double xScale,
                          const TextSizes& sizes = TextSizes());
// The rows the section's heading row takes: as many as its tallest cell needs.
int HeadingRows(const TableSection& section, double xScale, const TextSizes& sizes = TextSizes());
// Where each page of the section starts, as positions in its entries: a
// page holds its title, the heading row (`headingRows` high) and as many rows
// as fit below them (one entry at least, cut at the page's end when it is
// taller). Empty when the section has no entries.
std::vector<int> TablePageStarts(const std::vector<int>& spans, int linesPerPage,
                                 int headingRows = 1);

// One page of a table section (pageInSection counts from 0 into `starts`):
// its title, the heading row, then each entry's row the page holds.
void PrintTablePage(ReportPage& page, const PageLayout& layout, const std::vector<int>& starts,
                    int pageInSection, const TableSection& section);

} // namespace qv::report::tables
