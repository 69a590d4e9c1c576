// The dealer's Order Entry Defaults: Save keeps every field as the window shows it.
#include "DealersDay.h"
#include "core/forms/VbControls.h"
#include "core/refdata/mdlLineReader.h"

namespace {

using namespace dealersday;

// Three snapshots carry this test: the fields before any Save, after two Saves in the same window,
// and after a second opening. Both later ones are compared with the first. The handlers fill them
// through references to the test's locals, so each comparison waits until its handler has run.
TEST_F(DealersDay, SavingTheEntryDefaultsKeepsEveryFieldAsShown) {
    // What the window shows, field by field, and what Save then left in it.
    const auto fields = [](forms::FormBase& settings) {
        QStringList shown;
        for (const auto* box : settings.widget()->findChildren<QLineEdit*>()) {
            // Nameless and hidden line edits are left out, while the combo boxes below are taken
            // whether shown or not. Each entry pairs name and text, as in "edtDelimeter=,".
            if (!box->objectName().isEmpty() && box->isVisible()) {
                shown << box->objectName() + QLatin1Char('=') + box->text();
            }
        }
        for (const auto* list : settings.widget()->findChildren<forms::VbComboBox*>()) {
            shown << list->objectName() + QLatin1Char('=') + list->Text();
        }
        // Sorted, so that two snapshots compare field by field whatever order findChildren
        // returned the widgets in.
        shown.sort();
        return shown;
    };
    QStringList before;
    QStringList saved;
    QStringList reopened;
    prompt_.onModal([&](forms::FormBase& settings) {
        uitest::ProcessEventsFor(100);
        before = fields(settings);
        // Order Preview ticked and saved, then unticked and saved, as the dealer tries it.
        auto* preview = settings.widget()->findChild<QWidget*>(QStringLiteral("chkOrderPreview"));
        // Two clicks bring the check box back to its starting state, with a Save after each. An
        // odd number of passes would leave the preview setting changed. The snapshots do not list
        // check boxes.
        for (int i = 0; i < 2; ++i) {
            hands::Click(preview);
            hands::Click(settings.widget()->findChild<QWidget*>(QStringLiteral("cmdSave")));
            uitest::ProcessEventsFor(100);
        }
        // Taken before Close, so it holds what Save left in the open window, not what a new
        // opening reads.
        saved = fields(settings);
        hands::Click(settings.widget()->findChild<QWidget*>(QStringLiteral("cmdClose")));
    });
    hands::Key(Qt::Key_Y, Qt::ControlModifier);
    // The non-empty snapshot shows that the handler ran. Without it the wait could end before the
    // window had even opened.
    ASSERT_TRUE(
        uitest::WaitFor([&] { return !saved.isEmpty() && !Showing("frmEntrySet"); }, kAnswerMs))
        << prompt_.messageTexts().join('|').toStdString();
    ASSERT_TRUE(prompt_.messageTexts().contains(QStringLiteral("Defaults configuration updated.")))
        << prompt_.messageTexts().join('|').toStdString();
    // Equal snapshots alone would not show that the delimiter was there to begin with.
    EXPECT_TRUE(before.contains(QStringLiteral("edtDelimeter=,")))
        << before.join('|').toStdString();
    EXPECT_EQ(saved, before);
    // The next opening reads back what was saved.
    road_.Main().activateWindow();
    QApplication::setActiveWindow(&road_.Main());
    prompt_.onModal([&](forms::FormBase& settings) {
        uitest::ProcessEventsFor(100);
        reopened = fields(settings);
        hands::Click(settings.widget()->findChild<QWidget*>(QStringLiteral("cmdClose")));
    });
    hands::Key(Qt::Key_Y, Qt::ControlModifier);
    ASSERT_TRUE(
        uitest::WaitFor([&] { return !reopened.isEmpty() && !Showing("frmEntrySet"); }, kAnswerMs));
    EXPECT_EQ(reopened, before);
    EXPECT_EQ(mdlMain::OrderEntryDefaults().TradeDelimiter, QStringLiteral(","));
}

}  // namespace

// With no office stored in the defaults file, the dealer's office of this session is the one the
// defaults show and the windows retain ("Retain Off ID").
TEST_F(DealersDay, TheEntryDefaultsShowTheSessionsOfficeWhenNoneIsStored) {
    const QString office = mdlLineReader::GetOfficeId().trimmed();
    ASSERT_FALSE(office.isEmpty()) << "the demo dealer has no office";
    // Stays in place if the handler never runs or finds no txtOffId, so the comparison below then
    // fails with a telling text. The wait for a closed window alone would also pass if none had
    // opened.
    QString shown = QStringLiteral("(not opened)");
    prompt_.onModal([&](forms::FormBase& settings) {
        uitest::ProcessEventsFor(100);
        if (auto* box = settings.widget()->findChild<QLineEdit*>(QStringLiteral("txtOffId"))) {
            shown = box->text();
        }
        hands::Click(settings.widget()->findChild<QWidget*>(QStringLiteral("cmdClose")));
    });
    ASSERT_TRUE(hands::Pick(road_.Main().Action(QStringLiteral("mniOrderEntrySettings"))));
    ASSERT_TRUE(uitest::WaitFor([] { return !Showing("frmEntrySet"); }, kAnswerMs));
    EXPECT_EQ(shown.trimmed(), office);
    EXPECT_EQ(mdlMain::OrderEntryDefaults().OfficeId.trimmed(), office);
}

// A larger message centre font makes its strip taller: the docked quick entry moves up with it
// and neither covers the other.
TEST_F(DealersDay, ALargerMessageFontKeepsTheQuickEntryAboveTheMessageStrip) {
    // Reads both geometries afresh at each call, so it can be polled. It dereferences both forms,
    // hence the check that they are showing before its first use.
    const auto strips = [] {
        return std::pair{Form("frmQOrderEntry")->subWindow()->geometry(),
                         Form("frmMessageWindow")->subWindow()->geometry()};
    };
    ASSERT_TRUE(Showing("frmQOrderEntry") && Showing("frmMessageWindow"));
    const int before = strips().second.height();
    bool saved = false;
    prompt_.onModal([&](forms::FormBase& settings) {
        uitest::ProcessEventsFor(100);
        auto* font =
            settings.widget()->findChild<forms::VbComboBox*>(QStringLiteral("cmbMessFont"));
        // A failed assertion here leaves only the handler: saved stays false and the wait after
        // Ctrl+Y cannot succeed.
        ASSERT_NE(font, nullptr);
        font->setText(QStringLiteral("16"));
        hands::Click(settings.widget()->findChild<QWidget*>(QStringLiteral("cmdSave")));
        uitest::ProcessEventsFor(100);
        saved = true;
        hands::Click(settings.widget()->findChild<QWidget*>(QStringLiteral("cmdClose")));
    });
    hands::Key(Qt::Key_Y, Qt::ControlModifier);
    ASSERT_TRUE(uitest::WaitFor([&] { return saved && !Showing("frmEntrySet"); }, kAnswerMs))
        << prompt_.messageTexts().join('|').toStdString();
    // Growth comes first, since the old layout could satisfy the next check before the new font
    // took effect.
    ASSERT_TRUE(uitest::WaitFor([&] { return strips().second.height() > before; }, kAnswerMs))
        << "the strip did not grow";
    EXPECT_TRUE(uitest::WaitFor(
        [&] {
            const auto [quick, messages] = strips();
            // QRect's bottom is top + height - 1, so strips that just touch pass: a quick entry at
            // 500 with height 100 has bottom 599, above a strip starting at 600.
            return !quick.intersects(messages) && quick.bottom() < messages.top();
        },
        kAnswerMs))
        << "quick entry " << strips().first.y() << "+" << strips().first.height()
        << ", message strip at " << strips().second.y();
}

TEST_F(DealersDay, AShownDepthKeepsTheEntryDefaultsFromBeingSaved) {
    // A double-click on a watch row opens its market depth.
    ClickWatchRow(3);
    auto* view = Watch().grdMW().widget()->findChild<QTableView*>();
    // Model indexes count from 0, so this is the third row, second column. visualRect is in
    // viewport coordinates, so the viewport gets the click.
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                       view->visualRect(view->model()->index(2, 1)).center());
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmStkQt"); }, kAnswerMs))
        << prompt_.messageTexts().join('|').toStdString();
    // QStringList's contains matches whole entries, so this must equal the message exactly.
    const QString refused = QStringLiteral(
        "Please close all the Depths from other Workspace also before setting "
        "Defaults");
    prompt_.onModal([&](forms::FormBase& settings) {
        uitest::ProcessEventsFor(100);
        hands::Click(settings.widget()->findChild<QWidget*>(QStringLiteral("cmdSave")));
        uitest::ProcessEventsFor(100);
        hands::Click(settings.widget()->findChild<QWidget*>(QStringLiteral("cmdClose")));
    });
    road_.Main().activateWindow();
    QApplication::setActiveWindow(&road_.Main());
    hands::Key(Qt::Key_Y, Qt::ControlModifier);
    ASSERT_TRUE(
        uitest::WaitFor([&] { return prompt_.messageTexts().contains(refused); }, kAnswerMs))
        << prompt_.messageTexts().join('|').toStdString();
    // Looked at only once the refusal has arrived, because before Save is answered a missing
    // success message proves nothing.
    EXPECT_FALSE(
        prompt_.messageTexts().contains(QStringLiteral("Defaults configuration updated.")));
    EXPECT_TRUE(uitest::WaitFor([] { return !Showing("frmEntrySet"); }, kAnswerMs));
    ExpectMenusUsable();
}
