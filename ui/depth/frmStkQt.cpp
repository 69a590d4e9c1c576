#include "depth/frmStkQt.h"

#include <QAction>
#include <QCoreApplication>
#include <QCursor>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMdiArea>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <QShowEvent>
#include <QTabBar>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <array>
#include <cmath>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "core/err/Guard.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"
#include "core/forms/VbControls.h"
#include "core/notification/PriceRoad.h"
#include "core/prompt/Prompt.h"
#include "core/refdata/MarketDisplayNames.h"
#include "core/refdata/MasterData.h"
#include "core/refdata/RefText.h"
#include "core/refdata/mdlGenericCodes.h"
#include "core/refdata/mdlLineReader.h"
#include "core/session/SessionState.h"
#include "core/vb/VbError.h"
#include "core/vb/modStrings.h"
#include "depth/DepthServices.h"
#include "depth/DepthSlots.h"
#include "depth/frmMWStkQt.h"
#include "depth/frmNBStkQt.h"
#include "depth/frmQuickWatch.h"
#include "depth/frmStkQtSpread.h"
#include "instruments/DetailsPicker.h"
#include "instruments/SearchGlobals.h"
#include "instruments/frmInstrumentSelect.h"
#include "shell/lists/RefDataLists.h"
#include "shell/modules/BookCalls.h"
#include "shell/modules/DepthCalls.h"
#include "shell/modules/LateBound.h"
#include "shell/modules/MainRoutines.h"
#include "shell/modules/MainState.h"
#include "shell/modules/MainWindowCalls.h"
#include "shell/modules/OrderEntry.h"
#include "shell/modules/Procedures.h"
#include "shell/modules/ThemeCalls.h"
#include "shell/modules/WindowRegistration.h"
#include "shell/modules/mdlMain.h"
#include "widgets/HookModule.h"
#include "widgets/LookAheadList.h"
#include "widgets/grid/DataGrid.h"

namespace {

namespace rec = pelk::records;
namespace P = mdlMainGenericCode::Procedures;
using depth::Level;

// Sizes on the 1024 x 786 design screen; the window scales them to the screen at load.
constexpr int kWidthPx = 488;
constexpr int kGridPx = 112;  // the header and five rows
constexpr int kRowPx = 17;
constexpr int kColumnPx = 80;
constexpr int kNarrowestPx = 20;  // a column narrowed for the vertical bar
constexpr int kDetailPx = 190;
constexpr int kSelectPx = 58;
constexpr int kTabPx = 24;
constexpr int kListPx = 47;  // the look-ahead list, 700 twips

const char* const kFields[] = {"#Buy",    "BuyPrice", "BuyQty",    "#Sell",     "SellPrice",
                               "SellQty", "Depth",    "BuyCumQty", "SellCumQty"};
const char* const kCaptions[] = {"#Buy",     "Buy Price", "Buy Qty",   "#Sell",     "Sell Price",
                                 "Sell Qty", "Depth",     "BuyCumQty", "SellCumQty"};
enum Field {
    kBuyOrders,
    kBuyPrice,
    kBuyQty,
    kSellOrders,
    kSellPrice,
    kSellQty,
    kDepth,
    kBuyCum,
    kSellCum
};

// Holds one statistics value. QLabel asks its parent's layout to re-lay out the whole panel,
// and then the window, for every new text, though a new value seldom changes its size hint;
// the box passes the request on only when the hint did change.
class ValueBox final : public QWidget {
public:
    ValueBox(QLabel* value, QWidget* parent) : QWidget(parent), value_(value) {
        value_->setParent(this);
        setFixedHeight(value_->maximumHeight());
        // The label's style sheet paints all of it: nothing beneath needs painting.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
    QSize sizeHint() const override { return value_->sizeHint(); }
    QSize minimumSizeHint() const override { return value_->minimumSizeHint(); }

protected:
    bool event(QEvent* e) override {
        if (e->type() == QEvent::LayoutRequest) {
            passOnIfChanged();
            return true;
        }
        return QWidget::event(e);
    }
    // A hidden label does not post its requests: catch up when shown.
    void showEvent(QShowEvent* e) override {
        passOnIfChanged();
        QWidget::showEvent(e);
    }
    void resizeEvent(QResizeEvent*) override { value_->setGeometry(rect()); }

private:
    // A number's box depends only on the width of its one line of text: when that is the width
    // last measured, in the same font, the label's costlier size hints need not be asked.
    static constexpr char16_t kNumberChars[] = u"0123456789.,-:";
    static bool PlainNumber(const QString& text) {
        for (const QChar c : text) {
            if (std::u16string_view(kNumberChars).find(c.unicode()) == std::u16string_view::npos) {
                return false;
            }
        }
        return true;
    }
    // The advances of a number's characters in a font and the kerning of each pair of them, in
    // 64ths of a pixel; none when longer texts do not add up so, and a text must be laid out to
    // be measured.
    static constexpr size_t kChars = std::size(kNumberChars) - 1;
    struct NumberAdvances {
        QFont font;
        struct Table {
            std::array<int, kChars> each;
            std::array<std::array<int, kChars>, kChars> pair;
        };
        std::optional<Table> table;
    };
    static size_t CharAt(QChar c) { return std::u16string_view(kNumberChars).find(c.unicode()); }
    static int Width(const NumberAdvances::Table& t, const QString& text) {
        int sum = 0;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const size_t c = CharAt(text[i]);
            sum += t.each[c] + (i > 0 ? t.pair[CharAt(text[i - 1])][c] : 0);
        }
        return sum;
    }
    static const NumberAdvances& AdvancesFor(const QFont& font) {
        static std::vector<NumberAdvances> fonts;
        for (const NumberAdvances& a : fonts) {
            if (a.font == font) {
                return a;
            }
        }
        const QFontMetricsF metrics(font);
        const auto width = [&](const QString& text) {
            return static_cast<int>(std::lround(metrics.horizontalAdvance(text) * 64));
        };
        NumberAdvances::Table t{};
        for (size_t i = 0; i < kChars; ++i) {
            t.each[i] = width(QString(QChar(kNumberChars[i])));
        }
        for (size_t i = 0; i < kChars; ++i) {
            for (size_t j = 0; j < kChars; ++j) {
                t.pair[i][j] = width(QString(QChar(kNumberChars[i])) + QChar(kNumberChars[j])) -
                               t.each[i] - t.each[j];
            }
        }
        bool adds = true;
        for (const char16_t* sample : {u"111", u"1,11,111.11", u"-11:11:11", u"0.1-1,7.4"}) {
            const QString text = QString::fromUtf16(sample);
            adds = adds && Width(t, text) == width(text);
        }
        fonts.push_back({font, adds ? std::optional(t) : std::nullopt});
        return fonts.back();
    }
    // The width of a plain number's text, measured without laying it out where the font allows.
    int numberWidth(const QString& text) const {
        const NumberAdvances& a = AdvancesFor(value_->font());
        return a.table ? Width(*a.table, text) : value_->fontMetrics().horizontalAdvance(text);
    }
    void passOnIfChanged() {
        const QString& text = value_->text();
        const bool plain = PlainNumber(text);
        const int advance = plain ? numberWidth(text) : -1;
        if (plain && measured_ && advance == advance_ && value_->font() == font_) {
            return;
        }
        const QSize hint = value_->sizeHint();
        const QSize least = value_->minimumSizeHint();
        advance_ = advance;
        font_ = value_->font();
        measured_ = plain;
        if (hint != hint_ || least != least_) {
            hint_ = hint;
            least_ = least;
            updateGeometry();
        }
    }

    QLabel* value_;
    QSize hint_, least_;
    QFont font_;
    int advance_ = -1;
    bool measured_ = false;  // advance_ and font_ belong to the hints
};

// The statistics: value label, title.
const std::pair<const char*, const char*> kStats[] = {
    {"tbq", "Tot. Buy Qty"},
    {"tsq", "Tot. Sell Qty"},
    {"ltp", "Last Trd.Price"},
    {"ltq", "Last Trd.Qty"},
    {"ltt", "Last Trd.Time"},
    {"op", "Open Price"},
    {"hp", "High Price"},
    {"lp", "Low Price"},
    {"cp", "PCP"},
    {"atp", "Avg.Trd.Price"},
    {"H52", "52 Week High"},
    {"L52", "52 Week Low"},
    {"CH", "Circuit High"},
    {"CL", "Circuit Low"},
    {"Vol", "Volume"},
    {"Net", "NetChange*"},
    {"Netper", "NetChange %"},
    {"lblMarketPE", "Market P/E"},
    {"lblNoOfTrades", "No of Trades"},
    {"lblTotNoOfTrades", "Tot. No of Trades"},
    {"lblBuyOrdVWAP", "Buy Ord. VWAP"},
    {"lblSellOrdvWAP", "Sell Ord. VWAP"},
    {"lblFaceValue", "Face Value"},
    {"lblMarketLot", "Market Lot"},
    {"lblTickPrice", "Tick Price"},
};
// Bold unless the order-entry default "Market Depth Split" is on.
const char* const kBoldable[] = {"hp",  "op", "H52", "CH",  "Vol", "lp",  "cp",
                                 "L52", "CL", "ltt", "ltp", "atp", "Net", "Netper"};

struct Kind {
    depth::DepthSlots<frmStkQt> table{frmStkQt::kMaxWindows};
    int16_t menuWindow = 0;
    bool skipTabClick = false;
    bool bulkTabAdd = false;
    QString lastSymbol, lastExchange, lastSeries;
    qint64 drawIntervalMs = 100;
};

Kind& K() {
    static Kind kind;
    return kind;
}

int Edition() {
    return session::Session().Edition;
}

// The session's table of depth handles follows the slots (GetCurrentDepthNo reads it).
void SyncHandles() {
    auto& handles = session::Session().DepthWindowHandles;
    handles.ReDim(0, frmStkQt::kMaxWindows - 1);
    for (int i = 0; i < frmStkQt::kMaxWindows; ++i) {
        handles(i) = K().table.HandleAt(i);
    }
}

// The road calls the handler while any depth window is open; pausing is the windows' own.
void SyncRoad() {
    session::Flags().StkQtOpen = K().table.Count() > 0;
}

// The row of the Rix and Vey equity masters holding the unique symbol, -1 when none.
int RixRow(const QString& uniqueSymbol) {
    const auto& t = refdata::Master().RixVeyEquityMaster;
    const refdata::Arg key(uniqueSymbol.trimmed());
    return t.First(refdata::ix::kEqUniqueId, key, [&](int row) {
        return t.Text(row, refdata::EquityCol::UniqueId).trimmed() == uniqueSymbol.trimmed();
    });
}

QString RixSecurityName(const QString& uniqueSymbol) {
    const int row = RixRow(uniqueSymbol);
    return row >= 0 ? refdata::Master()
                          .RixVeyEquityMaster.Text(row, refdata::EquityCol::SecurityName)
                          .trimmed()
                    : QString();
}

QString InstrumentCode(const QString& product) {
    return product.trimmed() == QLatin1String("EQUITY") ? QStringLiteral("ES")
                                                        : QStringLiteral("FX");
}

// The unique symbol of the strip's instrument, looked up in the market the exchange box names:
// the strip lists every enabled market, so each of them is accepted (the Rix market by its
// board as well).
QString StripUniqueSymbol(const QString& symbol, const QString& exchangeText,
                          const QString& product, const QString& series, const QString& board) {
    const QString code = mdlGenericCodes::GetExchangeCodeByDisplayName(exchangeText.trimmed());
    if (code == QLatin1String("Rix")) {
        return mdlLineReader::GetRixUniqueSymbol(symbol.trimmed(), code, InstrumentCode(product),
                                                 series, board);
    }
    if (code.isEmpty()) {
        return {};
    }
    return mdlLineReader::GetInstrumentUniqueID(symbol.trimmed(), code, InstrumentCode(product),
                                                series.trimmed().toUpper(), {});
}

QString LayoutFile() {
    return session::ConfigFilePath(QStringLiteral("MktDepth"));
}

double Number(const QString& text) {
    bool ok = false;
    const double v = QLocale().toDouble(text.trimmed(), &ok);
    return ok ? v : QLocale::c().toDouble(text.trimmed());
}

// The quantities of levels 0 to d, a non-number counting 0.
int32_t Cumulative(const QStringList& list, int d) {
    int32_t sum = 0;
    for (int i = 0; i <= d && i < list.size(); ++i) {
        sum = static_cast<int32_t>(std::nearbyint(sum + Number(list[i])));
    }
    return sum;
}

void HandOver(const QString& window) {
    forms::FormBase* form = mdlMainGenericCode::Window(window);
    if (auto* ticket = dynamic_cast<mdlMain::OrderTicket*>(form)) {
        mdlMain::ApplyOrderEntryDefaults(*ticket);
    }
}

// The tab strip's mouse presses, before the strip changes its selection.
class PressFilter : public QObject {
public:
    PressFilter(QObject* parent, std::function<void(int)> pressed)
        : QObject(parent), pressed_(std::move(pressed)) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::MouseButtonPress) {
            const auto* e = static_cast<QMouseEvent*>(event);
            pressed_(e->button() == Qt::RightButton ? 2 : e->button() == Qt::MiddleButton ? 4 : 1);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void(int)> pressed_;
};

// The depth windows of each kind opened for another area; the count argument is one the
// openers ignore.
class DepthOpeners final : public modules::DepthCalls {
public:
    bool OpenMarketDepth(const modules::DepthOpening& o) override {
        QString board = o.board;
        frmStkQt::GETSYMBOLCODE(o.symbol, o.uniqueSymbol, 0, o.exchange, o.series, o.product,
                                board);
        return true;
    }
    bool OpenSplitDepth(const modules::DepthOpening& o) override {
        QString board = o.board;
        frmMWStkQt::GETSYMBOLCODE(o.symbol, o.uniqueSymbol, o.exchange, o.series, o.product, board);
        return true;
    }
    bool OpenSpreadDepth(const modules::DepthOpening& o) override {
        frmStkQtSpread::GETSYMBOLCODE(o.symbol, o.uniqueSymbol, 0, o.exchange, o.series, o.product);
        return true;
    }
    // The two-exchange window takes the series where the others take the product.
    bool OpenTwoExchangeDepth(const modules::DepthOpening& o) override {
        frmNBStkQt::GETSYMBOLCODE(o.symbol, o.uniqueSymbol, 0, o.exchange, o.series);
        return true;
    }
};

[[maybe_unused]] const bool kRegistered =
    modules::RegisterWindow<frmStkQt>(
        QStringLiteral("frmStkQt"),
        []() -> forms::FormBase* {
            // By name the program reaches the depth window last made current, else a new one.
            // (A window of the split layout answers to its own name.)
            const auto own = [](frmStkQt* w) { return w != nullptr && w->name() == "frmStkQt"; };
            if (frmStkQt* w = frmStkQt::Window(mdlMainGenericCode::State().CurrentDepthWindow);
                own(w)) {
                return w;
            }
            for (int i = 0; i < frmStkQt::kMaxWindows; ++i) {
                if (frmStkQt* w = frmStkQt::Window(i); own(w)) {
                    return w;
                }
            }
            // A window without an instrument yet: the user picks one with Go.
            QString board;
            return frmStkQt::GETSYMBOLCODE(QString(), QString(), 0, QString(), QString(), QString(),
                                           board);
        })
        .prices(notification::PriceWindow::Depth, [](intptr_t id) { frmStkQt::CallResponse(id); })
        .calls<modules::DepthCalls, DepthOpeners>()
        .procedure(QStringLiteral("frmStkQt.MarketDepth_OrderEntry"),
                   P::Procedure([](const QVariantList& a) {
                       const auto tag = static_cast<int16_t>(a.value(1).toInt());
                       if (frmStkQt* w = frmStkQt::Window(tag)) {
                           w->MarketDepth_OrderEntry(a.value(0).toString(), tag,
                                                     a.value(2).toBool());
                       }
                       return QVariant();
                   }));

}  // namespace

// ---- class level ----

frmStkQt* frmStkQt::Window(int slot) {
    return K().table.At(slot);
}

int frmStkQt::DepthWindowCount() {
    return K().table.Count();
}

frmStkQt* frmStkQt::FindByDepthName(const QString& uniqueSymbol) {
    frmStkQt* found = nullptr;
    K().table.ForEach([&](frmStkQt& w) {
        if (found == nullptr && w.DepthName() == uniqueSymbol) {
            found = &w;
        }
    });
    return found;
}

bool frmStkQt::DepthWindowsLive() {
    return K().table.live;
}

int16_t frmStkQt::MenuDepthWindow() {
    return K().menuWindow;
}

bool& frmStkQt::SkipTabClick() {
    return K().skipTabClick;
}

bool& frmStkQt::BulkTabAdd() {
    return K().bulkTabAdd;
}

void frmStkQt::ResetForTests() {
    for (int i = 0; i < kMaxWindows; ++i) {
        if (frmStkQt* w = Window(i)) {
            w->closing_ = true;
            w->unloadForm(forms::UnloadMode::Code);
        }
    }
    K() = Kind{};
    SyncHandles();
    SyncRoad();
}

void frmStkQt::SetLive(bool live) {
    const bool was = K().table.live;
    K().table.live = live;
    if (live && !was) {
        // What the windows kept while paused is drawn now.
        K().table.ForEach([](frmStkQt& w) {
            if (w.pending_) {
                w.draw();
            }
        });
    }
}

frmStkQt& frmStkQt::Numbered(int instance) {
    return forms::FormRegistry::Instance<frmStkQt>(instance);
}

frmStkQt* frmStkQt::GETSYMBOLCODE(const QString& isymbol, const QString& iusymbol,
                                  int32_t /*statCount*/, const QString& exch, const QString& series,
                                  const QString& product, QString& board, frmStkQt& (*make)(int)) {
    frmStkQt* opened = nullptr;
    err::Guard(QStringLiteral("frmStkQt.GETSYMBOLCODE::%1,%2")
                   .arg(DepthWindowCount())
                   .arg(kMaxWindows - 1),
               [&] {
                   const int slot = K().table.FreeSlot();
                   if (slot < 0) {
                       return;
                   }
                   frmStkQt& w = make(slot + 1);
                   w.slot_ = slot;
                   w.setTag(QString::number(slot));
                   w.ensureLoaded();
                   K().table.Take(slot, &w, w.hWnd());
                   SyncHandles();
                   SyncRoad();
                   modStrings::AddWindowName(QString::number(w.hWnd()));
                   if (QFileInfo::exists(LayoutFile()) &&
                       w.grid_->loadLayout(LayoutFile()) == grid::LayoutResult::Loaded &&
                       w.grid_->columnByField(QStringLiteral("Depth")) >= 0) {
                       w.grid_->table().setKeyField(QStringLiteral("Depth"));
                   } else {
                       w.prepareMemoryData();
                   }
                   w.cmbExchange_->setText(exch.trimmed().toUpper());
                   w.cmbProduct_->setText(product.trimmed().toUpper());
                   w.curVal_ = product.trimmed().toUpper();
                   if (board.trimmed().isEmpty()) {
                       board = mdlGenericCodes::GetBoardName(
                           mdlGenericCodes::GetRixBoardByUniqueID(iusymbol));
                   }
                   const QString boardCode =
                       board.trimmed().isEmpty() ? QString() : mdlGenericCodes::GetBoardCode(board);
                   if (!boardCode.isEmpty()) {
                       w.lblBoard_->setText(boardCode);
                   }
                   K().lastSymbol = isymbol;
                   K().lastExchange = exch;
                   K().lastSeries = series;
                   const QString type =
                       series.trimmed().isEmpty() ? isymbol.left(6) : QStringLiteral("EQUITY");
                   if (!isymbol.isEmpty()) {
                       w.setCaptionFor(exch, type, isymbol, iusymbol);
                   }
                   w.uniqueId_ = iusymbol;
                   w.depthName_ = iusymbol;
                   w.txtSymbol_->setText(isymbol);
                   if (!isymbol.isEmpty()) {
                       const QSignalBlocker block(w.tabs_);
                       const int tab = w.tabs_->addTab(depth::EscapeAmpersands(isymbol));
                       w.tabs_->setTabData(tab, w.lbltxtBoard());
                       w.shownTab_ = w.tabs_->tabText(tab) + QLatin1Char('|') + w.lbltxtBoard();
                   }
                   if (!iusymbol.trimmed().isEmpty()) {
                       w.request(0);
                   }
                   w.Show();
                   w.isSplit_Click();
                   w.placeAtBottomRight();
                   opened = &w;
               });
    return opened;
}

void frmStkQt::CallResponse(intptr_t id) {
    err::Guard(QStringLiteral("frmMarketDepth.CallResponse"), [&] {
        if (frmStkQt* w = K().table.ByHandle(static_cast<int32_t>(id))) {
            w->drain();
        }
    });
}

// ---- each window ----

frmStkQt::frmStkQt() : frmStkQt(QStringLiteral("frmStkQt")) {}

frmStkQt::frmStkQt(const QString& formName) : VbForm(formName) {
    setMdiChild(true);
    setHideOnClose(false);
    setCaption(QStringLiteral("Market Depth - "));
    buildControls();
    drawTimer_.setSingleShot(true);
    connect(&drawTimer_, &QTimer::timeout, this, [this] {
        if (pending_ && K().table.live) {
            draw();
        }
    });
}

frmStkQt::~frmStkQt() {
    if (slot_ >= 0 && K().table.At(slot_) == this) {
        K().table.Free(slot_);
        SyncHandles();
        SyncRoad();
    }
}

void frmStkQt::setCurrThemeName(const QString& theme) {
    themeName_ = theme;
    applyTheme();
}

void frmStkQt::applyTheme() {
    // The theme's 12-point cells and 8-point header are the design screen's: they follow the
    // window's scale as the rest of its text does.
    modules::SetScaledGridColours(*grid_, themeName_, std::min(scaleX_, scaleY_));
    fitGrid();  // the header's height follows its font
}

int frmStkQt::ScaledX(int px) const {
    return static_cast<int>(std::nearbyint(px * scaleX_));
}

int frmStkQt::ScaledY(int px) const {
    return static_cast<int>(std::nearbyint(px * scaleY_));
}

bool frmStkQt::LayoutChanged() const {
    return grid_->LayoutChanged;
}

void frmStkQt::setLayoutChanged(bool changed) {
    grid_->LayoutChanged = changed;
}

QLabel* frmStkQt::statLabel(const char* name) const {
    QPointer<QLabel>& kept = labels_[name];
    if (kept.isNull()) {
        kept = findChild<QLabel*>(QString::fromLatin1(name));
    }
    return kept.data();
}

QString frmStkQt::LabelText(const char* name) const {
    const QLabel* l = statLabel(name);
    return l != nullptr ? l->text() : QString();
}

bool frmStkQt::DetailShown() const {
    return !detail_->isHidden();
}

bool frmStkQt::UpShown() const {
    return !up_->isHidden();
}

bool frmStkQt::DownShown() const {
    return !down_->isHidden();
}

QString frmStkQt::isLevelCaption() const {
    return isLevel_->text();
}

QString frmStkQt::lbltxtBoard() const {
    return lblBoard_->text();
}

// ---- The symbol strip ----

void frmStkQt::PopulateEnums() {
    err::Guard(QStringLiteral("frmStkQt.PopulateEnums"), [&] {
        mdlGenericCodes::AddExch(*cmbExchange_);
        if (cmbExchange_->ListCount() > 0) {
            cmbExchange_->setListIndex(0);  // its Click fills the products
        }
    });
}

void frmStkQt::setSymbolText(const QString& text) {
    txtSymbol_->setText(text);
}

void frmStkQt::takeListEntry(bool board) {
    const int item = list_->SelectedItem();
    if (item > 0) {
        if (board) {
            lblBoard_->setText(list_->SubItemText(item));
        }
        setSymbolText(list_->ItemText(item).trimmed());
    }
    list_->hide();
}

void frmStkQt::placeList() {
    if (list_->ListCount() == 0) {
        list_->hide();
        return;
    }
    // Under the box, as wide as it, 700 twips high; above it when the window ends first (the
    // strip runs along the bottom of the window).
    const int listPx = ScaledY(kListPx);
    const QRect box(txtSymbol_->mapTo(this, QPoint(0, 0)), txtSymbol_->size());
    const int top = box.bottom() - 3 + listPx <= height() ? box.bottom() - 3 : box.top() - listPx;
    list_->setGeometry(box.left(), top, box.width(), listPx);
    list_->setColumnWidth(0, box.width() - 22);  // no horizontal scroll bar beside the vertical
    list_->raise();
}

void frmStkQt::txtSymbol_Change() {
    err::Guard(QStringLiteral("frmStkQt.txtSymbol_Change"), [&] {
        const QString text = txtSymbol_->text();
        const int n = static_cast<int>(text.trimmed().size());
        QString key;
        if (n == 1) {
            // The first character builds the candidates; the later ones move in them.
            key = frmQuickWatch::ListName(cmbExchange_->Text().trimmed(),
                                          cmbProduct_->Text().trimmed());
            list_->show();
        } else if (n > 1) {
            mdlGenericCodes::RollInTheList(text, *list_);
        }
        if (!key.isEmpty()) {
            mdlGenericCodes::AddToSymbol(key, *txtSymbol_, *list_, *cmbProduct_,
                                         static_cast<int16_t>(n));
        }
        placeList();
        if (text.isEmpty()) {
            list_->hide();
        }
    });
}

void frmStkQt::txtSymbol_GotFocus() {
    K().menuWindow = static_cast<int16_t>(slot_);
    const QString product = cmbProduct_->Text().trimmed();
    if (txtSymbol_->text().left(6) == product.left(6) && !product.isEmpty()) {
        txtSymbol_->end(false);
        return;
    }
    if (product.startsWith(QLatin1String("FUT")) || product.startsWith(QLatin1String("OPT"))) {
        // The product's first letter lists its contracts; the product and a dash then
        // highlight the first of them.
        setSymbolText(product.left(1));
        setSymbolText(product + QLatin1Char('-'));
        txtSymbol_->end(false);
    } else {
        txtSymbol_->selectAll();
    }
}

void frmStkQt::txtSymbol_KeyDown(int16_t& key) {
    err::Guard(QStringLiteral("frmStkQt. "), [&] {
        K().menuWindow = static_cast<int16_t>(slot_);
        if (key == 40) {
            if (list_->isVisible()) {
                list_->setFocus();
            }
            key = 0;
        }
    });
}

void frmStkQt::txtSymbol_KeyPress(int16_t& key) {
    err::Guard(QStringLiteral("frmStkQt.txtSymbol_KeyPress"), [&] {
        if (key == 13) {
            key = 0;
            if (list_->isVisible()) {
                takeListEntry(true);
            }
            if (cmdDepth_->isEnabled()) {
                cmdDepth_->setFocus();
            }
            list_->hide();
            cmdDepth_Click();
            return;
        }
        const QString product = cmbProduct_->Text().trimmed();
        if (product.isEmpty() || txtSymbol_->text().trimmed() != product) {
            return;
        }
        // The box holds the bare product: it is not edited away.
        if (key == 8 || key == 32) {
            key = 0;
        } else if (key == 46) {
            setSymbolText(product);
            key = 0;
        } else if (txtSymbol_->selectedText().size() > 1) {
            key = 0;
        } else {
            return;
        }
        txtSymbol_->end(false);
    });
}

void frmStkQt::buildControls() {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(1, 1, 1, 0);
    column->setSpacing(0);

    grid_ = new grid::DataGrid(this);
    grid_->setObjectName(QStringLiteral("grdThis"));
    column->addWidget(grid_, 1);
    // More levels than the grid's height bring the vertical bar: the last shown column gives
    // up the bar's width, so that "Sell Qty" is not cut under it.
    connect(grid_->view()->verticalScrollBar(), &QScrollBar::rangeChanged, this,
            [this] { fitColumns(); });
    // A grid that grew or shrank with the window (scaled at load, say) has other room for them.
    grid_->view()->installEventFilter(this);

    detail_ = new QFrame(this);
    detail_->setObjectName(QStringLiteral("fraDetailSection"));
    detail_->setFrameShape(QFrame::StyledPanel);
    detail_->setFixedHeight(kDetailPx);
    auto* stats = new QGridLayout(detail_);
    stats->setContentsMargins(4, 2, 4, 2);
    stats->setHorizontalSpacing(6);
    stats->setVerticalSpacing(1);
    QFont small(QStringLiteral("Arial"), 8);
    int i = 0;
    for (const auto& [name, title] : kStats) {
        auto* caption = new QLabel(QString::fromLatin1(title), detail_);
        caption->setFont(small);
        auto* value = new QLabel(QStringLiteral("0"), detail_);
        value->setObjectName(QString::fromLatin1(name));
        value->setFont(small);
        value->setFixedHeight(18);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        value->setAutoFillBackground(true);
        value->setStyleSheet(QStringLiteral("background: white; border: 1px solid #b0b0b0;"));
        const int row = i % 9;
        const int col = (i / 9) * 2;
        stats->addWidget(caption, row, col);
        stats->addWidget(new ValueBox(value, detail_), row, col + 1);
        ++i;
    }
    up_ = new QLabel(QStringLiteral("\u25B2"), detail_);
    up_->setObjectName(QStringLiteral("Image1"));
    up_->setStyleSheet(QStringLiteral("color: #0040ff;"));
    down_ = new QLabel(QStringLiteral("\u25BC"), detail_);
    down_->setObjectName(QStringLiteral("Image2"));
    down_->setStyleSheet(QStringLiteral("color: #d00000;"));
    // In points, so that the marks scale with the window's other text.
    QFont markFont(QStringLiteral("Arial"));
    markFont.setPointSizeF(10.5);
    up_->setFont(markFont);
    down_->setFont(markFont);
    up_->hide();
    down_->hide();
    cmdPrint_ = new QPushButton(QStringLiteral("Print"), detail_);
    cmdPrint_->setObjectName(QStringLiteral("cmdprint"));
    auto* marks = new QHBoxLayout();
    marks->addWidget(up_);
    marks->addWidget(down_);
    marks->addStretch();
    marks->addWidget(cmdPrint_);
    stats->addLayout(marks, 7, 4, 2, 2);
    column->addWidget(detail_);
    detail_->hide();

    select_ = new QFrame(this);
    select_->setObjectName(QStringLiteral("fraSymbolSelec"));
    select_->setFixedHeight(kSelectPx);
    auto* sel = new QGridLayout(select_);
    sel->setContentsMargins(4, 2, 4, 2);
    sel->setHorizontalSpacing(4);
    sel->setVerticalSpacing(1);
    cmbExchange_ = new forms::VbComboBox(select_);
    cmbExchange_->setObjectName(QStringLiteral("cmbexcode"));
    cmbExchange_->setEditable(true);
    cmbProduct_ = new forms::VbComboBox(select_);
    cmbProduct_->setObjectName(QStringLiteral("cmbProduct"));
    cmbProduct_->setEditable(true);
    txtSymbol_ = new QLineEdit(select_);
    txtSymbol_->setObjectName(QStringLiteral("txtSymbol"));
    cmdGetSymbol_ = new QPushButton(QStringLiteral("..."), select_);
    cmdGetSymbol_->setObjectName(QStringLiteral("cmdGetSymbol"));
    cmdGetSymbol_->setFixedWidth(24);
    cmdDepth_ = new QPushButton(QStringLiteral("Go"), select_);
    cmdDepth_->setObjectName(QStringLiteral("cmdDepth"));
    cmdDepth_->setFixedWidth(34);
    isSplit_ = new QPushButton(QStringLiteral("\u25BC"), select_);
    isSplit_->setObjectName(QStringLiteral("isSplit"));
    isSplit_->setFixedWidth(24);
    isLevel_ = new QPushButton(QStringLiteral("TOP 5"), select_);
    isLevel_->setObjectName(QStringLiteral("isLevel"));
    isLevel_->setFixedWidth(50);
    lblBoard_ = new QLabel(QStringLiteral("NR"), select_);
    lblBoard_->setObjectName(QStringLiteral("lbltxtBoard"));
    lblWSIndex_ = new QLabel(QStringLiteral("1"), select_);
    lblWSIndex_->setObjectName(QStringLiteral("lblWSIndex"));
    sel->addWidget(new QLabel(QStringLiteral("Exchange"), select_), 0, 0);
    sel->addWidget(new QLabel(QStringLiteral("Product"), select_), 0, 1);
    sel->addWidget(new QLabel(QStringLiteral("Symbol"), select_), 0, 2);
    sel->addWidget(lblBoard_, 0, 5);
    sel->addWidget(lblWSIndex_, 0, 6);
    sel->addWidget(cmbExchange_, 1, 0);
    sel->addWidget(cmbProduct_, 1, 1);
    sel->addWidget(txtSymbol_, 1, 2);
    sel->addWidget(cmdGetSymbol_, 1, 3);
    sel->addWidget(cmdDepth_, 1, 4);
    sel->addWidget(isSplit_, 1, 5);
    sel->addWidget(isLevel_, 1, 6);
    sel->setColumnStretch(2, 1);
    column->addWidget(select_);

    tabs_ = new QTabBar(this);
    tabs_->setObjectName(QStringLiteral("tabStkQt"));
    tabs_->setFixedHeight(kTabPx);
    tabs_->setExpanding(false);
    tabs_->setUsesScrollButtons(true);
    column->addWidget(tabs_);

    connect(cmdDepth_, &QPushButton::clicked, this, [this] { cmdDepth_Click(); });
    connect(isSplit_, &QPushButton::clicked, this, [this] { isSplit_Click(); });
    connect(isLevel_, &QPushButton::clicked, this, [this] { isLevel_Click(); });
    connect(cmdPrint_, &QPushButton::clicked, this,
            [this] { mdlMain::ShowGridPrintPreview(*grid_); });
    connect(cmdGetSymbol_, &QPushButton::clicked, this, [this] {
        err::Guard(QStringLiteral("frmStkQt.cmdGetSymbol_Click"), [this] { cmdGetSymbol_Click(); });
    });
    connect(txtSymbol_, &QLineEdit::textEdited, this, [this](const QString& text) {
        if (text != text.toUpper()) {
            const int caret = txtSymbol_->cursorPosition();
            txtSymbol_->setText(text.toUpper());
            txtSymbol_->setCursorPosition(caret);
        }
    });
    list_ = new widgets::LookAheadList(this);
    list_->setObjectName(QStringLiteral("lstDisp"));
    list_->setColumns(1);
    list_->hide();
    connect(txtSymbol_, &QLineEdit::textChanged, this, [this] { txtSymbol_Change(); });
    onGotFocus(txtSymbol_, [this] { txtSymbol_GotFocus(); });
    onKeyDown(txtSymbol_, [this](int16_t& key, int16_t) { txtSymbol_KeyDown(key); });
    onKeyPress(txtSymbol_, [this](int16_t& key) { txtSymbol_KeyPress(key); });
    cmbExchange_->onClick([this] {
        err::Guard(QStringLiteral("frmStkQt.cmbexcode_Click"),
                   [&] { mdlGenericCodes::AddProduct(*cmbProduct_, *cmbExchange_); });
    });
    cmbProduct_->onClick([this] { txtSymbol_->clear(); });
    onKeyPress(cmbExchange_, [this](int16_t& key) {
        if (key == 13) {
            cmbProduct_->setFocus();
        }
    });
    onKeyPress(cmbProduct_, [this](int16_t& key) {
        if (key == 13) {
            txtSymbol_->setFocus();
        }
    });
    for (QWidget* combo :
         {static_cast<QWidget*>(cmbExchange_), static_cast<QWidget*>(cmbProduct_)}) {
        onGotFocus(combo, [this] {
            if (list_->isVisible()) {
                if (list_->SelectedItem() > 0) {
                    setSymbolText(list_->ItemText(list_->SelectedItem()).trimmed());
                }
                list_->hide();
            }
        });
    }
    list_->events.DblClick = [this] {
        err::Guard(QStringLiteral("frmStkQt.lstDisp_DblClick"), [&] {
            takeListEntry(true);
            cmdDepth_->setFocus();
        });
    };
    list_->events.KeyPress = [this](int16_t& key) {
        err::Guard(QStringLiteral("frmStkQt.lstDisp_KeyPress"), [&] {
            if (key != 13) {
                return;
            }
            key = 0;
            takeListEntry(true);
            if (cmdDepth_->isEnabled()) {
                cmdDepth_->setFocus();
            }
            cmdDepth_Click();
        });
    };
    list_->events.LostFocus = [this] {
        err::Guard(QStringLiteral("frmStkQt.lstDisp_LostFocus"), [&] {
            if (list_->isHidden()) {
                return;
            }
            takeListEntry(true);
            if (cmdDepth_->isEnabled()) {
                cmdDepth_->setFocus();
            }
        });
    };
    connect(tabs_, &QTabBar::currentChanged, this, [this](int) { tabStkQt_Click(); });
    tabs_->installEventFilter(
        new PressFilter(tabs_, [this](int button) { tabStkQt_MouseDown(button); }));
    onKeyPress(tabs_, [this](int16_t& key) { grdThis_KeyPress(key); });
    onKeyDown(tabs_, [this](int16_t& key, int16_t) {
        if (key == 38 || key == 40) {
            grid_->setFocus();
        }
    });

    grid_->events.OnKeyPress = [this](int16_t& key) { grdThis_KeyPress(key); };
    grid_->events.OnClick = [this] { K().menuWindow = static_cast<int16_t>(slot_); };
    grid_->events.OnDblClick = [this] { grdThis_DblClickAt(mouse_); };
    grid_->events.OnMouseUp = [this](int button, int, int x, int y) {
        mouse_ = QPoint(x, y);
        mdlMainGenericCode::State().CurrentDepthWindow = static_cast<int16_t>(slot_);
        const int row = grid_->rowAt(mouse_);
        if (row >= 0) {
            grid_->setFocusedRow(row);
        }
        if (button == 2) {
            popupMenu(QCursor::pos());
        }
    };
    grid_->events.OnShowCellTip = [this](int tableRow, int column, bool& cancel) {
        const QString tip = CellTip(tableRow, column);
        grid_->view()->setToolTip(tip);
        if (tip.isEmpty()) {
            cancel = true;
        }
    };
}

int frmStkQt::WidthPx() const {
    return ScaledX(kWidthPx);
}

int frmStkQt::DetailBelowPx() const {
    return detail_->maximumHeight();
}

int frmStkQt::GridPx() const {
    // The header and five whole rows, with no band of empty grid under them.
    const QTableView* v = grid_->view();
    const int rows = 5 * v->verticalHeader()->defaultSectionSize();
    return std::max(ScaledY(kGridPx) / 2,
                    v->horizontalHeader()->sizeHint().height() + rows + 2 * v->frameWidth());
}

int frmStkQt::StripsPx() const {
    // With the window's own margins above and below its column, so that the grid keeps its
    // height whole from one fold of the statistics to the next.
    const QMargins margins = layout()->contentsMargins();
    return select_->maximumHeight() + tabs_->maximumHeight() + margins.top() + margins.bottom();
}

void frmStkQt::Load() {
    K().table.live = true;
    // Laid out for the design screen, then scaled with its controls, fonts and grid rows.
    setFixedWidth(kWidthPx);
    resize(kWidthPx, kGridPx + kSelectPx + kTabPx + 2);
    grid::GridAppearance a = grid_->appearance();
    a.scrollBars = allLevelsView() ? 2 : 0;
    a.rowHeight = kRowPx;
    grid_->setAppearance(a);
    forms::ScaleFormToScreen(*this);
    scaleX_ = forms::ScaleRatioX();
    scaleY_ = forms::ScaleRatioY();
    minHeight_ = height();
    const bool split = mdlMain::OrderEntryDefaults().DepthSplit != 0;
    for (const char* name : kBoldable) {
        if (QLabel* l = statLabel(name)) {
            QFont f = l->font();
            f.setBold(!split);
            l->setFont(f);
        }
    }
    fitColumns();
    isLevel_->setVisible(Edition() == 3 || Edition() == 4);
    fitGrid();
    if (Edition() == 4) {
        cmbExchange_->setEnabled(false);
        cmbProduct_->setEnabled(false);
    }
    PopulateEnums();
    mdlMainGenericCode::Log(QStringLiteral("F6 Form Load 0"));
}

void frmStkQt::prepareMemoryData() {
    err::Guard(QStringLiteral("frmStkQt.preparememorydata"), [&] {
        grid_->clearColumns();
        grid::MemTable& t = grid_->table();
        t.close();
        t.clearFields();
        for (int i = 0; i < 9; ++i) {
            grid::GridColumn c;
            c.name = c.fieldName = QString::fromLatin1(kFields[i]);
            c.caption = QString::fromLatin1(kCaptions[i]);
            c.width = ScaledX(kColumnPx);
            c.alignment = Qt::AlignRight | Qt::AlignVCenter;
            c.headerAlignment = Qt::AlignCenter;
            c.disableSorting = true;
            c.visible = i < kDepth;
            c.textColour = QColor(0, 0, 192);
            grid_->addColumn(c);
            t.addField(c.fieldName, grid::FieldKind::Text,
                       i == kBuyOrders || i == kSellOrders ? 20 : 50);
        }
        t.open();
        t.setKeyField(QStringLiteral("Depth"));
        if (Edition() != 3) {
            setRowCount(5);
        }
        if (Edition() == 3) {
            grid::GridAppearance a = grid_->appearance();
            a.scrollBars = 2;
            grid_->setAppearance(a);
        }
        applyTheme();
        narrowed_ = {};  // the columns are new
        fitColumns();
    });
}

void frmStkQt::Activate() {
    lblWSIndex_->setText(QString::number(mdlMainGenericCode::State().CurrentWorkSpace));
    isShown_ = true;
    mdlMainGenericCode::State().CurrentDepthWindow = static_cast<int16_t>(slot_);
    K().menuWindow = static_cast<int16_t>(slot_);
    SetLive(true);
}

void frmStkQt::KeyPress(int16_t& keyAscii) {
    if (keyAscii == 27) {
        keyAscii = 0;
        detail_->hide();
        unloadForm(forms::UnloadMode::Code);
    }
}

bool frmStkQt::eventFilter(QObject* watched, QEvent* event) {
    if (watched == grid_->view() && event->type() == QEvent::Resize) {
        // The first size comes before the grid shows.
        QTimer::singleShot(0, this, [this] { fitColumns(); });
    }
    return VbForm::eventFilter(watched, event);
}

void frmStkQt::mouseReleaseEvent(QMouseEvent* event) {
    mdlMainGenericCode::State().CurrentDepthWindow = static_cast<int16_t>(slot_);
    VbForm::mouseReleaseEvent(event);
}

void frmStkQt::QueryUnload(bool& /*cancel*/, forms::UnloadMode /*mode*/) {
    err::Guard(QStringLiteral("Form_QueryUnload"), [&] {
        // Closing one window pauses the kind until another is activated; the others keep
        // draining meanwhile.
        K().table.live = false;
        modStrings::RemoveWindowName(QString::number(hWnd()));
        HookModule::UnhookWindow(container());
    });
}

void frmStkQt::askSaveLayout() {
    if (!LayoutChanged()) {
        return;
    }
    if (!closing_ &&
        prompt::MsgBox(QStringLiteral("Do you want to save the current layout of the Grid?"),
                       prompt::vbQuestion | prompt::vbYesNo,
                       QStringLiteral("Save Market Depth Layout?")) == prompt::vbYes) {
        grid_->saveLayout(LayoutFile());
    }
    setLayoutChanged(false);
}

void frmStkQt::Unload(bool& /*cancel*/) {
    err::Guard(QStringLiteral("StkQt Form_Unload"), [&] {
        detail_->hide();
        askSaveLayout();
        if (!mdlMainGenericCode::State().Closing && !forms::FormRegistry::Quitting()) {
            mdlMainGenericCode::Log(QStringLiteral("<--Remove Filter---> : ") + Caption() +
                                    QStringLiteral(" : ") + QString::number(hWnd()));
            depth::RemoveFilter(hWnd());
        }
        isShown_ = false;
    });
    // The slot is free for the next window whatever happened above.
    K().table.Free(slot_);
    SyncHandles();
    SyncRoad();
}

void frmStkQt::closeWithEscape() {
    depth::RemoveFilter(hWnd());
    askSaveLayout();
    unloadForm(forms::UnloadMode::Code);
}

// ---- the live feed ----

void frmStkQt::drain() {
    if (!depth::DrainQueue(hWnd(), [this](const rec::DepthUpdateRec& r) { take(r); })) {
        return;
    }
    pending_ = true;
    if (!K().table.live) {
        return;
    }
    // The grid shows its changes every 100 ms, and the window's values keep to the same pace:
    // a busy feed is drawn once in 100 ms with its newest record.
    const qint64 since = lastDraw_.isValid() ? lastDraw_.elapsed() : K().drawIntervalMs;
    if (since >= K().drawIntervalMs) {
        draw();
    } else if (!drawTimer_.isActive()) {
        drawTimer_.start(static_cast<int>(K().drawIntervalMs - since));
    }
}

void frmStkQt::SetDrawIntervalMs(int ms) {
    K().drawIntervalMs = ms;
}

bool frmStkQt::allLevelsView() const {
    return (Edition() == 3 || Edition() == 4) && isLevel_->text() != QLatin1String("ALL");
}

void frmStkQt::take(const rec::DepthUpdateRec& r) {
    if (allLevelsView()) {
        QString error;
        if (!depth::TakeMLRecord(r, view_, levels_, error)) {
            err::Guard(error, [] { err::Raise(9); });
        }
        return;
    }
    depth::InterpretDepthRecord(r, view_);
}

void frmStkQt::draw() {
    pending_ = false;
    lastDraw_.start();
    if (!view_.filled) {
        return;
    }
    if (allLevelsView()) {
        depth::ResolveML(view_, levels_);
        drawAllLevels();
    } else if (Edition() == 3 || Edition() == 4) {
        const int n = view_.MLLevels;
        drawFiveLevels(n > 3 ? 5 : (n <= 1 ? 1 : n), false);
    } else {
        drawFiveLevels(5, true);
    }
    if (!cmdDepth_->isEnabled()) {
        cmdDepth_->setEnabled(true);
    }
}

void frmStkQt::setRowCount(int rows) {
    grid::MemTable& t = grid_->table();
    while (t.recordCount() > rows) {
        t.last();
        t.deleteRecord();
    }
    while (t.recordCount() < rows) {
        t.append();
        for (int f = 0; f < t.fieldCount(); ++f) {
            t.setFieldByName(t.field(f).name,
                             f == kDepth ? QString::number(t.recordCount()) : QString());
        }
        t.setFieldByName(QStringLiteral("Depth"), QString::number(t.recordCount()));
        t.post();
    }
}

void frmStkQt::drawFiveLevels(int rows, bool keepRows) {
    grid::MemTable& t = grid_->table();
    const auto caption = depth::ParseCaption(Caption());
    const int d = depth::DecimalsOf(curVal_);
    {
        const grid::MemTable::UpdateGuard guard(t);
        if (keepRows && t.recordCount() == 5) {
            rows = 5;
        } else {
            setRowCount(rows);
        }
        lstBuy_.clear();
        lstSell_.clear();
        const int fields[9] = {
            t.fieldIndex(QStringLiteral("#Buy")),      t.fieldIndex(QStringLiteral("BuyPrice")),
            t.fieldIndex(QStringLiteral("BuyQty")),    t.fieldIndex(QStringLiteral("#Sell")),
            t.fieldIndex(QStringLiteral("SellPrice")), t.fieldIndex(QStringLiteral("SellQty")),
            t.fieldIndex(QStringLiteral("Depth")),     t.fieldIndex(QStringLiteral("BuyCumQty")),
            t.fieldIndex(QStringLiteral("SellCumQty"))};
        const auto put = [&](int row, int field, const QString& text) {
            if (fields[field] >= 0) {
                t.setValue(row, fields[field], text);
            }
        };
        double buyCum = 0, sellCum = 0;
        for (int r = 0; r < rows && r < 5; ++r) {
            const Level& b = view_.buy5[static_cast<size_t>(r)];
            const Level& s = view_.sell5[static_cast<size_t>(r)];
            bool written = true;
            put(r, kBuyOrders, depth::OrdersCell(b.orders));
            const QString bp =
                depth::PriceCell(b.price, b.qty, caption.exchange, caption.symbol, d, written);
            if (written) {
                put(r, kBuyPrice, bp);
            }
            put(r, kBuyQty, depth::QtyCell(b.qty));
            lstBuy_ << depth::QtyCell(b.qty);
            put(r, kSellOrders, depth::OrdersCell(s.orders));
            const QString sp =
                depth::PriceCell(s.price, s.qty, caption.exchange, caption.symbol, d, written);
            if (written) {
                put(r, kSellPrice, sp);
            }
            put(r, kSellQty, depth::QtyCell(s.qty));
            lstSell_ << depth::QtyCell(s.qty);
            put(r, kDepth, QString::number(r));
            buyCum += b.qty > 0 ? b.qty : 0;
            sellCum += s.qty > 0 ? s.qty : 0;
            put(r, kBuyCum, depth::PlainNumber(buyCum));
            put(r, kSellCum, depth::PlainNumber(sellCum));
        }
    }
    t.first();
    drawLabels(false);
}

void frmStkQt::writeSide(bool buy, const std::vector<Level>& levels, int rows,
                         const QString& exchange, const QString& symbol, int decimals,
                         const std::vector<Level>* before) {
    grid::MemTable& t = grid_->table();
    const int orders = t.fieldIndex(buy ? QStringLiteral("#Buy") : QStringLiteral("#Sell"));
    const int price = t.fieldIndex(buy ? QStringLiteral("BuyPrice") : QStringLiteral("SellPrice"));
    const int qty = t.fieldIndex(buy ? QStringLiteral("BuyQty") : QStringLiteral("SellQty"));
    const int level = t.fieldIndex(QStringLiteral("Depth"));
    const int cum = t.fieldIndex(buy ? QStringLiteral("BuyCumQty") : QStringLiteral("SellCumQty"));
    QStringList& list = buy ? lstBuy_ : lstSell_;
    // A level drawn before as it is keeps its quantity's text from then.
    const qsizetype known = list.size();
    list.resize(rows);
    const auto at = [](const std::vector<Level>& side, int i) {
        return i < static_cast<int>(side.size()) ? side[static_cast<size_t>(i)] : Level{};
    };
    const auto same = [](const Level& a, const Level& b) {
        return a.price == b.price && a.qty == b.qty && a.orders == b.orders;
    };
    // The cumulative quantity of a row holds while every level down to it is the same.
    bool sameSoFar = before != nullptr;
    int32_t c = 0;
    for (int i = 0; i < rows; ++i) {
        const Level l = at(levels, i);
        const bool kept = before != nullptr && same(at(*before, i), l);
        sameSoFar = sameSoFar && kept;
        const auto set = [&](int field, const QString& text) {
            if (field >= 0) {
                t.setValue(i, field, text);
            }
        };
        QString& q = list[i];
        if (!kept || i >= known) {
            q = depth::QtyCell(l.qty);
        }
        if (!kept) {
            set(orders, l.orders > 0 ? depth::PlainNumber(l.orders) : QString());
            bool written = true;
            const QString p = depth::PriceCell(l.price, l.qty, exchange, symbol, decimals, written);
            if (written) {
                set(price, p);
            }
            set(qty, q);
            set(level, QString::number(i));
        }
        c = static_cast<int32_t>(std::nearbyint(c + l.qty));
        if (!sameSoFar) {
            set(cum, QString::number(c));
        }
    }
}

// The five-level views keep the grid to its five rows; the all-levels view lets it grow.
void frmStkQt::fitGrid() {
    const int before = grid_->minimumHeight();
    if (allLevelsView()) {
        grid_->setMinimumHeight(GridPx());
        grid_->setMaximumHeight(QWIDGETSIZE_MAX);
    } else {
        grid_->setFixedHeight(GridPx());
    }
    // A header grown or shrunk with its font (a theme, the first show) takes the window along.
    if (heightFitted_ && grid_->minimumHeight() != before) {
        fitHeight();
    }
}

void frmStkQt::fitColumns() {
    // A grid not laid out yet has no room to measure: it is fitted once it shows.
    if (!grid_->view()->isVisible()) {
        return;
    }
    // What an earlier bar took goes back first, unless the column was sized since.
    if (narrowed_.column >= 0 && narrowed_.column < grid_->columnCount() &&
        grid_->column(narrowed_.column).width == narrowed_.px) {
        grid_->setColumnWidth(narrowed_.column, narrowed_.px + narrowed_.by);
    }
    narrowed_ = {};
    const QTableView* v = grid_->view();
    const QScrollBar* bar = v->verticalScrollBar();
    if (v->verticalScrollBarPolicy() == Qt::ScrollBarAlwaysOff ||
        bar->maximum() <= bar->minimum()) {
        return;
    }
    int last = -1;
    int total = 0;
    for (int i = 0; i < grid_->columnCount(); ++i) {
        if (grid_->column(i).visible) {
            last = i;
            total += grid_->column(i).width;
        }
    }
    const int room = v->maximumViewportSize().width() - bar->sizeHint().width();
    if (last < 0 || total <= room) {
        return;
    }
    // The last column gives up what the bar covers; the others keep their widths.
    const int width = grid_->column(last).width;
    const int px = std::max(ScaledX(kNarrowestPx), width - (total - room));
    if (px < width) {
        narrowed_ = {last, px, width - px};
        grid_->setColumnWidth(last, px);
    }
}

void frmStkQt::drawAllLevels() {
    const auto caption = depth::ParseCaption(Caption());
    if (caption.exchange.isEmpty()) {
        return;
    }
    grid::MemTable& t = grid_->table();
    const int rows = view_.MLLevels;
    const int d = depth::DecimalsOf(curVal_);
    // Nothing else wrote the table since: the rows show drawn_'s levels.
    const bool known = drawn_.version == t.version() && drawn_.rows == rows &&
                       drawn_.decimals == d && drawn_.exchange == caption.exchange &&
                       drawn_.symbol == caption.symbol;
    {
        const grid::MemTable::UpdateGuard guard(t);
        setRowCount(rows);
        writeSide(true, view_.buyML, rows, caption.exchange, caption.symbol, d,
                  known ? &drawn_.buy : nullptr);
        writeSide(false, view_.sellML, rows, caption.exchange, caption.symbol, d,
                  known ? &drawn_.sell : nullptr);
    }
    drawn_ = {view_.buyML, view_.sellML, t.version(), caption.exchange, caption.symbol, d, rows};
    if (rows > 0) {
        t.first();
    }
    drawLabels(true);
}

void frmStkQt::drawLabels(bool allLevels) {
    const depth::DepthStats& s = view_.stats;
    const int d = depth::DecimalsOf(curVal_);
    const auto set = [this](const char* name, const QString& text) {
        if (QLabel* l = statLabel(name)) {
            if (l->text() != text) {
                l->setText(text);
            }
        }
    };
    const auto price = [d](int32_t v) { return depth::RegionalNumber(v / 10000.0, d); };
    set("tbq", QString::number(s.totBuyQty));
    set("tsq", QString::number(s.totSellQty));
    set("ltp", price(s.ltp));
    set("ltq", QString::number(s.ltq));
    set("op", price(s.open));
    set("hp", price(s.high));
    set("lp", price(s.low));
    set("cp", price(s.prevClose));
    set("atp", price(s.atp));
    set("H52", price(s.high52));
    set("L52", price(s.low52));
    set("CL", price(s.circuitLow));
    set("CH", price(s.circuitHigh));
    set("ltt", modStrings::DispTime(QString::number(s.ltt)));
    set("Vol", depth::PlainNumber(s.volume));
    set("Net", s.netChange == 0 ? QStringLiteral("0") : depth::PlainNumber(s.netChange / 10000.0));
    set("Netper",
        s.netChangePct == 0 ? QStringLiteral("0") : depth::PlainNumber(s.netChangePct / 100.0));
    set("lblBuyOrdVWAP", depth::PlainNumber(s.buyVwap));
    set("lblSellOrdvWAP", depth::PlainNumber(s.sellVwap));
    set("lblNoOfTrades", depth::PlainNumber(s.trades));
    setIndicators();
    if (!allLevels) {
        return;
    }
    QString pe = QStringLiteral("0");
    const int row = RixRow(uniqueId_);
    if (row >= 0) {
        const QString text =
            refdata::Master().RixVeyEquityMaster.Text(row, refdata::EquityCol::MarketPE).trimmed();
        if (!text.isEmpty()) {
            pe = text;
        }
    }
    set("lblMarketPE", pe);
    set("lblTotNoOfTrades", QString());
    const QString tabSymbol = depth::UnescapeAmpersands(tabs_->tabText(tabs_->currentIndex()));
    // The tab shows "SYMBOL (SERIES)"; the equity masters hold the bare symbol, so a symbol
    // not found as shown is looked up without its series.
    const auto found = [&](auto lookUp) {
        const double value = lookUp(tabSymbol);
        return value != 0 ? value : lookUp(mdlMain::StripSeriesSuffix(tabSymbol));
    };
    set("lblTickPrice", depth::PlainNumber(found([&](const QString& symbol) {
            return mdlLineReader::GetTickSize(symbol, cmbExchange_->Text(), cmbProduct_->Text());
        })));
    set("lblMarketLot", depth::PlainNumber(found([&](const QString& symbol) {
            return static_cast<double>(mdlLineReader::GetLotSize(
                symbol, cmbExchange_->Text(), QStringLiteral("EQUITY"), lbltxtBoard()));
        })));
    // The master's face value; "0" for an instrument whose line gives none.
    const QString face = mdlLineReader::GetFaceValueByUniqueID(uniqueId_);
    set("lblFaceValue", face.isEmpty() ? QStringLiteral("0") : face);
}

namespace {

// The up/down flag of the order-entry defaults as the dialog's list shows it (reading it loads
// the dialog, hidden), and as its last save stored it.
QStringList UpDownModes() {
    // Asked per draw: the dialog and its list are looked up again only once the dialog was
    // unloaded or destroyed (a form is its own widget, so the widget's end is the form's).
    static forms::FormBase* dialog = nullptr;
    static QPointer<QWidget> alive;
    static QPointer<forms::VbComboBox> list;
    if (alive.isNull() || dialog->isUnloaded()) {
        dialog = modules::FormNamed(QStringLiteral("frmEntrySet"));
        alive = dialog != nullptr ? dialog->widget() : nullptr;
        list = nullptr;
    }
    QStringList modes;
    if (!alive.isNull()) {
        dialog->ensureLoaded();
        if (list.isNull()) {
            list = alive->findChild<forms::VbComboBox*>(QStringLiteral("CmbUpdowndepthFlag"));
        }
        if (!list.isNull()) {
            modes << list->Text();
        }
    }
    modes << mdlMain::OrderEntryDefaults().DepthUpDownFlag;
    return modes;
}

}  // namespace

void frmStkQt::setIndicators() {
    const depth::DepthStats& s = view_.stats;
    // The last traded price before the current one, for the "LTP" rule: the direction of the
    // last change of price (a redraw of the same price keeps it).
    if (tickSymbol_ != uniqueId_) {
        tickSymbol_ = uniqueId_;
        tickLtp_ = previousTickLtp_ = s.ltp;
    } else if (s.ltp != tickLtp_) {
        previousTickLtp_ = tickLtp_;
        tickLtp_ = s.ltp;
    }
    const auto show = [this, &s](double reference) {
        up_->setVisible(s.ltp > reference);
        down_->setVisible(s.ltp < reference);
    };
    if (Edition() != 4) {
        up_->setVisible(s.netChange > 0);
        down_->setVisible(s.netChange < 0);
        return;
    }
    // Each mode that applies sets the marks, a later one over an earlier one; none keeps them.
    const QStringList modes = UpDownModes();
    if (modes.contains(QLatin1String("Open"))) {
        show(s.open);
    }
    if (modes.contains(QLatin1String("LTP"))) {
        show(previousTickLtp_);
    }
    if (modes.contains(QLatin1String("PCP"))) {
        show(s.prevClose);
    }
}

// ---- requests, captions, Go and Refresh ----

void frmStkQt::request(int32_t refresh) {
    depth::AskDepth(hWnd(), "STKQT", uniqueId_, refresh);
}

void frmStkQt::setCaptionFor(const QString& exch, const QString& type, const QString& symbol,
                             const QString& uniqueSymbol) {
    // Edition 4 names the instrument by its security name in the Rix masters; an instrument of
    // another market has none there and its caption ends bare, the tab naming its symbol.
    const QString tail = Edition() == 4 ? RixSecurityName(uniqueSymbol) : symbol;
    setCaption(depth::DepthCaption(Edition(), exch, type, tail));
}

bool frmStkQt::resolveSymbol(QString& symbol, QString& series) const {
    const QString text = txtSymbol_->text().trimmed();
    const QString exchange = cmbExchange_->Text().trimmed();
    const bool rixEquity =
        exchange == refdata::MarketDisplayNames().RixFirst && !exchange.isEmpty();
    if (cmbProduct_->Text().trimmed() == QLatin1String("EQUITY") && !rixEquity) {
        if (!mdlMain::HasSeriesSuffix(text)) {
            prompt::MsgBox(QStringLiteral("Enter Symbol with valid Series enclosed within ( )"),
                           prompt::vbInformation, QStringLiteral("Symbol field Validation"));
            return false;
        }
        if (!mdlMain::IsValidSeriesSuffix(text)) {
            prompt::MsgBox(QStringLiteral("Invalid Symbol."), prompt::vbCritical);
            txtSymbol_->setFocus();
            return false;
        }
        symbol = mdlMain::StripSeriesSuffix(text);
        series = mdlMain::GetSeriesFromSymbol(text);
        return true;
    }
    symbol = text;
    series.clear();
    return true;
}

void frmStkQt::cmdDepth_Click() {
    if (txtSymbol_->text().trimmed().isEmpty()) {
        prompt::MsgBox(QStringLiteral("Enter a valid Symbol"), prompt::vbOKOnly);
        return;
    }
    QString symbol, series;
    if (!resolveSymbol(symbol, series)) {
        return;
    }
    const QString unique =
        StripUniqueSymbol(symbol, cmbExchange_->Text(), cmbProduct_->Text(), series, lbltxtBoard());
    if (unique.trimmed().size() > 1) {
        K().menuWindow = static_cast<int16_t>(slot_);
        GenerateTab(txtSymbol_->text(), lbltxtBoard());
    } else {
        prompt::MsgBox(QStringLiteral("Invalid Symbol. Try again."), prompt::vbCritical,
                       QStringLiteral("Enter valid symbol"));
    }
    txtSymbol_->setFocus();
}

void frmStkQt::cmdGetSymbol_Click() {
    auto& search = forms::FormRegistry::Get<frmInstrumentSelect>();
    search.ensureLoaded();
    instruments::SearchModes& m = instruments::Modes();
    instruments::SearchGlobals& g = instruments::Globals();
    m.GetSymbolToDepth = true;
    m.GetSymbolToNBDepth = false;
    search.setCaption(QStringLiteral("Select a Symbol to view its Depth"));
    // The caption reads "title - [exchange/product] - symbol".
    const QString c = Caption();
    const qsizetype open = c.indexOf(QLatin1Char('['));
    const qsizetype slash = c.indexOf(QLatin1Char('/'), open + 1);
    g.DepthExchange =
        open >= 0 && slash > open ? c.mid(open + 1, slash - open - 1).trimmed() : QString();
    g.DepthProduct = slash >= 0 ? c.mid(slash + 1, 6).trimmed() : QString();
    // A pick left from an earlier search is not taken for this one.
    g.DUNQID.clear();
    prompt::Prompt().showModal(search);
    if (g.DUNQID.isEmpty()) {
        return;
    }
    m.GetSymbolToDepth = false;
    const QString exch = g.DExch, series = g.DSeries, symbol = g.DSymbol;
    instruments::SelectIfListed(*cmbExchange_, exch);
    instruments::SelectIfListed(*cmbProduct_, series);
    txtSymbol_->setText(symbol);
    list_->hide();
    grid_->table().clearRows();
    modStrings::RemoveWindowName(QString::number(hWnd()));
    const bool derivative =
        series.startsWith(QLatin1String("FUT")) || series.startsWith(QLatin1String("OPT"));
    K().lastSymbol = Edition() == 3 ? symbol : symbol + series;
    K().lastExchange = exch;
    K().lastSeries = derivative ? QString() : series;
    depth::RemoveFilter(hWnd());
    setCaption(Edition() == 3 ? QStringLiteral("Normal Order Book - [") + exch + QLatin1Char('/') +
                                    (series == QLatin1String("EQUITY") ? series : QString()) +
                                    QStringLiteral("] - ") + symbol
                              : QStringLiteral("Market Depth - [") + exch + QLatin1Char('/') +
                                    series + QStringLiteral("] - ") + symbol);
    view_ = depth::DepthView{};
    levels_ = depth::PendingLevels{};
    modStrings::AddWindowName(QString::number(hWnd()));
    uniqueId_ = g.DUNQID;
    depthName_ = g.DUNQID;
    lblBoard_->setText(g.DBoard);
    request(0);
    cmdDepth_Click();
}

void frmStkQt::cmdrefresh_Click() {
    depth::RemoveFilter(hWnd());
    request(1);
}

// ---- tabs ----

void frmStkQt::GenerateTab(const QString& symbol, const QString& board) {
    err::Guard(QStringLiteral("frmStkQt.GenerateTab"), [&] {
        frmStkQt* target = Window(K().menuWindow);
        if (target == nullptr) {
            target = this;
        }
        QTabBar& tabs = *target->tabs_;
        const int switches = target->tabSwitches_;
        const QString escaped = depth::EscapeAmpersands(symbol);
        int found = -1;
        for (int i = 0; i < tabs.count(); ++i) {
            if (tabs.tabText(i) == escaped && tabs.tabData(i).toString() == board) {
                found = i;
                break;
            }
        }
        if (found >= 0) {
            tabs.setCurrentIndex(found);
        } else if (tabs.count() >= kMaxTabs) {
            prompt::MsgBox(QStringLiteral("Maximum of %1 Symbols can be Added.").arg(kMaxTabs),
                           prompt::vbExclamation);
            return;
        } else {
            const QSignalBlocker block(K().bulkTabAdd ? &tabs : nullptr);
            const int added = tabs.addTab(escaped);
            tabs.setTabData(added, board);
            tabs.setCurrentIndex(added);
            found = added;
        }
        if (K().bulkTabAdd) {
            return;
        }
        if (found == 1 && target->tabSwitches_ == switches) {
            // The strip's first Click is swallowed by the guard; the switch happens here.
            target->fnStkQtTabClick();
        }
    });
}

void frmStkQt::tabStkQt_MouseDown(int button) {
    K().menuWindow = static_cast<int16_t>(slot_);
    tabClickArmed_ = button != 2;
}

void frmStkQt::tabStkQt_Click() {
    err::Guard(QStringLiteral("frmStkQt.tabStkQt_Click"), [&] {
        if (K().skipTabClick) {
            K().skipTabClick = false;
            return;
        }
        if (!tabClickArmed_) {
            tabClickArmed_ = true;
            return;
        }
        for (const char* name : {"ltp", "tsq", "tbq"}) {
            if (QLabel* l = statLabel(name)) {
                l->setText(QStringLiteral("0"));
            }
        }
        txtSymbol_->setText(depth::UnescapeAmpersands(tabs_->tabText(tabs_->currentIndex())));
        // The text came from the tab, not from typing: no look-ahead over the statistics.
        list_->hide();
        fnStkQtTabClick();
    });
}

void frmStkQt::SelectTab(int index, bool always) {
    if (index < 0 || index >= tabs_->count()) {
        return;
    }
    {
        const QSignalBlocker block(tabs_);
        tabs_->setCurrentIndex(index);
    }
    if (!always &&
        tabs_->tabText(index) + QLatin1Char('|') + tabs_->tabData(index).toString() == shownTab_) {
        return;
    }
    txtSymbol_->setText(depth::UnescapeAmpersands(tabs_->tabText(index)));
    list_->hide();
    fnStkQtTabClick();
}

void frmStkQt::fnStkQtTabClick() {
    err::Guard(QStringLiteral("frmStkQt.fnStkQtTabClick  "), [&] {
        if (txtSymbol_->text().trimmed().isEmpty()) {
            prompt::MsgBox(QStringLiteral("Enter a valid Symbol"), prompt::vbOKOnly);
            return;
        }
        QString symbol, series;
        if (!resolveSymbol(symbol, series)) {
            return;
        }
        const QString board = tabs_->tabData(tabs_->currentIndex()).toString();
        lblBoard_->setText(board);
        const QString unique =
            StripUniqueSymbol(symbol, cmbExchange_->Text(), cmbProduct_->Text(), series, board);
        const QString name = RixSecurityName(unique);
        if (unique.trimmed().size() <= 1) {
            prompt::MsgBox(QStringLiteral("Invalid Symbol. Try again."), prompt::vbCritical,
                           QStringLiteral("Enter valid symbol"));
            return;
        }
        grid_->table().clearRows();
        modStrings::RemoveWindowName(QString::number(hWnd()));
        mdlMainGenericCode::Log(QStringLiteral("<--Remove Filter---> For : UID : ") + unique +
                                QLatin1Char(',') + symbol + QLatin1Char(',') + series +
                                QLatin1Char(',') + name);
        depth::RemoveFilter(hWnd());
        K().lastSymbol = txtSymbol_->text();
        K().lastExchange = cmbExchange_->Text();
        K().lastSeries = cmbProduct_->Text();
        curVal_ = cmbProduct_->Text().trimmed().toUpper();
        view_ = depth::DepthView{};
        levels_ = depth::PendingLevels{};
        modStrings::AddWindowName(QString::number(hWnd()));
        uniqueId_ = unique;
        depthName_ = unique;
        shownTab_ = tabs_->tabText(tabs_->currentIndex()) + QLatin1Char('|') + board;
        ++tabSwitches_;
        setCaptionFor(cmbExchange_->Text(), cmbProduct_->Text(), txtSymbol_->text(), unique);
        request(0);
    });
}

// ---- split and level views ----

QSize frmStkQt::frameBorder() const {
    // The sub-window's caption and borders come on top of the form's own size.
    const QWidget* frame = container();
    return frame != this ? frame->size() - frame->contentsRect().size() : QSize(0, 0);
}

void frmStkQt::setHeight(int px) {
    QWidget* frame = container();
    const QSize border = frameBorder();
    setFixedWidth(WidthPx());
    resize(WidthPx(), px);
    if (frame != this) {
        frame->resize(WidthPx() + border.width(), px + border.height());
    }
}

void frmStkQt::isSplit_Click() {
    err::Guard(QStringLiteral("frmstkQt.isSplit_Click"), [&] {
        fitGrid();
        if (isSplit_->text() != QStringLiteral("\u25B2")) {
            detail_->show();
            isSplit_->setText(QStringLiteral("\u25B2"));
        } else {
            detail_->hide();
            isSplit_->setText(QStringLiteral("\u25BC"));
        }
        fitHeight();
    });
}

void frmStkQt::fitHeight() {
    // The grid keeps its height; the window grows or shrinks by the detail section.
    const int fiveRows = grid_->minimumHeight();
    const int gridHeight = allLevelsView() ? std::max(grid_->height(), 2 * fiveRows) : fiveRows;
    const int rest = StripsPx();
    const int detail = DetailShown() ? DetailBelowPx() : 0;
    // The all-levels grid scrolls: on a short workspace the window may give up its rows down
    // to the five levels' height. The least height goes first, or it would hold the window at
    // the height it had with the detail section.
    minHeight_ = fiveRows + detail + rest;
    setMinimumHeight(minHeight_);
    const QSize border = frameBorder();
    HookModule::HookWindow(container(), minHeight_ + border.height(), WidthPx() + border.width());
    const int foot = footTop();
    const bool atFoot = foot >= 0 && container()->geometry().bottom() + 1 == foot;
    setHeight(gridHeight + detail + rest);
    heightFitted_ = true;
    // Grown where it stands, it would end below the workspace; one standing on the foot
    // grows upwards.
    if (atFoot) {
        placeAtBottomRight();
    } else if (Visible()) {
        MoveInsideWorkspace();
    }
}

int frmStkQt::footTop() const {
    const QWidget* frame = container();
    const QMdiArea* area = forms::FormRegistry::MdiArea();
    if (frame == this || area == nullptr || frame->parentWidget() != area->viewport()) {
        return -1;
    }
    const int room = area->viewport()->height();
    // The message window and the quick entry sit along the foot: the window ends on top of
    // them, so its symbol box and tabs stay in sight.
    int foot = room;
    for (const char* docked : {"frmMessageWindow", "frmQOrderEntry"}) {
        forms::FormBase* f = forms::FormRegistry::FindByName(QString::fromLatin1(docked));
        if (f == nullptr || !f->Visible() || f->container() == this) {
            continue;
        }
        const QWidget* c = f->container();
        const int top = c->isWindow()
                            ? area->viewport()->mapFromGlobal(c->frameGeometry().topLeft()).y()
                            : c->y();
        if (top > room / 2 && top < room) {
            foot = std::min(foot, top);
        }
    }
    return foot;
}

void frmStkQt::placeAtBottomRight() {
    QWidget* frame = container();
    const int foot = footTop();
    if (foot < 0) {
        return;
    }
    const int room = forms::FormRegistry::MdiArea()->viewport()->width();
    frame->move(std::max(0, room - frame->width()), std::max(0, foot - frame->height()));
}

void frmStkQt::isLevel_Click() {
    cmdrefresh_Click();
    grid::GridAppearance a = grid_->appearance();
    if (isLevel_->text() != QLatin1String("ALL")) {
        isLevel_->setText(QStringLiteral("ALL"));
        a.scrollBars = 0;
    } else {
        isLevel_->setText(QStringLiteral("TOP 5"));
        a.scrollBars = 2;
    }
    grid_->setAppearance(a);
    fitGrid();
    // The five levels' grid is fixed at five rows: the window follows it, or a band is left.
    if (heightFitted_) {
        fitHeight();
    }
}

// ---- grid interaction ----

void frmStkQt::grdThis_KeyPress(int16_t& key) {
    switch (key) {
        case 27:
            key = 0;
            closeWithEscape();
            break;
        case 43:
            mdlMain::OrderEntryContext().DepthQuantityPending = true;
            quickEntry_ = true;
            MarketDepth_OrderEntry(QStringLiteral("BUY"), static_cast<int16_t>(slot_), true);
            break;
        case 45:
            quickEntry_ = true;
            MarketDepth_OrderEntry(QStringLiteral("SELL"), static_cast<int16_t>(slot_), true);
            break;
        default:
            break;
    }
}

void frmStkQt::grdThis_DblClickAt(const QPoint& point) {
    err::Guard(QStringLiteral("frmstkQt Ondblclick"), [&] {
        mdlMain::OrderEntryContext().DepthQuantityPending = true;
        const int row = grid_->rowAt(point);
        const int column = grid_->columnAt(point);
        if (row < 0 || column < 0) {
            return;
        }
        grid_->setFocusedRow(row);
        const QString caption = grid_->column(column).caption;
        const bool buyColumn = caption == QLatin1String("#Buy") ||
                               caption == QLatin1String("Buy Price") ||
                               caption == QLatin1String("Buy Qty");
        const QString verb = buyColumn ? QStringLiteral("SELL") : QStringLiteral("BUY");
        MarketDepth_OrderEntry(verb, static_cast<int16_t>(slot_), false);
    });
}

QString frmStkQt::CellTip(int tableRow, int column) const {
    QString tip;
    err::Guard(QStringLiteral("frmStkQt.grdThis_OnShowCellTip"), [&] {
        if (column < 0 || tableRow < 0) {
            return;
        }
        const QString caption = grid_->column(column).caption;
        QString field;
        if (caption == QLatin1String("Buy Price") || caption == QLatin1String("Buy Qty")) {
            field = QStringLiteral("BuyCumQty");
        } else if (caption == QLatin1String("Sell Price") || caption == QLatin1String("Sell Qty")) {
            field = QStringLiteral("SellCumQty");
        } else {
            return;
        }
        const double value = Number(grid_->valueAt(tableRow, field).toString());
        if (value > 0) {
            tip = depth::PlainNumber(value);
        }
    });
    return tip;
}

void frmStkQt::popupMenu(const QPoint& global) {
    modules::MainWindowCalls* main = modules::BuiltMainWindow();
    if (forms::FormBase* chooser =
            forms::FormRegistry::FindByName(QStringLiteral("frmTickerSettings"))) {
        modules::SetProperty(*chooser->widget(), "CallerForm", QStringLiteral("NormalOrderBook"));
    }
    K().menuWindow = static_cast<int16_t>(slot_);
    // The tab commands act on the window whose menu was popped.
    mdlMainGenericCode::State().CurrentDepthWindow = static_cast<int16_t>(slot_);
    if (main == nullptr) {
        return;
    }
    const bool single = tabs_->count() == 1 && tabs_->currentIndex() == 0;
    for (const char* item : {"mnuTabRemove", "mnuTabRemoveAll"}) {
        if (QAction* a = main->Action(QString::fromLatin1(item))) {
            a->setVisible(!single);
        }
    }
    const bool loggedOff = mdlMainGenericCode::State().LoggedOff;
    for (const char* item : {"mnuAddSymbol", "mnuRemove", "mnuRemoveAll", "mnuStkQtBuy",
                             "mnuStkQtSell", "mnuTabAdd"}) {
        if (QAction* a = main->Action(QString::fromLatin1(item))) {
            a->setEnabled(!loggedOff);
        }
    }
    // Buy and Sell of the depth menu start an order from this window's row.
    for (const auto& [item, verb] : {std::pair{"frmMainRix.mnuStkQtBuy_Click", "BUY"},
                                     std::pair{"frmMainRix.mnuStkQtSell_Click", "SELL"}}) {
        const QString name = QString::fromLatin1(item);
        if (!P::Has(name)) {
            P::Register(
                name, std::function<void()>([v = QString::fromLatin1(verb)] {
                    if (frmStkQt* w = Window(mdlMainGenericCode::State().CurrentDepthWindow)) {
                        w->MarketDepth_OrderEntry(v, static_cast<int16_t>(w->slot()), true);
                    }
                }));
        }
    }
    if (QMenu* menu = main->Menu(QStringLiteral("mnuStkQt"))) {
        menu->popup(global);
    }
}

// ---- order entry and books ----

void frmStkQt::HandOverOrder(bool buy, int16_t index) {
    MarketDepth_OrderEntry(buy ? QStringLiteral("BUY") : QStringLiteral("SELL"), index, true);
}

void frmStkQt::MarketDepth_OrderEntry(const QString& verb, int16_t tag, bool normalOrder) {
    frmStkQt* w = Window(tag);
    if (w == nullptr) {
        return;
    }
    // A depth of an exchange the user's segments lack (a window left from another user's or an
    // earlier session) cannot fill a ticket whose exchange list does not hold it.
    if (const QString exchange = depth::ParseCaption(w->Caption()).exchange.trimmed();
        !exchange.isEmpty() && !mdlGenericCodes::ExchangeOffered(exchange)) {
        quickEntry_ = false;
        prompt::MsgBox(mdlGenericCodes::NotInSegmentsText(exchange), prompt::vbInformation,
                       w->Caption());
        return;
    }
    try {
        auto& c = mdlMain::OrderEntryContext();
        grid::MemTable& t = w->grid_->table();
        const int row = w->grid_->focusedRow() >= 0 ? w->grid_->focusedRow() : t.recNo();
        const auto cell = [&](const char* field) {
            return row >= 0 ? w->grid_->valueAt(row, QString::fromLatin1(field)).toString()
                            : QString();
        };
        const int edition = Edition();
        if (edition == 3 || edition == 4) {
            c.DepthQuantityPending = true;
            if (!normalOrder) {
                const int d = static_cast<int16_t>(std::nearbyint(Number(cell("Depth"))));
                const int32_t sellCum = cell("SellQty").trimmed().isEmpty() || w->lstSell_.isEmpty()
                                            ? 0
                                            : Cumulative(w->lstSell_, d);
                const int32_t buyCum = cell("BuyQty").trimmed().isEmpty() || w->lstBuy_.isEmpty()
                                           ? 0
                                           : Cumulative(w->lstBuy_, d);
                c.DepthQuantity = verb == QLatin1String("BUY") ? sellCum : buyCum;
            } else {
                c.DepthQuantity = static_cast<int32_t>(std::nearbyint(
                    Number(verb == QLatin1String("BUY") ? cell("SellQty") : cell("BuyQty"))));
            }
        } else {
            c.DepthQuantityPending = false;
        }
        const bool quick = quickEntry_;
        const QString caption = w->Caption();
        QString bareSymbol;
        // Edition 4 takes the instrument from its master row; an instrument of another master
        // has none there and is the selected tab's, whose caption the window's own caption
        // leaves bare in that edition.
        const int r = edition == 4 ? RixRow(w->uniqueId_) : -1;
        if (r >= 0) {
            const auto& m = refdata::Master().RixVeyEquityMaster;
            bareSymbol = m.Text(r, refdata::EquityCol::Symbol).trimmed();
            c.Symbol = bareSymbol + QStringLiteral(" (") +
                       m.Text(r, refdata::EquityCol::Series).trimmed() + QLatin1Char(')');
        } else if (edition == 4) {
            c.Symbol = depth::UnescapeAmpersands(w->tabs_->tabText(w->tabs_->currentIndex()))
                           .trimmed()
                           .left(50);
        } else {
            const qsizetype at = caption.lastIndexOf(QLatin1String("] -"));
            c.Symbol = at >= 0 ? caption.mid(at + 4, 50).trimmed() : QString();
        }
        c.Side = verb;
        const qsizetype slash = caption.indexOf(QLatin1Char('/'));
        c.Product = slash >= 0 ? caption.mid(slash + 1, 6).trimmed() : QString();
        c.Exchange = depth::ParseCaption(caption).exchange.trimmed();
        const QString buyPrice = cell("BuyPrice"), sellPrice = cell("SellPrice");
        const auto market = [](const QString& p) {
            return p == QLatin1String("ATO") || p == QLatin1String("MKT");
        };
        if (market(buyPrice) || market(sellPrice)) {
            c.Price = 0;
        } else {
            QString text = verb == QLatin1String("SELL") ? buyPrice : sellPrice;
            if (text.size() <= 1) {
                text = QStringLiteral("0");
            }
            const int d = mdlGenericCodes::GetDecimalPlaces(c.Symbol);
            const double scale = std::pow(10.0, d);
            c.Price = std::round(Number(text) * scale) / scale;
        }
        // Both paths take the selected tab's board, so no other window's board leaks in.
        c.Board = w->tabs_->tabData(w->tabs_->currentIndex()).toString();
        if (quick) {
            c.Mode = QStringLiteral("MARKETDEPTH_QUICKENTRY");
            HandOver(QStringLiteral("frmQOrderEntry"));
        } else {
            c.Mode = QStringLiteral("MARKETDEPTH_ORDERENTRY");
            HandOver(QStringLiteral("frmEQOrderEntry"));
        }
    } catch (const std::exception&) {
        // A failure ends the operation without a message.
    }
    quickEntry_ = false;
}

namespace {

struct BookFilter {
    QString stockCode;
    QString exchange;
};

BookFilter FilterOf(const frmStkQt& w) {
    BookFilter f;
    f.stockCode =
        depth::UnescapeAmpersands(w.tabStkQt().tabText(w.tabStkQt().currentIndex())).trimmed();
    // "ABC (EQ)" carries a series suffix too: the books are filtered on "ABC".
    const qsizetype open = f.stockCode.lastIndexOf(QLatin1Char('('));
    if (f.stockCode.endsWith(QLatin1Char(')')) && open > 0) {
        f.stockCode = f.stockCode.left(open).trimmed();
    }
    f.exchange = depth::ParseCaption(w.Caption()).exchange.trimmed();
    return f;
}

}  // namespace

void frmStkQt::OrderBook() {
    const BookFilter f = FilterOf(*this);
    modules::Books().ShowPendingOrderBook(f.stockCode, f.exchange);
}

void frmStkQt::TradeBook() {
    const BookFilter f = FilterOf(*this);
    modules::Books().ShowLocalTradeBook(f.stockCode, f.exchange);
}
