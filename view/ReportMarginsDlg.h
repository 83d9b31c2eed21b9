// The report's page set-up: the sheet and its orientation as GTK offers them,
// and the four margins in millimetres. OK refuses margins that leave fewer
// than three lines or push the report off the sheet.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "ui/DlgBase.h"
#include "view/SheetChoice.h"
#include "view/report/ReportLayout.h"

class wxChoice;
class wxSpinCtrl;

namespace qv {

class CReportMarginsDlg : public CDlgBase {
public:
    CReportMarginsDlg(wxWindow* parent, const report::Margins& margins,
                      const SheetChoice& sheet = SheetChoice());

    const report::Margins& Margins() const { return margins_; }
    const SheetChoice& Sheet() const { return sheet_; }
    wxChoice* PaperField() const { return paper_; }
    wxChoice* OrientationField() const { return orientation_; }
    wxSpinCtrl* Field(int marginField) const;
    bool TransferDataToWindow() override;
    // Refuses with a message and the focus on the failing field.
    bool TransferDataFromWindow() override;

private:
    report::Margins margins_;
    SheetChoice sheet_;
    std::vector<std::string> papers_; // GTK's names, in the paper field's order
    wxChoice* paper_ = nullptr;
    wxChoice* orientation_ = nullptr;
    std::array<wxSpinCtrl*, 4> fields_{};
};

} // namespace qv
