// The printed report as a wxPrintout: the same pages for the printer and the
// preview, drawn from one snapshot taken when the command began.
#pragma once
#include <memory>
#include <wx/print.h>

#include "view/DeviceTextSizes.h"
#include "view/report/ReportLayout.h"

namespace qv {

class ReportPrintout : public wxPrintout {
public:
    ReportPrintout(const wxString& title, std::shared_ptr<const report::Report> report);

    // Lays the report out again on the sheet the print dialog chose; its
    // pages. `page`, when given, a page of the layout before, becomes the
    // page of the new one that holds its first row.
    int FitSheet(const report::Sheet& sheet, int* page = nullptr);

    bool OnPrintPage(int page) override;
    bool HasPage(int page) override;
    void GetPageInfo(int* minPage, int* maxPage, int* selFrom, int* selTo) override;

private:
    std::shared_ptr<const report::Report> report_;
    DeviceTextSizes deviceSizes_; // from page to page
};

// A session's first sheet: A4 portrait, whatever the printer would offer.
void UseA4Portrait(wxPrintData& data);

// Prints the report on the printer `data` names, through the print dialog
// when `prompt`; on success `data` keeps the printer, copies, sheet and
// orientation printed with, for the whole report next time. `currentPage`
// is the page the dialog's "Current page" prints. A failure is told in one
// message box with the toolkit's reason.
bool PrintReport(wxWindow* parent, const wxString& title,
                 const std::shared_ptr<const report::Report>& report, wxPrintData& data,
                 bool prompt, int currentPage = 1);

} // namespace qv
