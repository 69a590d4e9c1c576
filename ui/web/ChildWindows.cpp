// The menu commands that only prepare one of the program's child windows and show it: the show
// step, the caption some of them set and the investor box of the statement windows.

#include <QMetaObject>
#include <QWidget>

#include <utility>

#include "core/err/Guard.h"
#include "core/forms/FormRegistry.h"
#include "core/modules/LateBound.h"
#include "core/modules/OrderEntry.h"
#include "core/modules/mdlMain.h"
#include "core/prompt/Prompt.h"
#include "core/refdata/mdlGenericCodes.h"
#include "core/session/SessionState.h"
#include "mainwindow/mdlMainGenericCode.h"
#include "web/MenuPages.h"

namespace {

namespace M = mdlMainGenericCode;

// An enabled investor box gets the retained account when a retain option is on, else nothing;
// its look-up list is hidden.
void FillInvestorBox(forms::FormBase& window) {
    QWidget* box = window.widget()->findChild<QWidget*>(QStringLiteral("cmbInvestorID"));
    if (box == nullptr || !box->isEnabled()) {
        return;
    }
    const mdlMain::OrderEntryDefaultsRecord& d = mdlMain::OrderEntryDefaults();
    modules::SetWidgetText(*box, d.RetainAccountCode == 1 || d.RetainOfficeId == 1
                                     ? mdlMain::OrderEntryContext().RetainedAccount
                                     : QString());
    if (QWidget* list = window.widget()->findChild<QWidget*>(QStringLiteral("lstInvID"))) {
        list->setVisible(false);
    }
}

// ---- The local books ----

enum class Book { Orders, Spreads, Trades };

bool ShowsUnfiltered(Book book, const QString& caption) {
    if (book != Book::Trades) {
        return caption.left(5) == QLatin1String("Local");
    }
    return !caption.contains(QLatin1String("SE -")) && !caption.contains(QLatin1String("CX -")) &&
           !caption.contains(QLatin1String("Rix -"));
}

int GridRows(forms::FormBase& window, const char* name) {
    QWidget* grid = window.widget()->findChild<QWidget*>(QString::fromLatin1(name));
    int rows = 0;
    if (grid != nullptr) {
        QMetaObject::invokeMethod(grid, "RowCount", Qt::DirectConnection, Q_RETURN_ARG(int, rows));
    }
    return rows;
}

void FocusOrderGrid(bool split) {
    forms::FormBase* book = forms::FormRegistry::FindByName(
        split ? QStringLiteral("frmEQOrdBook_Split") : QStringLiteral("frmEQOrdBook"));
    if (book == nullptr) {
        return;
    }
    const char* target = nullptr;
    if (GridRows(*book, "grdThis") > 0) {
        target = "grdThis";
    } else if (split && GridRows(*book, "grdThis1") > 0) {
        target = "grdThis1";
    }
    if (target != nullptr) {
        if (QWidget* grid = book->widget()->findChild<QWidget*>(QString::fromLatin1(target))) {
            grid->setFocus();
        }
    }
}

void LocalBook(Book book) {
    const QString active = forms::FormRegistry::ActiveFormName();
    static const char* kWatchCommands[] = {
        "frmMW.mniOrderBook_Click", "frmMW.mniSpdOrderBook_Click", "frmMW.mniEQTradeBook_Click"};
    if (active == QLatin1String("frmMW")) {
        M::Procedures::Call(QString::fromLatin1(kWatchCommands[static_cast<int>(book)]));
        return;
    }
    const bool split = mdlMain::OrderEntryDefaults().SplitBook == 1;
    const QString form =
        book == Book::Spreads ? QStringLiteral("frmEQOrdSpread")
        : book == Book::Orders
            ? (split ? QStringLiteral("frmEQOrdBook_Split") : QStringLiteral("frmEQOrdBook"))
            : (split ? QStringLiteral("frmEQTradeBook_Split") : QStringLiteral("frmEQTradeBook"));
    forms::FormBase* activeForm = forms::FormRegistry::ActiveForm();
    if (active == form && activeForm != nullptr && ShowsUnfiltered(book, activeForm->Caption())) {
        return;
    }
    if (book != Book::Spreads && active == QLatin1String("frmStkQt") && activeForm != nullptr) {
        modules::CallMethod(*activeForm->widget(),
                            book == Book::Orders ? "OrderBook" : "TradeBook");
        return;
    }
    switch (book) {
        case Book::Orders:
            M::Procedures::Call(QStringLiteral("mdlMainGenericCode.ShowLocalOrderBook"));
            FocusOrderGrid(split);
            break;
        case Book::Trades:
            M::Procedures::Call(QStringLiteral("mdlMainGenericCode.ShowUnfilteredTradeBook"));
            break;
        case Book::Spreads:
            M::Procedures::Call(QStringLiteral("mdlMainGenericCode.ShowUnfilteredSpreadOrderBook"));
            break;
    }
}

// ---- Instrument details ----

// The board label and Refresh of the instrument window, then the show step's re-show.
void RefreshInstrument(forms::FormBase& window, const QString& board) {
    QWidget& root = *window.widget();
    if (QWidget* label = root.findChild<QWidget*>(QStringLiteral("lbltxtBoard"))) {
        modules::SetWidgetText(*label, board);
    }
    const QMetaObject* meta = root.metaObject();
    if (meta->indexOfMethod("cmdrefresh_Click()") >= 0) {
        modules::CallMethod(root, "cmdrefresh_Click");
    } else {
        M::Log(QStringLiteral("frmSecurityInfo.cmdrefresh_Click is not available; skipped"));
    }
}

void SetSymbolBox(forms::FormBase& window, const QString& text) {
    if (QWidget* box = window.widget()->findChild<QWidget*>(QStringLiteral("edtSymbol"))) {
        modules::SetWidgetText(*box, text);
    }
}

void InstrumentDetails() {
    const QString form = QStringLiteral("frmSecurityInfo");
    if (forms::FormRegistry::ActiveFormName() != QLatin1String("frmMW")) {
        M::ShowAndRaise(form);
        return;
    }
    const int32_t edition = session::Session().Edition;
    if (web::FocusedWatchRowCount() < 1) {
        prompt::MsgBox(edition == 4
                           ? QStringLiteral("No valid Records to show Instrument Details")
                           : QStringLiteral("No valid Records to show Instrument Statistics"),
                       prompt::vbInformation, QStringLiteral("Pelk"));
        return;
    }
    QString symbol = web::FocusedWatchField(QStringLiteral("Symbol"));
    const QString group =
        edition == 4 ? web::FocusedWatchField(QStringLiteral("ScripGroup")) : QString();
    const QString board = web::FocusedWatchField(QStringLiteral("Board"));
    forms::FormBase* window = M::Window(form);
    if (window == nullptr) {
        return;
    }
    window->Show();
    symbol.replace(QStringLiteral("&&"), QStringLiteral("&"));
    if (edition == 3) {
        SetSymbolBox(*window, symbol);
    } else if (edition == 4 && !symbol.trimmed().isEmpty()) {
        SetSymbolBox(*window, symbol + QStringLiteral(" (") + group + QLatin1Char(')'));
    }
    RefreshInstrument(*window, mdlGenericCodes::GetBoardCode(board));
    M::ShowAndRaise(form);
}

}  // namespace

namespace mdlMainGenericCode {

void LoadInstmntStat(const QString& symbol, const QString& board) {
    err::Guard(QStringLiteral("mdlMainGenericCode.LoadInstmntStat"), [&] {
        forms::FormBase* window = Window(QStringLiteral("frmSecurityInfo"));
        if (window == nullptr) {
            return;
        }
        window->Show();
        if (symbol.isEmpty()) {
            return;
        }
        QString text = symbol;
        SetSymbolBox(*window, text.replace(QStringLiteral("&&"), QStringLiteral("&")));
        RefreshInstrument(*window, board);
        if (forms::FormRegistry::ActiveFormName() == window->name()) {
            window->Hide();
            window->Show();
        }
    });
}

}  // namespace mdlMainGenericCode

namespace {

struct ChildCommand {
    const char* command;
    const char* form;
    bool investorBox;
};

constexpr ChildCommand kCommands[] = {
    {"fnmniInvestorDetails", "FrmInvestorDetail", false},
    {"fnmniMarketStatistics", "frmMostActive", false},
    {"fnmniMarketStatistic", "frmMostActive", false},
    {"fnmniCircuitFilter", "frmCircuitSym", false},
    {"fnmniCTOD", "frmConversionLookup", true},
    {"fnmniPayinPayOut", "frmPayinPayout", true},
    {"fnmniDPHold", "frmMFDP", true},
};

[[maybe_unused]] const bool kRegistered = [] {
    for (const ChildCommand& c : kCommands) {
        M::Procedures::Register(QStringLiteral("mdlMainGenericCode.") + QLatin1String(c.command),
                                [c] {
                                    const QString name = QString::fromLatin1(c.form);
                                    forms::FormBase* window = M::Window(name);
                                    if (window == nullptr) {
                                        return;
                                    }
                                    if (c.investorBox) {
                                        FillInvestorBox(*window);
                                    }
                                    M::ShowAndRaise(name);
                                });
    }
    const std::pair<const char*, Book> books[] = {{"fnmniOrderBook", Book::Orders},
                                                  {"fnmniSpdOrderBook", Book::Spreads},
                                                  {"fnmniEQTradeBook", Book::Trades}};
    for (const auto& [name, book] : books) {
        const Book b = book;
        const QString label = QStringLiteral("mdlMainGenericCode.") + QLatin1String(name);
        M::Procedures::Register(label, [b, label] { err::Guard(label, [b] { LocalBook(b); }); });
    }
    // Errors of the option calculator's opening are passed over.
    M::Procedures::Register(QStringLiteral("mdlMainGenericCode.fnmniScripDetail"), [] {
        try {
            M::ShowAndRaise(QStringLiteral("frmOptionCalc"));
        } catch (...) {
        }
    });
    M::Procedures::Register(QStringLiteral("mdlMainGenericCode.fnmniInstru"), [] {
        err::Guard(QStringLiteral("mdlMainGenericCode.fnmniInstru"), [] { InstrumentDetails(); });
    });
    M::Procedures::Register(QStringLiteral("mdlMainGenericCode.LoadInstmntStat"),
                            [](const QVariantList& a) {
                                M::LoadInstmntStat(a.value(0).toString(), a.value(1).toString());
                                return QVariant();
                            });
    M::Procedures::Register(QStringLiteral("mdlMainGenericCode.fnmniTradePos"), [] {
        if (forms::FormBase* window = M::Window(QStringLiteral("frmEQTradePos"))) {
            window->setCaption(QStringLiteral("Local Trade Position ( ") + mdlMain::Get_UserName() +
                               QStringLiteral(" )"));
            M::ShowAndRaise(window->name());
        }
    });
    return true;
}();

}  // namespace
