/*
 * Charts the trades of one instrument in two halves joined by messages. Go checks the entry,
 * resolves it to the unique id kept in unique_ and sends GRPHREQ, but draws nothing itself.
 * ChartIt does the drawing when a price graph row arrives: with no chart file on disk it locks the
 * entry controls and asks for a snapshot, and once the file is there it loads the points, scales
 * the pane and fills the value strip. The symbol comes from typing with a look-ahead list, or from
 * the instrument search window.
 */
#include "market/frmPriceGraph.h"

#include <QApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QTimer>
#include <QVBoxLayout>
#include <utility>

#include "core/err/Guard.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"
#include "core/forms/VbControls.h"
#include "core/prompt/Prompt.h"
#include "core/refdata/MarketDisplayNames.h"
#include "core/refdata/mdlEnum.h"
#include "core/refdata/mdlGenericCodes.h"
#include "core/refdata/mdlLineReader.h"
#include "core/session/Edition.h"
#include "core/session/SessionState.h"
#include "depth/frmQuickWatch.h"
#include "instruments/frmInstrumentSelect.h"
#include "pelk/platform/paths.h"
#include "pelk/platform/process.h"
#include "shell/lists/RefDataLists.h"
#include "shell/modules/MainRoutines.h"
#include "shell/modules/MainState.h"
#include "shell/modules/MenuNames.h"
#include "shell/modules/Procedures.h"
#include "shell/modules/WindowRegistration.h"
#include "shell/modules/mdlMainRoutines.h"
#include "shell/notification/Items.h"
#include "shell/notification/MainSubscriptions.h"
#include "shell/notification/MarketRows.h"
#include "shell/notification/Topics.h"
#include "watch/WatchChartSeeds.h"
#include "web/BackOffice.h"
#include "widgets/ChartPane.h"
#include "widgets/LookAheadList.h"

using session::Edition;

namespace {

namespace rec = pelk::records;
namespace cp = market::chartpanel;

// The answer charts only into a window already made.
}  // namespace

namespace pelkui_market {

// The row handler captures nothing and looks the window up for each row, so registration can come
// before any window exists and stays valid after one is closed.
void RegisterFrmPriceGraph() {
    modules::RegisterWindow<frmPriceGraph>(QStringLiteral("frmPriceGraph"))
        .row(notification::rows::UISTKGRPH(),
             [](double previousClose) {
                 if (forms::FormRegistry::Exists<frmPriceGraph>()) {
                     forms::FormRegistry::Get<frmPriceGraph>().ChartIt(previousClose);
                 }
             })
        .workspace(menus::mniPriceGraph, modules::Placement::NormalOnly);
}

}  // namespace pelkui_market

namespace {

// Stands in the title bar while the chart file is awaited; lddata replaces it with a caption that
// names the exchange and symbol.
QString WaitingCaption() {
    return session::IsEdition(Edition::Mbrtl) ? QStringLiteral("Trades Graph (Price)")
                                              : QStringLiteral("Pelk Charter - Trades Graph");
}

}  // namespace

// All widgets are made before the handlers are attached, because the handlers use several of them
// at once. Each has a Qt parent that deletes it, so the raw pointers in the class own nothing.
frmPriceGraph::frmPriceGraph() : VbForm(QStringLiteral("frmPriceGraph")) {
    setMdiChild(true);
    setHideOnClose(false);
    setKeyPreview(true);
    setCaption(QStringLiteral("Pelk Charter - Trades Graph"));
    QVBoxLayout* outer = cp::ChartColumn(*this);
    const cp::ChoiceBar choices(*outer);
    cmbExch_ = new forms::VbComboBox(choices.bar);
    cmbExch_->setObjectName(QStringLiteral("cmbExch"));
    cmbExch_->setToolTip(QStringLiteral("Select Exchange."));
    cmbExch_->setMinimumWidth(120);
    choices.add("Exchange", cmbExch_);
    cmbProduct_ = new forms::VbComboBox(choices.bar);
    cmbProduct_->setObjectName(QStringLiteral("cmbProduct"));
    cmbProduct_->setMinimumWidth(90);
    choices.add("Product", cmbProduct_);
    txtSymbol_ = new QLineEdit(choices.bar);
    txtSymbol_->setObjectName(QStringLiteral("txtSymbol"));
    txtSymbol_->setToolTip(QStringLiteral("Enter symbol to plot price graph."));
    txtSymbol_->setMinimumWidth(190);
    choices.add("S&ymbol", txtSymbol_);
    cmdGetSymbol_ = new QPushButton(QStringLiteral("..."), choices.bar);
    cmdGetSymbol_->setObjectName(QStringLiteral("cmdGetSymbol"));
    cmdGetSymbol_->setToolTip(QStringLiteral("Get symbol from Instrument Selection Tool"));
    cmdGetSymbol_->setFixedWidth(28);
    choices.row->addWidget(cmdGetSymbol_);
    cmdGo_ = choices.goButton();
    cmdGo_->setToolTip(QStringLiteral("Click to pen price graph."));
    choices.row->addStretch(1);
    // This hidden label is the store for the board code: TakeChoice, TakeSearchPick and
    // SetBoardCode write its text and boardCode() reads it back.
    lbltxtBoard_ = new QLabel(choices.bar);
    lbltxtBoard_->setObjectName(QStringLiteral("lbltxtBoard"));
    lbltxtBoard_->hide();
    lblWSIndex_ = new QLabel(choices.bar);
    lblWSIndex_->setObjectName(QStringLiteral("lblWSIndex"));
    lblWSIndex_->hide();

    auto* values = new QWidget(this);
    values->setObjectName(QStringLiteral("Picture3"));
    auto* valueRow = new QHBoxLayout(values);
    valueRow->setContentsMargins(0, 0, 6, 0);
    strip_ = new cp::ValueStrip(values);
    valueRow->addWidget(strip_, 1);
    label11_ = new QLabel(QStringLiteral("<a href=\"day\">Entire Day Graph</a>"), values);
    label11_->setObjectName(QStringLiteral("Label11"));
    valueRow->addWidget(label11_);
    outer->addWidget(values);

    label3_ = new QLabel(cp::SelectCaption(), this);
    label3_->setObjectName(QStringLiteral("Label3"));
    label3_->hide();
    label4_ = new QLabel(cp::SelectCaption(), this);
    label4_->setObjectName(QStringLiteral("Label4"));
    label4_->setAlignment(Qt::AlignCenter);
    label4_->hide();
    // The label and the chart pane share the same stretch in the column. ChartIt hides one when it
    // shows the other, so the waiting text takes the place of the chart.
    outer->addWidget(label4_, 1);
    pane_ = new widgets::ChartPane(this);
    pane_->setObjectName(QStringLiteral("StockChartX1"));
    outer->addWidget(pane_, 1);

    // The list belongs to the form and to no layout, since it has to float over the other
    // controls; PlaceList sets its position and size.
    lstDisp_ = new widgets::LookAheadList(this);
    lstDisp_->setObjectName(QStringLiteral("lstDisp"));
    lstDisp_->setColumns(2, 0, 0);
    lstDisp_->hide();

    cmbExch_->onClick([this] { mdlGenericCodes::AddProduct(*cmbProduct_, *cmbExch_); });
    // Another product makes the typed symbol meaningless. Dropping flg_ lets the next focus on the
    // symbol box write the new product's prefix.
    cmbProduct_->onClick([this] {
        txtSymbol_->clear();
        flg_ = false;
    });
    connect(cmdGo_, &QPushButton::clicked, this, [this] { cmdGo_Click(); });
    connect(cmdGetSymbol_, &QPushButton::clicked, this, [this] { cmdGetSymbol_Click(); });
    connect(label11_, &QLabel::linkActivated, this, [this] { Label11_Click(); });
    connect(txtSymbol_, &QLineEdit::textChanged, this, [this] { txtSymbol_Change(); });
    onGotFocus(txtSymbol_, [this] { txtSymbol_GotFocus(); });
    // Go may be reached with the list still open, for instance by a mouse click. The highlighted
    // row is taken first, so that the click which follows works on the chosen symbol.
    onGotFocus(cmdGo_, [this] {
        if (!lstDisp_->isHidden()) {
            TakeChoice();
        }
    });
    onKeyPress(txtSymbol_, [this](int16_t& key) { txtSymbol_KeyPress(key); });
    onKeyDown(txtSymbol_, [this](int16_t& key, int16_t) {
        // Key code 40 is the down arrow, which moves from the box into the open list. It is zeroed
        // even with the list closed, so the box itself does not act on it.
        if (key == 40) {
            if (!lstDisp_->isHidden()) {
                lstDisp_->setFocus();
            }
            key = 0;
        }
    });
    lstDisp_->events.DblClick = [this] { TakeChoice(); };
    lstDisp_->events.KeyPress = [this](int16_t& key) {
        if (key == 13) {
            TakeChoice();
            if (cmdGo_->isEnabled()) {
                cmdGo_->setFocus();
            }
        }
    };
    // TakeChoice hides the list, so a list that is already hidden has no choice left to take. The
    // visibility tests keep a form that is being hidden from pulling the keyboard to Go.
    lstDisp_->events.LostFocus = [this] {
        if (txtSymbol_->isVisible() && !lstDisp_->isHidden()) {
            TakeChoice();
            if (cmdGo_->isEnabled() && isVisible()) {
                cmdGo_->setFocus();
            }
        }
    };
    connect(pane_, &widgets::ChartPane::escapePressed, this, [this] {
        cmdGo_->setEnabled(true);
        // The unload waits for the next turn of the event loop, so the form is not taken down
        // while its pane is still emitting this signal. With the form as context, the timer is
        // dropped if the form goes first.
        QTimer::singleShot(0, this, [this] { unloadForm(); });
    });
    notification::MainSubscriptions::SubscribeAll(0, modules::RowTopics<frmPriceGraph>());
}

// The exchange has to be selected before AddProduct runs, because the products are filled from the
// exchange box. The direct call fills them whether or not setListIndex raises the box's click.
void frmPriceGraph::Load() {
    err::Guard(QStringLiteral("frmPriceGraph.Form_Load"), [&] {
        Move(5100, 4000, 10395, 4950);
        forms::ScaleFormToScreen(*this);
        mdlGenericCodes::AddExch(*cmbExch_);
        if (cmbExch_->count() > 0) {
            cmbExch_->setListIndex(0);
        }
        mdlGenericCodes::AddProduct(*cmbProduct_, *cmbExch_);
    });
}

void frmPriceGraph::Activate() {
    lblWSIndex_->setText(QString::number(mdlMainGenericCode::State().CurrentWorkSpace));
    if (session::IsEdition(Edition::Mbrtl)) {
        setCaption(QStringLiteral("Trades Graph (Price)"));
    }
}

QString frmPriceGraph::boardCode() const {
    return lbltxtBoard_->text();
}

// Empties the reader, the pane and the strip but leaves unique_, referenceLine_ and the entry
// fields alone; callers change those themselves. The pane is cleared under the current unique_, so
// call this before giving unique_ a new value.
void frmPriceGraph::reset() {
    reader_.Reset();
    pane_->Clear(unique_);
    strip_->Clear();
}

// Locks the selector bar during the wait for a file, so that the instrument cannot be changed
// under a pending request. Disabling a control that has the keyboard makes it lose the focus,
// which ChartIt puts right after the wait.
void frmPriceGraph::SetEntryEnabled(bool enabled) {
    for (QWidget* w : {static_cast<QWidget*>(cmbExch_), static_cast<QWidget*>(cmbProduct_),
                       static_cast<QWidget*>(txtSymbol_), static_cast<QWidget*>(cmdGetSymbol_),
                       static_cast<QWidget*>(cmdGo_)}) {
        w->setEnabled(enabled);
    }
}

// Builds the path from unique_ on each call instead of storing it, so it follows a change of
// instrument. The process id goes in as well, as it does in the key sent with GRPHREQ.
QString frmPriceGraph::ChartFileName() const {
    const std::filesystem::path path =
        widgets::chart::PriceChartPath(watch::charts::StatsFolder().toStdString(),
                                       unique_.trimmed().toStdString(), platform::ProcessId16());
    return cp::ChartFile(path);
}

// Also called by cmdGetSymbol_Click after a search. The unique id is worked out again here from
// the boxes and the board code, whichever way the symbol came in.
void frmPriceGraph::cmdGo_Click() {
    err::Guard(QStringLiteral("frmPriceGraph.cmdGo_Click"), [&] {
        // The call can come from code before the form has been loaded, and the exchange and
        // product boxes are filled in Load.
        ensureLoaded();
        // CheckValidation can raise this flag but does not lower it, so it must be cleared before
        // each check.
        validateFlag_ = false;
        fromGoClick_ = true;
        reset();
        const QString exchangeCode =
            mdlEnum::GetExchangeCode(mdlEnum::GetExchangeIndexByName(cmbExch_->Text()));
        snapExchange_ = exchangeCode.toStdU16String();
        // An empty box ends quietly with the cursor in it; the former chart has already been
        // cleared by then.
        if (txtSymbol_->text().trimmed().isEmpty()) {
            if (txtSymbol_->isEnabled()) {
                txtSymbol_->setFocus();
            }
            return;
        }
        CheckValidation();
        reset();
        if (validateFlag_) {
            return;
        }
        // A series suffix is split off because the lookup takes symbol and series apart. Without a
        // suffix the whole text is the symbol and series stays empty, which CheckValidation lets
        // through for FUT and OPT symbols and for the first Rix market.
        const QString text = txtSymbol_->text().trimmed();
        QString symbol = text;
        QString series;
        if (mdlMain::HasSeriesSuffix(text)) {
            symbol = mdlMain::StripSeriesSuffix(text).trimmed();
            series = mdlMain::GetSeriesFromSymbol(text);
        }
        const int decimals = mdlGenericCodes::GetMarketSegmentNo(symbol) == 1 ? 4 : 2;
        pane_->SetDecimals(decimals);
        // The first three letters alone decide: a symbol beginning with FUT or OPT is looked up
        // under FX, anything else under ES.
        const bool derivative =
            symbol.startsWith(QLatin1String("FUT")) || symbol.startsWith(QLatin1String("OPT"));
        const QString exchange = mdlGenericCodes::GetExchangeCodeByDisplayName(cmbExch_->Text());
        const QString code = derivative ? QStringLiteral("FX") : QStringLiteral("ES");
        // A known board narrows the lookup to that board; with a blank one the exchange, code and
        // series have to be enough.
        unique_ =
            boardCode().trimmed().isEmpty()
                ? mdlLineReader::GetUniqueIDByExchange(symbol, exchange, code, series)
                : mdlLineReader::GetInstrumentUniqueID(symbol, exchange, code, series, boardCode());
        unique_ = unique_.trimmed();
        if (unique_.isEmpty()) {
            // No chart file would ever be written for it: nothing is asked.
            mdlMainGenericCode::Log(QStringLiteral("Price Graph: no instrument for [") + text +
                                    QStringLiteral("] on ") + cmbExch_->Text());
            return;
        }
        snapUnique_ = unique_.toStdU16String();
        // The record is emptied first so that nothing of the last request stays in fields not set
        // below. It holds bare pointers into snapUnique_ and snapExchange_, so they are taken
        // after both strings have their new text: an assignment may move a string's buffer.
        snap_ = {};
        snap_.WindowId = hWnd();
        snap_.UniqueSymbol = snapUnique_.data();
        snap_.ExchangeCode = snapExchange_.data();
        // Joins process id and unique id with a dot: process 1234 and id ABC give "1234.ABC".
        graphKey_ = (QString::number(platform::ProcessId16()) + QLatin1Char('.') + unique_)
                        .toStdU16String();
        reader_.Reset();
        // The earlier reset cleared the pane under the former id; this clears it under the new
        // one.
        pane_->Clear(unique_);
        // Zero means that no previous close has been drawn yet for this instrument.
        referenceLine_ = 0;
        // The record is a local, but the text it points at is a member and lives on after this
        // method returns.
        rec::GraphRequestRec request{graphKey_.data()};
        mdlMainGenericCode::Send(hWnd(), "GRPHREQ", &request, sizeof request);
    });
}

// Runs for each price graph row and does one of two things: start or continue the wait when the
// chart file is missing, or redraw from the file. Before the first Go, and after an unload has
// cleared unique_, there is no instrument and the row is ignored.
void frmPriceGraph::ChartIt(double previousClose) {
    err::Guard(QStringLiteral("frmPriceGraph.ChartIt"), [&] {
        if (unique_.isEmpty()) {
            return;
        }
        const QString file = ChartFileName();
        // This branch does not look at waiting_, so each row that still finds no file sends the
        // snapshot request again.
        if (file.isEmpty() || !QFileInfo::exists(file)) {
            label4_->setText(QStringLiteral("Please Wait!!!"));
            label4_->show();
            waiting_ = true;
            pane_->hide();
            SetEntryEnabled(false);
            mdlMainGenericCode::Log(QStringLiteral("Price Graph Request sent......."));
            notification::MainSubscriptions::GetSnapshot(hWnd(), QStringLiteral("PGPRAPH"), &snap_,
                                                         sizeof snap_);
            setCaption(WaitingCaption());
            return;
        }
        if (waiting_) {
            label4_->hide();
            pane_->show();  // in the form the chart menu chose last
        }
        // Reads and clears the flag in one step; the old value is still needed below to decide
        // about the focus.
        const bool waited = std::exchange(waiting_, false);
        // The order matters: ScaleAndLabel takes the high and low from the series lddata has
        // loaded, and the last price from the label lddata has filled.
        lddata();
        ScaleAndLabel(previousClose);
        SetEntryEnabled(true);
        // The wait disabled the control that had the keyboard: Go, which asked, takes it back.
        // The window keeps its last control as its own focus while the keyboard itself went to
        // its frame, so the test is where the keys go now, as long as the window is in front.
        const QWidget* keys = QApplication::focusWidget();
        const bool lost =
            keys == nullptr || !keys->isEnabled() || !keys->isVisible() || !isAncestorOf(keys);
        // Focus moves only on the row that ends a wait, so ordinary updates do not take the
        // keyboard from the user. The controls were enabled just before, since a disabled button
        // cannot take the focus.
        if (waited &&
            (focusWidget() == nullptr || !focusWidget()->isEnabled() ||
             !focusWidget()->isVisible() || (lost && forms::FormRegistry::ActiveForm() == this))) {
            cmdGo_->setFocus();
        }
    });
}

// Reads the points, hands them to the pane and sets the caption for the edition. The last point
// supplies the date and last price; with no points the strip keeps its texts and the pane is given
// an empty series.
void frmPriceGraph::lddata() {
    const std::vector<widgets::chart::Point> points =
        reader_.ReadAll(ChartFileName().toStdString());
    if (!points.empty()) {
        const widgets::chart::Point& last = points.back();
        strip_->lblDate->setText(cp::DateText(QString::fromStdString(last.time)));
        strip_->lblLTP->setText(
            cp::Regional(last.value, mdlGenericCodes::GetDecimalPlaces(txtSymbol_->text())));
    }
    pane_->Load(unique_, points);
    fromGoClick_ = false;
    const QString exchange = cmbExch_->Text();
    const QString symbol = txtSymbol_->text();
    const QString head =
        QStringLiteral(" [") + exchange + QLatin1Char('/') + symbol + QLatin1Char(']');
    if (session::IsEdition(Edition::Mbrtl)) {
        setCaption(QStringLiteral("Pelk Charter - Trades Graph") + head);
    } else if (session::IsEdition(Edition::Ulvan)) {
        // The security name is looked up without the bracketed suffix: in "ABC (X)" the " (" is
        // found at 3 and "ABC" is left. A symbol with no bracket is used whole.
        const int bracket = symbol.indexOf(QStringLiteral(" ("));
        const QString bare = (bracket >= 0 ? symbol.left(bracket) : symbol).trimmed();
        setCaption(QStringLiteral("Pelk Charter - Trades Graph") + head + QStringLiteral(" - ") +
                   mdlGenericCodes::GetSecurityName(bare, QStringLiteral("Vey"), boardCode()));
    } else {
        setCaption(QStringLiteral("Pelk Charter - Price Watch") + head);
    }
}

// Needs the series in the pane and the last price in the strip, so it follows lddata. It stops
// early wherever one of its inputs is not there yet.
void frmPriceGraph::ScaleAndLabel(double previousClose) {
    const QString name = pane_->seriesName();
    const double high = pane_->Highest(name);
    const double low = pane_->Lowest(name);
    const int panel = pane_->PanelOf(name);
    if (panel == widgets::ChartPane::kNoPanel) {
        return;  // nothing drawn yet
    }
    // A previous close without a last price means the file has given no points so far, so there is
    // no change to show and the scale is left as it is.
    if (previousClose != 0 && strip_->lblLTP->text().trimmed().isEmpty()) {
        return;
    }
    const auto [top, bottom] = cp::PriceScale(high, low, previousClose);
    pane_->SetScale(top, bottom);
    // Zero stands for an unknown previous close: the scale has been set, but the line and the two
    // labels that depend on it are left alone.
    if (previousClose == 0) {
        return;
    }
    // The pane is told both the old and the new level. After Go a close of 101.5 moves the line
    // from 0 to 101.5, and a later 102 moves it from 101.5, which is why referenceLine_ is stored
    // last.
    pane_->MoveReferenceLine(referenceLine_, previousClose);
    strip_->lblYCP->setText(
        cp::Regional(previousClose, mdlGenericCodes::GetDecimalPlaces(txtSymbol_->text())));
    // The change is worked out from the texts of the two labels, so both must be filled before
    // this call.
    cp::ShowChange(*strip_->lblChange, cp::LabelNumber(strip_->lblLTP->text()),
                   cp::LabelNumber(strip_->lblYCP->text()));
    referenceLine_ = previousClose;
}

// Opens the web chart for the whole day. The scrip comes from unique_, the instrument last
// resolved, while the exchange and the window caption are read from the boxes as they stand now.
void frmPriceGraph::Label11_Click() {
    const QString caption =
        (session::IsEdition(Edition::Ulvan) ? QStringLiteral("Trades Graph for ")
                                            : QStringLiteral("Price Graph for ")) +
        txtSymbol_->text().trimmed();
    const QString address =
        web::PageAddress(web::WebBaseURL())
            .text(u"/Charts.jsp?exchange=")
            .value(mdlGenericCodes::GetExchangeCodeByDisplayName(cmbExch_->Text()))
            .key(u"scrip", mdlLineReader::GetSymbolByUniqueID(unique_).trimmed())
            .text(u"&chartReq=firstTime")
            .str();
    mdlMainGenericCode::Log(web::LoggedAddress(QStringLiteral("Price Graph:  "), address) +
                            QStringLiteral(" uniqID->") + unique_);
    web::OpenPage(caption, address, QStringLiteral("Price Graph:  "), false);
}

// Reports through validateFlag_ and a message box, not through a return value. The series suffix
// is checked first, where one is required, and then the symbol itself.
void frmPriceGraph::CheckValidation() {
    err::Guard(QStringLiteral("frmPriceGraph.CheckValidation"), [&] {
        const QString text = txtSymbol_->text().trimmed();
        // Clearing the box runs txtSymbol_Change, which also hides the look-ahead list.
        const auto refuse = [&] {
            prompt::MsgBox(QStringLiteral("Invalid Symbol."), prompt::vbCritical);
            validateFlag_ = true;
            txtSymbol_->setFocus();
            txtSymbol_->clear();
        };
        const bool derivative =
            text.startsWith(QLatin1String("FUT")) || text.startsWith(QLatin1String("OPT"));
        const QString& firstRix = refdata::MarketDisplayNames().RixFirst;
        // The test for an empty name keeps an unset market name from matching an empty exchange
        // box.
        const bool rixFirst = !firstRix.isEmpty() && cmbExch_->Text() == firstRix;
        if (!derivative && !rixFirst) {
            if (!mdlMain::HasSeriesSuffix(text)) {
                prompt::MsgBox(session::IsEdition(Edition::Ulvan)
                                   ? QStringLiteral("Enter Symbol with valid ScripGroup enclosed "
                                                    "within ( )")
                                   : QStringLiteral("Enter Symbol with valid Series enclosed "
                                                    "within ( )"),
                               prompt::vbInformation, QStringLiteral("Symbol field Validation"));
                // Unlike refuse, this leaves the typed text in place, so the user can simply add
                // the missing brackets.
                validateFlag_ = true;
                return;
            }
            if (!mdlMain::IsValidSeriesSuffix(text)) {
                refuse();
                return;
            }
        }
        if (!mdlGenericCodes::CheckSymbolValidation(text, *cmbExch_, *cmbProduct_)) {
            refuse();
        }
    });
}

// The first character fills the list and later ones move within it: "A" loads the entries, "AB"
// then rolls to the match. The list is therefore loaded when the trimmed length is exactly one.
void frmPriceGraph::txtSymbol_Change() {
    err::Guard(QStringLiteral("frmPriceGraph.txtSymbol_Change"), [&] {
        const QString text = txtSymbol_->text();
        const int n = static_cast<int>(text.trimmed().size());
        if (n == 1) {
            const QString key = frmQuickWatch::ListName(cmbExch_->Text(), cmbProduct_->Text());
            lstDisp_->show();
            if (!key.isEmpty()) {
                mdlGenericCodes::AddToSymbol(key, *txtSymbol_, *lstDisp_, *cmbProduct_,
                                             static_cast<int16_t>(n));
            }
        } else if (n > 1) {
            mdlGenericCodes::RollInTheList(text, *lstDisp_);
        }
        // Follows the filling because PlaceList goes by the row count and hides a list that came
        // out empty.
        PlaceList();
        if (text.isEmpty()) {
            lstDisp_->hide();
        }
    });
}

void frmPriceGraph::PlaceList() {
    const int count = lstDisp_->ListCount();
    if (count == 0) {
        lstDisp_->hide();
        return;
    }
    // The box sits inside the selector bar while the list is a child of the form, so the position
    // is converted to the form's coordinates.
    const QRect box(txtSymbol_->mapTo(this, QPoint(0, 0)), txtSymbol_->size());
    const int shift = count >= 3 ? forms::Twips::toPx(50) : 0;
    // The height is four times a base that is rounded to pixels first. At 15 twips to the pixel,
    // 300 twips are 20 pixels and the list is 80 high.
    const int height = forms::Twips::toPx(session::IsEdition(Edition::Ulvan) ? 700 : 300) * 4;
    lstDisp_->setGeometry(box.left() + shift, box.bottom() + 1, box.width(), height);
    lstDisp_->setColumnWidth(0, std::min(box.width(), forms::Twips::toPx(3675)));
    // The list lies over controls placed by the layout and would be covered by them otherwise.
    lstDisp_->raise();
}

// Leaves the pick in symbol_ and uniqId_ without touching the symbol box; cmdGetSymbol_Click reads
// both once the search window has closed.
void frmPriceGraph::TakeSearchPick(const QString& product, const QString& symbol,
                                   const QString& uniqueId, const QString& board) {
    cmbProduct_->setText(product);
    symbol_ = symbol;
    uniqId_ = uniqueId;
    lbltxtBoard_->setText(board);
}

void frmPriceGraph::SetBoardCode(const QString& code) {
    lbltxtBoard_->setText(code);
}

// Rows count from 1, so zero or less means nothing is selected, and the list then stays open.
void frmPriceGraph::TakeChoice() {
    const int item = lstDisp_->SelectedItem();
    if (item <= 0) {
        return;
    }
    // The board is read before the symbol is set, because setting the symbol runs
    // txtSymbol_Change, which may refill the list.
    lbltxtBoard_->setText(lstDisp_->SubItemText(item));
    txtSymbol_->setText(lstDisp_->ItemText(item).trimmed());
    // Hiding comes last, since a one-character symbol makes txtSymbol_Change show the list again.
    lstDisp_->hide();
}

void frmPriceGraph::txtSymbol_GotFocus() {
    const QString product = cmbProduct_->Text();
    if (!product.startsWith(QLatin1String("FUT")) && !product.startsWith(QLatin1String("OPT"))) {
        txtSymbol_->selectAll();
        return;
    }
    // The prefix is written once per product choice, so coming back to the box does not wipe out a
    // contract typed after it. KeepSymbol sets the same flag.
    if (flg_) {
        return;
    }
    flg_ = true;
    // The single letter comes first to make txtSymbol_Change load the list, which it does at
    // length one. For product FUTX the box goes from "F" to "FUTX-", and the second text rolls the
    // loaded list.
    txtSymbol_->setText(product.left(1));
    txtSymbol_->setText(product + QLatin1Char('-'));
    txtSymbol_Change();
    txtSymbol_->end(false);
}

// The key is passed by reference: a changed value is what the box receives, and zero swallows the
// key. Small letters become capitals, so 'a' (97) arrives as 'A' (65).
void frmPriceGraph::txtSymbol_KeyPress(int16_t& key) {
    if (key >= 'a' && key <= 'z') {
        key = static_cast<int16_t>(key - 'a' + 'A');
    }
    if (key == 13) {
        if (!lstDisp_->isHidden()) {
            TakeChoice();
        }
        key = 0;
        if (cmdGo_->isEnabled()) {
            cmdGo_->setFocus();
        }
        return;
    }
    // Tab takes the highlighted row but is not zeroed, so it still moves the focus on.
    if (key == 9 && !lstDisp_->isHidden()) {
        TakeChoice();
        return;
    }
    const QString product = cmbProduct_->Text().trimmed();
    // Protects a product prefix that stands alone in the box. From "FUTX-" a backspace may remove
    // the dash, but at "FUTX" the next one is swallowed, as is a key that would overwrite two or
    // more selected characters.
    if (!product.isEmpty() && txtSymbol_->text().trimmed() == product) {
        if (key == 8 || key == 32) {
            key = 0;
        } else if (key == 46) {
            key = 0;
            txtSymbol_->setText(product);
        } else if (txtSymbol_->selectedText().size() >= 2) {
            key = 0;
        } else {
            return;
        }
        txtSymbol_->end(false);
    }
}

void frmPriceGraph::cmdGetSymbol_Click() {
    err::Guard(QStringLiteral("frmPriceGraph.cmdGetSymbol_Click"), [&] {
        // Cleared before the search opens, so that closing it without a pick leaves uniqId_ empty
        // and is told apart from a pick.
        symbol_.clear();
        uniqId_.clear();
        auto& select = forms::FormRegistry::Get<frmInstrumentSelect>();
        select.PrepareCall(name());
        select.setCaption(session::IsEdition(Edition::Ulvan)
                              ? QStringLiteral("Select Symbol for Trades Graph")
                              : QStringLiteral("Select Symbol for Price Graph"));
        prompt::Prompt().showModal(select);
        if (!uniqId_.trimmed().isEmpty()) {
            txtSymbol_->setText(symbol_);
            unique_ = uniqId_.trimmed();
            // Setting the symbol ran txtSymbol_Change, which may have opened the list; it must not
            // stay over the chart.
            lstDisp_->hide();
            cmdGo_Click();
        } else {
            txtSymbol_->setFocus();
        }
    });
}

void frmPriceGraph::KeyPress(int16_t& keyAscii) {
    if (keyAscii == 27) {
        keyAscii = 0;
        // Deferred so that the key event is finished before the form is unloaded.
        QTimer::singleShot(0, this, [this] { unloadForm(); });
    }
}

// No layout moves the open list, so it has to be placed again under the symbol box.
void frmPriceGraph::resizeEvent(QResizeEvent* event) {
    VbForm::resizeEvent(event);
    if (!lstDisp_->isHidden()) {
        PlaceList();
    }
}

void frmPriceGraph::QueryUnload(bool&, forms::UnloadMode) {
    err::Guard(QStringLiteral("frmPriceGraph.Form_QueryUnload"), [&] {
        // When the whole application is quitting the clearing is skipped, but GRPHEND is still
        // sent. reset comes before unique_ is emptied because the pane is cleared by that id.
        if (!forms::FormRegistry::Quitting()) {
            reset();
            uniqId_.clear();
            txtSymbol_->clear();
            unique_.clear();
            label3_->setText(cp::SelectCaption());
        }
        rec::GraphRequestRec end{graphEnd_.data()};
        mdlMainGenericCode::Send(hWnd(), "GRPHEND", &end, sizeof end);
        cmdGo_->setEnabled(true);
    });
}

void frmPriceGraph::Unload(bool&) {
    pane_->ForgetMenu();
}
