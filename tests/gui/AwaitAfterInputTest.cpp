// The wait for what input brings about ends on evidence, not on its bound:
// once a key has been handled and the program has settled without the
// focus coming, the wait says it will not come; what a short timer of the
// program brings after the key, or the window manager to a window the key
// opened, still comes in time.
#include <gtest/gtest.h>

#include <memory>
#include <wx/dialog.h>
#include <wx/sizer.h>
#include <wx/textctrl.h>
#include <wx/timer.h>

#include "tests/gui/DisplayInput.h"
#include "tests/gui/PumpUntil.h"

namespace qv {
namespace {

// A window with two fields, the keys in the first.
class TwoFields {
public:
    TwoFields() : dialog_(new wxDialog(nullptr, wxID_ANY, "Two fields")) {
        first = new wxTextCtrl(dialog_, wxID_ANY);
        second = new wxTextCtrl(dialog_, wxID_ANY);
        auto* column = new wxBoxSizer(wxVERTICAL);
        column->Add(first, 0, wxALL, 10);
        column->Add(second, 0, wxALL, 10);
        dialog_->SetSizerAndFit(column);
        dialog_->Show();
    }
    ~TwoFields() { dialog_->Destroy(); }
    wxDialog* Top() const { return dialog_; }
    bool SecondHasTheKeys() const { return wxWindow::FindFocus() == second; }

    wxTextCtrl* first = nullptr;
    wxTextCtrl* second = nullptr;

private:
    wxDialog* dialog_;
};

const char* Told(test::Effect effect) {
    switch (effect) {
    case test::Effect::Seen:
        return "seen";
    case test::Effect::NotComing:
        return "not coming";
    case test::Effect::OutOfTime:
        return "out of time";
    }
    return "?";
}

TEST(AwaitAfterInputTest, AKeyThatMovesNothingEndsTheWaitWhenTheProgramSettled) {
    TwoFields window;
    ASSERT_TRUE(test::FocusControl(window.first));
    test::DisplayInput().Char('x');
    EXPECT_EQ(window.first->GetValue(), "x") << "the key never reached the field";
    // Ended by the evidence, not by the limit: the whole default bound is given.
    EXPECT_STREQ(Told(test::AwaitEffect([&] { return window.SecondHasTheKeys(); })),
                 Told(test::Effect::NotComing));
}

TEST(AwaitAfterInputTest, WhatAShortTimerOfTheProgramBringsAfterTheKeyIsSeen) {
    TwoFields window;
    // The key tips wait 150 ms before they show: twice that here.
    wxTimer later;
    later.Bind(wxEVT_TIMER, [&](wxTimerEvent&) { window.second->SetFocus(); });
    window.first->Bind(wxEVT_TEXT, [&](wxCommandEvent&) { later.StartOnce(300); });
    ASSERT_TRUE(test::FocusControl(window.first));
    test::DisplayInput().Char('x');
    EXPECT_STREQ(Told(test::AwaitEffect([&] { return window.SecondHasTheKeys(); })),
                 Told(test::Effect::Seen));
}

TEST(AwaitAfterInputTest, AWindowAKeyOpensIsSeenOnceTheWindowManagerHasShownAndActivatedIt) {
    if (!test::HasWindowManager())
        GTEST_SKIP() << "only a window manager activates a window as it opens";
    TwoFields window;
    std::unique_ptr<wxDialog> opened;
    window.first->Bind(wxEVT_TEXT, [&](wxCommandEvent&) {
        opened = std::make_unique<wxDialog>(window.Top(), wxID_ANY, "Opened");
        opened->Show();
    });
    ASSERT_TRUE(test::FocusControl(window.first));
    test::DisplayInput().Char('x');
    ASSERT_TRUE(opened) << "the key opened nothing";
    EXPECT_STREQ(Told(test::AwaitEffect([&] { return opened->IsActive(); })),
                 Told(test::Effect::Seen));
}

} // namespace
} // namespace qv
