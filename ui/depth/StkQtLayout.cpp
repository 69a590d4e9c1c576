// The tabbed depth window's controls, its sizes on this screen, the split and level views and
// its place in the workspace.
#include "depth/StkQtLayout.h"

#include <QFontMetricsF>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QStyle>
#include <QTabBar>
#include <QTableView>
#include <QTextLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"
#include "core/forms/VbControls.h"
#include "core/forms/VbForm.h"
#include "core/session/Edition.h"
#include "shell/messagecentre/frmMessageWindow.h"
#include "shell/modules/AreaCalls.h"
#include "shell/modules/MainState.h"
#include "shell/modules/MarketCalls.h"
#include "shell/modules/ThemeCalls.h"
#include "shell/modules/mdlMainPrint.h"
#include "widgets/HookModule.h"
#include "widgets/LookAheadList.h"
#include "widgets/NumberGlyphs.h"
#include "widgets/grid/DataGrid.h"

namespace {

using session::Edition;

// Sizes on the 1024 x 786 design screen; the window scales them to the screen at load.
constexpr int kWidthPx = 488;
constexpr int kGridPx = 112;  // the header and five rows
constexpr int kSelectPx = 58;
constexpr int kTabPx = 24;
constexpr int kRowPx = 17;
constexpr int kNarrowestPx = 20;  // a column narrowed for the vertical bar
constexpr int kDetailPx = 190;
constexpr int kLeastDetailPx = 60;  // the statistics' height that a short workspace leaves

using Stat = depth::StkQtLayout::Stat;

// Bold unless the order-entry default "Market Depth Split" is on.
constexpr Stat kBoldable[] = {Stat::hp,  Stat::op,  Stat::H52, Stat::CH,    Stat::Vol,
                              Stat::lp,  Stat::cp,  Stat::L52, Stat::CL,    Stat::ltt,
                              Stat::ltp, Stat::atp, Stat::Net, Stat::Netper};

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
    static bool PlainNumber(const QString& text) {
        for (const QChar c : text) {
            if (widgets::NumberGlyphs::kChars.find(c.unicode()) == std::u16string_view::npos) {
                return false;
            }
        }
        return true;
    }
    // The width of a plain number's text, measured without laying it out where the font allows.
    int numberWidth(const QString& text) const {
        const widgets::NumberGlyphs* glyphs = widgets::NumberGlyphs::For(value_->font());
        return glyphs != nullptr && glyphs->covers(text)
                   ? static_cast<int>(std::lround(glyphs->advance(text) * 64))
                   : value_->fontMetrics().horizontalAdvance(text);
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

// A statistics value painted in the look its style sheet gives it (white, a grey line round
// it, the text as the label lays it out), without the style sheet's costlier drawing: these
// values change many times a second. Opaque, so that nothing beneath it repaints with it; the
// style sheet stays for its size and margins.
class StatValue final : public QLabel {
public:
    explicit StatValue(QWidget* parent) : QLabel(QStringLiteral("0"), parent) {
        setStyleSheet(QStringLiteral("background: white; border: 1px solid #b0b0b0;"));
        setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent* e) override {
        QPainter p(this);
        const QRect r = rect();
        p.fillRect(r, Qt::white);
        const QColor grey(0xb0, 0xb0, 0xb0);
        p.fillRect(QRect(r.left(), r.top(), r.width(), 1), grey);
        p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), grey);
        p.fillRect(QRect(r.left(), r.top(), 1, r.height()), grey);
        p.fillRect(QRect(r.right(), r.top(), 1, r.height()), grey);
        const QString& shown = text();
        if (textFormat() != Qt::PlainText && Qt::mightBeRichText(shown)) {
            p.end();
            QLabel::paintEvent(e);
            return;
        }
        // The label's own text box: inside the line, short of it by half an "x".
        QRect box = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
        int indentPx = indent();
        if (indentPx < 0 && frameWidth() > 0) {
            indentPx = fontMetrics().horizontalAdvance(u'x') / 2 - margin();
        }
        const Qt::Alignment align = QStyle::visualAlignment(layoutDirection(), alignment());
        if (indentPx > 0) {
            if (align & Qt::AlignLeft) {
                box.setLeft(box.left() + indentPx);
            }
            if (align & Qt::AlignRight) {
                box.setRight(box.right() - indentPx);
            }
            if (align & Qt::AlignTop) {
                box.setTop(box.top() + indentPx);
            }
            if (align & Qt::AlignBottom) {
                box.setBottom(box.bottom() - indentPx);
            }
        }
        // A number is drawn from the font's kept glyphs; another text from its kept layout.
        const QFont shownFont(font(), this);
        const widgets::NumberGlyphs* glyphs =
            enabledPlain(shown) ? widgets::NumberGlyphs::For(shownFont) : nullptr;
        const bool number = glyphs != nullptr && glyphs->covers(shown);
        const QTextLayout* laid =
            !number && enabledPlain(shown) ? laidOut(shown, shownFont) : nullptr;
        if (!number && laid == nullptr) {
            style()->drawItemText(&p, box, static_cast<int>(align) | Qt::TextForceLeftToRight,
                                  palette(), isEnabled(), shown, foregroundRole());
            return;
        }
        // Placed as the painter places a one-line text in a box.
        const qreal advance = number ? glyphs->advance(shown) : laid->lineAt(0).horizontalAdvance();
        qreal x = 0;
        if (align & Qt::AlignRight) {
            x = box.width() - advance;
        } else if (align & Qt::AlignHCenter) {
            x = (box.width() - advance) / 2;
        }
        // The line's height as the painter counts it, not rounded up.
        const qreal height =
            number ? glyphs->height() : laid->lineAt(0).ascent() + laid->lineAt(0).descent();
        qreal y = 0;
        if (align & Qt::AlignBottom) {
            y = box.height() - height;
        } else if (align & Qt::AlignVCenter) {
            y = (box.height() - height) / 2;
        }
        p.setPen(QPen(palette().brush(foregroundRole()), p.pen().widthF()));
        const QPointF at(box.x() + x, box.y() + y);
        if (number) {
            glyphs->draw(p, at, shown);
        } else {
            laid->draw(&p, at);
        }
    }

private:
    // A text the painter would lay out as one plain line, with no mnemonic or tab.
    bool enabledPlain(const QString& text) const {
        if (!isEnabled() || text.isEmpty() || text.front().isSpace()) {
            return false;
        }
        for (const QChar c : text) {
            if (c == u'\n' || c == u'\t' || c == u'&' || c == QChar::LineSeparator) {
                return false;
            }
        }
        return true;
    }
    // The values of every depth window come and go among the same few texts: each is laid out
    // once for its font.
    const QTextLayout* laidOut(const QString& text, const QFont& shownFont) const {
        struct FontLayouts {
            QFont font;
            std::unordered_map<QString, std::unique_ptr<QTextLayout>> texts;
        };
        static std::vector<std::unique_ptr<FontLayouts>> fonts;
        auto known = std::find_if(fonts.begin(), fonts.end(),
                                  [&](const auto& f) { return f->font == shownFont; });
        if (known == fonts.end()) {
            if (fonts.size() >= 4) {
                fonts.erase(fonts.begin());
            }
            fonts.push_back(std::make_unique<FontLayouts>(FontLayouts{shownFont, {}}));
            known = std::prev(fonts.end());
        }
        auto& texts = (*known)->texts;
        if (const auto it = texts.find(text); it != texts.end()) {
            return it->second.get();
        }
        // Five windows show about a hundred values: prices move on, and the texts on the screen
        // come back quickly.
        if (texts.size() >= 512) {
            texts.clear();
        }
        auto layout = std::make_unique<QTextLayout>(text, shownFont);
        QTextOption option;
        option.setTextDirection(Qt::LeftToRight);
        layout->setTextOption(option);
        layout->setCacheEnabled(true);
        layout->beginLayout();
        QTextLine line = layout->createLine();
        line.setLineWidth(0x01000000);
        line.setPosition(QPointF(0, 0));
        const bool one = !layout->createLine().isValid();
        layout->endLayout();
        if (!one) {
            return nullptr;
        }
        return texts.emplace(text, std::move(layout)).first->second.get();
    }
};

// The statistics, in the order of Stat: the value label's name, its title.
constexpr std::pair<const char*, const char*> kStats[] = {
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
static_assert(std::size(kStats) == depth::StkQtLayout::kStatCount);

}  // namespace

namespace depth {

StkQtLayout::StkQtLayout(forms::VbForm& form)
    : form_(form),
      widthPx_([this] { return ladderWidthPx(); }),
      detailBelowPx_([this] { return detailPx(); }) {
    auto* column = new QVBoxLayout(&form_);
    column->setContentsMargins(1, 1, 1, 0);
    column->setSpacing(0);
    // Made in this order, which is the order of the focus.
    buildGrid(column);
    buildStatistics(column);
    buildSymbolStrip(column);
    buildTabStrip(column);
    list_ = new widgets::LookAheadList(&form_);
    list_->setObjectName(QStringLiteral("lstDisp"));
    list_->setColumns(1);
    list_->hide();
}

void StkQtLayout::setSizes(std::function<int()> widthPx, std::function<int()> detailBelowPx) {
    widthPx_ = std::move(widthPx);
    detailBelowPx_ = std::move(detailBelowPx);
}

void StkQtLayout::scaleToScreen(bool boldValues) {
    // Laid out for the design screen, then scaled with its controls, fonts and grid rows.
    form_.setFixedWidth(kWidthPx);
    form_.resize(kWidthPx, kGridPx + kSelectPx + kTabPx + 2);
    grid::GridAppearance a = grid_->appearance();
    a.scrollBars = allLevelsView() ? 2 : 0;
    a.rowHeight = kRowPx;
    grid_->setAppearance(a);
    forms::ScaleFormToScreen(form_);
    scaleX_ = forms::ScaleRatioX();
    scaleY_ = forms::ScaleRatioY();
    detailFullPx_ = detail_->maximumHeight();
    minHeight_ = form_.height();
    for (const Stat which : kBoldable) {
        QLabel& l = stat(which);
        QFont f = l.font();
        f.setBold(boldValues);
        l.setFont(f);
    }
    fitColumns();
    level_->setVisible(session::EditionIn({Edition::Mbrtl, Edition::Ulvan}));
    fitGrid();
}

void StkQtLayout::applyTheme(const QString& theme) {
    // The theme's 12-point cells and 8-point header are the design screen's: they follow the
    // window's scale as the rest of its text does.
    modules::SetScaledGridColours(*grid_, theme, std::min(scaleX_, scaleY_));
    takeIndexWatchFaces();
}

void StkQtLayout::takeIndexWatchFaces() {
    if (const std::optional<modules::IndexGridFonts> index = modules::Market().IndexWatchFonts()) {
        const double scale = std::min(scaleX_, scaleY_);
        QFont cells = grid_->view()->font();
        cells.setFamily(index->firstColumn.family());
        cells.setPointSizeF(modules::kForcedCellPoints * scale);
        grid_->view()->setFont(cells);
        // A stored layout may give columns fonts of their own: they take the face too.
        for (int c = 0; c < grid_->columnCount(); ++c) {
            grid::GridColumn column = grid_->column(c);
            if (column.font && column.font->family() != cells.family()) {
                column.font->setFamily(cells.family());
                grid_->setColumn(c, column);
            }
        }
        grid::GridAppearance a = grid_->appearance();
        QFont header = a.headerFont.value_or(grid_->font());
        header.setFamily(index->header.family());
        header.setPointSizeF(modules::kForcedHeaderPoints * scale);
        a.headerFont = header;
        grid_->setAppearance(a);
    }
    fitGrid();  // the header's height follows its font
}

bool StkQtLayout::allLevelsView() const {
    return session::EditionIn({Edition::Mbrtl, Edition::Ulvan}) &&
           level_->text() != QLatin1String("ALL");
}

void StkQtLayout::buildGrid(QVBoxLayout* column) {
    grid_ = new grid::DataGrid(&form_);
    grid_->setObjectName(QStringLiteral("grdThis"));
    // The ladder's prices change many times a second.
    grid_->setOwnCellLoop(true);
    column->addWidget(grid_, 1);
    // More levels than the grid's height bring the vertical bar: the last shown column gives
    // up the bar's width, so that "Sell Qty" is not cut under it.
    QObject::connect(grid_->view()->verticalScrollBar(), &QScrollBar::rangeChanged, &form_,
                     [this] { fitColumns(); });
    // A grid that grew or shrank with the window (scaled at load, say) has other room for them.
    grid_->view()->installEventFilter(&form_);
}

void StkQtLayout::buildStatistics(QVBoxLayout* column) {
    // The statistics scroll in what height the five levels leave them on a short workspace.
    auto* area = new QScrollArea(&form_);
    detail_ = area;
    detail_->setObjectName(QStringLiteral("fraDetailSection"));
    detail_->setFrameShape(QFrame::StyledPanel);
    detail_->setFixedHeight(kDetailPx);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setWidgetResizable(true);
    auto* inside = new QWidget(area);
    auto* stats = new QGridLayout(inside);
    stats->setContentsMargins(4, 2, 4, 2);
    stats->setHorizontalSpacing(6);
    stats->setVerticalSpacing(1);
    QFont small(QStringLiteral("Arial"), 8);
    for (std::size_t i = 0; i < kStatCount; ++i) {
        const auto& [name, title] = kStats[i];
        auto* caption = new QLabel(QString::fromLatin1(title), inside);
        caption->setFont(small);
        auto* value = new StatValue(inside);
        value->setObjectName(QString::fromLatin1(name));
        value->setFont(small);
        value->setFixedHeight(18);
        value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        value->setAutoFillBackground(true);
        const int row = static_cast<int>(i % 9);
        const int col = static_cast<int>(i / 9) * 2;
        stats->addWidget(caption, row, col);
        stats->addWidget(new ValueBox(value, inside), row, col + 1);
        stats_[i] = value;
    }
    up_ = new QLabel(QStringLiteral("\u25B2"), inside);
    up_->setObjectName(QStringLiteral("Image1"));
    up_->setStyleSheet(QStringLiteral("color: #0040ff;"));
    down_ = new QLabel(QStringLiteral("\u25BC"), inside);
    down_->setObjectName(QStringLiteral("Image2"));
    down_->setStyleSheet(QStringLiteral("color: #d00000;"));
    // In points, so that the marks scale with the window's other text.
    QFont markFont(QStringLiteral("Arial"));
    markFont.setPointSizeF(10.5);
    up_->setFont(markFont);
    down_->setFont(markFont);
    up_->hide();
    down_->hide();
    print_ = new QPushButton(QStringLiteral("Print"), inside);
    print_->setObjectName(QStringLiteral("cmdprint"));
    auto* marks = new QHBoxLayout();
    marks->addWidget(up_);
    marks->addWidget(down_);
    marks->addStretch();
    marks->addWidget(print_);
    stats->addLayout(marks, 7, 4, 2, 2);
    area->setWidget(inside);
    column->addWidget(detail_);
    detail_->hide();
}

void StkQtLayout::buildSymbolStrip(QVBoxLayout* column) {
    select_ = new QFrame(&form_);
    select_->setObjectName(QStringLiteral("fraSymbolSelec"));
    select_->setFixedHeight(kSelectPx);
    auto* sel = new QGridLayout(select_);
    sel->setContentsMargins(4, 2, 4, 2);
    sel->setHorizontalSpacing(4);
    sel->setVerticalSpacing(1);
    exchange_ = new forms::VbComboBox(select_);
    exchange_->setObjectName(QStringLiteral("cmbexcode"));
    exchange_->setEditable(true);
    product_ = new forms::VbComboBox(select_);
    product_->setObjectName(QStringLiteral("cmbProduct"));
    product_->setEditable(true);
    symbol_ = new QLineEdit(select_);
    symbol_->setObjectName(QStringLiteral("txtSymbol"));
    getSymbol_ = new QPushButton(QStringLiteral("..."), select_);
    getSymbol_->setObjectName(QStringLiteral("cmdGetSymbol"));
    getSymbol_->setFixedWidth(24);
    depth_ = new QPushButton(QStringLiteral("Go"), select_);
    depth_->setObjectName(QStringLiteral("cmdDepth"));
    depth_->setFixedWidth(34);
    split_ = new QPushButton(QStringLiteral("\u25BC"), select_);
    split_->setObjectName(QStringLiteral("isSplit"));
    split_->setFixedWidth(24);
    level_ = new QPushButton(QStringLiteral("TOP 5"), select_);
    level_->setObjectName(QStringLiteral("isLevel"));
    level_->setFixedWidth(50);
    board_ = new QLabel(QStringLiteral("NR"), select_);
    board_->setObjectName(QStringLiteral("lbltxtBoard"));
    workspaceIndex_ = new QLabel(QStringLiteral("1"), select_);
    workspaceIndex_->setObjectName(QStringLiteral("lblWSIndex"));
    sel->addWidget(new QLabel(QStringLiteral("Exchange"), select_), 0, 0);
    sel->addWidget(new QLabel(QStringLiteral("Product"), select_), 0, 1);
    sel->addWidget(new QLabel(QStringLiteral("Symbol"), select_), 0, 2);
    sel->addWidget(board_, 0, 5);
    sel->addWidget(workspaceIndex_, 0, 6);
    sel->addWidget(exchange_, 1, 0);
    sel->addWidget(product_, 1, 1);
    sel->addWidget(symbol_, 1, 2);
    sel->addWidget(getSymbol_, 1, 3);
    sel->addWidget(depth_, 1, 4);
    sel->addWidget(split_, 1, 5);
    sel->addWidget(level_, 1, 6);
    sel->setColumnStretch(2, 1);
    column->addWidget(select_);
}

void StkQtLayout::buildTabStrip(QVBoxLayout* column) {
    tabs_ = new QTabBar(&form_);
    tabs_->setObjectName(QStringLiteral("tabStkQt"));
    tabs_->setFixedHeight(kTabPx);
    tabs_->setExpanding(false);
    tabs_->setUsesScrollButtons(true);
    column->addWidget(tabs_);
}

int StkQtLayout::ladderWidthPx() const {
    return scaledX(kWidthPx);
}

int StkQtLayout::detailPx() const {
    return detailFullPx_ > 0 ? detailFullPx_ : detail_->maximumHeight();
}

int StkQtLayout::gridPx() const {
    // The header and five whole rows, with no band of empty grid under them.
    const QTableView* v = grid_->view();
    const int rows = 5 * v->verticalHeader()->defaultSectionSize();
    return std::max(scaledY(kGridPx) / 2,
                    v->horizontalHeader()->sizeHint().height() + rows + 2 * v->frameWidth());
}

int StkQtLayout::stripsPx() const {
    // With the window's own margins above and below its column, so that the grid keeps its
    // height whole from one fold of the statistics to the next.
    const QMargins margins = form_.layout()->contentsMargins();
    return select_->maximumHeight() + tabs_->maximumHeight() + margins.top() + margins.bottom();
}

int StkQtLayout::scaledX(int px) const {
    return static_cast<int>(std::nearbyint(px * scaleX_));
}

int StkQtLayout::scaledY(int px) const {
    return static_cast<int>(std::nearbyint(px * scaleY_));
}

// The grid holds five rows at least (fewer on a short workspace, where it scrolls) and takes
// whatever height the window gives it beyond them, in either view.
void StkQtLayout::fitGrid() {
    const int before = grid_->minimumHeight();
    grid_->setMinimumHeight(gridPx());
    // A header grown or shrunk with its font (a theme, the first show) takes the window along.
    if (heightFitted_ && grid_->minimumHeight() != before) {
        fitHeight();
    }
}

void StkQtLayout::fitColumns() {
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
    const int px = std::max(scaledX(kNarrowestPx), width - (total - room));
    if (px < width) {
        narrowed_ = {last, px, width - px};
        grid_->setColumnWidth(last, px);
    }
}

// ---- split and level views ----

QSize StkQtLayout::frameBorder() const {
    // The sub-window's caption and borders come on top of the form's own size.
    const QWidget* frame = form_.container();
    return frame != &form_ ? frame->size() - frame->contentsRect().size() : QSize(0, 0);
}

void StkQtLayout::setHeight(int px) {
    QWidget* frame = form_.container();
    const QSize border = frameBorder();
    const int width = widthPx_();
    form_.setFixedWidth(width);
    form_.resize(width, px);
    if (frame != &form_) {
        frame->resize(width + border.width(), px + border.height());
    }
}

void StkQtLayout::toggleDetail() {
    fitGrid();
    // Shown, the section lays the window out again at once and squeezes the grid: the window
    // grows by it around the grid's height from before.
    const int grid = grid_->height();
    if (split_->text() != QStringLiteral("\u25B2")) {
        detail_->show();
        split_->setText(QStringLiteral("\u25B2"));
    } else {
        detail_->hide();
        split_->setText(QStringLiteral("\u25BC"));
    }
    fitHeight(grid);
}

void StkQtLayout::fitHeight() {
    fitHeight(grid_->height());
}

void StkQtLayout::fitHeight(int gridNow) {
    // The grid keeps its height, in either view; the window grows or shrinks by the detail
    // section. A window not fitted yet opens with five rows, or ten for all the levels.
    const bool allLevels = allLevelsView();
    const int fiveRows = gridPx();
    const int kept = allLevels || heightFitted_ ? gridNow : 0;
    const int gridHeight = std::max(kept, allLevels ? 2 * fiveRows : fiveRows);
    const int rest = stripsPx();
    int detail = !detail_->isHidden() ? detailBelowPx_() : 0;
    const QSize border = frameBorder();
    // The grid scrolls: on a short workspace the window may give up the all-levels rows down
    // to the five levels' height, and where the workspace holds not even that beside the
    // statistics and the strips, down to the room it leaves (a row at least); the five-level
    // grid then shows its vertical bar. The least height goes first, or it would hold the window
    // at the height it had with the detail section.
    const int room = form_.container() != &form_
                         ? forms::FormRegistry::WorkspaceRoom().height() - border.height()
                         : QWIDGETSIZE_MAX;
    const QTableView* v = grid_->view();
    const int oneRow = v->horizontalHeader()->sizeHint().height() +
                       v->verticalHeader()->defaultSectionSize() + 2 * v->frameWidth();
    // The levels take the room first: statistics below them give up height, down to a few of
    // their rows, and scroll; only then does the grid give up rows.
    const int full = detailPx();
    const bool below = detail > 0 && detail >= full;
    const int leastDetail = below ? std::min(detail, scaledY(kLeastDetailPx)) : detail;
    const int leastGrid =
        std::clamp(room - leastDetail - rest, std::min(oneRow, fiveRows), fiveRows);
    if (below) {
        detail = std::clamp(room - leastGrid - rest, leastDetail, full);
    }
    detail_->setFixedHeight(below ? detail : full);
    grid_->setMinimumHeight(leastGrid);
    if (!allLevels) {
        grid::GridAppearance a = grid_->appearance();
        a.scrollBars = fiveLevelBars();
        if (a.scrollBars != grid_->appearance().scrollBars) {
            grid_->setAppearance(a);
        }
    }
    minHeight_ = leastGrid + detail + rest;
    form_.setMinimumHeight(minHeight_);
    HookModule::HookWindow(form_.container(), minHeight_ + border.height(),
                           widthPx_() + border.width());
    const int foot = footTop();
    const bool atFoot = foot >= 0 && form_.container()->geometry().bottom() + 1 == foot;
    setHeight(std::max(minHeight_, std::min(gridHeight + detail + rest, room)));
    heightFitted_ = true;
    // Grown where it stands, it would end below the workspace; one standing on the foot
    // grows upwards, where the dealer put it across.
    if (atFoot) {
        QWidget* frame = form_.container();
        frame->move(frame->x(), std::max(0, foot - frame->height()));
        form_.MoveInsideWorkspace();
    } else if (form_.Visible()) {
        form_.MoveInsideWorkspace();
    }
}

int StkQtLayout::footTop() const {
    const QWidget* frame = form_.container();
    const QMdiArea* area = forms::FormRegistry::MdiArea();
    if (frame == &form_ || area == nullptr || frame->parentWidget() != area->viewport()) {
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
        messages != nullptr && messages->Visible() && messages->container() != &form_) {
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

void StkQtLayout::placeAtBottomRight() {
    QWidget* frame = form_.container();
    const int foot = footTop();
    if (foot < 0) {
        return;
    }
    const int room = forms::FormRegistry::MdiArea()->viewport()->width();
    frame->move(std::max(0, room - frame->width()), std::max(0, foot - frame->height()));
}

int StkQtLayout::fiveLevelBars() const {
    return grid_->minimumHeight() < gridPx() ? 2 : 0;
}

void StkQtLayout::toggleLevels() {
    grid::GridAppearance a = grid_->appearance();
    if (level_->text() != QLatin1String("ALL")) {
        level_->setText(QStringLiteral("ALL"));
        a.scrollBars = fiveLevelBars();
    } else {
        level_->setText(QStringLiteral("TOP 5"));
        a.scrollBars = 2;
    }
    // The window and its regions keep their sizes: the level button changes the caption and the
    // scroll bars only.
    grid_->setAppearance(a);
}

}  // namespace depth
