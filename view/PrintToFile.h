// Print to File written the way a save writes: GTK's file printer writes
// into a scratch folder of the program's own, made beside the chosen file
// and open to this user alone, and what it wrote then replaces the chosen
// name by the program's one-step write, with Save's rules for links, owners
// and rights. Left to itself GTK would write through any link another user
// put there. A file whose owner could not be kept is refused rather than
// written over in place: a print cut short would leave it torn.
#pragma once
#include <gtk/gtk.h>
#include <memory>
#include <string>
#include <wx/string.h>

#include "platform/ScratchFolder.h"

namespace qv {

class FileReplacement;

class PrintToFile {
public:
    // Whether `settings` name a printer that writes a file (GTK's file
    // printer, as its dialog showed it this session).
    static bool WritesAFile(GtkPrintSettings* settings);

    // Watches `operation`, whose settings are set and which has not run
    // yet; `dialog`: the print dialog chooses the printer and the file.
    PrintToFile(GtkPrintOperation* operation, bool dialog);
    // Whatever is still left beside the chosen file goes.
    ~PrintToFile();
    PrintToFile(const PrintToFile&) = delete;
    PrintToFile& operator=(const PrintToFile&) = delete;

    // After the run: when `printed`, the chosen file takes what GTK wrote;
    // the operation's settings name the chosen file again either way. False
    // when the chosen file was refused or could not be written: Reason().
    bool Finish(bool printed);
    const wxString& Reason() const { return reason_; }

    // What the operation's signals call.
    void Divert();
    void Begin();
    void Undo();

private:
    int MakeFolder();
    void Drop();

    GtkPrintOperation* operation_;
    bool dialog_;
    std::string chosenUri_; // the file the user chose; empty while none is diverted
    std::string path_;      // that file's path
    std::string name_;      // its last name, also the name GTK writes in the folder
    std::unique_ptr<FileReplacement> replacement_;
    ScratchFolder folder_; // the program's folder beside the chosen file
    int error_ = 0;
    wxString reason_;
};

} // namespace qv
