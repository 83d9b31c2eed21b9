/*
 * Drives the program's print command through GTK's print dialog, then reads back what the file
 * printer wrote. PrintDialogAnswer owns a State that a 10 ms GLib timer ticks: each tick finds the
 * shown dialog, waits for the release of the last key sent, then takes one step of a fixed stage
 * order by keys or a click. PrintOnPaper creates the answer before calling PrintReport, so the
 * timer fires inside the dialog's own loop. The PDF is read with poppler's command-line tools
 * through popen: page text, words with boxes, and RGB pixels. CellBox and WordsIn match these
 * against the report's layout.
 */
#include "tests/gui/PaperPrint.h"

#include <gtest/gtest.h>

#include <gtk/gtk.h>
#include <gtk/gtkunixprint.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwctype>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <wx/dcmemory.h>
#include <wx/gtk/print.h>
#include <wx/string.h>

#include "tests/gui/Toolkit.h"
#include "view/ReportPainter.h"
#include "view/ReportPrintout.h"

namespace qv::test {

namespace {

// GTK's own printer that writes a file: the virtual printer that takes PDF.
std::string FilePrinterName() {
    // Stays empty when no virtual printer accepts PDF; the constructor reports that.
    std::string name;
    // The final TRUE makes the call wait until every backend has listed its printers; the callback
    // returns TRUE to stop at the first match and FALSE to go on.
    gtk_enumerate_printers(
        [](GtkPrinter* printer, gpointer into) -> gboolean {
            if (!gtk_printer_is_virtual(printer) || !gtk_printer_accepts_pdf(printer))
                return FALSE;
            *static_cast<std::string*>(into) = gtk_printer_get_name(printer);
            return TRUE;
        },
        &name, nullptr, TRUE);
    return name;
}

// "2-3,5" as GTK's page ranges (counted from 0).
std::vector<GtkPageRange> Ranges(const std::string& pages) {
    // Each comma part is "a" or "a-b", shifted down by one: "2-3,5" gives {1,2} and {4,4}. A part
    // that std::stoi cannot read throws std::invalid_argument.
    std::vector<GtkPageRange> ranges;
    std::stringstream in(pages);
    std::string part;
    while (std::getline(in, part, ',')) {
        const size_t dash = part.find('-');
        const int first = std::stoi(part.substr(0, dash));
        const int last = dash == std::string::npos ? first : std::stoi(part.substr(dash + 1));
        ranges.push_back({first - 1, last - 1});
    }
    return ranges;
}

GtkWidget* ShownPrintDialog() {
    // Among several visible print dialogs the last in the toplevel list wins; nullptr until one is
    // shown. g_list_free frees only the list, not the windows.
    GtkWidget* found = nullptr;
    GList* tops = gtk_window_list_toplevels();
    for (GList* t = tops; t; t = t->next)
        if (GTK_IS_PRINT_UNIX_DIALOG(t->data) && gtk_widget_get_visible(GTK_WIDGET(t->data)))
            found = GTK_WIDGET(t->data);
    g_list_free(tops);
    return found;
}

// A widget of the dialog by its name in GTK's own description of it.
GtkWidget* Named(GtkWidget* root, const char* name) {
    // Depth first: the first widget in child order whose buildable name matches is returned,
    // nullptr when none does.
    if (GTK_IS_BUILDABLE(root)) {
        const char* own = gtk_buildable_get_name(GTK_BUILDABLE(root));
        if (own && std::strcmp(own, name) == 0)
            return root;
    }
    GtkWidget* found = nullptr;
    if (GTK_IS_CONTAINER(root)) {
        GList* children = gtk_container_get_children(GTK_CONTAINER(root));
        for (GList* c = children; c && !found; c = c->next)
            found = Named(GTK_WIDGET(c->data), name);
        g_list_free(children);
    }
    return found;
}

GtkWidget* FirstCombo(GtkWidget* root) {
    // The root itself counts; otherwise the first combo box met depth first.
    if (GTK_IS_COMBO_BOX(root))
        return root;
    GtkWidget* found = nullptr;
    if (GTK_IS_CONTAINER(root)) {
        GList* children = gtk_container_get_children(GTK_CONTAINER(root));
        for (GList* c = children; c && !found; c = c->next)
            found = FirstCombo(GTK_WIDGET(c->data));
        g_list_free(children);
    }
    return found;
}

// The access key of the label that names `target`, 0 when none does.
guint AccessKeyOf(GtkWidget* root, GtkWidget* target) {
    if (GTK_IS_LABEL(root) && gtk_label_get_mnemonic_widget(GTK_LABEL(root)) == target)
        return gtk_label_get_mnemonic_keyval(GTK_LABEL(root));
    guint key = 0;
    if (GTK_IS_CONTAINER(root)) {
        GList* children = gtk_container_get_children(GTK_CONTAINER(root));
        for (GList* c = children; c && !key; c = c->next)
            key = AccessKeyOf(GTK_WIDGET(c->data), target);
        g_list_free(children);
    }
    // A naming label with no access key yields GDK_KEY_VoidSymbol, which ends the search like a
    // found key and is turned into 0 on the way out.
    return key == GDK_KEY_VoidSymbol ? 0 : key;
}

bool HasFocus(GtkWidget* dialog, GtkWidget* target) {
    GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(dialog));
    // Focus on a child inside the target, such as a combo box's inner button, also counts.
    return focus && (focus == target || gtk_widget_is_ancestor(focus, target));
}

std::string PaperOf(GtkPageSetup* setup) {
    // Empty when there is no page setup.
    return setup ? gtk_paper_size_get_name(gtk_page_setup_get_paper_size(setup)) : "";
}

// The row of the paper size box that holds this sheet, -1 when none.
int PaperRow(GtkComboBox* combo, const std::string& paper) {
    GtkTreeModel* model = gtk_combo_box_get_model(combo);
    GtkTreeIter iter;
    int row = 0;
    for (gboolean ok = gtk_tree_model_get_iter_first(model, &iter); ok;
         ok = gtk_tree_model_iter_next(model, &iter), ++row) {
        GObject* setup = nullptr;
        // Column 0 holds the row's page setup; gtk_tree_model_get hands back a reference to an
        // object value, so it is dropped at once.
        gtk_tree_model_get(model, &iter, 0, &setup, -1);
        const bool match =
            setup && GTK_IS_PAGE_SETUP(setup) && PaperOf(GTK_PAGE_SETUP(setup)) == paper;
        if (setup)
            g_object_unref(setup);
        if (match)
            return row;
    }
    return -1;
}

// The row of a box of texts that shows `text` in one of its text columns.
int TextRow(GtkComboBox* combo, const std::string& text) {
    GtkTreeModel* model = gtk_combo_box_get_model(combo);
    GtkTreeIter iter;
    int row = 0;
    for (gboolean ok = gtk_tree_model_get_iter_first(model, &iter); ok;
         ok = gtk_tree_model_iter_next(model, &iter), ++row)
        for (int c = 0; c < gtk_tree_model_get_n_columns(model); ++c) {
            // Only string columns are compared, so a model that mixes text with other columns
            // still matches; each string comes back as a copy, freed at once.
            if (gtk_tree_model_get_column_type(model, c) != G_TYPE_STRING)
                continue;
            gchar* value = nullptr;
            gtk_tree_model_get(model, &iter, c, &value, -1);
            const bool match = value && text == value;
            g_free(value);
            if (match)
                return row;
        }
    return -1;
}

} // namespace

// What the user does in the print dialog once it is up: the file printer
// (when asked), the pages and copies, "Current page" by its access key, then
// a click on the Page Setup tab and each of its boxes by its access key and
// the arrow keys; then Print. Each key is sent once the dialog has seen the
// one before it let go, and each step looks at what the dialog then shows;
// one deadline bounds the whole walk and names the step it stopped at.
struct PrintDialogAnswer::State {
    PaperRequest request;
    bool choosePrinter = false;
    std::string printer;
    // Monotonic microseconds, set by the constructor 120 s ahead; Late checks it on each tick.
    gint64 deadline = 0;
    // The stages run in this order, and Name's table must follow it.
    enum Stage { kReady, kCurrent, kTab, kPerSide, kPaper, kOrientation, kPrint } stage = kReady;
    // The printer is put into the settings once; later ticks only wait for the dialog to select
    // it.
    bool printerSet = false;
    bool answered = false;
    bool clicked = false; // on the Page Setup tab
    DialogOffer offer;
    GtkWidget* watched = nullptr; // the dialog whose keys are seen
    gulong released = 0;          // its handler
    // Zero means the next step may go.
    guint awaited = 0;            // the key whose release the dialog has not seen yet

    static const char* Name(Stage s) {
        static const char* const names[] = {"the printer",    "Current page", "the Page Setup tab",
                                            "Pages per side", "Paper size",   "Orientation",
                                            "Print"};
        return names[s];
    }
    void Next(Stage s) { stage = s; }
    // With no paper, orientation or pages per side to choose, the Page Setup tab is skipped.
    bool HasSheetChoice() const {
        return !request.paper.empty() || request.orientation >= 0 || request.perSide > 0;
    }
    bool Late() const { return g_get_monotonic_time() > deadline; }
    // Sends a key to the dialog; the walk goes on once the dialog saw it.
    void Send(unsigned long modifier, unsigned long keysym) {
        // With a modifier, its release is the one awaited instead of the key's.
        awaited = static_cast<guint>(modifier ? modifier : keysym);
        SendKey(keysym, modifier);
    }
    // Connects once per dialog; the reference keeps the dialog object alive while the handler is
    // connected, so Unwatch can disconnect it even after the dialog has closed.
    void Watch(GtkWidget* dialog) {
        if (watched == dialog)
            return;
        Unwatch();
        watched = dialog;
        g_object_ref(watched);
        released = g_signal_connect(
            dialog, "key-release-event",
            G_CALLBACK(+[](GtkWidget*, GdkEventKey* event, gpointer p) -> gboolean {
                auto* state = static_cast<State*>(p);
                // Any other key leaves awaited set; returning FALSE lets the dialog handle the
                // release as usual.
                if (event->keyval == state->awaited)
                    state->awaited = 0;
                return FALSE;
            }),
            this);
    }
    void Unwatch() {
        if (!watched)
            return;
        g_signal_handler_disconnect(watched, released);
        g_object_unref(watched);
        watched = nullptr;
    }
    // A box moved by the arrow keys to its row `want`; true once there.
    bool Choose(GtkWidget* dialog, GtkWidget* named, GtkWidget* combo, int want, const char* what);
    gboolean Tick();
};

// True ends the stage: either the box shows `want`, or a failure was reported for a missing box,
// missing row or greyed box.
bool PrintDialogAnswer::State::Choose(GtkWidget* dialog, GtkWidget* named, GtkWidget* combo,
                                      int want, const char* what) {
    if (!combo || want < 0) {
        ADD_FAILURE() << "the print dialog has no " << what << " to choose";
        return true;
    }
    if (!gtk_widget_is_sensitive(combo)) {
        ADD_FAILURE() << "\"" << what << "\" is greyed in the print dialog";
        return true;
    }
    const int active = gtk_combo_box_get_active(GTK_COMBO_BOX(combo));
    if (active == want)
        return true;
    // One key per call, the next tick seeing the result: Alt with the access key of the label
    // naming `named` to focus the box, then Home or a single arrow step. From active 3 to want 1,
    // 1 < 3 - 1 sends Home, then Down reaches 1; from 2 to 1, 1 < 1 fails and Up is sent.
    if (!HasFocus(dialog, combo))
        Send(GDK_KEY_Alt_L, AccessKeyOf(dialog, named));
    else if (want < active - want) // nearer the first row than this one: Home first
        Send(0, GDK_KEY_Home);
    else
        Send(0, active < want ? GDK_KEY_Down : GDK_KEY_Up);
    return false;
}

// Each tick returns G_SOURCE_CONTINUE to be called again or G_SOURCE_REMOVE to end the walk. Until
// a dialog shows, ticks only check the deadline.
gboolean PrintDialogAnswer::State::Tick() {
    GtkWidget* dialog = ShownPrintDialog();
    if (!dialog) {
        if (!Late())
            return G_SOURCE_CONTINUE;
        ADD_FAILURE() << "the print dialog never showed";
        return G_SOURCE_REMOVE;
    }
    // Past the deadline the dialog is cancelled so that whatever runs it returns, and the failure
    // names the stage reached.
    if (Late()) {
        ADD_FAILURE() << "the print dialog was not answered in time: stopped at " << Name(stage)
                      << (awaited ? ", its last key not seen by the dialog" : "");
        gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_CANCEL);
        return G_SOURCE_REMOVE;
    }
    // Called on every tick; it hooks up again only when a different dialog is shown.
    Watch(dialog);
    // Each key waits for the one before it. The dialog holds the program's
    // grab, so the keys reach it even where the display gave another of its
    // windows the focus.
    if (awaited)
        return G_SOURCE_CONTINUE;
    auto* pd = GTK_PRINT_UNIX_DIALOG(dialog);
    switch (stage) {
    case kReady: {
        // The file printer and output file go into the dialog's settings once, when asked; the
        // dialog may take several ticks to select the printer afterwards.
        if (choosePrinter && !printerSet) {
            printerSet = true;
            GtkPrintSettings* settings = gtk_print_unix_dialog_get_settings(pd);
            gtk_print_settings_set_printer(settings, printer.c_str());
            // GTK's settings take the output file as a URI.
            gchar* uri = g_filename_to_uri(request.pdf.c_str(), nullptr, nullptr);
            gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_URI, uri);
            g_free(uri);
            gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_FILE_FORMAT, "pdf");
            gtk_print_unix_dialog_set_settings(pd, settings);
            g_object_unref(settings);
        }
        GtkPrinter* chosen = gtk_print_unix_dialog_get_selected_printer(pd);
        // Waits on each tick until the selected printer is the file printer, whether it was set
        // here or came from the session's settings.
        if (!chosen || printer != gtk_printer_get_name(chosen))
            return G_SOURCE_CONTINUE;
        // The offer is recorded from what the dialog shows before anything in it is changed.
        GtkPageSetup* setup = gtk_print_unix_dialog_get_page_setup(pd);
        offer.paper = PaperOf(setup);
        offer.orientation = setup ? gtk_page_setup_get_orientation(setup) : -1;
        GtkWidget* paperBox = Named(dialog, "paper_size_combo");
        GtkWidget* orientationBox = Named(dialog, "orientation_combo");
        offer.sheetChoosable = paperBox && orientationBox && gtk_widget_get_sensitive(paperBox) &&
                               gtk_widget_get_sensitive(orientationBox);
        GtkWidget* current = Named(dialog, "current_page_radio");
        offer.currentOffered = current && gtk_widget_get_sensitive(current);
        // Each call gives a new settings object, unreffed at the end of this case; changes reach
        // the dialog only through set_settings.
        GtkPrintSettings* settings = gtk_print_unix_dialog_get_settings(pd);
        offer.copies = gtk_print_settings_get_n_copies(settings);
        offer.allPages = gtk_print_settings_get_print_pages(settings) == GTK_PRINT_PAGES_ALL;
        // The dialog is handed the settings back only when pages or copies were asked.
        if (!request.pages.empty() || request.copies > 0) {
            if (!request.pages.empty()) {
                const std::vector<GtkPageRange> ranges = Ranges(request.pages);
                // Pages are chosen by switching to ranges mode; "1,3" becomes {0,0} and {2,2}.
                gtk_print_settings_set_print_pages(settings, GTK_PRINT_PAGES_RANGES);
                gtk_print_settings_set_page_ranges(settings,
                                                   const_cast<GtkPageRange*>(ranges.data()),
                                                   static_cast<int>(ranges.size()));
            }
            if (request.copies > 0)
                gtk_print_settings_set_n_copies(settings, request.copies);
            gtk_print_unix_dialog_set_settings(pd, settings);
        }
        g_object_unref(settings);
        Next(kCurrent);
        return G_SOURCE_CONTINUE;
    }
    // Repeats on each tick until the radio is active, sending Alt with its label's access key, or
    // u when its child is not a label. A greyed or missing radio is reported, and the walk goes
    // on.
    case kCurrent: {
        GtkWidget* current = Named(dialog, "current_page_radio");
        if (!request.currentPage) {
            Next(kTab);
        } else if (!current || !gtk_widget_is_sensitive(current)) {
            ADD_FAILURE() << "\"Current page\" is not offered in the print dialog";
            Next(kTab);
        } else if (gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(current))) {
            Next(kTab);
        } else {
            GtkWidget* label = gtk_bin_get_child(GTK_BIN(current));
            Send(GDK_KEY_Alt_L,
                 GTK_IS_LABEL(label) ? gtk_label_get_mnemonic_keyval(GTK_LABEL(label)) : GDK_KEY_u);
        }
        return G_SOURCE_CONTINUE;
    }
    case kTab: {
        GtkWidget* notebook = Named(dialog, "notebook");
        GtkWidget* paperBox = Named(dialog, "paper_size_combo");
        // With no sheet choice, or no notebook or paper box in this dialog, the walk goes straight
        // to Print.
        if (!HasSheetChoice() || !notebook || !paperBox) {
            Next(kPrint);
            return G_SOURCE_CONTINUE;
        }
        const int current = gtk_notebook_get_current_page(GTK_NOTEBOOK(notebook));
        GtkWidget* page = gtk_notebook_get_nth_page(GTK_NOTEBOOK(notebook), current);
        // The tab counts as shown once the notebook's current page holds the paper box.
        if (page && gtk_widget_is_ancestor(paperBox, page)) {
            Next(kPerSide);
            return G_SOURCE_CONTINUE;
        }
        // The tab clicked, as a user clicks it (its keys, Ctrl+PageDown,
        // scroll the printer list where that has the focus); then the page
        // it shows. Once the display has the click and the program has
        // handled what it brought with the page still not shown, the click
        // missed the tab (a window manager placed the dialog after it was
        // aimed): again, where the tab is now.
        if (clicked) {
            // While the click's events are still pending, wait; with none left and the page still
            // not shown, clearing `clicked` makes the next tick aim again.
            if (!gdk_events_pending())
                clicked = false;
            return G_SOURCE_CONTINUE;
        }
        GtkWidget* tab = nullptr;
        // The tab sought is the label of the page holding the paper box; while that label is not
        // mapped nothing is clicked, and the next tick tries again.
        for (int i = 0; i < gtk_notebook_get_n_pages(GTK_NOTEBOOK(notebook)) && !tab; ++i) {
            GtkWidget* p = gtk_notebook_get_nth_page(GTK_NOTEBOOK(notebook), i);
            if (gtk_widget_is_ancestor(paperBox, p))
                tab = gtk_notebook_get_tab_label(GTK_NOTEBOOK(notebook), p);
        }
        int x = 0, y = 0, ox = 0, oy = 0;
        if (tab && gtk_widget_get_mapped(tab) &&
            gtk_widget_translate_coordinates(tab, dialog, 0, 0, &x, &y)) {
            gdk_window_get_origin(gtk_widget_get_window(dialog), &ox, &oy);
            GtkAllocation a;
            gtk_widget_get_allocation(tab, &a);
            // The screen point of the tab's middle is the dialog's window origin plus the tab's
            // place in the dialog plus half its size: origin (100, 50), tab at (20, 10), sized 80
            // by 30, gives (160, 75).
            SendClick({ox + x + a.width / 2, oy + y + a.height / 2});
            // Syncing makes the display take the click before `clicked` is set, so the next tick's
            // gdk_events_pending sees what it brought.
            gdk_display_sync(gtk_widget_get_display(dialog));
            clicked = true;
        }
        return G_SOURCE_CONTINUE;
    }
    case kPerSide: {
        // The box sits somewhere inside the widget named pages_per_sheet, and the access key is
        // looked up for that outer widget, so `named` and `combo` differ here, unlike for paper
        // and orientation.
        GtkWidget* named = Named(dialog, "pages_per_sheet");
        GtkWidget* combo = named ? FirstCombo(named) : nullptr;
        // The row is found by the number it shows, such as "4" for four per side; -1 leads Choose
        // to report a failure.
        if (request.perSide <= 0 ||
            Choose(dialog, named, combo,
                   combo ? TextRow(GTK_COMBO_BOX(combo), std::to_string(request.perSide)) : -1,
                   "Pages per side"))
            Next(kPaper);
        return G_SOURCE_CONTINUE;
    }
    case kPaper: {
        GtkWidget* combo = Named(dialog, "paper_size_combo");
        // The row is found by the GTK paper name held in each row's page setup.
        if (request.paper.empty() ||
            Choose(dialog, combo, combo, combo ? PaperRow(GTK_COMBO_BOX(combo), request.paper) : -1,
                   "Paper size"))
            Next(kOrientation);
        return G_SOURCE_CONTINUE;
    }
    case kOrientation: {
        GtkWidget* combo = Named(dialog, "orientation_combo");
        // The requested orientation is the row index itself.
        if (request.orientation < 0 ||
            Choose(dialog, combo, combo, request.orientation, "Orientation"))
            Next(kPrint);
        return G_SOURCE_CONTINUE;
    }
    case kPrint:
        // Answered is set and the key handler removed before the OK response lets the dialog
        // return to whatever runs it.
        answered = true;
        Unwatch();
        gtk_dialog_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);
        return G_SOURCE_REMOVE;
    }
    // Reached only for a stage value outside the enum.
    return G_SOURCE_REMOVE;
}

PrintDialogAnswer::PrintDialogAnswer(const PaperRequest& request, bool choosePrinter)
    : state_(std::make_unique<State>()) {
    state_->request = request;
    state_->choosePrinter = choosePrinter;
    state_->printer = FilePrinterName();
    // With no name the walk still runs: no selected printer ever matches, and it ends at the
    // deadline.
    EXPECT_FALSE(state_->printer.empty()) << "GTK has no file printer";
    // Generous: the machine may be busy; the walk ends as soon as its last
    // step is done.
    state_->deadline = g_get_monotonic_time() + 120 * G_USEC_PER_SEC;
    // The id is kept so the destructor can remove a timer that is still running.
    source_ = g_timeout_add(
        10, [](gpointer p) { return static_cast<State*>(p)->Tick(); }, state_.get());
}

PrintDialogAnswer::~PrintDialogAnswer() {
    // Tick removes its own source once done or late; the id is looked up first, because GLib warns
    // when g_source_remove gets an id that is no longer attached.
    if (g_main_context_find_source_by_id(nullptr, source_))
        g_source_remove(source_);
    // Disconnects the key handler when the walk ended before Print.
    state_->Unwatch();
}

bool PrintDialogAnswer::Answered() const {
    return state_->answered;
}

const DialogOffer& PrintDialogAnswer::Offer() const {
    return state_->offer;
}

namespace {

std::string Run(const std::string& command) {
    // Runs a shell command and returns everything it wrote to stdout, empty when popen fails. The
    // exit status from pclose is ignored, so a failed command gives whatever it printed.
    std::string out;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return out;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        out.append(buffer, n);
    pclose(pipe);
    return out;
}

} // namespace

report::Sheet SheetNamed(const std::string& paper, bool landscape) {
    GtkPaperSize* size = gtk_paper_size_new(paper.c_str());
    // Twips are twentieths of a point: A4's width, about 595.28 points, becomes 11906, and its
    // height, about 841.89, becomes 16838. Landscape swaps the two.
    const int w =
        static_cast<int>(std::lround(gtk_paper_size_get_width(size, GTK_UNIT_POINTS) * 20));
    const int h =
        static_cast<int>(std::lround(gtk_paper_size_get_height(size, GTK_UNIT_POINTS) * 20));
    gtk_paper_size_free(size);
    return landscape ? report::Sheet{h, w} : report::Sheet{w, h};
}

void ChooseFilePrinter(wxPrintData& data, const std::string& pdf, bool landscape,
                       const std::string& format) {
    UseA4Portrait(data);
    // The orientation is set after UseA4Portrait, so the landscape choice stays.
    if (landscape)
        data.SetOrientation(wxLANDSCAPE);
    // The printer and file the user chose in this session's dialog before.
    data.SetPrinterName(wxString::FromUTF8(FilePrinterName()));
    // ConvertToNative fills the native GTK settings from `data` before the output file and format
    // are written into them.
    data.ConvertToNative();
    GtkPrintSettings* settings =
        static_cast<wxGtkPrintNativeData*>(data.GetNativeData())->GetPrintConfig();
    // GTK's settings take the output file as a URI.
    gchar* uri = g_filename_to_uri(pdf.c_str(), nullptr, nullptr);
    gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_URI, uri);
    g_free(uri);
    gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_FILE_FORMAT, format.c_str());
}

bool PrintOnPaper(const std::shared_ptr<const report::Report>& report,
                  const PaperRequest& request) {
    wxPrintData data;
    ChooseFilePrinter(data, request.pdf, request.landscape, request.format);
    // Always through the dialog, with a fresh `data` holding the file printer as if chosen earlier
    // in the session.
    const bool printed = PrintOnPaper(report, request, data, true);
    if (printed) {
        // The file chosen is the session's choice for the next print.
        GtkPrintSettings* settings =
            static_cast<wxGtkPrintNativeData*>(data.GetNativeData())->GetPrintConfig();
        gchar* chosen = g_filename_to_uri(request.pdf.c_str(), nullptr, nullptr);
        // After a printed job the output URI in the settings must still name the file chosen.
        EXPECT_STREQ(gtk_print_settings_get(settings, GTK_PRINT_SETTINGS_OUTPUT_URI), chosen);
        g_free(chosen);
    }
    return printed;
}

bool PrintOnPaper(const std::shared_ptr<const report::Report>& report, const PaperRequest& request,
                  wxPrintData& data, bool prompt, int currentPage, DialogOffer* offer) {
    // Without prompt no answer is set up, and the settings print as they stand.
    if (!prompt)
        return PrintReport(request.parent, "Settings.qv", report, data, false, currentPage);
    // Created before PrintReport, so its timer is already running when the dialog's loop starts;
    // the printer is not chosen in the dialog, because `data` already names it.
    PrintDialogAnswer answer(request, false);
    const bool printed =
        PrintReport(request.parent, "Settings.qv", report, data, true, currentPage);
    // A dialog left unanswered fails here even when PrintReport returned.
    EXPECT_TRUE(answer.Answered());
    if (offer)
        *offer = answer.Offer();
    return printed;
}

std::vector<std::wstring> PaperPages(const std::string& pdf) {
    // The path is quoted in single quotes for the shell; "-" makes pdftotext write to stdout.
    const wxString all = wxString::FromUTF8(Run("pdftotext -raw -enc UTF-8 '" + pdf + "' -"));
    std::vector<std::wstring> pages;
    // '\0' as wxSplit's escape character turns escaping off. "a\fb\f" splits into "a", "b" and "",
    // and the empty last piece is then dropped.
    for (const wxString& page : wxSplit(all, '\f', '\0'))
        pages.push_back(page.ToStdWstring());
    // pdftotext ends each page with a form feed.
    if (!pages.empty() && pages.back().empty())
        pages.pop_back();
    return pages;
}

namespace {

// One page of pdftotext -bbox's output: its size and its words.
PaperSheet SheetOf(const std::string& html) {
    // Width and height stay 0 when no page tag is found, as with empty output.
    PaperSheet sheet;
    std::smatch m;
    const std::regex size(R"re(<page width="([\d.]+)" height="([\d.]+)")re");
    if (std::regex_search(html, m, size)) {
        sheet.width = std::stod(m[1]);
        sheet.height = std::stod(m[2]);
    }
    // The attributes must come in the order xMin, yMin, xMax, yMax; the word's text, group 5, is
    // taken as written between the tags and decoded from UTF-8.
    const std::regex word(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" )re"
                          R"re(yMax="([\d.]+)">([^<]*)</word>)re");
    for (auto it = std::sregex_iterator(html.begin(), html.end(), word);
         it != std::sregex_iterator(); ++it)
        sheet.words.push_back({wxString::FromUTF8((*it)[5].str()).ToStdWstring(),
                               std::stod((*it)[1]), std::stod((*it)[2]), std::stod((*it)[3]),
                               std::stod((*it)[4])});
    return sheet;
}

} // namespace

PaperSheet PaperWords(const std::string& pdf, int page) {
    const std::string p = std::to_string(page);
    // Equal -f and -l limit the output to that one 1-based page.
    return SheetOf(Run("pdftotext -bbox -enc UTF-8 -f " + p + " -l " + p + " '" + pdf + "' -"));
}

std::vector<PaperSheet> PaperWordsOfEveryPage(const std::string& pdf) {
    const std::string html = Run("pdftotext -bbox -enc UTF-8 '" + pdf + "' -");
    std::vector<PaperSheet> sheets;
    // Each page runs from one "<page " to the next, and the last to the end, an npos length
    // meaning the rest of the string; with no page tags the result is empty.
    for (size_t at = html.find("<page "); at != std::string::npos;) {
        const size_t next = html.find("<page ", at + 1);
        sheets.push_back(SheetOf(html.substr(at, next == std::string::npos ? next : next - at)));
        at = next;
    }
    return sheets;
}

PaperBox CellBox(const report::Report& report, int page, const report::PrintRecord& r) {
    // The place is in twips, so dividing by 20 gives points; k turns layout units into points,
    // scaled by place.scale into twips and then divided by 20.
    const report::SheetPlace place = report::PlaceOnSheet(report.PageSheet(), report.PageMargins());
    const double xs = report.Layout().xScale, k = place.scale / 20.0;
    const int lh = report::kLineHeight;
    // A sheet of fixed lines a little too long has its rows closer together.
    const double pitch = report.BuildPage(page).LinePitch();
    // The record's line is counted from the page's first line, so the row is relative to this
    // page.
    const int row = r.line - report.Layout().FirstLine(page);
    // d lifts the box by about an eighth of a line height: for a line height of 240, (180 - 120) /
    // 2 = 30.
    const int d = ((3 * lh) / 4 - lh / 2) / 2;
    // Top is the sheet's top margin plus, in layout units times k, the heading height and the rows
    // above at the page's pitch, less d. The bottom adds the record's rows at the same pitch, and
    // the sides scale by xScale as well.
    const double top =
        place.top / 20.0 + (report::HeadingHeight(report.Layout().sizes) + row * pitch - d) * k;
    return {place.left / 20.0 + r.left * xs * k, top, place.left / 20.0 + r.right * xs * k,
            top + r.rows * pitch * k};
}

std::vector<const PaperWord*> WordsIn(const PaperSheet& sheet, const PaperBox& box) {
    std::vector<const PaperWord*> out;
    for (const PaperWord& w : sheet.words) {
        // A word counts by its middle point, strictly inside, so a word centred exactly on an edge
        // is left out. The pointers point into sheet.words and hold only while that sheet lives
        // unchanged.
        const double x = (w.xMin + w.xMax) / 2, y = (w.yMin + w.yMax) / 2;
        if (x > box.left && x < box.right && y > box.top && y < box.bottom)
            out.push_back(&w);
    }
    return out;
}

PaperPixels PaperRaster(const std::string& pdf, int page, int dpi) {
    const std::string p = std::to_string(page);
    // With no output root given, pdftoppm writes the PPM to stdout.
    const std::string ppm =
        Run("pdftoppm -r " + std::to_string(dpi) + " -f " + p + " -l " + p + " '" + pdf + "'");
    PaperPixels pixels;
    std::istringstream in(ppm);
    std::string magic;
    int max = 0;
    in >> magic >> pixels.width >> pixels.height >> max;
    // After the header (magic, width, height and largest value), this skips the single whitespace
    // byte before the pixel data.
    in.get();
    // Anything but 8-bit binary RGB, including empty output from a failed run, gives an empty
    // PaperPixels.
    if (magic != "P6" || max != 255)
        return {};
    // Three bytes per pixel, row by row, as At indexes them: a 100 by 50 page takes 15000 bytes.
    pixels.rgb.resize(static_cast<size_t>(pixels.width) * pixels.height * 3);
    in.read(reinterpret_cast<char*>(pixels.rgb.data()),
            static_cast<std::streamsize>(pixels.rgb.size()));
    return pixels;
}

std::wstring Squeezed(const std::wstring& text) {
    std::wstring out;
    for (wchar_t c : text)
        if (!iswspace(static_cast<wint_t>(c)) && c != L'\x3000' && c != L'\xA0')
            out += c;
    return out;
}

std::wstring PreviewText(const report::Report& report, int page) {
    // The bitmap only gives the memory DC something to draw into; the text comes from the
    // painter's callback, not from pixels.
    wxBitmap scratch(8, 8, 24);
    wxMemoryDC dc(scratch);
    // 150 pixels per inch over 1440 twips per inch paints the page as at 150 dpi.
    const double k = 150 / 1440.0;
    ReportPainter painter(dc, k, wxPoint(), report.Layout().linesPerPage,
                          ReportFont(k, dc.GetPPI().y));
    std::wstring all;
    // Each text record is appended squeezed, in the order the painter draws it.
    painter.OnTextDrawn(
        [&](const report::PrintRecord& r, const DrawnText&) { all += Squeezed(r.text); });
    painter.Paint(report.BuildPage(page));
    return all;
}

} // namespace qv::test
