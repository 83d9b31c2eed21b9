// A window test in one of the three languages (its parameter), run only
// beside an accessibility bus of its own (tests/gui/with_at_bus.sh); it
// fails anywhere else.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "tests/gui/DeviceEditorFixture.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/gui/ReaderWalk.h"

namespace qv::test {

class ReaderFixture : public DeviceEditorFixture, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        if (!std::getenv("QV_ACCESSIBILITY_BUS"))
            FAIL() << test::kNeedsAccessibilityBus;
        // Started in the case's language: the main window's tree and ribbon
        // are made in it, and named to the reader in it.
        startLanguage = GetParam();
        DeviceEditorFixture::SetUp();
        language_ = std::make_unique<ScopedGuiLanguage>(GetParam());
    }
    void TearDown() override {
        language_.reset();
        if (std::getenv("QV_ACCESSIBILITY_BUS"))
            DeviceEditorFixture::TearDown();
    }

private:
    std::unique_ptr<ScopedGuiLanguage> language_;
};

} // namespace qv::test
