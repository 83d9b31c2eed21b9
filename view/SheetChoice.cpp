/*
 * Reads and sets the sheet through GTK's native print settings behind wxPrintData: its size in
 * twips, the chosen paper and orientation, and the paper sizes GTK offers. Each reader first
 * converts the data to its native form, and ChooseSheet converts back so wxPrintData holds the
 * change.
 */
#include "view/SheetChoice.h"

#include <cmath>
#include <wx/gtk/print.h>

namespace qv {

namespace {

GtkPrintSettings* SettingsOf(wxPrintData& data) {
    // Pushes wxPrintData's current fields into the native settings before these are read.
    data.ConvertToNative();
    return static_cast<wxGtkPrintNativeData*>(data.GetNativeData())->GetPrintConfig();
}

int Twips(double points) {
    // A point is 20 twips, so a 612-point width becomes 12240.
    return static_cast<int>(std::lround(points * 20));
}

} // namespace

GtkPageSetup* PageSetupOf(GtkPrintSettings* settings) {
    // The caller owns the new setup and must unref it.
    GtkPageSetup* setup = gtk_page_setup_new();
    gtk_page_setup_set_orientation(setup, gtk_print_settings_get_orientation(settings));
    if (GtkPaperSize* paper = gtk_print_settings_get_paper_size(settings)) {
        gtk_page_setup_set_paper_size_and_default_margins(setup, paper);
        gtk_paper_size_free(paper);
    }
    return setup;
}

report::Sheet SheetOf(GtkPageSetup* setup) {
    // GTK gives width and height after orientation, so a landscape sheet comes back with the two
    // swapped.
    return {Twips(gtk_page_setup_get_paper_width(setup, GTK_UNIT_POINTS)),
            Twips(gtk_page_setup_get_paper_height(setup, GTK_UNIT_POINTS))};
}

report::Sheet SheetOf(wxPrintData& data) {
    GtkPageSetup* setup = PageSetupOf(SettingsOf(data));
    const report::Sheet sheet = SheetOf(setup);
    g_object_unref(setup);
    return sheet;
}

SheetChoice SheetChoiceOf(wxPrintData& data) {
    GtkPrintSettings* settings = SettingsOf(data);
    SheetChoice choice;
    choice.orientation = gtk_print_settings_get_orientation(settings);
    if (GtkPaperSize* paper = gtk_print_settings_get_paper_size(settings)) {
        choice.paper = gtk_paper_size_get_name(paper);
        gtk_paper_size_free(paper);
    }
    return choice;
}

void ChooseSheet(wxPrintData& data, const SheetChoice& sheet) {
    GtkPrintSettings* settings = SettingsOf(data);
    GtkPaperSize* paper = gtk_paper_size_new(sheet.paper.c_str());
    gtk_print_settings_set_paper_size(settings, paper);
    gtk_paper_size_free(paper);
    gtk_print_settings_set_orientation(settings,
                                       static_cast<GtkPageOrientation>(sheet.orientation));
    // Copies the changed native settings back into wxPrintData's own fields.
    data.ConvertFromNative();
}

std::vector<std::pair<std::string, wxString>> OfferedSheets() {
    std::vector<std::pair<std::string, wxString>> sheets;
    // FALSE leaves custom sizes out. The list and each paper belong to the caller, so the names
    // are copied before each paper is freed.
    GList* papers = gtk_paper_size_get_paper_sizes(FALSE);
    for (GList* p = papers; p; p = p->next) {
        auto* paper = static_cast<GtkPaperSize*>(p->data);
        sheets.emplace_back(gtk_paper_size_get_name(paper),
                            wxString::FromUTF8(gtk_paper_size_get_display_name(paper)));
        gtk_paper_size_free(paper);
    }
    g_list_free(papers);
    return sheets;
}

} // namespace qv
