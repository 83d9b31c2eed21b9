// What the settings view asks of the window that holds it. The main frame
// answers, so the view needs nothing of the application above it.
#pragma once
#include <string>

class wxString;
class wxTopLevelWindow;

namespace qv {

class ViewHost {
public:
    virtual ~ViewHost() = default;
    // The window the print dialogs and the preview belong to.
    virtual wxTopLevelWindow& HostWindow() = 0;
    // The title names the document's file: asked after New, Open and Save.
    virtual void UpdateTitle() = 0;
    virtual void SetCaptionText(const wxString& text) = 0;
    // Print preview hides what the preview stands in for; the end gives it back.
    virtual void BeginPreview() = 0;
    virtual void EndPreview() = 0;
    // Where Open starts browsing: the newest recent file, empty when none.
    virtual std::string NewestRecentFile() const = 0;
};

} // namespace qv
