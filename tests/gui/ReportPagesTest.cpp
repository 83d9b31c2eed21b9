// The printed report's windows: every page of a full settings image drawn in
// each language with no text running into its neighbour, the margins dialog,
// and the print preview with the tree pane.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <wx/dcmemory.h>
#include <wx/filename.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/print.h>
#include <wx/spinctrl.h>

#include "app/MainFrame.h"
#include "app/core/LanguageProfile.h"
#include "document/CommandIds.h"
#include "document/ResText.h"
#include "editors/config/ConfigPane.h"
#include "editors/config/ConfigSetDlg.h"
#include "tests/TestPaths.h"
#include "tests/core/DocFixtures.h"
#include "tests/core/ReportFixtures.h"
#include "tests/core/ReportTableRichImage.h"
#include "tests/gui/AccessKeys.h"
#include "tests/gui/DisplayInput.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/PumpUntil.h"
#include "ui/Messages.h"
#include "ui/ReportList.h"
#include "view/QuorvelView.h"
#include "view/ReportMarginsDlg.h"
#include "view/ReportPainter.h"
#include "view/report/ReportTableText.h"
#include "view/report/ReportText.h"

namespace qv {
namespace {

using report::PrintRecord;

// Chinese maps to the Chinese code page; every other language, English included, gets the Japanese
// one.
uint32_t CodePageOf(int language) {
    return language == kLangChinese ? kCodePageChinese : kCodePageJapanese;
}

// Each test runs once per value of test::kGuiLanguages, with a ScopedGuiLanguage member built from
// that value; Where prefixes failure messages, as "<registry name> page 3".
class ReportPagesTest : public ::testing::TestWithParam<int> {
protected:
    test::ScopedGuiLanguage language{GetParam()};
    std::string Where(int page) const {
        return std::string(LanguageRegistryName(GetParam())) + " page " + std::to_string(page);
    }
};

// Each page is rendered at 150 dpi and saved as a PNG, then every text record is measured again
// with a ReportPainter on a memory DC: nothing past the paper's right edge, no cell text wider
// than its cell, and on each line no text reaching the next one to its right.
TEST_P(ReportPagesTest, EveryPageRendersWithNoTextRunningIntoItsNeighbour) {
    // Every section filled: every trigger kind, every data type, data sets and mails.
    CQuorvelDoc doc(CodePageOf(GetParam()));
    test::FillSettingsPages(doc.Blocks());
    test::tablepages::FillRichReport(doc.Blocks());
    const report::Report report(doc.Blocks(), CodePageOf(GetParam()), L"Settings.qv");
    // Fewer than eight pages would mean the filled sections did not all reach the report.
    ASSERT_GT(report.TotalPages(), 7);
    // QV_REPORT_PNG_DIR keeps the pictures for a look.
    const char* keep = std::getenv("QV_REPORT_PNG_DIR");
    test::TempDir temp;
    // With QV_REPORT_PNG_DIR unset the pictures go to a temporary directory that TempDir owns.
    const std::string dir = keep ? keep : temp.path();
    constexpr int kDpi = 150;
    // Report positions are in twips, 1440 to the inch, so k = 150 / 1440 ≈ 0.104 pixels per twip:
    // an inch of 1440 twips becomes 150 pixels.
    const double k = kDpi / 1440.0;
    const int paperRight = static_cast<int>(report::kPaperWidth * k);

    for (int p = 1; p <= report.TotalPages(); ++p) {
        const wxBitmap bitmap = RenderReportPage(report, p, kDpi);
        const std::string png = dir + "/report-" + std::string(LanguageRegistryName(GetParam())) +
                                "-" + std::to_string(p) + ".png";
        ASSERT_TRUE(bitmap.SaveFile(png, wxBITMAP_TYPE_PNG)) << png;
        // A PNG of 1000 bytes or less fails the test as too small.
        EXPECT_GT(wxFileName::GetSize(png), 1000u) << png;

        // The same measures on the same kind of device, record by record.
        wxBitmap scratch(8, 8, 24);
        wxMemoryDC dc(scratch);
        // 2000 hundredths of a millimetre (20 mm) is about 1134 twips, which k turns into an
        // origin of about 118 pixels on each axis.
        const wxPoint origin(static_cast<int>(report::HundredthsMmToTwips(2000) * k),
                             static_cast<int>(report::HundredthsMmToTwips(2000) * k));
        ReportPainter painter(dc, k, origin, report.Layout().linesPerPage,
                              ReportFont(k, dc.GetPPI().y));
        const report::ReportPage page = report.BuildPage(p);
        // Records grouped by line, their rectangles kept with their text; headings all share key
        // -1, so they are compared only with each other.
        std::map<int, std::vector<std::pair<wxRect, std::wstring>>> lines;
        for (const PrintRecord& r : page.Records()) {
            // Rules are skipped: they carry no text to collide.
            if (r.kind == PrintRecord::Kind::Rule)
                continue;
            const wxRect rect = painter.TextRect(page, r);
            EXPECT_LE(rect.GetRight(), paperRight) << Where(p) << ": off the sheet " << r.text;
            if (r.kind == PrintRecord::Kind::Cell) {
                // One pixel of slack covers the rounding of the cell's width to whole pixels.
                EXPECT_LE(rect.width, static_cast<int>((r.right - r.left) * k) + 1)
                    << Where(p) << ": cell text beyond its cell: " << r.text;
                continue;
            }
            lines[r.kind == PrintRecord::Kind::Heading ? -1 : r.line].emplace_back(rect, r.text);
        }
        // Sorted by left edge, each text must end before the next begins; wxRect's GetRight is x +
        // width - 1, so two rectangles that just touch still pass.
        for (auto& [line, texts] : lines) {
            std::sort(texts.begin(), texts.end(),
                      [](const auto& a, const auto& b) { return a.first.x < b.first.x; });
            for (size_t i = 1; i < texts.size(); ++i)
                EXPECT_LT(texts[i - 1].first.GetRight(), texts[i].first.x)
                    << Where(p) << " line " << line << ": \"" << texts[i - 1].second
                    << "\" runs into \"" << texts[i].second << "\"";
        }
    }
}

// The dialog opens with the default margins, so top shows 20; of the cases only the last is
// accepted, and each refusal shows exactly one message.
TEST_P(ReportPagesTest, MarginsDialogFitsAndRefusesWhatWouldDropLines) {
    CReportMarginsDlg dialog(nullptr, report::Margins());
    dialog.Show();
    ASSERT_TRUE(test::AwaitShown(&dialog));
    test::ExpectLabelsFit(&dialog, Where(0) + " margins dialog");
    test::ExpectButtonsInLanguage(&dialog, GetParam(), Where(0) + " margins dialog");
    test::ExpectAccessKeys(&dialog, GetParam(), Where(0) + " margins dialog");
    EXPECT_EQ(dialog.Field(report::kMarginTop)->GetValue(), 20);

    struct Case {
        int left, top, bottom;
        bool accepted;
    };
    // Each case writes three fields; the fields keep these values into the next case.
    const Case cases[] = {{20, 140, 140, false}, {26, 20, 20, false}, {24, 30, 30, true}};
    for (const Case& c : cases) {
        dialog.Field(report::kMarginLeft)->SetValue(c.left);
        dialog.Field(report::kMarginTop)->SetValue(c.top);
        dialog.Field(report::kMarginBottom)->SetValue(c.bottom);
        // For a refused case the script answers the one message with OK; an accepted case must
        // show none.
        test::DialogScript script;
        if (!c.accepted)
            script.ThenEnd(wxID_OK);
        EXPECT_EQ(dialog.TransferDataFromWindow(), c.accepted) << c.left << "/" << c.top;
        EXPECT_EQ(script.messages.size(), c.accepted ? 0u : 1u);
    }
    // The last accepted case's 24, 30 and 30 show up times 100, and the field no case touches
    // keeps its default as 2000.
    const report::Margins expected{2400, 3000, 2000, 3000};
    EXPECT_TRUE(dialog.Margins() == expected);
    dialog.Hide();
}

// Tests are named by test::GuiLanguageName instead of by index.
INSTANTIATE_TEST_SUITE_P(Languages, ReportPagesTest, ::testing::ValuesIn(test::kGuiLanguages),
                         test::GuiLanguageName);

class ReportCommandsTest : public test::StartedProgramTest {
protected:
    CMainFrame& Frame() { return *app.MainFrame(); }
};

// The script's callback loads the fields, changes top to 30 and stores them before returning OK;
// the margins then reach the view and the report's lines per page. A cancelled second run must
// keep the stored 3000.
TEST_F(ReportCommandsTest, PageSetupKeepsTheMarginsTheUserConfirmed) {
    test::DialogScript script;
    script.Then([](wxDialog* dialog) {
        auto* margins = dynamic_cast<CReportMarginsDlg*>(dialog);
        EXPECT_NE(margins, nullptr);
        if (margins) {
            margins->TransferDataToWindow();
            margins->Field(report::kMarginTop)->SetValue(30);
            margins->TransferDataFromWindow();
        }
        return wxID_OK;
    });
    Frame().RunCommand(cmd::kFilePrintSetup);
    EXPECT_EQ(Frame().View().printMargins.top, 3000);
    EXPECT_EQ(Frame().View().MakeReport()->Layout().linesPerPage, 47);
    script.ThenEnd(wxID_CANCEL);
    Frame().RunCommand(cmd::kFilePrintSetup);
    EXPECT_EQ(Frame().View().printMargins.top, 3000);
}

// The print menu, the dialog it opens and the user's manual call the
// margins dialog by one name.
TEST_F(ReportCommandsTest, PageSetupHasOneNameInTheMenuTheDialogAndTheManual) {
    // MANUAL.md is found two directories above the fixture directory.
    std::ifstream file(std::string(test::kFixtureDir) + "/../../MANUAL.md");
    ASSERT_TRUE(file.good());
    const std::string readme((std::istreambuf_iterator<char>(file)),
                             std::istreambuf_iterator<char>());
    for (int language : test::kGuiLanguages) {
        test::ScopedGuiLanguage scoped(language);
        // The menu is built again under each scoped language, so its label follows that language.
        std::unique_ptr<wxMenu> menu = Frame().BuildApplicationMenu();
        wxMenuItem* item = menu->FindItem(cmd::MenuId(cmd::kFilePrintSetup));
        ASSERT_NE(item, nullptr);
        const CReportMarginsDlg dialog(&Frame(), report::Margins());
        EXPECT_EQ(item->GetItemLabelText(), dialog.GetTitle()) << language;
        // Only the English title is looked for in the manual, in double quotes.
        if (language == kLangEnglish) {
            EXPECT_NE(readme.find('"' + dialog.GetTitle().utf8_string() + '"'), std::string::npos)
                << "MANUAL.md does not name \"" << dialog.GetTitle() << "\"";
        }
    }
}

// Both starting states of the tree pane are tried: the preview hides the pane, and closing it
// restores whichever state came before and clears inPreview.
TEST_F(ReportCommandsTest, PreviewHidesTheTreePaneUntilItCloses) {
    test::ScopedGuiLanguage japanese(kLangJapanese);
    for (bool shownBefore : {true, false}) {
        // The toggle command brings the pane to the state this pass starts from.
        if (Frame().TreePaneShown() != shownBefore)
            Frame().RunCommand(cmd::kViewTreePane);
        Frame().RunCommand(cmd::kFilePrintPreview);
        wxPreviewFrame* preview = test::AwaitPreviewFrame();
        ASSERT_NE(preview, nullptr);
        EXPECT_FALSE(Frame().TreePaneShown());
        test::ExpectButtonsInLanguage(preview, kLangJapanese, "print preview");
        auto* close = preview->FindWindow(wxID_PREVIEW_CLOSE);
        ASSERT_NE(close, nullptr);
        EXPECT_EQ(close->GetLabel(), Res(48520));
        preview->Close();
        // The preview's closing is handled in pending events, so they run before the pane is
        // checked.
        test::RunPendingEvents();
        EXPECT_EQ(Frame().TreePaneShown(), shownBefore);
        EXPECT_FALSE(Frame().inPreview);
    }
}

// Only ASCII letters count; the preview tests use this to find toolkit text left untranslated.
bool HasLatinLetter(const wxString& text) {
    for (wxUniChar c : text)
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'))
            return true;
    return false;
}

// A label as the report prints it: without the colon a dialog puts after it.
wxString Bare(wxString label) {
    // Trailing ASCII colons, full-width colons (U+FF1A) and spaces are stripped repeatedly, so
    // "Port : " becomes "Port".
    while (!label.empty() &&
           (label.Last() == ':' || label.Last() == wxUniChar(0xFF1A) || label.Last() == ' '))
        label.RemoveLast();
    return label;
}

// Every text the dialog shows: its caption, categories, the labels, choices
// and group titles of its panes, and the headings of its lists.
void CollectLabels(wxWindow* window, std::set<wxString>& labels) {
    // Lists contribute their column headings; other controls contribute their labels; the walk
    // then descends into every child.
    for (wxWindow* child : window->GetChildren()) {
        if (auto* list = dynamic_cast<ReportList*>(child)) {
            for (int c = 0; c < static_cast<int>(list->GetColumnCount()); ++c) {
                labels.insert(Bare(list->ColumnHeading(c)));
            }
        } else if (auto* control = dynamic_cast<wxControl*>(child)) {
            // Printed as words, without the access key.
            labels.insert(Bare(wxString(WithoutAccessKey(control->GetLabel().ToStdWstring()))));
        }
        CollectLabels(child, labels);
    }
}

// Page 2 prints the system settings in the dialog's own words: every text on
// it is a label, choice or heading the dialog shows, a check box's label
// with its state, or the report's own state word, separator or number.
TEST_F(ReportCommandsTest, SystemSettingsPagePrintsTheDialogsWords) {
    for (int lang : test::kGuiLanguages) {
        test::ScopedGuiLanguage language(lang);
        std::set<wxString> labels;
        {
            CConfigSetDlg dialog(&Frame(), *app.Document());
            labels.insert(dialog.GetTitle());
            for (unsigned c = 0; c < dialog.CategoryList->GetCount(); ++c)
                labels.insert(dialog.CategoryList->GetString(c));
            for (int category : {kCategoryFile, kCategoryErr}) {
                dialog.CategoryList->SetSelection(category);
                // SetSelection sends no selection event, so the handler is called directly to fill
                // the pane for that category.
                dialog.OnSelchangeCategory();
                CollectLabels(dialog.Pane, labels);
            }
        }
        // Every label is also formatted as a check box line in each of the two states 9212 and
        // 9213.
        std::set<wxString> boxes;
        for (const wxString& label : labels)
            for (unsigned state : {9212u, 9213u})
                boxes.insert(report::tables::FormatChecked(state, "s", {label.ToStdWstring()}));

        // Every two-way choice both ways round, on a copy of the settings.
        auto blocks = std::make_unique<ImageBlocks>(app.Document()->Blocks());
        // With fill 0 every byte is 0; with fill 1 every byte is 0xFF except the listed indices,
        // which are set to 1.
        for (uint8_t fill : {uint8_t{0}, uint8_t{1}}) {
            ErrorNotifyBlock& e = blocks->errorNotify;
            for (size_t i = 0; i < ErrorNotifyBlock::kSize; ++i)
                e.SetU8(i, fill ? 0xFF : 0);
            for (size_t i : {0, 1, 3, 5, 6, 8, 9, 10, 11, 12, 13, 14, 20})
                e.SetU8(i, fill);
            const report::Report report(*blocks, kCodePageJapanese, L"t");
            const report::ReportPage page = report.BuildPage(2);
            size_t checked = 0;
            for (const PrintRecord& r : page.Records()) {
                const wxString text(r.text);
                // Page 2's lines follow page 1's linesPerPage lines, so k is the line's place
                // within page 2.
                const int k = r.line - report.Layout().linesPerPage;
                if (r.kind == PrintRecord::Kind::Text) {
                    // The report's own words: a colon, the two state words 9202 and 9203, and
                    // numbers.
                    const bool own =
                        text == ":" || text == Res(9202) || text == Res(9203) || text.IsNumber();
                    EXPECT_TRUE(own || labels.count(text) || boxes.count(text))
                        << LanguageRegistryName(lang) << " line " << k << " x" << r.left << ": \""
                        << text << "\" is not in the dialog";
                    checked += !own;
                } else if (r.kind == PrintRecord::Kind::Cell && k == 30) {
                    EXPECT_TRUE(labels.count(Bare(text)))
                        << LanguageRegistryName(lang) << " heading \"" << text << "\"";
                }
            }
            // More than 30 texts matched against the dialog shows the page really prints the
            // dialog's words, not only its own.
            EXPECT_GT(checked, 30u);
        }
    }
}

// The preview's page line and the tips of its picture buttons come from the
// toolkit in the system's language; the program gives them its own.
TEST_F(ReportCommandsTest, PreviewIsWordedInTheInterfaceLanguage) {
    // Only these two languages are checked: there a Latin letter marks toolkit text in the
    // system's language.
    for (int lang : {kLangJapanese, kLangChinese}) {
        test::ScopedGuiLanguage language(lang);
        Frame().RunCommand(cmd::kFilePrintPreview);
        wxPreviewFrame* preview = test::AwaitPreviewFrame();
        ASSERT_NE(preview, nullptr);
        // The page line is written once the first page is drawn.
        ASSERT_TRUE(
            test::PumpUntil([&] { return !preview->GetStatusBar()->GetStatusText().empty(); }));
        const wxString status = preview->GetStatusBar()->GetStatusText();
        // The page line must equal the program's own format 46521 filled with 1 and 4.
        EXPECT_EQ(status, wxString(report::ResFormat(46521, {1, 4})));
        EXPECT_FALSE(HasLatinLetter(status)) << status;
        int tips = 0;
        for (int id :
             {wxID_PREVIEW_PRINT, wxID_PREVIEW_FIRST, wxID_PREVIEW_PREVIOUS, wxID_PREVIEW_NEXT,
              wxID_PREVIEW_LAST, wxID_PREVIEW_ZOOM_OUT, wxID_PREVIEW_ZOOM_IN}) {
            wxWindow* button = preview->FindWindow(id);
            ASSERT_NE(button, nullptr) << id;
            const wxString tip = button->GetToolTipText();
            EXPECT_FALSE(tip.empty()) << id;
            EXPECT_FALSE(HasLatinLetter(tip)) << id << " " << tip;
            ++tips;
        }
        // All seven buttons must have been found and checked.
        EXPECT_EQ(tips, 7);
        preview->Close();
        test::RunPendingEvents();
    }
}

// The preview's labelled buttons have their access keys in each language's
// own form, and Alt with the Close button's key, pressed on the display,
// closes the preview.
TEST_F(ReportCommandsTest, PreviewButtonsHaveTheirAccessKeys) {
    for (int lang : test::kGuiLanguages) {
        const std::string where = std::string("print preview in ") + LanguageRegistryName(lang);
        test::ScopedGuiLanguage language(lang);
        Frame().RunCommand(cmd::kFilePrintPreview);
        wxPreviewFrame* preview = test::AwaitPreviewFrame();
        ASSERT_NE(preview, nullptr) << where;
        test::ExpectAccessKeys(preview, lang, where);
        wxWindow* close = preview->FindWindow(wxID_PREVIEW_CLOSE);
        ASSERT_NE(close, nullptr) << where;
        // FindAccelIndex gives the key's place in the label without its mnemonic markers, hence
        // the index into RemoveMnemonics; "&Close" gives 0 and the key 'c'.
        const int at = wxControl::FindAccelIndex(close->GetLabel());
        ASSERT_GE(at, 0) << where;
        const int key = wxTolower(wxControl::RemoveMnemonics(close->GetLabel())[at]);
        // The preview is brought to the front first so the key pressed on the display reaches it.
        ASSERT_TRUE(test::ActivateWindow(preview)) << where;
        test::DisplayInput().Char(key, wxMOD_ALT);
        EXPECT_TRUE(test::PumpUntil([&] { return !Frame().inPreview; }))
            << where << ": Alt+" << static_cast<char>(key) << " left the preview open";
        // A preview left open is closed so the next language starts without one.
        if (Frame().inPreview) {
            preview->Close();
            test::RunPendingEvents();
        }
    }
}

} // namespace
} // namespace qv

namespace qv {
namespace {

// Quick print asks for a printer while none was chosen in this session.
TEST_F(ReportCommandsTest, PrintCancelledInItsDialogPrintsNothingAndSaysNothing) {
    // Both print commands must raise a printer dialog; Pending() of 0 shows the dialog came up and
    // took the scripted Cancel, and no message may follow it.
    for (int id : {cmd::kFilePrint, cmd::kFilePrintDirect}) {
        test::DialogScript script;
        script.ThenEnd(wxID_CANCEL);
        Frame().RunCommand(id);
        EXPECT_EQ(script.Pending(), 0u) << id;
        EXPECT_TRUE(script.messages.empty()) << id;
    }
}

} // namespace
} // namespace qv
