// Where the keyboard goes in the dealer's day: a modal dialog keeps it and stays over its owner,
// the order preview stands over the ticket during a modify, a field's message leaves the keyboard
// in that field, the main window's keys work from the docked quick entry (the menu keys a text
// box knows too), and the look-ahead
// lists close once their box loses the keyboard.
#include <QWindow>

#include <functional>

#include "DealersDay.h"
#include "shell/modules/MainState.h"
#include "widgets/LookAheadList.h"

namespace dealersday {
namespace {

// A left click as the window system delivers it, into the window the widget is drawn in: a
// window blocked by a modal one does not get it.
void ClickFromTheScreen(QWidget* widget) {
    ASSERT_NE(widget, nullptr);
    QWindow* window = widget->window()->windowHandle();
    ASSERT_NE(window, nullptr);
    const QPoint at = window->mapFromGlobal(widget->mapToGlobal(widget->rect().center()));
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, at);
    QApplication::processEvents();
}

// The focused widget is the widget itself or lies inside it.
bool HoldsTheKeyboard(const QWidget* widget) {
    const QWidget* focus = QApplication::focusWidget();
    return focus != nullptr && (focus == widget || widget->isAncestorOf(focus));
}

// Ctrl+Y, Order Preview set as asked and saved, the window closed.
void SetOrderPreview(uitest::ScriptedPrompt& prompt, bool on) {
    bool saved = false;
    prompt.onModal([&](forms::FormBase& settings) {
        uitest::ProcessEventsFor(100);
        auto* box =
            settings.widget()->findChild<QAbstractButton*>(QStringLiteral("chkOrderPreview"));
        ASSERT_NE(box, nullptr);
        if (box->isChecked() != on) {
            hands::Click(box);
        }
        hands::Click(settings.widget()->findChild<QWidget*>(QStringLiteral("cmdSave")));
        saved = box->isChecked() == on;
        hands::Click(settings.widget()->findChild<QWidget*>(QStringLiteral("cmdClose")));
    });
    hands::Key(Qt::Key_Y, Qt::ControlModifier);
    ASSERT_TRUE(uitest::WaitFor([&] { return saved && !Showing("frmEntrySet"); }, kAnswerMs))
        << prompt.messageTexts().join('|').toStdString();
    ASSERT_EQ(mdlMain::OrderEntryDefaults().OrderPreview, on ? 1 : 0);
}

// The first open issue of the IPO watch, then Apply: the application window.
void ApplyForTheFirstIssue() {
    ASSERT_TRUE(
        hands::Pick(forms::FormRegistry::Get<frmMainRix>().Action(QStringLiteral("mniIPOWatch"))));
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmIPOView"); }, kAnswerMs));
    auto* grid = Control<grid::DataGrid>("frmIPOView", "grdIPO");
    ASSERT_TRUE(uitest::WaitFor([&] { return grid->rowCount() > 0; }, kAnswerMs));
    QTableView* view = grid->view();
    const QModelIndex cell = view->model()->index(0, grid->visibleColumns().front());
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier,
                      view->visualRect(cell).center());
    hands::Click(Control("frmIPOView", "Command1"));
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmIPOOrderEntry"); }, kAnswerMs));
}

// Applicant Details, opened from its link after Get Details, is a modal dialog with the
// keyboard; a click on the application window behind leaves it shown, in front and modal;
// Escape closes it and gives the keyboard back to the application window.
TEST_F(DealersDay, ApplicantDetailsHoldsTheKeyboardAndAClickBehindLeavesItModal) {
    ASSERT_NO_FATAL_FAILURE(ApplyForTheFirstIssue());
    hands::TypeInto(Control("frmIPOOrderEntry", "edtClientId"), QStringLiteral("INV0001"));
    hands::Click(Control("frmIPOOrderEntry", "cmdGetDeatils"));
    ASSERT_TRUE(uitest::WaitFor([] { return !Text("frmIPOOrderEntry", "edtAppName").isEmpty(); },
                                kAnswerMs))
        << prompt_.messageTexts().join('|').toStdString();

    bool modalWithKeys = false;
    bool keptAfterClick = false;
    QString focusAfterClick;
    bool closedByEscape = false;
    prompt_.onModal([&](forms::FormBase& details) {
        QWidget* dialog = details.widget()->window();
        modalWithKeys = uitest::WaitFor(
            [&] {
                return QApplication::activeModalWidget() == dialog &&
                       QApplication::activeWindow() == dialog && HoldsTheKeyboard(dialog);
            },
            kAnswerMs);
        // A click on the application window behind it.
        ClickFromTheScreen(Control("frmIPOOrderEntry", "edtAppNum"));
        uitest::ProcessEventsFor(200);
        keptAfterClick = dialog->isVisible() && QApplication::activeModalWidget() == dialog &&
                         QApplication::activeWindow() == dialog && HoldsTheKeyboard(dialog);
        if (QWidget* f = QApplication::focusWidget()) {
            focusAfterClick = f->objectName() + QLatin1Char('/') + f->window()->objectName();
        }
        EXPECT_TRUE(uitest::StepFaults().isEmpty()) << uitest::StepFaults().join('|').toStdString();
        hands::Key(Qt::Key_Escape);
        closedByEscape = uitest::WaitFor([&] { return !dialog->isVisible(); }, kAnswerMs);
        if (!closedByEscape) {
            details.Hide();
        }
    });
    auto* link = Control<QLabel>("frmIPOOrderEntry", "Label5");
    ASSERT_NE(link, nullptr);
    QTest::mouseClick(link, Qt::LeftButton, Qt::NoModifier, QPoint(6, link->height() / 2));
    ASSERT_TRUE(
        uitest::WaitFor([&] { return closedByEscape || !prompt_.calls().empty(); }, kAnswerMs));
    EXPECT_TRUE(modalWithKeys) << "Applicant Details opened without the keyboard";
    EXPECT_TRUE(keptAfterClick) << "a click behind took the dialog's place; the keyboard is at "
                                << focusAfterClick.toStdString();
    EXPECT_TRUE(closedByEscape) << "Escape did not close Applicant Details";
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    EXPECT_TRUE(Showing("frmIPOOrderEntry"));
    EXPECT_TRUE(uitest::WaitFor(
        [] { return forms::FormRegistry::ActiveFormName() == QLatin1String("frmIPOOrderEntry"); },
        kAnswerMs))
        << forms::FormRegistry::ActiveFormName().toStdString() << " is in front";
    ExpectMenusUsable();
}

// The preview's Send, pressed once the preview is in front of the ticket with the keyboard;
// whether it was counted in `inFront`.
std::function<void(forms::FormBase&)> SendFromPreview(bool& inFront) {
    return [&inFront](forms::FormBase& preview) {
        QWidget* dialog = preview.widget()->window();
        inFront = uitest::WaitFor(
            [&] { return QApplication::activeWindow() == dialog && HoldsTheKeyboard(dialog); },
            kAnswerMs);
        // The ticket behind it asks nothing while the preview has the keyboard.
        uitest::ProcessEventsFor(200);
        hands::Click(preview.widget()->findChild<QWidget*>(QStringLiteral("cmdSend")));
    };
}

// With Order Preview on, the preview of a new order and of a modify from the book stands over
// the ticket with the keyboard, and its Send sends; in the next modify, Yes to "Abort
// modification in progress?" ends it with every window of it, and nothing more is sent.
TEST_F(DealersDay, AModifyWithOrderPreviewOnSendsFromThePreviewAndAnAbortEndsIt) {
    ASSERT_NO_FATAL_FAILURE(SetOrderPreview(prompt_, true));
    bool newOrderPreviewInFront = false;
    prompt_.onModal(SendFromPreview(newOrderPreviewInFront));
    const DayOrderRecord placed = PlaceRestingBuy(1, 5);
    ASSERT_FALSE(placed.orderNo.empty());
    EXPECT_TRUE(newOrderPreviewInFront) << "the new order's preview opened without the keyboard";

    OpenBookAt(placed);
    ClickBookButton("cmdmodify");
    ASSERT_TRUE(uitest::WaitFor(
        [] { return forms::FormRegistry::ActiveFormName() == QLatin1String("frmEQOrderEntry"); },
        kAnswerMs));
    hands::TypeInto(Control("frmEQOrderEntry", "edtQty"), QStringLiteral("7"));
    bool previewInFront = false;
    prompt_.onModal(SendFromPreview(previewInFront));
    const size_t asked = road_.sim().RequestCount("EQORMORQ");
    hands::Click(Control("frmEQOrderEntry", "cmd_Order"));
    ASSERT_TRUE(road_.sim().WaitRequests("EQORMORQ", asked + 1, kAnswerMs))
        << "the preview's Send sent nothing; " << prompt_.messageTexts().join('|').toStdString();
    EXPECT_TRUE(previewInFront) << "the modify's preview opened without the keyboard";
    EXPECT_FALSE(Told("Abort modification in progress?")) << "the preview was taken for leaving";
    if (Showing("frmEQOrderEntry")) {
        CloseTicket();
    }

    // The next modify is given up from the book: Yes ends it, nothing is sent.
    OpenBookAt(placed);
    ClickBookButton("cmdmodify");
    ASSERT_TRUE(uitest::WaitFor(
        [] { return forms::FormRegistry::ActiveFormName() == QLatin1String("frmEQOrderEntry"); },
        kAnswerMs));
    hands::TypeInto(Control("frmEQOrderEntry", "edtQty"), QStringLiteral("6"));
    const size_t before = road_.sim().RequestCount("EQORMORQ");
    prompt_.answerMessage(prompt::vbYes);
    hands::Click(Control<grid::DataGrid>("frmEQOrdBook", "grdThis")->view()->viewport());
    EXPECT_TRUE(uitest::WaitFor([] { return !Showing("frmEQOrderEntry"); }, kAnswerMs))
        << prompt_.messageTexts().join('|').toStdString();
    EXPECT_TRUE(Told("Abort modification in progress?"));
    EXPECT_FALSE(Showing("frmOrderPreview"));
    EXPECT_EQ(mdlMain::OrderEntryMode(), QStringLiteral("DEFAULT"));
    uitest::ProcessEventsFor(300);
    EXPECT_EQ(road_.sim().RequestCount("EQORMORQ"), before);
    ExpectMenusUsable();
}

// Refusing the preview of a modify, by Cancel or by Escape, ends the modify: nothing is sent,
// the ticket stays open for a new order with the keyboard in its first box, and the main
// window's menus are back, its menu keys working from the ticket at once.
TEST_F(DealersDay, ARefusedPreviewOfAModifyEndsItAndGivesTheMenusBack) {
    ASSERT_NO_FATAL_FAILURE(SetOrderPreview(prompt_, true));
    bool inFront = false;
    prompt_.onModal(SendFromPreview(inFront));
    const DayOrderRecord placed = PlaceRestingBuy(1, 5);
    ASSERT_FALSE(placed.orderNo.empty());
    // Every item of the main window as it stands before the modify.
    const auto items = [this] {
        QStringList on;
        for (const QAction* a : road_.Main().findChildren<QAction*>()) {
            if (!a->objectName().isEmpty() && a->isEnabled()) {
                on << a->objectName();
            }
        }
        on.sort();
        return on;
    };
    for (const bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "Escape" : "Cancel");
        OpenBookAt(placed);
        const QStringList before = items();
        ClickBookButton("cmdmodify");
        ASSERT_TRUE(uitest::WaitFor(
            [] {
                return forms::FormRegistry::ActiveFormName() == QLatin1String("frmEQOrderEntry");
            },
            kAnswerMs));
        ASSERT_FALSE(Control("frmEQOrderEntry", "edtSymbol")->isEnabled()) << "no modify state";
        hands::TypeInto(Control("frmEQOrderEntry", "edtQty"), QStringLiteral("7"));
        bool refused = false;
        prompt_.onModal([&](forms::FormBase& preview) {
            QWidget* dialog = preview.widget()->window();
            EXPECT_TRUE(uitest::WaitFor(
                [&] { return QApplication::activeWindow() == dialog && HoldsTheKeyboard(dialog); },
                kAnswerMs));
            if (escape) {
                hands::Key(Qt::Key_Escape);
            } else {
                hands::Click(preview.widget()->findChild<QWidget*>(QStringLiteral("cmdCancel")));
            }
            refused = uitest::WaitFor([&] { return !dialog->isVisible(); }, kAnswerMs);
        });
        const size_t asked = road_.sim().RequestCount("EQORMORQ");
        // Enter from the quantity box to the order button, and Enter on it.
        auto* order = Control<QPushButton>("frmEQOrderEntry", "cmd_Order");
        for (int n = 0; n < 8 && hands::Focused() != order; ++n) {
            hands::Key(Qt::Key_Return);
        }
        ASSERT_EQ(hands::Focused(), order);
        hands::Key(Qt::Key_Return);
        ASSERT_TRUE(uitest::WaitFor([&] { return refused; }, kAnswerMs)) << "no preview";
        uitest::ProcessEventsFor(300);
        EXPECT_EQ(road_.sim().RequestCount("EQORMORQ"), asked) << "a refused modify went";
        EXPECT_EQ(mdlMain::OrderEntryMode(), QStringLiteral("DEFAULT"));
        ASSERT_TRUE(Showing("frmEQOrderEntry"));
        auto* symbol = Control<QLineEdit>("frmEQOrderEntry", "edtSymbol");
        EXPECT_TRUE(symbol->isEnabled());
        EXPECT_TRUE(symbol->text().isEmpty()) << symbol->text().toStdString();
        EXPECT_EQ(QApplication::focusWidget(), Control("frmEQOrderEntry", "edtQty"));
        ExpectMenusUsable();
        EXPECT_EQ(items(), before) << "items stayed grey";
        // A menu key pressed in the ticket opens its window.
        hands::Key(Qt::Key_U, Qt::ControlModifier);
        EXPECT_TRUE(uitest::WaitFor([] { return Showing("frmAlerts"); }, kAnswerMs))
            << "the menu key did nothing after the refused preview";
        if (Showing("frmAlerts")) {
            hands::KeyTo(Form("frmAlerts")->widget(), Qt::Key_Escape);
            uitest::WaitFor([] { return !Showing("frmAlerts"); }, kAnswerMs);
        }
        if (Showing("frmEQOrderEntry")) {
            CloseTicket();
        }
    }
}

// Cancel in the preview of a new order, by its button or by Escape, gives the ticket back as
// the dealer left it: the quantity he typed (not the one the watch handed over), the investor
// and his name; nothing goes. Pressed again and sent, the order goes with those values.
TEST_F(DealersDay, CancelInThePreviewKeepsTheTypedTicketAndTheNextPressSendsIt) {
    ASSERT_NO_FATAL_FAILURE(SetOrderPreview(prompt_, true));
    const auto nameOf = [] {
        auto* name = Control<QLabel>("frmEQOrderEntry", "lbltxtInvName");
        return name != nullptr ? name->text().trimmed() : QString();
    };
    // The preview's Send or Cancel (Escape when asked), pressed once it has the keyboard; the
    // quantity it showed.
    const auto answer = [&](const char* button, bool escape, QString* shown) {
        prompt_.onModal([=](forms::FormBase& preview) {
            QWidget* dialog = preview.widget()->window();
            EXPECT_TRUE(uitest::WaitFor(
                [&] { return QApplication::activeWindow() == dialog && HoldsTheKeyboard(dialog); },
                kAnswerMs));
            *shown = preview.widget()->findChild<QLabel*>(QStringLiteral("edtQuantity"))->text();
            if (escape) {
                hands::Key(Qt::Key_Escape);
            } else {
                hands::Click(preview.widget()->findChild<QWidget*>(QLatin1String(button)));
            }
            EXPECT_TRUE(uitest::WaitFor([&] { return !dialog->isVisible(); }, kAnswerMs));
        });
    };
    // Enter in the investor box to the order button, and Enter on it.
    const auto pressFromInvestor = [] {
        hands::Key(Qt::Key_Return);
        ASSERT_TRUE(uitest::WaitFor(
            [] { return QApplication::focusWidget() == Control("frmEQOrderEntry", "cmd_Order"); },
            kAnswerMs));
        hands::Key(Qt::Key_Return);
    };
    for (const bool escape : {false, true}) {
        SCOPED_TRACE(escape ? "Escape" : "Cancel");
        OpenTicketFromWatch(1, true);
        const QString handedOver = Text("frmEQOrderEntry", "edtQty");
        ASSERT_FALSE(handedOver.isEmpty() || handedOver == QLatin1String("1"))
            << "the watch's row hands over no quantity of its own";
        const size_t before = Received().size();
        QString shown;
        answer("cmdCancel", escape, &shown);
        hands::TypeInto(Control("frmEQOrderEntry", "edtQty"), QStringLiteral("1"));
        hands::TypeInto(Control("frmEQOrderEntry", "edtInvestorID"), QStringLiteral("INV0001"));
        ASSERT_NO_FATAL_FAILURE(pressFromInvestor());
        ASSERT_TRUE(uitest::WaitFor([] { return !Showing("frmOrderPreview"); }, kAnswerMs));
        EXPECT_EQ(shown, QStringLiteral("1"));
        EXPECT_EQ(Text("frmEQOrderEntry", "edtQty"), QStringLiteral("1"));
        EXPECT_EQ(Text("frmEQOrderEntry", "edtInvestorID").trimmed(), QStringLiteral("INV0001"));
        EXPECT_FALSE(nameOf().isEmpty()) << "the investor's name went";
        EXPECT_EQ(QApplication::focusWidget(), Control("frmEQOrderEntry", "edtQty"));
        uitest::ProcessEventsFor(300);
        EXPECT_EQ(Received().size(), before) << "a cancelled preview sent the order";

        // The ticket as it was takes the next press, and Send sends what was typed.
        answer("cmdSend", false, &shown);
        hands::Click(Control("frmEQOrderEntry", "edtInvestorID"));
        ASSERT_NO_FATAL_FAILURE(pressFromInvestor());
        ASSERT_TRUE(ReceivedCount(before + 1)) << prompt_.messageTexts().join('|').toStdString();
        EXPECT_EQ(shown, QStringLiteral("1"));
        EXPECT_EQ(Received()[before].quantity, 1);
        EXPECT_EQ(Received()[before].client, "INV0001");
        EXPECT_TRUE(uitest::WaitFor(
            [] { return Control("frmEQOrderEntry", "cmd_Order")->isEnabled(); }, kAnswerMs));
        CloseTicket();
    }
    ExpectMenusUsable();
}

// A modify closed by the ticket's close box asks as Escape does: No keeps the ticket in front
// with the order; Yes ends it: nothing is sent, the next ticket is a new order's and the main
// window's menus and tool bar work again.
TEST_F(DealersDay, AModifyClosedByItsCloseBoxEndsAndGivesTheMenusBack) {
    const DayOrderRecord placed = PlaceRestingBuy(1, 5);
    ASSERT_FALSE(placed.orderNo.empty());
    OpenBookAt(placed);
    ClickBookButton("cmdmodify");
    ASSERT_TRUE(uitest::WaitFor(
        [] { return forms::FormRegistry::ActiveFormName() == QLatin1String("frmEQOrderEntry"); },
        kAnswerMs));
    const size_t before = road_.sim().RequestCount("EQORMORQ");
    const auto asked = [this] {
        return prompt_.messageTexts().count(QStringLiteral("Abort modification in progress?"));
    };
    const qsizetype questions = asked();
    prompt_.answerMessage(prompt::vbNo);
    Form("frmEQOrderEntry")->container()->close();
    uitest::ProcessEventsFor(300);
    EXPECT_EQ(asked(), questions + 1) << "the close box asked nothing";
    EXPECT_TRUE(Showing("frmEQOrderEntry"));
    EXPECT_EQ(mdlMain::OrderEntryMode(), QStringLiteral("ORDBOOK"));
    EXPECT_FALSE(Control("frmEQOrderEntry", "edtSymbol")->isEnabled());
    prompt_.answerMessage(prompt::vbYes);
    Form("frmEQOrderEntry")->container()->close();
    ASSERT_TRUE(uitest::WaitFor([] { return !Showing("frmEQOrderEntry"); }, kAnswerMs));
    EXPECT_EQ(mdlMain::OrderEntryMode(), QStringLiteral("DEFAULT"));
    uitest::ProcessEventsFor(300);
    EXPECT_EQ(road_.sim().RequestCount("EQORMORQ"), before);
    ExpectMenusUsable();
}

// A buy with no investor: "Enter Investor ID." leaves the keyboard in Investor ID, so the
// investor typed next lands there and the quantity keeps its value.
TEST_F(DealersDay, AfterEnterInvestorIdTheInvestorTypedLandsInInvestorId) {
    const pelk::gen::Instrument& i = Instrument(WatchRowSymbol(1));
    OpenTicketFromWatch(1, true);
    hands::TypeInto(Control("frmEQOrderEntry", "edtQty"), QStringLiteral("3"));
    hands::TypeInto(Control("frmEQOrderEntry", "edtprice"),
                    Price(i.basePrice1e4 - 4 * i.tickSize1e4));
    hands::TypeInto(Control("frmEQOrderEntry", "edtInvestorID"), QString());
    const size_t before = Received().size();
    hands::Click(Control("frmEQOrderEntry", "cmd_Order"));
    ASSERT_TRUE(uitest::WaitFor([&] { return Told("Enter Investor ID."); }, kAnswerMs))
        << prompt_.messageTexts().join('|').toStdString();
    uitest::ProcessEventsFor(100);
    QTest::keyClicks(hands::Focused(), QStringLiteral("INV0001"));
    EXPECT_EQ(Text("frmEQOrderEntry", "edtInvestorID").trimmed(), QStringLiteral("INV0001"));
    EXPECT_EQ(Text("frmEQOrderEntry", "edtQty"), QStringLiteral("3"));
    EXPECT_EQ(Received().size(), before);
}

// Every workspace key and the help key work while the keyboard is in the docked quick entry.
TEST_F(DealersDay, TheWorkspaceAndHelpKeysWorkFromTheDockedQuickEntry) {
    QWidget* symbol = Control("frmQOrderEntry", "edtSymbol");
    ASSERT_TRUE(symbol != nullptr && Showing("frmQOrderEntry"));
    const std::pair<Qt::Key, int> keys[] = {
        {Qt::Key_J, 3}, {Qt::Key_K, 4}, {Qt::Key_L, 5}, {Qt::Key_H, 2}, {Qt::Key_G, 1}};
    for (const auto& [key, space] : keys) {
        SCOPED_TRACE(space);
        hands::Click(symbol);
        ASSERT_TRUE(
            uitest::WaitFor([&] { return QApplication::focusWidget() == symbol; }, kAnswerMs));
        hands::Key(key, Qt::ControlModifier);
        EXPECT_TRUE(uitest::WaitFor(
            [&] { return mdlMainGenericCode::State().CurrentWorkSpace == space; }, kAnswerMs))
            << "the key did nothing from the quick entry";
    }
    EXPECT_TRUE(uitest::WaitFor([] { return Showing("frmMW"); }, kAnswerMs))
        << "the first workspace did not come back";
    hands::Click(symbol);
    hands::Key(Qt::Key_F12);
    EXPECT_TRUE(Told("Refer the KVO User Manual") || Told("Help System under construction."))
        << "F12 did nothing from the quick entry";
}

// The menu keys that a text box also knows for its own editing (Ctrl+A, Ctrl+E, Ctrl+U) open
// their windows from the quick entry's boxes, as from the watch.
TEST_F(DealersDay, TheMenuKeysThatATextBoxKnowsOpenTheirWindowsFromIt) {
    const std::pair<Qt::Key, const char*> keys[] = {
        {Qt::Key_A, "frmMktNews"}, {Qt::Key_E, "frmEQTradeBook"}, {Qt::Key_U, "frmAlerts"}};
    for (const char* box : {"edtSymbol", "edtQty"}) {
        QWidget* text = Control("frmQOrderEntry", box);
        ASSERT_TRUE(text != nullptr && Showing("frmQOrderEntry"));
        for (const auto& [key, form] : keys) {
            SCOPED_TRACE(std::string(box) + " " + form);
            hands::Click(text);
            ASSERT_TRUE(
                uitest::WaitFor([&] { return QApplication::focusWidget() == text; }, kAnswerMs));
            hands::Key(key, Qt::ControlModifier);
            EXPECT_TRUE(uitest::WaitFor([&] { return Showing(form); }, kAnswerMs))
                << "the key did nothing from the text box";
            if (Showing(form)) {
                hands::KeyTo(Form(form)->widget(), Qt::Key_Escape);
                uitest::WaitFor([&] { return !Showing(form); }, kAnswerMs);
                Form(form)->Hide();
            }
        }
    }
    ExpectMenusUsable();
}

// The look-ahead list of a box closes when the box loses the keyboard: Tab out of the Server
// Trade Book's investor box, and a click on the book's grid picks no investor from it.
TEST_F(DealersDay, AnInvestorListClosesWhenItsBoxLosesTheKeyboard) {
    AwayFromTheWatch();
    ASSERT_TRUE(hands::Pick(road_.Main().Action(QStringLiteral("mniInvestorTradeBook"))));
    const char* form = "frmInvestorTradeBook";
    ASSERT_TRUE(uitest::WaitFor([&] { return Showing(form); }, kAnswerMs));
    QWidget* box = Control(form, "edtInvestorID");
    ASSERT_NE(box, nullptr);
    hands::TypeInto(box, QStringLiteral("INV0001"));
    hands::Click(Control(form, "cmdrefresh"));
    hands::TypeInto(box, QStringLiteral("INV00"));
    widgets::LookAheadList* list = nullptr;
    ASSERT_TRUE(uitest::WaitFor(
        [&] {
            for (auto* l : QApplication::allWidgets()) {
                auto* candidate = qobject_cast<widgets::LookAheadList*>(l);
                if (candidate != nullptr && candidate->isVisible() && candidate->box() == box) {
                    list = candidate;
                }
            }
            return list != nullptr;
        },
        kAnswerMs))
        << "no investor list opened";
    hands::Key(Qt::Key_Tab);
    EXPECT_TRUE(uitest::WaitFor([&] { return !list->isVisible(); }, kAnswerMs))
        << "the list stayed open after Tab";
    hands::Click(Control<grid::DataGrid>(form, "grdThis")->view()->viewport());
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(Text(form, "edtInvestorID").trimmed(), QStringLiteral("INV00"));
}

}  // namespace
}  // namespace dealersday
