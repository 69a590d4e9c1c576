// Every window a dealer opens from the menus, inside the running main window with the quick
// entry, the message centre and both ticker strips docked and rows in the books, on a small, a
// middle and a large screen: it opens whole inside the workspace, clear of the docked strips and
// the menus, no caption or value is wider than the room it is drawn in, and a book shows its B/S,
// quantity and price columns.

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QStatusBar>
#include <QTabWidget>

#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include <fstream>
#include <functional>
#include <map>

#include "DealersDay.h"
#include "MenuWindows.h"
#include "core/forms/Geometry.h"
#include "core/refdata/FundIpoRecords.h"
#include "mainwindow/mdlMainGenericCode.h"
#include "pelk/controls/quote_grid.h"
#include "pelk/gen/fund_profiles.h"
#include "pelk/sim/fund_schemes.h"
#include "shell/messagecentre/frmMessageWindow.h"
#include "testsupport/Desktop.h"
#include "testsupport/Pictures.h"
#include "widgets/StatusPanels.h"

namespace dealersday {
namespace {

// Before the test environment makes the QApplication: a screen as large as the largest checked.
[[maybe_unused]] const bool kLargeScreen = [] {
    if (const char* platform = getenv("QT_QPA_PLATFORM");
        platform != nullptr && std::string(platform) != "offscreen") {
        return false;
    }
    // Each screen's check is a process of its own, started side by side: each reads a file of
    // its own, so none depends on another's writing or renaming a shared one.
    static const std::string file = [] {
        std::string name = PELK_SCREEN_FILE;
        return name.insert(name.rfind(".json"), "-" + std::to_string(getpid()));
    }();
    std::ofstream(file) << R"({"screens": [{"name": "large", "x": 0, "y": 0, "width": 1920, )"
                        << R"("height": 1080, "logicalDpi": 96, "logicalBaseDpi": 96, )"
                        << R"("dpr": 1}]})";
    std::atexit([] { std::remove(file.c_str()); });
    setenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + file).c_str(), 1);
    return true;
}();

// The strips of the main window and the workspace, and the windows open before the check: not
// the windows checked.
std::set<QString>& Standing() {
    static std::set<QString> names;
    return names;
}

using uitest::kOpenings;
using uitest::Opening;

// Windows that do not hold a rule on screens up to a width, and why.
struct Exception {
    const char* form;
    int upToWidth;  // the widest screen it applies to
    const char* why;
};
constexpr Exception kExceptions[] = {
    {"frmMktPhase", 1920,
     "Board Status is the index strip button's drop-down panel: it folds out under that button, "
     "at the screen's right edge over the ticker, and in again at the next press, as a menu "
     "does"},
};

const char* ExceptionFor(const QString& form, int screenWidth) {
    for (const Exception& e : kExceptions) {
        if (form == QLatin1String(e.form) && screenWidth <= e.upToWidth) {
            return e.why;
        }
    }
    return nullptr;
}

// A text drawn on one line in `room` pixels with the control's font is cut.
bool Cut(const QWidget& control, QString text, int room) {
    text.remove(QLatin1Char('&'));
    text = text.trimmed();
    if (text.isEmpty() || text.contains(QLatin1Char('\n'))) {
        return false;
    }
    return control.fontMetrics().horizontalAdvance(text) > room + 1;
}

// A control the dealer sees: shown and inside its window (a focus relay lies outside it).
bool Seen(const QWidget& control, const QWidget& window) {
    return control.isVisibleTo(&window) &&
           window.rect().intersects(QRect(control.mapTo(&window, QPoint(0, 0)), control.size()));
}

// The captions and values of a window that its controls cut.
QStringList CutTexts(const QWidget& window) {
    QStringList cut;
    for (const QLabel* label : window.findChildren<QLabel*>()) {
        if (!Seen(*label, window) || label->wordWrap() || label->textFormat() == Qt::RichText ||
            Qt::mightBeRichText(label->text()) || !label->pixmap().isNull()) {
            continue;
        }
        const int room = label->contentsRect().width() - 2 * label->margin() - label->indent();
        if (Cut(*label, label->text(), std::max(0, room))) {
            cut << label->objectName() + QStringLiteral(" \"") + label->text() +
                       QStringLiteral("\" (%1 px in %2)")
                           .arg(label->fontMetrics().horizontalAdvance(label->text()))
                           .arg(room);
        }
    }
    for (const QLineEdit* edit : window.findChildren<QLineEdit*>()) {
        // An address box is scrolled as the dealer reads it: its address is no value.
        if (!Seen(*edit, window) || edit->echoMode() != QLineEdit::Normal || !edit->isReadOnly() ||
            edit->text().contains(QLatin1String("://"))) {
            continue;
        }
        // A value shown in a box the dealer cannot scroll by typing.
        const QMargins m = edit->textMargins();
        if (Cut(*edit, edit->text(), edit->contentsRect().width() - m.left() - m.right() - 6)) {
            cut << edit->objectName() + QStringLiteral(" \"") + edit->text() + QStringLiteral("\"");
        }
    }
    for (const QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
        if (!Seen(*button, window) || !button->icon().isNull()) {
            continue;
        }
        int room = button->contentsRect().width() - 6;
        if (qobject_cast<const QCheckBox*>(button) != nullptr ||
            qobject_cast<const QRadioButton*>(button) != nullptr) {
            room = button->width() - button->style()->pixelMetric(QStyle::PM_IndicatorWidth) -
                   button->style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing);
        }
        if (qobject_cast<const QPushButton*>(button) != nullptr ||
            qobject_cast<const QCheckBox*>(button) != nullptr ||
            qobject_cast<const QRadioButton*>(button) != nullptr) {
            if (Cut(*button, button->text(), room)) {
                cut << button->objectName() + QStringLiteral(" \"") + button->text() +
                           QStringLiteral("\"");
            }
        }
    }
    return cut;
}

// The controls of a window that its frame cuts off: inside the window's own area, but past the
// part of it the frame shows (a window squeezed into the workspace's room). A control scrolled
// inside a scroll area is the scroll area's to show.
QStringList CutOffControls(const QWidget& window, const QWidget& frame) {
    QStringList cut;
    const QRect shown = frame.contentsRect();
    for (const QWidget* control : window.findChildren<QWidget*>()) {
        const bool leaf = qobject_cast<const QLabel*>(control) != nullptr ||
                          qobject_cast<const QLineEdit*>(control) != nullptr ||
                          qobject_cast<const QAbstractButton*>(control) != nullptr ||
                          qobject_cast<const QComboBox*>(control) != nullptr;
        // A control given no room (a help text a short window folds away) draws nothing to cut.
        if (!leaf || !Seen(*control, window) || control->objectName().isEmpty() ||
            control->size().isEmpty()) {
            continue;
        }
        bool scrolled = false;
        for (const QWidget* w = control->parentWidget(); w != nullptr && w != &window;
             w = w->parentWidget()) {
            scrolled = scrolled || qobject_cast<const QAbstractScrollArea*>(w) != nullptr;
        }
        const QRect at(control->mapTo(&frame, QPoint(0, 0)), control->size());
        if (!scrolled && !shown.contains(at)) {
            cut << control->objectName();
        }
    }
    return cut;
}

// A book's B/S, quantity and price columns that lie outside its grid's view.
QStringList HiddenBookColumns(const QWidget& window) {
    QStringList hidden;
    for (const grid::DataGrid* g : window.findChildren<grid::DataGrid*>()) {
        if (!g->isVisibleTo(&window) || g->columnByCaption(QStringLiteral("B/S")) < 0) {
            continue;
        }
        const QHeaderView* header = g->view()->horizontalHeader();
        const int width = g->view()->viewport()->width();
        auto first = [&](const QString& part) {
            for (const int c : g->visibleColumns()) {
                if (g->column(c).caption.contains(part, Qt::CaseInsensitive)) {
                    return c;
                }
            }
            return -1;
        };
        for (const QString& part :
             {QStringLiteral("B/S"), QStringLiteral("Qty"), QStringLiteral("Price")}) {
            const int c = first(part);
            if (c < 0) {
                continue;
            }
            const int left = header->sectionViewportPosition(c);
            if (left < 0 || left + header->sectionSize(c) > width) {
                hidden << g->objectName() + QStringLiteral(".") + g->column(c).caption;
            }
        }
    }
    return hidden;
}

// A view lays out rows and columns put in it on a deferred call, and shows or hides a bar on
// another once the bar's range has changed: until both have run, cells past the view can have
// no bar yet. True once each bar the view shows as needed has its range and shows as it says.
bool BarsCaughtUp(const QTableView& view) {
    const QWidget* port = view.viewport();
    const auto agrees = [&view](const QScrollBar* bar, Qt::ScrollBarPolicy policy, bool past) {
        const bool range = bar->maximum() > bar->minimum();
        return policy != Qt::ScrollBarAsNeeded ||
               (range == past && bar->isVisibleTo(&view) == range);
    };
    return agrees(view.horizontalScrollBar(), view.horizontalScrollBarPolicy(),
                  view.horizontalHeader()->length() > port->width() + 1) &&
           agrees(view.verticalScrollBar(), view.verticalScrollBarPolicy(),
                  view.verticalHeader()->length() > port->height() + 1);
}

// What is wrong with a grid's cells as the dealer sees them: a value its column cuts (measured
// with the font it is drawn in), and cells that run past the view with no scroll bar to reach
// them. `text` and `font` read a cell of the view's model. Judged once the view's bars have
// caught up with its last layout (a busy machine can leave those calls behind).
QStringList GridFaults(const QTableView& view, const QString& name,
                       const std::function<QString(int row, int column)>& text,
                       const std::function<QFont(int row, int column)>& font) {
    uitest::WaitFor([&view] { return BarsCaughtUp(view); }, kAnswerMs);
    QStringList faults;
    const QHeaderView* header = view.horizontalHeader();
    const int margin =
        2 * (view.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &view) + 1);
    for (int c = 0; c < view.model()->columnCount(); ++c) {
        if (view.isColumnHidden(c) || header->sectionSize(c) <= 0) {
            continue;
        }
        for (int r = 0; r < view.model()->rowCount(); ++r) {
            const QString value = text(r, c).trimmed();
            if (value.isEmpty() || value.contains(QLatin1Char('\n'))) {
                continue;
            }
            const int need = QFontMetrics(font(r, c)).horizontalAdvance(value) + margin;
            if (need > header->sectionSize(c) + 1) {
                faults << QStringLiteral("%1 cuts \"%2\" (%3 px in %4)")
                              .arg(name, value)
                              .arg(need)
                              .arg(header->sectionSize(c));
                break;  // one value a column
            }
        }
    }
    const QWidget* port = view.viewport();
    const auto reaches = [](const QScrollBar* bar, Qt::ScrollBarPolicy policy) {
        return policy != Qt::ScrollBarAlwaysOff && bar->isVisible() && bar->maximum() > 0;
    };
    if (header->length() > port->width() + 1 &&
        !reaches(view.horizontalScrollBar(), view.horizontalScrollBarPolicy())) {
        faults << QStringLiteral("%1's columns run %2 px past its view with no scroll bar")
                      .arg(name)
                      .arg(header->length() - port->width());
    }
    if (view.verticalHeader()->length() > port->height() + 1 &&
        !reaches(view.verticalScrollBar(), view.verticalScrollBarPolicy())) {
        faults << QStringLiteral("%1's rows run %2 px past its view with no scroll bar")
                      .arg(name)
                      .arg(view.verticalHeader()->length() - port->height());
    }
    return faults;
}

QStringList GridFaults(const grid::DataGrid& g) {
    const QTableView& view = *g.view();
    const QAbstractItemModel& model = *view.model();
    return GridFaults(
        view, g.objectName(),
        [&](int r, int c) { return model.data(model.index(r, c), Qt::DisplayRole).toString(); },
        [&](int r, int c) {
            const QVariant f = model.data(model.index(r, c), Qt::FontRole);
            return f.isValid() ? f.value<QFont>() : view.font();
        });
}

// The columns of a grid that lie outside its view.
QStringList ColumnsOutOfView(const QTableView& view, const QString& name) {
    QStringList out;
    const QHeaderView* header = view.horizontalHeader();
    for (int c = 0; c < view.model()->columnCount(); ++c) {
        if (view.isColumnHidden(c) || header->sectionSize(c) <= 0) {
            continue;
        }
        const int left = header->sectionPosition(c);
        if (left + header->sectionSize(c) > view.viewport()->width() + 1) {
            out << name + QStringLiteral(" column %1").arg(c);
        }
    }
    return out;
}

class WindowCheck : public DealersDay, public ::testing::WithParamInterface<QSize> {
protected:
    void SetUp() override {
        // Every window, the log-on's too, is laid out for the screen of the step.
        forms::SetScreenSizeOverride(GetParam());
        DealersDay::SetUp();
        if (HasFatalFailure()) {
            return;
        }
        ASSERT_NO_FATAL_FAILURE(Session());
        AwayFromTheWatch();
        ASSERT_NO_FATAL_FAILURE(DockTheStripsOnTheScreen());
    }
    // Rows in the books: a trade and an order that rests.
    virtual void Session() {
        BuyThatTrades(2);
        PlaceRestingBuy(1, 5);
    }
    void TearDown() override {
        forms::SetScreenSizeOverride(QSize(1024, 786));
        DealersDay::TearDown();
    }

    // Both tickers docked, the main window filling the screen of the step, and the windows
    // shown now taken as the standing ones.
    void DockTheStripsOnTheScreen() {
        // Both ticker strips along the workspace's top.
        for (const char* ticker : {"mniMarketTicker", "mniCustomiseTicker"}) {
            QAction* item = road_.Main().Action(QString::fromLatin1(ticker));
            if (!item->isChecked()) {
                ASSERT_TRUE(hands::Pick(item)) << ticker;
            }
        }
        ASSERT_TRUE(uitest::WaitFor(
            [] {
                return (Showing("frmTicker") || Showing("frmRollingTicker")) &&
                       Showing("frmCustomiseTicker");
            },
            kAnswerMs));
        // The screen of the step: the main window fills it, the windows scale to it.
        const QSize screen = GetParam();
        forms::SetScreenSizeOverride(screen);
        // On a desktop the screen is the step's and the main window fills it, maximised, as the
        // program opens it.
        if (!uitest::UnderWindowManager()) {
            road_.Main().window()->setWindowState(Qt::WindowNoState);
            road_.Main().window()->setGeometry(QRect(QPoint(0, 0), screen));
        }
        uitest::ProcessEventsFor(300);
        ASSERT_NEAR(road_.Main().window()->width(), screen.width(), 8);
        // The books opened for the rows go; the strips stay.
        // They open again laid out for the main window's new room.
        for (const char* book : {"frmEQOrdBook", "frmEQTradeBook", "frmEQOrderEntry"}) {
            if (forms::FormBase* f = Form(book)) {
                f->unloadForm();
            }
        }
        uitest::ProcessEventsFor(100);
        Standing() = {QStringLiteral("frmMainRix")};
        for (forms::FormBase* f : forms::FormRegistry::LoadedForms()) {
            if (f->Visible()) {
                Standing().insert(f->name());
            }
        }
    }

    // The workspace's room in the screen's coordinates.
    QRect Room() {
        const QRect room = forms::FormRegistry::WorkspaceRoom();
        return {road_.Main().mdiArea()->viewport()->mapToGlobal(room.topLeft()), room.size()};
    }

    // What is wrong with a window as it stands.
    QStringList Faults(forms::FormBase& form) {
        QStringList faults;
        const QWidget* frame = form.container();
        const QRect at = frame->isWindow() ? frame->frameGeometry()
                                           : QRect(frame->parentWidget()->mapToGlobal(frame->pos()),
                                                   frame->size());
        if (!Room().contains(at)) {
            faults << QStringLiteral("outside the workspace's room (%1,%2 %3x%4 in %5,%6 %7x%8)")
                          .arg(at.x())
                          .arg(at.y())
                          .arg(at.width())
                          .arg(at.height())
                          .arg(Room().x())
                          .arg(Room().y())
                          .arg(Room().width())
                          .arg(Room().height());
        }
        if (const QStringList cut = CutTexts(*form.widget()); !cut.isEmpty()) {
            faults << QStringLiteral("cuts ") + cut.join(QStringLiteral(", "));
        }
        if (const QStringList cut = CutOffControls(*form.widget(), *frame); !cut.isEmpty()) {
            faults << QStringLiteral("cut off by its frame: ") + cut.join(QStringLiteral(", "));
        }
        if (const QStringList hidden = HiddenBookColumns(*form.widget()); !hidden.isEmpty()) {
            faults << QStringLiteral("hides ") + hidden.join(QStringLiteral(", "));
        }
        return faults;
    }

    // An investor's margin statement, as the dealer asks for it.
    void RefreshMarginStatement() {
        hands::TypeInto(Control("frmMarginStatement", "cmbInvestorID"), QStringLiteral("INV0001"));
        auto* refresh = Control<QPushButton>("frmMarginStatement", "cmdrefresh");
        hands::Click(refresh);
        ASSERT_TRUE(uitest::WaitFor([&] { return refresh->isEnabled(); }, kAnswerMs));
        auto* statement = Control("frmMarginStatement", "FGrid1");
        ASSERT_TRUE(uitest::WaitFor(
            [&] { return statement->isVisible() && statement->height() > 40; }, kAnswerMs));
        uitest::ProcessEventsFor(100);
    }

    // The windows shown now that are none of the standing ones.
    static std::vector<forms::FormBase*> Opened() {
        std::vector<forms::FormBase*> shown;
        for (forms::FormBase* f : forms::FormRegistry::LoadedForms()) {
            if (!Standing().contains(f->name()) && f->Visible()) {
                shown.push_back(f);
            }
        }
        return shown;
    }
};

TEST_P(WindowCheck, EveryWindowOpensWholeInsideTheWorkspaceAndShowsItsTexts) {
    QStringList failures;
    auto judge = [&](const char* action, forms::FormBase& form) {
        if (ExceptionFor(form.name(), GetParam().width()) != nullptr) {
            return;
        }
        for (const QString& fault : Faults(form)) {
            failures << QString::fromLatin1(action) + QStringLiteral(" opens ") + form.name() +
                            QStringLiteral(": ") + fault;
        }
    };
    for (const Opening& opening : kOpenings) {
        QAction* item = road_.Main().Action(QString::fromLatin1(opening.action));
        if (item == nullptr || !item->isEnabled() || !item->isVisible()) {
            continue;
        }
        bool judged = false;
        if (opening.modal) {
            prompt_.onModal([&](forms::FormBase& dialog) {
                uitest::ProcessEventsFor(50);
                judge(opening.action, dialog);
                judged = true;
                dialog.Hide();
            });
        }
        ASSERT_TRUE(hands::Pick(item)) << opening.action;
        if (opening.modal) {
            EXPECT_TRUE(uitest::WaitFor([&] { return judged; }, kAnswerMs)) << opening.action;
            continue;
        }
        uitest::WaitFor([] { return !Opened().empty(); }, 1500);
        uitest::ProcessEventsFor(100);
        for (forms::FormBase* form : Opened()) {
            judge(opening.action, *form);
            if (form->name() == QLatin1String("frmMarginStatement")) {
                // Refreshed, the statement grows from its strip to its rows.
                ASSERT_NO_FATAL_FAILURE(RefreshMarginStatement());
                judge("mniMarginStatement, Refresh,", *form);
            }
            form->Hide();
        }
        uitest::ProcessEventsFor(20);
    }
    EXPECT_TRUE(failures.isEmpty()) << failures.join(QLatin1Char('\n')).toStdString();
}

// The IPO order preview, opened by Accept in the application window as the dealer fills it from
// the IPO watch, lies inside the workspace's room, clear of the quick entry: with one bid, and
// after Cancel with three, whose rows all show (or scroll) while its buttons stay in sight.
TEST_P(WindowCheck, TheIpoOrderPreviewOpensInsideTheWorkspace) {
    const pelk::gen::FundProfile investor =
        pelk::gen::BuildFundProfiles(pelk::sim::FundOptions(road_.sim().options().seed)).front();
    ASSERT_TRUE(hands::Pick(road_.Main().Action(QStringLiteral("mniIPOWatch"))));
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmIPOView"); }, kAnswerMs));
    auto* grid = Control<grid::DataGrid>("frmIPOView", "grdIPO");
    ASSERT_TRUE(uitest::WaitFor([&] { return grid->rowCount() > 0; }, kAnswerMs));
    const QModelIndex cell = grid->view()->model()->index(0, grid->visibleColumns().front());
    grid->view()->scrollTo(cell);
    QTest::mouseClick(grid->view()->viewport(), Qt::LeftButton, Qt::NoModifier,
                      grid->view()->visualRect(cell).center());
    uitest::ProcessEventsFor(50);
    hands::Click(Control<QPushButton>("frmIPOView", "Command1"));
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmIPOOrderEntry"); }, kAnswerMs));
    hands::TypeInto(Control("frmIPOOrderEntry", "edtClientId"),
                    QString::fromStdString(investor.id));
    hands::Click(Control("frmIPOOrderEntry", "cmdGetDeatils"));
    ASSERT_TRUE(uitest::WaitFor([] { return !Text("frmIPOOrderEntry", "edtAppName").isEmpty(); },
                                kAnswerMs))
        << prompt_.messageTexts().join('|').toStdString();
    const QString lot = Control<QLabel>("frmIPOOrderEntry", "lblLotSize")->text();
    const QString floor = Control<QLabel>("frmIPOOrderEntry", "lblFloor")->text();
    hands::TypeInto(Control("frmIPOOrderEntry", "edtAppNum"), QStringLiteral("AB12345"));
    hands::TypeInto(Control("frmIPOOrderEntry", "edtBid1"), lot);
    hands::TypeInto(Control("frmIPOOrderEntry", "edtPrice1"), floor);
    hands::TypeInto(Control("frmIPOOrderEntry", "edtDrBank"), QStringLiteral("HARBOR BANK"));
    hands::TypeInto(Control("frmIPOOrderEntry", "edtChNum"), QStringLiteral("100234"));
    hands::TypeInto(Control("frmIPOOrderEntry", "edtBranch"), QStringLiteral("FORT"));
    // Judged as it opens, then left by its Cancel: the application stays as typed.
    const auto preview = [&](int bids) {
        QStringList faults;
        bool judged = false;
        prompt_.onModal([&](forms::FormBase& shown) {
            uitest::ProcessEventsFor(50);
            faults = Faults(shown);
            for (const char* value : {"lblBid2", "lblbid3"}) {
                if (Control("frmIPOOrderPreview", value)->isVisibleTo(shown.widget()) !=
                    (bids == 3)) {
                    faults << QString::fromLatin1(value) + (bids == 3 ? QStringLiteral(" hidden")
                                                                      : QStringLiteral(" shown"));
                }
            }
            judged = true;
            hands::Click(Control("frmIPOOrderPreview", "cmdCancel"));
        });
        hands::Click(Control("frmIPOOrderEntry", "cmdAccept"));
        ASSERT_TRUE(uitest::WaitFor([&] { return judged; }, kAnswerMs))
            << bids << ": " << prompt_.messageTexts().join('|').toStdString();
        EXPECT_TRUE(faults.isEmpty())
            << bids << " bid(s): " << faults.join(QLatin1Char('\n')).toStdString();
        ASSERT_TRUE(uitest::WaitFor(
            [] { return Control("frmIPOOrderEntry", "cmdAccept")->isEnabled(); }, kAnswerMs));
    };
    hands::TypeInto(Control("frmIPOOrderEntry", "edtChAmt"),
                    QString::number(lot.toLongLong() * floor.toLongLong()));
    ASSERT_NO_FATAL_FAILURE(preview(1));
    // Bids 2 and 3 for two and three lots at the floor price: the third is the order's value.
    hands::TypeInto(Control("frmIPOOrderEntry", "edtBid2"), QString::number(2 * lot.toLongLong()));
    hands::TypeInto(Control("frmIPOOrderEntry", "edtPrice2"), floor);
    hands::TypeInto(Control("frmIPOOrderEntry", "edtBid3"), QString::number(3 * lot.toLongLong()));
    hands::TypeInto(Control("frmIPOOrderEntry", "edtPrice3"), floor);
    hands::TypeInto(Control("frmIPOOrderEntry", "edtChAmt"),
                    QString::number(3 * lot.toLongLong() * floor.toLongLong()));
    ASSERT_NO_FATAL_FAILURE(preview(3));
}

// The modal dialogs that open over the workspace lie inside its room, clear of the message
// centre and the quick entry docked at its foot: Batch Upload folded and with its entry panel
// dropped by its arrow button, and the order-entry defaults.
TEST_P(WindowCheck, TheModalDialogsStayInsideTheWorkspaceAboveItsDockedStrips) {
    QStringList failures;
    for (const char* action : {"mniBulkOrder", "mniOrderEntrySettings"}) {
        bool judged = false;
        prompt_.onModal([&](forms::FormBase& dialog) {
            uitest::ProcessEventsFor(100);
            for (const QString& fault : Faults(dialog)) {
                failures << QString::fromLatin1(action) + QStringLiteral(": ") + fault;
            }
            if (auto* drop =
                    forms::FindControl<QPushButton>(*dialog.widget(), QStringLiteral("Command4"))) {
                hands::Click(drop);
                uitest::ProcessEventsFor(100);
                for (const QString& fault : Faults(dialog)) {
                    failures << QString::fromLatin1(action) + QStringLiteral(" dropped: ") + fault;
                }
                hands::Click(drop);
            }
            judged = true;
            dialog.Hide();
        });
        ASSERT_TRUE(hands::Pick(road_.Main().Action(QString::fromLatin1(action)))) << action;
        ASSERT_TRUE(uitest::WaitFor([&] { return judged; }, kAnswerMs)) << action;
        uitest::ProcessEventsFor(20);
    }
    EXPECT_TRUE(failures.isEmpty()) << failures.join(QLatin1Char('\n')).toStdString();
}

// The BBO depth opened from a watch row, switched to its five-level view with its statistics
// open, lies inside the workspace's room and shows each of its levels, or scrolls to it.
TEST_P(WindowCheck, TheDepthsFiveLevelViewWithStatisticsFitsTheWorkspace) {
    auto* watch = Watch().grdMW().widget()->findChild<QTableView*>();
    ASSERT_NO_FATAL_FAILURE(ClickWatchRow(2));
    QTest::mouseDClick(watch->viewport(), Qt::LeftButton, Qt::NoModifier,
                       watch->visualRect(watch->model()->index(1, 1)).center());
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmStkQt"); }, kAnswerMs))
        << prompt_.messageTexts().join('|').toStdString();
    auto* depth = dynamic_cast<frmStkQt*>(Form("frmStkQt"));
    ASSERT_NE(depth, nullptr);
    ASSERT_TRUE(depth->DetailShown());
    hands::Click(Control<QPushButton>("frmStkQt", "isLevel"));
    ASSERT_TRUE(uitest::WaitFor([&] { return depth->isLevelCaption() == QLatin1String("ALL"); },
                                kAnswerMs));
    const grid::DataGrid& levels = depth->grdThis();
    ASSERT_TRUE(uitest::WaitFor([&] { return levels.rowCount() == 5; }, kAnswerMs));
    uitest::ProcessEventsFor(200);
    QStringList faults = Faults(*depth);
    const QTableView* view = levels.view();
    const QScrollBar* bar = view->verticalScrollBar();
    const bool scrolls =
        view->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff && bar->maximum() > 0;
    for (int row = 0; row < view->model()->rowCount(); ++row) {
        const QRect at = view->visualRect(view->model()->index(row, 0));
        if (!scrolls && !view->viewport()->rect().contains(at)) {
            faults << QStringLiteral("level %1 is cut (%2 px of %3) and the grid does not scroll")
                          .arg(row + 1)
                          .arg(view->viewport()->rect().intersected(at).height())
                          .arg(at.height());
        }
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}

// The grids that hold the longest values, each opened as the dealer opens it: every value
// shows whole in its column, a depth's five levels show before its statistics, at 1920 the
// IPO watch shows its columns side by side, and what a window cannot hold it scrolls to. The
// message window's newest line shows above its scroll bar.
TEST_P(WindowCheck, EachGridShowsItsValuesWholeOrScrollsToThem) {
    const bool large = GetParam().width() >= 1920;
    struct Window {
        const char* what;
        std::function<void(QStringList& faults)> judge;
    };
    const Window windows[] = {
        {"the market watch",
         [&](QStringList& faults) {
             controls::IQuoteGrid& quotes = Watch().grdMW();
             const auto* view = quotes.widget()->findChild<QTableView*>();
             ASSERT_NE(view, nullptr);
             ASSERT_EQ(quotes.GetColHeader(1), QStringLiteral("Symbol"));
             ASSERT_GT(quotes.RowCount(), 2);
             // A small screen shows the last price before the whole of a long symbol: the
             // symbol is judged while room lies beyond the last price.
             int price = -1;
             for (int c = 0; c < quotes.ColCount(); ++c) {
                 price = quotes.GetColHeader(c) == QLatin1String("LTP") ? c : price;
             }
             ASSERT_GE(price, 0);
             const QHeaderView* header = view->horizontalHeader();
             const bool spare = header->sectionPosition(price) + header->sectionSize(price) + 4 <
                                view->viewport()->width();
             faults << GridFaults(
                 *view, QStringLiteral("grdMW"),
                 [&](int r, int c) {
                     return spare && c == 1 && r + 1 < quotes.RowCount()
                                ? quotes.IndexByValue(r + 1, QStringLiteral("Symbol"))
                                : QString();
                 },
                 [&](int, int) { return view->font(); });
         }},
        {"the BBO depth's five levels with its statistics",
         [&](QStringList& faults) {
             ASSERT_NO_FATAL_FAILURE(ClickWatchRow(2));
             auto* watch = Watch().grdMW().widget()->findChild<QTableView*>();
             QTest::mouseDClick(watch->viewport(), Qt::LeftButton, Qt::NoModifier,
                                watch->visualRect(watch->model()->index(1, 1)).center());
             ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmStkQt"); }, kAnswerMs));
             auto* depth = dynamic_cast<frmStkQt*>(Form("frmStkQt"));
             ASSERT_NE(depth, nullptr);
             ASSERT_TRUE(depth->DetailShown());
             const grid::DataGrid& levels = depth->grdThis();
             ASSERT_TRUE(uitest::WaitFor([&] { return levels.rowCount() >= 5; }, kAnswerMs));
             uitest::ProcessEventsFor(200);
             faults << Faults(*depth) << GridFaults(levels);
             const QTableView* view = levels.view();
             for (int row = 0; row < 5; ++row) {
                 const QRect at = view->visualRect(view->model()->index(row, 0));
                 if (!view->viewport()->rect().contains(at)) {
                     faults << QStringLiteral("level %1 is out of sight (%2 px of %3)")
                                   .arg(row + 1)
                                   .arg(view->viewport()->rect().intersected(at).height())
                                   .arg(at.height());
                 }
             }
             depth->Hide();
         }},
        {"the IPO watch",
         [&](QStringList& faults) {
             ASSERT_TRUE(hands::Pick(road_.Main().Action(QStringLiteral("mniIPOWatch"))));
             ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmIPOView"); }, kAnswerMs));
             auto* issues = Control<grid::DataGrid>("frmIPOView", "grdIPO");
             ASSERT_TRUE(uitest::WaitFor([&] { return issues->rowCount() > 0; }, kAnswerMs));
             uitest::ProcessEventsFor(100);
             faults << GridFaults(*issues);
             // Its columns side by side, the right pane giving up its spare width, its About
             // texts no wider than the strip over them.
             if (large) {
                 faults << ColumnsOutOfView(*issues->view(), issues->objectName());
                 const QWidget* strip = Control<QWidget>("frmIPOView", "Label3");
                 const QWidget* about = Control<QWidget>("frmIPOView", "scrAbout");
                 if (about->geometry().right() > strip->geometry().right()) {
                     faults << QStringLiteral("the About texts reach x=%1 past their strip's %2")
                                   .arg(about->geometry().right())
                                   .arg(strip->geometry().right());
                 }
             }
             Form("frmIPOView")->Hide();
         }},
        {"Market Statistics' volume toppers",
         [&](QStringList& faults) {
             ASSERT_TRUE(hands::Pick(road_.Main().Action(QStringLiteral("mniMarketStatistics"))));
             ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmMostActive"); }, kAnswerMs));
             auto* kind = Control<QComboBox>("frmMostActive", "cmbTopTen");
             for (int i = 0; i < 5 && kind->currentText() != QLatin1String("VOLUME TOPPERS"); ++i) {
                 hands::KeyTo(kind, Qt::Key_Down);
             }
             ASSERT_EQ(kind->currentText(), QStringLiteral("VOLUME TOPPERS"));
             auto* refresh = Control<QPushButton>("frmMostActive", "cmdrefresh");
             hands::Click(refresh);
             auto* toppers = Control<grid::DataGrid>("frmMostActive", "gridQtyValue");
             ASSERT_TRUE(uitest::WaitFor(
                 [&] { return refresh->isEnabled() && toppers->rowCount() > 0; }, kAnswerMs));
             uitest::ProcessEventsFor(100);
             faults << GridFaults(*toppers);
             // Its columns side by side, unless the window already reaches the room's right.
             const QWidget* frame = Form("frmMostActive")->container();
             if (frame->mapToGlobal(QPoint(frame->width(), 0)).x() + 8 < Room().right()) {
                 faults << ColumnsOutOfView(*toppers->view(), toppers->objectName());
             }
             Form("frmMostActive")->Hide();
         }},
        {"the message window",
         [&](QStringList& faults) {
             auto* messages = dynamic_cast<frmMessageWindow*>(Form("frmMessageWindow"));
             ASSERT_NE(messages, nullptr);
             const QPlainTextEdit* box = messages->Log_txt(messages->SSTab1()->currentIndex());
             ASSERT_FALSE(box->toPlainText().isEmpty());
             QTextCursor end(box->document());
             end.movePosition(QTextCursor::End);
             const QRect line = box->cursorRect(end);
             const QWidget* port = box->viewport();
             const QRect shown(port->mapTo(messages->widget(), QPoint(0, 0)), port->size());
             if (!port->rect().contains(line) ||
                 !messages->container()->contentsRect().contains(
                     QRect(port->mapTo(messages->container(), QPoint(0, 0)), port->size()))) {
                 faults << QStringLiteral("the newest line at y=%1..%2 of a view %3 px high")
                               .arg(line.top())
                               .arg(line.bottom())
                               .arg(shown.height());
             }
         }},
    };
    QStringList failures;
    for (const Window& window : windows) {
        QStringList faults;
        window.judge(faults);
        ASSERT_FALSE(HasFatalFailure()) << window.what;
        for (const QString& fault : faults) {
            failures << QString::fromLatin1(window.what) + QStringLiteral(": ") + fault;
        }
        uitest::ProcessEventsFor(20);
    }
    EXPECT_TRUE(failures.isEmpty()) << failures.join(QLatin1Char('\n')).toStdString();
}

// The main window's status bar, with the logged-on dealer's texts and the figures of a busy
// day: every panel lies inside the bar and the window and shows its text whole, the broker's
// name too.
TEST_P(WindowCheck, TheStatusBarShowsEveryPanelWhole) {
    frmMainRix& main = road_.Main();
    widgets::StatusPanels& panels = main.stBarRix();
    ASSERT_FALSE(panels.panel(QStringLiteral("BrkID"))->text().isEmpty());
    ASSERT_FALSE(panels.panel(QStringLiteral("User"))->text().isEmpty());
    // A day's largest figures, as the market's statistics write them.
    const mdlMainGenericCode::StatsTexts busy = mdlMainGenericCode::MarketStatisticsTexts(
        987654, 987654321, 1187, 1003, 2026, QStringLiteral("9876543210"));
    const std::pair<const char*, QString> figures[] = {{"Trn", busy.turnover},
                                                       {"Vol", busy.volume},
                                                       {"TotalTrades", busy.trades},
                                                       {"Gain", busy.gainers},
                                                       {"Lose", busy.losers},
                                                       {"Unchange", busy.unchanged},
                                                       {"Status", QStringLiteral("CLOSED")}};
    for (const auto& [key, text] : figures) {
        panels.setText(QString::fromLatin1(key), text);
    }
    const auto* bar = main.Picture1()->findChild<QStatusBar*>(QStringLiteral("stBarRix"));
    ASSERT_NE(bar, nullptr);
    const auto onScreen = [](const QWidget& w) {
        return QRect(w.mapToGlobal(QPoint(0, 0)), w.size());
    };
    // The bar takes its row and shares its room at the next passes: the faults are looked
    // for until there are none or the time is up.
    const auto faultsNow = [&] {
        const QRect window = onScreen(*main.window());
        const QRect barAt = onScreen(*bar);
        QStringList faults;
        if (!window.contains(barAt)) {
            faults << QStringLiteral("the bar %1,%2 %3x%4 leaves the window %5 px wide")
                          .arg(barAt.x())
                          .arg(barAt.y())
                          .arg(barAt.width())
                          .arg(barAt.height())
                          .arg(window.width());
        }
        for (int n = 1; n <= panels.count(); ++n) {
            const QLabel& panel = *panels.panel(n);
            const QRect at = onScreen(panel);
            const int need = panel.fontMetrics().horizontalAdvance(panel.text());
            // The label's indent, on the side its text is aligned to.
            const int indent = panel.indent() >= 0 ? panel.indent()
                               : panel.frameWidth() > 0
                                   ? panel.fontMetrics().horizontalAdvance(u'x') / 2
                                   : 0;
            const int room = panel.contentsRect().width() - indent;
            if (!panel.isVisible() || !barAt.contains(at) || !window.contains(at)) {
                faults << QStringLiteral("%1 at x=%2..%3 outside the bar x=%4..%5")
                              .arg(panel.objectName())
                              .arg(at.left())
                              .arg(at.right())
                              .arg(barAt.left())
                              .arg(barAt.right());
            }
            if (widgets::StatusPanels::ShownText(panel) != panel.text() || need > room) {
                faults << QStringLiteral("%1 \"%2\" shown \"%3\" (%4 px in %5)")
                              .arg(panel.objectName(), panel.text(),
                                   widgets::StatusPanels::ShownText(panel))
                              .arg(need)
                              .arg(room);
            }
        }
        return faults;
    };
    QStringList faults;
    uitest::WaitFor(
        [&] {
            faults = faultsNow();
            return faults.isEmpty();
        },
        5000);
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}

// Each step leaves the workspace as its windows draw it: what the screen shows of it, grabbed
// as the step's paints have gone out, is what the workspace and its windows paint afresh (a
// region that was not painted again shows the frozen pixels of what lay there before). The
// places of the program's other windows on the screen are not the workspace's.
QString Unpainted(QWidget& workspace) {
    QString difference;
    // A frozen region stays; a paint that a beat of the market asked for just then goes out at
    // the next try.
    for (int attempt = 0; attempt < 5; ++attempt) {
        uitest::ProcessEventsFor(150);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::UpdateRequest);
        QRegion others;
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top->isVisible() && top != workspace.window()) {
                const QRect on = top->frameGeometry();
                others += QRect(workspace.mapFromGlobal(on.topLeft()), on.size());
            }
        }
        difference = uitest::PictureDifference(uitest::OnScreen(workspace),
                                               uitest::Rendered(workspace), others);
        if (difference.isEmpty()) {
            return {};
        }
    }
    return difference;
}

// The BBO depth minimised and restored, a refreshed margin statement over it, moved, the depth
// maximised, restored and both closed: after each step the workspace shows what it and its
// windows paint, and the room the minimised depth left shows again what lay under it.
TEST_P(WindowCheck, EveryStepLeavesTheWorkspaceAsItsWindowsPaintIt) {
    QWidget& workspace = *road_.Main().mdiArea()->viewport();
    QStringList faults;
    const auto check = [&](const char* step) {
        if (const QString unpainted = Unpainted(workspace); !unpainted.isEmpty()) {
            faults << QString::fromLatin1(step) + QStringLiteral(": ") + unpainted;
        }
    };
    check("as logged on");
    const QImage under = uitest::OnScreen(workspace);
    ASSERT_NO_FATAL_FAILURE(ClickWatchRow(2));
    hands::Key(Qt::Key_F6);
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmStkQt"); }, kAnswerMs))
        << prompt_.messageTexts().join('|').toStdString();
    check("the BBO depth opened");
    QMdiSubWindow* depth = Form("frmStkQt")->subWindow();
    ASSERT_NE(depth, nullptr);
    const auto fromFrameMenu = [depth](const char* word) {
        for (QAction* action : depth->systemMenu()->actions()) {
            if (action->text().remove(QLatin1Char('&')).startsWith(QLatin1String(word))) {
                return hands::Pick(action);
            }
        }
        return false;
    };
    const QRect opened = depth->geometry();
    ASSERT_TRUE(fromFrameMenu("Min"));
    ASSERT_TRUE(uitest::WaitFor([&] { return depth->isMinimized(); }, kAnswerMs));
    check("the BBO depth minimised");
    // Beside its bar the workspace shows again what lay under the depth: the market moves a
    // few of the watch's figures meanwhile, not a quarter of the room the depth took.
    const QRect bar(depth->geometry().topLeft(),
                    QSize(depth->width(), depth->minimumSizeHint().height()));
    const QRegion left = QRegion(workspace.rect()) - QRegion(bar);
    const int64_t took = static_cast<int64_t>(opened.width()) * opened.height();
    if (const int changed = uitest::DifferingPixels(uitest::OnScreen(workspace), under, left);
        changed * int64_t{4} > took) {
        faults << QStringLiteral(
                      "the BBO depth minimised: %1 pixels beside its bar are not "
                      "what lay under it (it took %2)")
                      .arg(changed)
                      .arg(took);
    }
    // Another window taking the activation does not cover the bar: the watch reaching down to
    // the room's foot lay over its top, and the bar looked drawn low.
    ASSERT_NO_FATAL_FAILURE(ClickWatchRow(2));
    ASSERT_TRUE(uitest::WaitFor([&] { return road_.Main().mdiArea()->activeSubWindow() != depth; },
                                kAnswerMs));
    uitest::ProcessEventsFor(200);
    const QList<QMdiSubWindow*> stacked =
        road_.Main().mdiArea()->subWindowList(QMdiArea::StackingOrder);
    for (qsizetype i = stacked.indexOf(depth) + 1; i >= 1 && i < stacked.size(); ++i) {
        const QMdiSubWindow* above = stacked[i];
        if (above->isVisible() && !above->isMinimized() &&
            !above->windowFlags().testFlag(Qt::FramelessWindowHint) &&
            above->geometry().intersects(depth->geometry())) {
            faults << QStringLiteral("the BBO depth's bar lies under %1")
                          .arg(above->widget()->objectName());
        }
    }
    check("the BBO depth's bar under the active watch");
    ASSERT_TRUE(fromFrameMenu("Restore"));
    ASSERT_TRUE(uitest::WaitFor([&] { return !depth->isMinimized(); }, kAnswerMs));
    check("the BBO depth restored");
    ASSERT_TRUE(hands::Pick(road_.Main().Action(QStringLiteral("mniMarginStatement"))));
    ASSERT_TRUE(uitest::WaitFor([] { return Showing("frmMarginStatement"); }, kAnswerMs));
    ASSERT_NO_FATAL_FAILURE(RefreshMarginStatement());
    check("the margin statement refreshed");
    QMdiSubWindow* statement = Form("frmMarginStatement")->subWindow();
    ASSERT_NE(statement, nullptr);
    statement->move(statement->pos() + QPoint(-60, 40));
    check("the margin statement moved");
    depth->showMaximized();
    check("the BBO depth maximised");
    depth->showNormal();
    check("the BBO depth restored again");
    // Escape closes each.
    for (const char* form : {"frmMarginStatement", "frmStkQt"}) {
        hands::KeyTo(Form(form)->widget(), Qt::Key_Escape);
        uitest::WaitFor([&] { return !Showing(form); }, kAnswerMs);
        check(form);
    }
    EXPECT_TRUE(faults.isEmpty()) << faults.join(QLatin1Char('\n')).toStdString();
}

// A dealer of the Rix markets, logged on again after the fixture's dealer: the board watches,
// each with its order panel along its foot.
class RixWindowCheck : public WindowCheck {
protected:
    void Session() override { ASSERT_NO_FATAL_FAILURE(LogOffAndOn(QStringLiteral("RIXDLR01"))); }
};

// Each board watch opens whole in the workspace, and the investor's name, shown beside the
// investor box once the dealer types an investor and Enter, ends above the docked quick entry.
TEST_P(RixWindowCheck, EachBoardWatchShowsItsPanelsInvestorNameAboveTheQuickEntry) {
    const forms::FormBase* quick = Form("frmQOrderEntry");
    ASSERT_TRUE(quick != nullptr && quick->Visible()) << "the quick entry is not docked";
    const QWidget* strip = quick->container();
    const QRect quickAt(strip->mapToGlobal(QPoint(0, 0)), strip->size());
    QStringList failures;
    for (const char* action :
         {"mniAuctionWatch", "mniBulkWatch", "mniForeignWatch", "mniOddLotWatch"}) {
        QAction* item = road_.Main().Action(QString::fromLatin1(action));
        ASSERT_TRUE(item != nullptr && item->isEnabled()) << action;
        ASSERT_TRUE(hands::Pick(item)) << action;
        const auto opened = [] {
            for (forms::FormBase* f : Opened()) {
                if (f->name() == QLatin1String("frmMwBoardTemplate")) {
                    return f;
                }
            }
            return static_cast<forms::FormBase*>(nullptr);
        };
        ASSERT_TRUE(uitest::WaitFor([&] { return opened() != nullptr; }, kAnswerMs)) << action;
        uitest::ProcessEventsFor(100);
        forms::FormBase& board = *opened();
        auto* investor =
            forms::FindControl<QLineEdit>(*board.widget(), QStringLiteral("edtInvestorID"));
        auto* name = forms::FindControl<QLabel>(*board.widget(), QStringLiteral("lbltxtInvName"));
        ASSERT_TRUE(investor != nullptr && name != nullptr) << action;
        hands::TypeInto(investor, QStringLiteral("INV0003"));
        hands::KeyTo(investor, Qt::Key_Return);
        ASSERT_TRUE(uitest::WaitFor([&] { return !name->text().isEmpty(); }, kAnswerMs))
            << action << ": no investor name";
        uitest::ProcessEventsFor(50);
        for (const QString& fault : Faults(board)) {
            failures << QString::fromLatin1(action) + QStringLiteral(": ") + fault;
        }
        const QRect line(name->mapToGlobal(QPoint(0, 0)), name->size());
        // The line shows whole: its panel gives it the font's height, and it lies in the panel.
        const QWidget* panel = name->parentWidget();
        const bool whole = name->contentsRect().height() >= name->fontMetrics().height() &&
                           QRect(panel->mapToGlobal(QPoint(0, 0)), panel->size()).contains(line);
        if (!name->isVisible() || !whole || line.bottom() >= quickAt.top() ||
            !Room().contains(line)) {
            failures << QStringLiteral(
                            "%1: the investor name at %2,%3 %4x%5, the quick entry "
                            "from y=%6")
                            .arg(QString::fromLatin1(action))
                            .arg(line.x())
                            .arg(line.y())
                            .arg(line.width())
                            .arg(line.height())
                            .arg(quickAt.top());
        }
        board.Hide();
        uitest::ProcessEventsFor(20);
    }
    EXPECT_TRUE(failures.isEmpty()) << failures.join(QLatin1Char('\n')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Screens, RixWindowCheck,
                         ::testing::Values(QSize(800, 600), QSize(1366, 768), QSize(1920, 1080)),
                         [](const ::testing::TestParamInfo<QSize>& info) {
                             return std::to_string(info.param.width()) + "x" +
                                    std::to_string(info.param.height());
                         });

INSTANTIATE_TEST_SUITE_P(Screens, WindowCheck,
                         ::testing::Values(QSize(800, 600), QSize(1366, 768), QSize(1920, 1080)),
                         [](const ::testing::TestParamInfo<QSize>& info) {
                             return std::to_string(info.param.width()) + "x" +
                                    std::to_string(info.param.height());
                         });

}  // namespace
}  // namespace dealersday
