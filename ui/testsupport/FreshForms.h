#pragma once
// A fixture for tests that use the form registry's default windows: each test starts, as the
// program does, with none there and the real screen size, whatever ran before it in the process.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>

#include <optional>

#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"

namespace uitest {

class FreshForms : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    static void Reset() {
        forms::FormRegistry::DestroyAll();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        forms::SetScreenSizeOverride(std::nullopt);
    }
};

}  // namespace uitest
