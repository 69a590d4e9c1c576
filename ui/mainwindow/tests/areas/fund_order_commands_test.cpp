// The fund order window as the main window's menu opens it: by name with its boxes emptied,
// and framed in a workspace with its buttons whole.

#include <QCoreApplication>
#include <QPushButton>

#include "funds/tests/FundOrderFixture.h"
#include "shell/modules/MainWindowCalls.h"
#include "testsupport/NarrowWorkspace.h"

namespace {

using fundstest::FundOrderWindow;

TEST_F(FundOrderWindow, TheMenuCommandOpensTheWindowByNameWithEmptyBoxes) {
    auto& w = Ready("Purchase");
    w.edtAmount()->setText(QStringLiteral("5000"));
    w.Hide();
    modules::MainWindow().RunCommand(QStringLiteral("mnuFundOrders"));
    EXPECT_TRUE(w.Visible());
    EXPECT_EQ(w.edtClientId()->text(), "");
    EXPECT_EQ(w.edtAmount()->text(), "");
    EXPECT_EQ(w.txtschename()->text(), "Arvan Equity Fund - Growth - Direct");  // kept
}

// Framed in a workspace, the window's layout height counts its caption bar: Accept and Cancel
// show whole inside the client area.
TEST_F(FundOrderWindow, FramedItShowsItsButtonsWhole) {
    uitest::NarrowWorkspace narrow(QSize(800, 800));
    modules::MainWindow().RunCommand(QStringLiteral("mnuFundOrders"));
    auto& w = forms::FormRegistry::Get<frmFundOrders>();
    QCoreApplication::processEvents();
    ASSERT_NE(w.subWindow(), nullptr);
    const QWidget* form = w.widget();
    for (const char* name : {"ACCEPT", "Command1"}) {
        const auto* b = form->findChild<QPushButton*>(QString::fromLatin1(name));
        ASSERT_NE(b, nullptr) << name;
        EXPECT_TRUE(form->rect().contains(b->geometry())) << name;
    }
}

}  // namespace
