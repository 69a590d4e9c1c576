// The tabbed depth window's layout: its controls and how they are wired, its sizes on this
// screen, the split and level views and its place in the workspace.
#include "depth/frmStkQt.h"

#include <QCursor>
#include <QFontMetricsF>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMouseEvent>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <QShowEvent>
#include <QTabBar>
#include <QTableView>
#include <QVBoxLayout>

#include <array>
#include <cmath>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "core/err/Guard.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/VbControls.h"
#include "depth/frmStkQtPrivate.h"
#include "shell/lists/RefDataLists.h"
#include "shell/messagecentre/frmMessageWindow.h"
#include "shell/modules/AreaCalls.h"
#include "shell/modules/MainState.h"
#include "shell/modules/mdlMainPrint.h"
#include "widgets/HookModule.h"
#include "widgets/LookAheadList.h"
#include "widgets/grid/DataGrid.h"

namespace {

using depth::stkqt::K;
using depth::stkqt::kGridPx;
using depth::stkqt::kSelectPx;
using depth::stkqt::kTabPx;
using depth::stkqt::kWidthPx;

// Sizes on the design screen, as those of frmStkQtPrivate.h.
constexpr int kNarrowestPx = 20;  // a column narrowed for the vertical bar
constexpr int kDetailPx = 190;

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

}  // namespace

// ---- layout and sizes ----

void frmStkQt::buildControls() {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(1, 1, 1, 0);
    column->setSpacing(0);
    // Made in this order, which is the order of the focus.
    buildGrid(column);
    buildStatistics(column);
    buildSymbolStrip(column);
    buildTabStrip(column);
    wireButtons();
    wireSymbolStrip();
    wireTabsAndGrid();
}

void frmStkQt::buildGrid(QVBoxLayout* column) {
    grid_ = new grid::DataGrid(this);
    grid_->setObjectName(QStringLiteral("grdThis"));
    column->addWidget(grid_, 1);
    // More levels than the grid's height bring the vertical bar: the last shown column gives
    // up the bar's width, so that "Sell Qty" is not cut under it.
    connect(grid_->view()->verticalScrollBar(), &QScrollBar::rangeChanged, this,
            [this] { fitColumns(); });
    // A grid that grew or shrank with the window (scaled at load, say) has other room for them.
    grid_->view()->installEventFilter(this);
}

void frmStkQt::buildStatistics(QVBoxLayout* column) {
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
}

void frmStkQt::buildSymbolStrip(QVBoxLayout* column) {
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
}

void frmStkQt::buildTabStrip(QVBoxLayout* column) {
    tabs_ = new QTabBar(this);
    tabs_->setObjectName(QStringLiteral("tabStkQt"));
    tabs_->setFixedHeight(kTabPx);
    tabs_->setExpanding(false);
    tabs_->setUsesScrollButtons(true);
    column->addWidget(tabs_);
}

void frmStkQt::wireButtons() {
    connect(cmdDepth_, &QPushButton::clicked, this, [this] { cmdDepth_Click(); });
    connect(isSplit_, &QPushButton::clicked, this, [this] { isSplit_Click(); });
    connect(isLevel_, &QPushButton::clicked, this, [this] { isLevel_Click(); });
    connect(cmdPrint_, &QPushButton::clicked, this,
            [this] { mdlMain::ShowGridPrintPreview(*grid_); });
    connect(cmdGetSymbol_, &QPushButton::clicked, this, [this] {
        err::Guard(QStringLiteral("frmStkQt.cmdGetSymbol_Click"), [this] { cmdGetSymbol_Click(); });
    });
}

// The symbol box, the exchange and product boxes and the look-ahead list under the box.
void frmStkQt::wireSymbolStrip() {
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
}

void frmStkQt::wireTabsAndGrid() {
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
    grid_->events.OnCreateReportArea = [](print::ReportArea& area, int kind) {
        mdlMain::SetUserPrintProperties(area, kind, QStringLiteral("BBO DEPTH"));
    };
    grid_->events.OnClick = [this] { K().menuWindow = static_cast<int16_t>(slot_); };
    grid_->events.OnDblClick = [this] { grdThis_DblClickAt(mouse_); };
    grid_->events.OnMouseUp = [this](int button, int, int x, int y) {
        mouse_ = QPoint(x, y);
        frmStkQt::MakeCurrent(slot_);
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

int frmStkQt::ScaledX(int px) const {
    return static_cast<int>(std::nearbyint(px * scaleX_));
}

int frmStkQt::ScaledY(int px) const {
    return static_cast<int>(std::nearbyint(px * scaleY_));
}

// The five-level views keep the grid to its five rows (fewer on a short workspace, where it
// scrolls); the all-levels view lets it grow.
void frmStkQt::fitGrid() {
    const int before = grid_->minimumHeight();
    grid_->setMinimumHeight(GridPx());
    grid_->setMaximumHeight(allLevelsView() ? QWIDGETSIZE_MAX : GridPx());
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
    const bool allLevels = allLevelsView();
    const int fiveRows = GridPx();
    const int gridHeight = allLevels ? std::max(grid_->height(), 2 * fiveRows) : fiveRows;
    const int rest = StripsPx();
    const int detail = DetailShown() ? DetailBelowPx() : 0;
    const QSize border = frameBorder();
    // The grid scrolls: on a short workspace the window may give up the all-levels rows down
    // to the five levels' height, and where the workspace holds not even that beside the
    // statistics and the strips, down to the room it leaves (a row at least); the five-level
    // grid then shows its vertical bar. The least height goes first, or it would hold the window
    // at the height it had with the detail section.
    const int room = container() != this
                         ? forms::FormRegistry::WorkspaceRoom().height() - border.height()
                         : QWIDGETSIZE_MAX;
    const QTableView* v = grid_->view();
    const int oneRow = v->horizontalHeader()->sizeHint().height() +
                       v->verticalHeader()->defaultSectionSize() + 2 * v->frameWidth();
    const int leastGrid = std::clamp(room - detail - rest, std::min(oneRow, fiveRows), fiveRows);
    grid_->setMinimumHeight(leastGrid);
    if (!allLevels) {
        grid::GridAppearance a = grid_->appearance();
        a.scrollBars = leastGrid < fiveRows ? 2 : 0;
        if (a.scrollBars != grid_->appearance().scrollBars) {
            grid_->setAppearance(a);
        }
    }
    minHeight_ = leastGrid + detail + rest;
    setMinimumHeight(minHeight_);
    HookModule::HookWindow(container(), minHeight_ + border.height(), WidthPx() + border.width());
    const int foot = footTop();
    const bool atFoot = foot >= 0 && container()->geometry().bottom() + 1 == foot;
    setHeight(std::max(minHeight_, std::min(gridHeight + detail + rest, room)));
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
    // them, so its symbol box and tabs stay in sight. The workspace's room ends above the
    // quick entry.
    int foot = room;
    if (const QRect free = forms::FormRegistry::WorkspaceRoom();
        !free.isEmpty() && free.bottom() + 1 > room / 2) {
        foot = std::min(foot, free.bottom() + 1);
    }
    if (frmMessageWindow* messages = modules::BuiltWindowOrNull<frmMessageWindow>();
        messages != nullptr && messages->Visible() && messages->container() != this) {
        const QWidget* c = messages->container();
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
