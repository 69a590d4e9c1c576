#include <gtest/gtest.h>

#include <QMdiSubWindow>
#include <QTemporaryDir>

#include "core/forms/FormRegistry.h"
#include "core/forms/VbForm.h"
#include "mainwindow/frmMainRix.h"
#include "testsupport/QtTestEnvironment.h"

namespace {

class frmChild : public forms::VbForm {
public:
    frmChild() : VbForm(QStringLiteral("frmChild")) { setMdiChild(true); }
    bool refuse = false;
    QStringList log;

protected:
    void QueryUnload(bool& cancel, forms::UnloadMode mode) override {
        log << QStringLiteral("QueryUnload %1").arg(static_cast<int>(mode));
        cancel = refuse;
    }
};

TEST(frmMainRix, ChildrenOpenInsideAndClosingTheMainWindowUnloadsThemFirst) {
    frmMainRix& main = forms::FormRegistry::Get<frmMainRix>();
    main.Show();
    EXPECT_EQ(forms::FormRegistry::MdiArea(), main.mdiArea());
    EXPECT_EQ(forms::FormRegistry::GetByName("FRMMAINRIX"), &main);
    frmChild& child = forms::FormRegistry::Get<frmChild>();
    child.Show();
    ASSERT_NE(child.subWindow(), nullptr);
    EXPECT_EQ(child.subWindow()->mdiArea(), main.mdiArea());

    child.refuse = true;
    main.close();
    EXPECT_TRUE(main.isVisible());
    EXPECT_FALSE(forms::FormRegistry::Quitting());
    EXPECT_EQ(child.log, QStringList{"QueryUnload 4"});

    child.refuse = false;
    main.close();
    EXPECT_FALSE(main.isVisible());
    EXPECT_FALSE(forms::FormRegistry::Exists<frmChild>());
    EXPECT_FALSE(forms::FormRegistry::Exists<frmMainRix>());
    forms::FormRegistry::SetQuitting(false);
}

TEST(frmMainRix, TheEmptyFrameDrawsForReview) {
    QTemporaryDir dir;
    frmMainRix& main = forms::FormRegistry::Get<frmMainRix>();
    main.Show();
    const QString file = dir.filePath("main.png");
    ASSERT_TRUE(main.grab().save(file, "PNG"));
    QImage image(file);
    EXPECT_EQ(image.size(), main.size());
}

}  // namespace
