#include "view/PrintToFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <set>
#include <unistd.h>
#include <vector>

#include "document/QuorvelDoc.h"
#include "platform/FileReplace.h"
#include "platform/Utf8.h"
#include "ui/Messages.h"

namespace qv {

namespace {

constexpr unsigned kMsgPrintFileNotWritten = 48100; // "%s" the file, "%s" the reason

// The names of the printers that write a file, as the print dialog showed
// them this session: a print without the dialog knows its printer by name.
std::set<std::string>& FilePrinterNames() {
    static std::set<std::string> names;
    return names;
}

// Asked by the objects' names and properties: the program's windows do
// without the headers of GTK's Unix printing.
bool IsA(gpointer object, const char* type) {
    const GType wanted = g_type_from_name(type);
    return wanted != 0 && G_TYPE_CHECK_INSTANCE_TYPE(object, wanted);
}

// The name of the printer chosen in the print dialog being answered, when
// that printer writes a file (GTK's file printer); else empty.
std::string FilePrinterChosenInDialog() {
    std::string name;
    GList* tops = gtk_window_list_toplevels();
    for (GList* t = tops; t && name.empty(); t = t->next) {
        if (!IsA(t->data, "GtkPrintUnixDialog") || !gtk_widget_get_visible(GTK_WIDGET(t->data)))
            continue;
        GObject* printer = nullptr;
        g_object_get(t->data, "selected-printer", &printer, nullptr);
        if (!printer)
            continue;
        GObject* backend = nullptr;
        gchar* printerName = nullptr;
        g_object_get(printer, "backend", &backend, "name", &printerName, nullptr);
        if (backend && std::strcmp(G_OBJECT_TYPE_NAME(backend), "GtkPrintBackendFile") == 0 &&
            printerName)
            name = printerName;
        g_free(printerName);
        if (backend)
            g_object_unref(backend);
        g_object_unref(printer);
    }
    g_list_free(tops);
    return name;
}

bool ChosenPrinterWritesAFile(GtkPrintSettings* settings, bool dialog) {
    if (dialog) {
        const std::string name = FilePrinterChosenInDialog();
        if (name.empty())
            return false;
        FilePrinterNames().insert(name);
        return true;
    }
    const char* name = gtk_print_settings_get_printer(settings);
    return name && FilePrinterNames().count(name) != 0;
}

} // namespace

bool PrintToFile::WritesAFile(GtkPrintSettings* settings) {
    return ChosenPrinterWritesAFile(settings, false);
}

namespace {

int ReadAll(int folder, const std::string& name, std::vector<uint8_t>& bytes) {
    const int fd = ::openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return errno;
    uint8_t buffer[65536];
    int error = 0;
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            error = errno;
        if (n <= 0)
            break;
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    ::close(fd);
    return error;
}

} // namespace

PrintToFile::PrintToFile(GtkPrintOperation* operation, bool dialog)
    : operation_(GTK_PRINT_OPERATION(g_object_ref(operation))), dialog_(dialog) {
    // The dialog's answer is known here, before GTK makes the job that
    // writes the file; the job takes these settings.
    g_signal_connect(operation, "custom-widget-apply",
                     G_CALLBACK(+[](GtkPrintOperation*, GtkWidget*, gpointer p) {
                         static_cast<PrintToFile*>(p)->Divert();
                     }),
                     this);
    g_signal_connect(operation, "begin-print",
                     G_CALLBACK(+[](GtkPrintOperation*, GtkPrintContext*, gpointer p) {
                         static_cast<PrintToFile*>(p)->Begin();
                     }),
                     this);
    // GTK's preview writes a file of its own and leaves the chosen one be.
    g_signal_connect(operation, "preview",
                     G_CALLBACK(+[](GtkPrintOperation*, GtkPrintOperationPreview*, GtkPrintContext*,
                                    GtkWindow*, gpointer p) -> gboolean {
                         static_cast<PrintToFile*>(p)->Undo();
                         return FALSE;
                     }),
                     this);
    if (!dialog)
        Divert();
}

PrintToFile::~PrintToFile() {
    g_signal_handlers_disconnect_by_data(operation_, this);
    g_object_unref(operation_);
    Drop();
}

void PrintToFile::Divert() {
    GtkPrintSettings* settings = gtk_print_operation_get_print_settings(operation_);
    if (!settings || !chosenUri_.empty() || !ChosenPrinterWritesAFile(settings, dialog_))
        return;
    const char* uri = gtk_print_settings_get(settings, GTK_PRINT_SETTINGS_OUTPUT_URI);
    // Only a file of this PC's folders is the program's to write.
    gchar* path = uri ? g_filename_from_uri(uri, nullptr, nullptr) : nullptr;
    if (!path)
        return;
    chosenUri_ = uri;
    path_ = path;
    g_free(path);
    name_ = path_.substr(path_.rfind('/') + 1);
    // The links are followed, and refused, as a save follows them, before
    // anything is printed. A colleague's file whose owner cannot be kept
    // is refused at the end: without a place for the whole new file, it is
    // never written over in place.
    replacement_ = std::make_unique<FileReplacement>(path_);
    error_ = replacement_->Create();
    if (error_ == 0)
        error_ = MakeFolder();
    if (error_ != 0)
        return; // Begin stops the job before it writes anything
    // The folder by its descriptor: whatever another user renames meanwhile,
    // GTK writes in the folder made here.
    const std::string into = "/proc/self/fd/" + std::to_string(folder_.Fd()) + "/" + name_;
    gchar* diverted = g_filename_to_uri(into.c_str(), nullptr, nullptr);
    gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_URI, diverted);
    g_free(diverted);
}

int PrintToFile::MakeFolder() {
    // In the folder the walk found, by its descriptor: the one the file is
    // replaced in. Whatever a killed print left there goes first.
    return folder_.Make(replacement_->Folder(), TemporaryPrefixFor(path_));
}

void PrintToFile::Begin() {
    if (error_ != 0)
        gtk_print_operation_cancel(operation_);
}

void PrintToFile::Undo() {
    if (chosenUri_.empty())
        return;
    if (GtkPrintSettings* settings = gtk_print_operation_get_print_settings(operation_))
        gtk_print_settings_set(settings, GTK_PRINT_SETTINGS_OUTPUT_URI, chosenUri_.c_str());
    chosenUri_.clear();
    error_ = 0;
    Drop();
}

bool PrintToFile::Finish(bool printed) {
    if (chosenUri_.empty())
        return true;
    if (error_ == 0 && printed) {
        std::vector<uint8_t> bytes;
        error_ = ReadAll(folder_.Fd(), name_, bytes);
        if (error_ == 0)
            error_ = replacement_->Write(bytes.data(), bytes.size());
        if (error_ == 0)
            error_ = replacement_->Commit();
    }
    const int error = error_;
    const std::string path = path_;
    // What the refused write met, told from the walk itself.
    const ReplaceFacts facts = replacement_ ? replacement_->Facts() : ReplaceFacts{};
    Undo();
    if (error == 0)
        return true;
    reason_ = wxString::Format(Res(kMsgPrintFileNotWritten), wxString(Utf8ToWide(path)),
                               wxString(SaveFailureReason(error, facts, path)));
    return false;
}

void PrintToFile::Drop() {
    replacement_.reset();
    folder_.Remove(); // with everything GTK left in it
}

} // namespace qv
