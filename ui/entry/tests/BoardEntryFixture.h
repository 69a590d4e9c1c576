/*
 * Adds to the ticket fixture what tests of both board entry hosts need, the separate entry window
 * and the watch's panel. A test usually gets a host, lets Fill write an order from the generated
 * instruments into it, and then acts on its controls. Controls are found by object name, so the
 * same Fill works on either host, and renaming a control breaks the helpers. The found pointers
 * are used unchecked: a host must have the controls a helper asks for.
 */
#pragma once
// The board order entry tests' fixture: the ticket fixture with the Vey board instruments, a
// good order filled into either host, the marks' colours and the screenshots.

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include "TicketFixture.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"
#include "core/forms/KeyState.h"
#include "core/refdata/MarketDisplayNames.h"
#include "core/session/SessionState.h"
#include "entry/BulkOrderFile.h"
#include "entry/frmBulkOrder.h"
#include "entry/frmEQOddLotOrderEntry.h"
#include "entry/frmEQOrderEntry.h"
#include "entry/frmQOrderEntry.h"
#include "entry/mdlODDLot.h"
#include "pelk/gen/bulk_orders.h"
#include "pelk/platform/files.h"
#include "shell/modules/GenericCodesWindows.h"
#include "shell/modules/LateBound.h"
#include "shell/modules/MainRoutines.h"
#include "shell/modules/MainState.h"
#include "shell/modules/OrderEntry.h"
#include "shell/modules/Procedures.h"
#include "shell/modules/StartupValues.h"
#include "shell/modules/WatchCalls.h"
#include "shell/modules/mdlInvestor.h"
#include "shell/notification/EntryRows.h"
#include "testsupport/ScriptedPrompt.h"
#include "watch/BoardPanel.h"
#include "watch/frmMwBoardTemplate.h"
#include "widgets/LookAheadList.h"
#include "widgets/grid/DataGrid.h"

#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QToolTip>

#include <functional>
#include <initializer_list>
#include <memory>
#include <tuple>

namespace {

using pelk::gen::Segment;
using tickettest::Recorder;

class BoardEntry : public tickettest::TicketTest {
public:
    void SetUp() override {
        TicketTest::SetUp();
        // The entry defaults are shared state, so the validity is cleared after the base set-up to
        // give each test the same start.
        mdlMain::OrderEntryDefaults().DefaultValidity.clear();
    }

    // The first Vey instrument on the board ("OD", "BK", "AU", "FR").
    static const pelk::gen::Instrument& Vey(const char* board) {
        for (const auto& i : generated_->universe.instruments) {
            if (i.segment == Segment::VeyEquity && i.board == board) {
                return i;
            }
        }
        // ADD_FAILURE marks the test as failed but does not leave the function, so some instrument
        // must still be returned.
        ADD_FAILURE() << "no Vey instrument on " << board;
        return generated_->universe.instruments.front();
    }
    static QString Shown(const pelk::gen::Instrument& i) {
        return QString::fromStdString(i.symbol + " (" + i.series + ")");
    }
    static QString Price(const pelk::gen::Instrument& i) {
        // The price is held as a whole number of ten-thousandths: 1234500 stands for 123.45.
        return modules::NumberText(static_cast<double>(i.basePrice1e4) / 10000);
    }
    static QString Vey() { return refdata::MarketDisplayNames().RixSecond; }

    // The window's investor list holding just these IDs.
    static widgets::LookAheadList& WindowInvestorList(QWidget& w,
                                                      std::initializer_list<const char*> ids) {
        // The window's list is a LookAheadList, while the panel's is a plain QListWidget, so each
        // host has its own helper.
        auto* list = w.findChild<widgets::LookAheadList*>(QStringLiteral("lstInvID"));
        list->Clear();
        for (const char* id : ids) {
            list->AddItem(QString::fromLatin1(id));
        }
        return *list;
    }
    // A board panel's investor list holding just these IDs.
    static QListWidget& PanelInvestorList(QWidget& panel, std::initializer_list<const char*> ids) {
        auto* list = panel.findChild<QListWidget*>(QStringLiteral("lstInvID"));
        list->clear();
        for (const char* id : ids) {
            list->addItem(QString::fromLatin1(id));
        }
        return *list;
    }

    frmEQOddLotOrderEntry& Window() {
        auto& w = forms::FormRegistry::Get<frmEQOddLotOrderEntry>();
        w.ensureLoaded();
        // The window may be the one an earlier step used, so its order modify controls are reset
        // before it is handed out.
        w.ResetOrderModifyControls();
        return w;
    }
    // A good order of the board in the host: the board chosen, the Vey equity market.
    void Fill(forms::FormBase& host, const char* boardName, const char* board, const QString& qty) {
        QWidget& w = *host.widget();
        auto* exchange = w.findChild<QComboBox*>(QStringLiteral("cmbexcode"));
        exchange->clear();
        // An item added to an empty combo box becomes the current one, so the market needs no
        // separate selection; the product below works alike.
        exchange->addItem(Vey());
        auto* product = w.findChild<QComboBox*>(QStringLiteral("cmbProduct"));
        product->clear();
        product->addItem(QStringLiteral("EQUITY"));
        auto* boardBox = w.findChild<QComboBox*>(QStringLiteral("cmbBoard"));
        // An editable box takes any text, whether or not it is in its list.
        if (boardBox->isEditable()) {
            boardBox->setEditText(QLatin1String(boardName));
        } else {
            modules::SetText(w, QStringLiteral("cmbBoard"), QLatin1String(boardName));
        }
        const auto& i = Vey(board);
        // The symbol goes in after market, product and board, because the panel's symbol change
        // reads those three boxes.
        modules::SetText(w, QStringLiteral("edtSymbol"), Shown(i));
        modules::SetText(w, QStringLiteral("edtQty"), qty);
        modules::SetText(w, QStringLiteral("edtprice"), Price(i));
        modules::SetText(w, QStringLiteral("edtInvestorID"), QStringLiteral("INV001"));
    }
    static QColor Colour(forms::FormBase& host, const char* label) {
        return host.widget()
            ->findChild<QLabel*>(QLatin1String(label))
            ->palette()
            .color(QPalette::WindowText);
    }
    static void Shot(QWidget* w, const char* file) {
        // Lets pending layout and paint events run first, so the picture shows the widget's
        // present state.
        QCoreApplication::processEvents();
        EXPECT_TRUE(w->grab().save(QDir(PELK_TEST_OUTPUT_DIR).filePath(QLatin1String(file))));
    }

    // These references give tests the base fixture's own recorder and prompt, not copies; the base
    // is constructed first, so they bind to finished objects.
    Recorder& bus = bus_;
    uitest::ScriptedPrompt& prompt = prompt_;
};
}  // namespace
