// What the session's rows do to windows of other areas: the server's word that the option chain
// is ready gives the chain's Refresh back.

#include <gtest/gtest.h>

#include <QWidget>

#include "core/forms/FormRegistry.h"
#include "shell/notification/SessionRows.h"
#include "testsupport/QtTestEnvironment.h"

namespace {

TEST(SessionRows, TheChainReadyRowGivesTheOpenChainItsRefreshBack) {
    // Reached by its form name: this area does not build on the options' library.
    forms::FormBase* chain = forms::FormRegistry::GetByName(QStringLiteral("frmOptionChain"));
    ASSERT_NE(chain, nullptr);
    auto* refresh = chain->widget()->findChild<QWidget*>(QStringLiteral("Command1"));
    ASSERT_NE(refresh, nullptr);
    refresh->setEnabled(false);
    emit notification::SessionRows().optionChainReady();
    EXPECT_TRUE(refresh->isEnabled());
    forms::FormRegistry::DestroyAll();
}

}  // namespace
