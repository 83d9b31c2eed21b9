// The sheet a print goes on, as GTK names and measures it: the session's
// choice kept in its print settings, the sheets GTK offers, and a sheet in
// the report's twips.
#pragma once
#include <gtk/gtk.h>
#include <string>
#include <utility>
#include <vector>
#include <wx/cmndata.h>

#include "view/report/ReportSheet.h"

namespace qv {

// A sheet by GTK's name for it ("iso_a4", "na_letter") and its orientation
// (GTK's: 0 portrait, 1 landscape, 2 reverse portrait, 3 reverse landscape).
struct SheetChoice {
    std::string paper = "iso_a4";
    int orientation = 0;
};
SheetChoice SheetChoiceOf(wxPrintData& data);
void ChooseSheet(wxPrintData& data, const SheetChoice& sheet);
// Every sheet GTK offers: its name and its name as the user reads it.
std::vector<std::pair<std::string, wxString>> OfferedSheets();

// The sheet `data` prints on, turned as it says (GTK's sizes, not wx's).
report::Sheet SheetOf(wxPrintData& data);
// The sheet of a page setup, turned as it says.
report::Sheet SheetOf(GtkPageSetup* setup);
// A page setup of the sheet and orientation `settings` name, with the
// paper's own margins; the caller lets go of it.
GtkPageSetup* PageSetupOf(GtkPrintSettings* settings);

} // namespace qv
