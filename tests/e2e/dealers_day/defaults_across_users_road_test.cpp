// The order-entry defaults are one file for the installation: the dealer's saved defaults and
// quantity shortcuts stay as he saved them while other users log on and off, and through a quit.
#include "DealersDay.h"
#include "core/forms/VbControls.h"

namespace {

using namespace dealersday;

TEST_F(DealersDay, AnotherUsersSessionLeavesTheDealersEntryDefaultsAsHeSavedThem) {
    const QString path = QString::fromStdString((road_.Config() / "OEDflts.cfg").string());
    const auto stored = [&path] {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    // He saves an equity order quantity of his own and binds C to 1000 in the shortcut dialog.
    // The default exchange, segment and validity the dialog shows.
    const auto shownDefaults = [](forms::FormBase& settings) {
        QStringList shown;
        for (const char* name : {"cmbExchange", "cmbCashMargin", "cmbTimeInforce"}) {
            shown << settings.widget()->findChild<forms::VbComboBox*>(QLatin1String(name))->Text();
        }
        return shown;
    };
    QStringList shownAtSave;
    bool done = false;
    prompt_.onModal([&](forms::FormBase& settings) {
        uitest::ProcessEventsFor(100);
        const auto control = [&](const char* name) {
            return settings.widget()->findChild<QWidget*>(QLatin1String(name));
        };
        shownAtSave = shownDefaults(settings);
        hands::TypeInto(control("edtEqOrdQty"), QStringLiteral("37"));
        hands::Click(control("cmdSave"));
        uitest::ProcessEventsFor(100);
        hands::Click(control("cmdQuantityShortcut"));
        uitest::ProcessEventsFor(100);
        hands::Click(control("cmdClose"));
        done = true;
    });
    prompt_.onModal([&](forms::FormBase& shortcuts) {
        uitest::ProcessEventsFor(100);
        const auto combo = [&](const char* name) {
            return shortcuts.widget()->findChild<forms::VbComboBox*>(QLatin1String(name));
        };
        // No key is chosen yet: the letter typed on the key list picks it.
        hands::KeyTo(combo("cmbKey"), Qt::Key_C);
        ASSERT_EQ(combo("cmbKey")->Text(), QStringLiteral("C"));
        PickInList(combo("cmbQuantity"), QStringLiteral("1000"));
        hands::Click(shortcuts.widget()->findChild<QWidget*>(QStringLiteral("cmdApply")));
        hands::Click(shortcuts.widget()->findChild<QWidget*>(QStringLiteral("Command1")));
    });
    hands::Key(Qt::Key_Y, Qt::ControlModifier);
    ASSERT_TRUE(uitest::WaitFor([&] { return done && !Showing("frmEntrySet"); }, kAnswerMs))
        << prompt_.messageTexts().join('|').toStdString();
    ASSERT_TRUE(prompt_.messageTexts().contains(QStringLiteral("Defaults configuration updated.")))
        << prompt_.messageTexts().join('|').toStdString();
    const QByteArray saved = stored();
    const QString exchange = Text("frmQOrderEntry", "cmbexcode");
    const QList<QByteArray> lines = saved.split('\n');
    ASSERT_GE(lines.size(), 2);
    ASSERT_EQ(lines[0].split('|').value(5), "37") << saved.toStdString();
    ASSERT_EQ(lines[1].split('|').value(2), "3") << saved.toStdString();

    // He logs off; a dealer of other markets and then an investor log on and off.
    for (const char* user : {"RIXDLR01", "INV0001"}) {
        SCOPED_TRACE(user);
        LogOffAndOn(QString::fromLatin1(user));
        AnswerAuthentication();
        EXPECT_EQ(stored().toStdString(), saved.toStdString())
            << "changed by the log-off before this log-on";
    }
    LogOff();
    EXPECT_EQ(stored().toStdString(), saved.toStdString()) << "changed at the log-off";

    // Back, his quick entry starts from his exchange and quantity, and his C still means 1000.
    ASSERT_TRUE(hands::Pick(road_.Main().Action(QStringLiteral("mniLogOn"))));
    LogOn();
    EXPECT_EQ(Text("frmQOrderEntry", "cmbexcode"), exchange);
    QStringList shownAgain;
    prompt_.onModal([&](forms::FormBase& settings) {
        uitest::ProcessEventsFor(100);
        shownAgain = shownDefaults(settings);
        hands::Click(settings.widget()->findChild<QWidget*>(QStringLiteral("cmdClose")));
    });
    hands::Key(Qt::Key_Y, Qt::ControlModifier);
    ASSERT_TRUE(uitest::WaitFor([&] { return !shownAgain.isEmpty() && !Showing("frmEntrySet"); },
                                kAnswerMs));
    EXPECT_EQ(shownAgain, shownAtSave);
    const QString symbol = WatchRowSymbol(1);
    ASSERT_TRUE(Showing("frmQOrderEntry"));
    hands::TypeInto(Control("frmQOrderEntry", "edtSymbol"), symbol);
    // The quantity box takes the default quantity when the keyboard reaches it.
    hands::Click(Control("frmQOrderEntry", "edtQty"));
    EXPECT_TRUE(uitest::WaitFor(
        [] { return Text("frmQOrderEntry", "edtQty").trimmed() == QLatin1String("37"); },
        kAnswerMs))
        << Text("frmQOrderEntry", "edtQty").toStdString();
    hands::KeyTo(Control("frmQOrderEntry", "edtQty"), Qt::Key_C);
    EXPECT_EQ(Text("frmQOrderEntry", "edtQty").trimmed(), QStringLiteral("1000"));

    // A quit keeps the file as he saved it too.
    prompt_.answerMessage(prompt::vbYes);
    hands::Key(Qt::Key_Q, Qt::ControlModifier);
    ASSERT_TRUE(uitest::WaitFor([&] { return road_.ended() == 1; }, kAnswerMs))
        << prompt_.messageTexts().join('|').toStdString();
    EXPECT_EQ(stored().toStdString(), saved.toStdString()) << "changed at the quit";
}

}  // namespace
