// The quick watch through the running program: the window stays loaded through a log-off, and
// the next user finds his own exchanges and products in it.

#include <QStringList>

#include "DealersDay.h"
#include "core/forms/VbControls.h"

namespace dealersday {
namespace {

QStringList Entries(const char* combo) {
    QStringList entries;
    if (auto* box = Control<forms::VbComboBox>("frmQuickWatch", combo)) {
        for (int i = 0; i < box->ListCount(); ++i) {
            entries << box->List(i);
        }
    }
    return entries;
}

void OpenQuickWatch(frmMainRix& main) {
    ASSERT_TRUE(hands::Pick(main.Action(QStringLiteral("minQuickWatch"))));
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmQuickWatch"); }, kAnswerMs));
}

TEST_F(DealersDay, TheNextUsersQuickWatchOffersOnlyHisOwnExchanges) {
    ASSERT_NO_FATAL_FAILURE(OpenQuickWatch(road_.Main()));
    const QStringList dealers = Entries("cmbexcode");
    ASSERT_TRUE(dealers.contains(QStringLiteral("NSE"))) << dealers.join('|').toStdString();
    ASSERT_NO_FATAL_FAILURE(LogOffAndOn(QStringLiteral("RIXDLR01")));
    ASSERT_NO_FATAL_FAILURE(OpenQuickWatch(road_.Main()));
    const QStringList rix = Entries("cmbexcode");
    EXPECT_EQ(rix, QStringList({"BSE", "Rix", "Vey"})) << rix.join('|').toStdString();
    // The first of them chosen, with its own products.
    auto* exchange = Control<forms::VbComboBox>("frmQuickWatch", "cmbexcode");
    ASSERT_NE(exchange, nullptr);
    EXPECT_EQ(exchange->Text(), rix.value(0));
    EXPECT_FALSE(Entries("cmbProduct").isEmpty());
    // Nor does the caption name the last user's market.
    const QString caption = Form("frmQuickWatch")->Caption();
    EXPECT_FALSE(caption.contains(QLatin1String("NSE"))) << caption.toStdString();
}

}  // namespace
}  // namespace dealersday
