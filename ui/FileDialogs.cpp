#include "ui/FileDialogs.h"

#include <sys/stat.h>
#include <wx/filedlg.h>
#include <wx/filename.h>

#include "document/MessageType.h"
#include "document/SettingsFileName.h"
#include "ui/FileDialogButtons.h"
#include "ui/Messages.h"

namespace qv {

constexpr unsigned kStrSettingsFileFilter = 57666;
constexpr unsigned kStrOpenTitle = 57670;
constexpr unsigned kStrSaveAsTitle = 57671;
constexpr unsigned kStrNoSuchSettingsFile = 47459; // "%s" = the path as chosen

namespace {
FileDialogAnswer g_answer;
} // namespace

void SetFileDialogAnswer(FileDialogAnswer answer) {
    g_answer = std::move(answer);
}

namespace {

std::string AskSettingsFile(bool open, const wxString& folder, const wxString& name,
                            wxWindow* owner) {
    wxString filter = Res(kStrSettingsFileFilter);
    if (filter.empty())
        filter = "*.qv|*.qv";
    // The toolkit's own check for an existing file would stop a name typed
    // without ".qv" before the name with it is tried: Open checks itself.
    const long style = open ? wxFD_OPEN : wxFD_SAVE;
    wxFileDialog dlg(owner, Res(open ? kStrOpenTitle : kStrSaveAsTitle), folder, name, filter,
                     style);
    LabelFileDialogButtons(dlg);
    wxString chosen;
    if (g_answer)
        chosen = wxString::FromUTF8(g_answer(dlg));
    else if (dlg.ShowModal() == wxID_OK)
        chosen = dlg.GetPath();
    return chosen.utf8_string();
}

} // namespace

std::string BrowseSettingsFile(bool open, const std::string& initialPath, wxWindow* owner) {
    const wxFileName initial(wxString::FromUTF8(initialPath));
    if (!open) {
        const std::string path =
            AskSettingsFile(false, initial.GetPath(), initial.GetFullName(), owner);
        return path.empty() ? path : WithSettingsExtension(path);
    }
    wxString folder = initial.GetPath();
    for (;;) {
        const std::string typed = AskSettingsFile(true, folder, wxString(), owner);
        if (typed.empty())
            return {};
        const std::string path = SettingsFileToOpen(typed);
        struct stat info {};
        if (::stat(path.c_str(), &info) == 0)
            return path;
        // As the toolkit's own check would: say so and ask again, where the
        // user was.
        ShowMessage(kMbOk | kMbIconExclamation,
                    wxString::Format(Res(kStrNoSuchSettingsFile), wxString::FromUTF8(typed)));
        folder = wxFileName(wxString::FromUTF8(typed)).GetPath();
    }
}

} // namespace qv
