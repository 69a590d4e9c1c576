#include "ipo/frmIPOView.h"

#include <QFontMetrics>
#include <QLabel>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>
#include <vector>

#include "books/InvestorIdBox.h"
#include "core/err/Guard.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"
#include "core/forms/HeightFit.h"
#include "core/forms/WindowCalls.h"
#include "core/notification/PriceRoad.h"
#include "core/prompt/Prompt.h"
#include "core/refdata/FundIpoRecords.h"
#include "funds/ScreenFit.h"
#include "ipo/IpoEntryControls.h"
#include "ipo/IpoHandOver.h"
#include "ipo/IpoLayout.h"
#include "ipo/frmIPOIssueCode.h"
#include "ipo/frmIPOOrderBook.h"
#include "ipo/frmIPOOrderEntry.h"
#include "ipo/frmIPOStkQt.h"
#include "pelk/platform/process.h"
#include "shell/modules/AreaCalls.h"
#include "shell/modules/IpoCalls.h"
#include "shell/modules/MainRoutines.h"
#include "shell/modules/MainWindowCalls.h"
#include "shell/modules/WindowRegistration.h"
#include "watch/WatchServices.h"
#include "widgets/grid/DataGrid.h"
#include "widgets/grid/FlexGrid.h"

namespace {

namespace rec = pelk::records;

constexpr int16_t kEscape = 27;
constexpr int16_t kUp = 38;
constexpr int16_t kDown = 40;
constexpr int16_t kF6 = 117;
// The page buttons' caption size on the design's screen.
constexpr double kPageButtonPoints = 7.5;

int Px(double twips) {
    return forms::Twips::toPx(twips);
}

// Fields of the row set in the grid's column order; the last four have no column.
struct Field {
    const char* field;
    const char* column;
    const char* caption;
    int width;  // pixels
    int size;
};
const Field kFields[] = {
    {"IssName", "IssName", "Issue Name", 180, 50},
    {"Exch", "Exch", "Exchange", 62, 20},
    {"IssType", "IssType", "Issue Type", 94, 20},
    {"StDt", "StDt", "Start Date", 78, 30},
    {"EDt", "EDt", "End Date", 78, 30},
    {"Price", "Price", "Issue Price", 80, 30},
    {"MaxVal", "MaxValue", "Rtl. Max Value", 92, 20},
    {"MinQty", "MinQty", "Min Qty", 56, 20},
    {"BQty", "BuyQty", "Buy Qty", 60, 20},
    {"Bprice", "BuyPrice", "Buy Price", 70, 20},
    {"Vol", "Volume", "Volume", 50, 20},
    {"Color", "Color", "Color", 0, 3},
    {"Time", "Time", "Time", 0, 20},
    {"Uniq", nullptr, nullptr, 0, 20},
    {"Num", nullptr, nullptr, 0, 0},
    {"Symbol", nullptr, nullptr, 0, 20},
    {"Series", nullptr, nullptr, 0, 20},
};

const QString kIssName = QStringLiteral("IssName");
const QString kBQty = QStringLiteral("BQty");
const QString kBprice = QStringLiteral("Bprice");
const QString kColor = QStringLiteral("Color");
const QString kUniq = QStringLiteral("Uniq");
const QString kNum = QStringLiteral("Num");

const QString kHelpView = QStringLiteral(
    "This page shows the basic attributes of all active IPOs. Select an issue to see its "
    "details below. To apply for an issue, click its name or use the Apply button.\n"
    "An IPO order cannot be placed before the start cut-off time of the first bidding day, "
    "after the cut-off time of the last bidding day, or while the market is closed.\n"
    "Investors of a disallowed category, and investors not registered for IPO, cannot bid. "
    "NRIs may not place IPO orders.");
const QString kHelpBook = QStringLiteral(
    "The IPO order book tracks your orders through their life cycle. Double click an order id "
    "to see the order's details.\nA book-building order can be modified until it is uploaded "
    "to the exchange. Fixed-price orders, and orders placed by your supervisor, cannot be "
    "modified.");

// The number a price cell shows: 0 for an empty cell, "ATO" or a blank.
double ShownNumber(const QString& text) {
    bool ok = false;
    const double v = QLocale().toDouble(text.trimmed(), &ok);
    if (ok) {
        return v;
    }
    const double plain = QLocale::c().toDouble(text.trimmed(), &ok);
    return ok ? plain : 0;
}

QString FlagAt(const QString& flags, int position) {
    return flags.mid(position - 1, 1);
}

QString WithFlag(QString flags, int position, int digit) {
    while (flags.size() < 3) {
        flags += QLatin1Char('0');
    }
    flags[position - 1] = QChar(u'0' + digit);
    return flags;
}

// Only web addresses open; anything else, an empty address included, opens nothing.
bool IsWebAddress(const QString& address) {
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
           !url.host().isEmpty();
}

// A cell given no font of its own is drawn in the panel's, which the screen scaled, not in the
// program's default font that the cell reports.
QFont DrawnFont(const QTableWidget& panel, const QTableWidgetItem& cell) {
    return cell.data(Qt::FontRole).isValid() ? cell.font() : panel.font();
}

// What the other areas ask of the IPO watch and depth.
class IpoOfProgram final : public modules::IpoCalls {
public:
    void MW_IPOOrderEntry(const QString& instrumentNo) override {
        modules::LoadedWindow<frmIPOView>().MW_IPOOrderEntry(instrumentNo);
    }
    bool OpenIpoDepth(const modules::DepthOpening& o) override {
        frmIPOStkQt::GETSYMBOLCODE(o.symbol, o.uniqueSymbol, 0, o.exchange, o.series, o.product);
        return true;
    }
    void PrepareGetsnapshot() override { modules::LoadedWindow<frmIPOView>().PrepareGetsnapshot(); }
    void ShowIpoWatch() override {
        frmIPOView& view = modules::LoadedWindow<frmIPOView>();
        view.Show();
        view.PrepareGetsnapshot();
        mdlMainGenericCode::ShowAndRaise(view);
    }
    bool IsIpoDepthOpener(const forms::FormBase& window) override {
        return frmIPOStkQt::IsOpener(window);
    }
    void TakeInvestorOnIpoTicket(forms::FormBase& window) override {
        if (auto* ticket = dynamic_cast<frmIPOOrderEntry*>(&window)) {
            QWidget* client = ticket->controls().edtClientId;
            client->setEnabled(true);
            client->setFocus();
        }
    }
    void ShowIpoOrderBook() override {
        frmIPOOrderBook& book = modules::LoadedWindow<frmIPOOrderBook>();
        book.Show();
        mdlMainGenericCode::ShowAndRaise(book);
        // After the raise, which gives a window shown again its first control.
        if (QWidget* client = book.edtClientID(); client->isEnabled()) {
            client->setFocus();
        }
    }
    QString IpoDepthSymbol(const forms::FormBase& window) override {
        const auto* depth = qobject_cast<const frmIPOStkQt*>(window.widget());
        return depth != nullptr ? depth->UniqueSymbol() : QString();
    }
    forms::FormBase* BuiltIpoDepth() override {
        return forms::FormRegistry::FindByName(QStringLiteral("frmIPOStkQt"));
    }
};

// The watch's price notices, to the window while it exists.
}  // namespace

namespace pelkui_ipo {

void RegisterFrmIPOView() {
    modules::InstallAreaCalls<modules::IpoCalls, IpoOfProgram>();
    modules::RegisterWindow<frmIPOView>(QStringLiteral("frmIPOView"));
    notification::OnPricesReady(notification::PriceWindow::IpoWatch, [](intptr_t id) {
        if (forms::FormRegistry::Exists<frmIPOView>()) {
            forms::FormRegistry::Get<frmIPOView>().CallResponse(id);
        }
    });
}

}  // namespace pelkui_ipo

frmIPOView::frmIPOView() : VbForm(QStringLiteral("frmIPOView")) {
    setMdiChild(true);
    setCaption(QStringLiteral("IPO"));
    // The close command destroys the window; Escape and Cancel only hide it.
    setHideOnClose(false);
    setKeyPreview(true);
    buildControls();
}

frmIPOView::~frmIPOView() = default;

void frmIPOView::buildControls() {
    // The issue grid is wider than the form's design so that the live columns show without
    // scrolling; the right pane keeps its design places, moved over by the same amount.
    constexpr double kGridWidth = 13740;
    constexpr double kShift = kGridWidth - 8805;
    const auto place = [](QWidget* w, double l, double t, double width, double height) {
        w->setGeometry(Px(l), Px(t), Px(width), Px(height));
    };
    grid_ = new grid::DataGrid(this);
    grid_->setObjectName(QStringLiteral("grdIPO"));
    place(grid_, 0, 0, kGridWidth, 7845);

    auto* apply = apply_ = new QPushButton(QStringLiteral("Apply"), this);
    apply->setObjectName(QStringLiteral("Command1"));
    place(apply, 3090 + kShift / 2, 7980, 1275, 345);
    auto* cancel = cancel_ = new QPushButton(QStringLiteral("Cancel"), this);
    cancel->setObjectName(QStringLiteral("Command2"));
    place(cancel, 4410 + kShift / 2, 7980, 885, 345);
    connect(apply, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(cancel, &QPushButton::clicked, this, [this] { Command2_Click(); });

    const auto label = [this, &place](const char* name, const QString& text, double l, double t,
                                      double w, double h, const char* style) {
        auto* l3 = new QLabel(text, this);
        l3->setObjectName(QString::fromLatin1(name));
        l3->setStyleSheet(QString::fromLatin1(style));
        place(l3, l + kShift, t, w, h);
        return l3;
    };
    heading_ = label("Label3", QStringLiteral("  About IPO"), 8730, 0, 7100, 255,
                     "background: rgb(0, 0, 128); color: white; font-weight: bold;");
    // The About texts under the strip, from the view's heading to the end of the book's help,
    // in an area of their own that scrolls when the window is too short to show them whole.
    about_ = new QScrollArea(this);
    about_->setObjectName(QStringLiteral("scrAbout"));
    about_->setFrameShape(QFrame::NoFrame);
    about_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    about_->setFocusPolicy(Qt::NoFocus);
    about_->setWidgetResizable(true);
    about_->viewport()->setAutoFillBackground(false);
    place(about_, 8790 + kShift, 270, 6980, 4275 - 270);
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("scrAbout_page"));
    page->setAutoFillBackground(false);
    auto* texts = new QVBoxLayout(page);
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(Px(30));
    const auto text = [page, texts](const char* name, const QString& caption, const char* style,
                                    int stretch) {
        auto* l = new QLabel(caption, page);
        l->setObjectName(QString::fromLatin1(name));
        l->setStyleSheet(QString::fromLatin1(style));
        l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        l->setWordWrap(stretch > 0);
        texts->addWidget(l, stretch);
        return l;
    };
    constexpr const char* kHeading = "font-weight: bold; color: rgb(0, 0, 128);";
    constexpr const char* kHelp = "background: white; color: black; padding: 3px;";
    // The help texts share what the area has over in the design's proportion.
    text("Label4", QStringLiteral("IPO View"), kHeading, 0);
    text("Label2", kHelpView, kHelp, 2055);
    text("Label5", QStringLiteral("IPO Order Book"), kHeading, 0);
    text("Label6", kHelpBook, kHelp, 1605);
    about_->setWidget(page);
    QLabel* detailsHeading = label("Label1", QStringLiteral("Details"), 11700, 4290, 1200, 255,
                                   "font-weight: bold; color: rgb(0, 0, 128);");

    details_ = new grid::FlexGrid(this);
    details_->setObjectName(QStringLiteral("FGrid1"));
    pane_ = {about_, detailsHeading, details_};
    place(details_, 8850 + kShift, 4530, 6920, 3915);
    details_->setRows(13);
    details_->setCols(4);
    details_->setFixedRows(0);
    details_->setFixedCols(0);
    details_->setMergeCells(true);
    details_->setScrollBars(0);
    details_->events.Click = [this] { FGrid1_Click(); };
    layoutDetails();

    auto* prospectus = prospectus_ = new QPushButton(QStringLiteral("ProspectusURL"), this);
    prospectus->setObjectName(QStringLiteral("Command3"));
    auto* research = research_ = new QPushButton(QStringLiteral("ResearchURL"), this);
    research->setObjectName(QStringLiteral("Command6"));
    connect(prospectus, &QPushButton::clicked, this, [this] { Command3_Click(); });
    connect(research, &QPushButton::clicked, this, [this] { Command6_Click(); });
    // Over the value cells of the panel's last row (placed again when the panel is drawn).
    place(prospectus, 12630 + kShift, 8160, 1305, 285);
    place(research, 13950 + kShift, 8160, 1215, 285);
    for (QPushButton* b : {prospectus, research}) {
        QFont small = b->font();
        small.setPointSizeF(kPageButtonPoints);
        b->setFont(small);
    }

    lUp_ = new QLabel(this);
    lUp_->setObjectName(QStringLiteral("lUp"));
    lDown_ = new QLabel(this);
    lDown_->setObjectName(QStringLiteral("lDown"));
    lBack_ = new QLabel(this);
    lBack_->setObjectName(QStringLiteral("lBack"));
    const std::array<std::pair<QLabel*, QColor>, 3> colours = {
        {{lUp_, QColor(0, 0, 255)}, {lDown_, QColor(255, 0, 0)}, {lBack_, QColor(0, 0, 0)}}};
    for (const auto& [l, colour] : colours) {
        QPalette p = l->palette();
        p.setColor(QPalette::Window, colour);
        l->setPalette(p);
        l->hide();
    }
    resize(Px(kGridWidth + 7100), Px(8460));

    grid_->events.OnChangeNode = [this](int, int) { showRowDetails(); };
    grid_->events.OnKeyDown = [this](int16_t& key, int16_t) { grdIPO_KeyDown(key); };
    grid_->events.OnKeyPress = [this](int16_t& key) {
        if (key == kEscape) {
            key = 0;
            Hide();
        }
    };
    grid_->events.OnMouseMove = [this](int, int, int x, int y) { mouse_ = QPoint(x, y); };
    grid_->events.OnDblClick = [this] { grdIPO_DblClickAt(mouse_); };
    grid_->setCustomDraw([this](int row, int column, bool, bool, grid::CellStyle& style) {
        style.background = CellBackground(row, column);
        style.textColour = Qt::white;
    });
}

void frmIPOView::prepareMemoryData() {
    if (prepared_) {
        return;
    }
    prepared_ = true;
    grid::MemTable& t = grid_->table();
    t.close();
    t.clearFields();
    for (const Field& f : kFields) {
        const QString name = QString::fromLatin1(f.field);
        t.addField(name, name == kNum ? grid::FieldKind::Int32 : grid::FieldKind::Text, f.size);
        if (f.column == nullptr) {
            continue;
        }
        grid::GridColumn c;
        c.name = QString::fromLatin1(f.column);
        c.caption = QString::fromLatin1(f.caption);
        c.fieldName = name;
        c.width = f.width;
        c.visible = f.width > 0;
        c.disableSorting = true;
        const bool figure = name == QLatin1String("MaxVal") || name == QLatin1String("MinQty") ||
                            name == kBQty || name == kBprice || name == QLatin1String("Vol");
        c.alignment = (figure ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
        grid_->addColumn(c);
    }
    t.open();
    t.setKeyField(kNum);
    grid::GridAppearance a = grid_->appearance();
    a.background = Qt::white;
    a.gridLineColour = QColor(64, 64, 64);
    a.selectedBackground = QColor(0, 0, 128);
    a.selectedText = Qt::white;
    a.rowHeight = 18;
    grid_->setAppearance(a);
    grid_->setOptions(grid::DataGrid::ReadOnly | grid::DataGrid::RowSelect);
    // Stored texts carry their blanks: they are cut at the column's edge, not elided.
    grid_->view()->setTextElideMode(Qt::ElideNone);
    // Each column is as wide as its caption and its longest value (a price band "178 TO 186"),
    // and the columns share what width is left.
    grid_->setSpareWidthShared(true);
}

void frmIPOView::Load() {
    err::Guard(QStringLiteral("frmIPOView.Form_Load"), [this] {
        prepareMemoryData();
        Addin();
        Move(0, 0);
        funds::ScaleToScreen(*this);
        ipo::layout::FitCaption(*this, 60);
        // On a larger screen the columns grow with the grid's font, so that the issue names
        // and dates show whole; the grid scrolls what the window cannot hold.
        if (const double f = std::min(forms::ScaleRatioX(), forms::ScaleRatioY()); f > 1) {
            for (int i = 0; i < grid_->columnCount(); ++i) {
                grid::GridColumn c = grid_->column(i);
                c.width = static_cast<int>(std::lround(c.width * f));
                grid_->setColumn(i, c);
            }
        }
        keepInsideWorkspace();
        // The details of the first issue were laid out before the scaling: again, to the panel.
        layoutDetails();
        showRowDetails();
        growDetailsToText();
        layoutDetails();
        placePageButtons();
        const QPushButton* apply = apply_;
        foot_.gridHeight = grid_->height();
        foot_.gap = apply->y() - grid_->geometry().bottom();
        foot_.height =
            std::max(apply->geometry().bottom(), details_->geometry().bottom()) + 1 + kFootMarginPx;
        for (size_t i = 0; i < pane_.size(); ++i) {
            foot_.pane[i] = pane_[i]->geometry();
        }
        fitAboveQuickEntry();
    });
}

void frmIPOView::resizeEvent(QResizeEvent* event) {
    VbForm::resizeEvent(event);
    fitAboveQuickEntry();
}

void frmIPOView::showEvent(QShowEvent* event) {
    VbForm::showEvent(event);
    // Loaded while the main window was wider, it is fitted again to the workspace it shows in;
    // once its columns have measured their values, it widens to them where there is room.
    if (subWindow() != nullptr &&
        subWindow()->width() > forms::FormRegistry::WorkspaceRoom().width()) {
        keepInsideWorkspace();
    }
    QTimer::singleShot(0, this, [this] {
        if (subWindow() != nullptr) {
            keepInsideWorkspace();
        }
    });
    fitAboveQuickEntry();
    // Shown again, the About texts start at their top, as at the first opening.
    about_->verticalScrollBar()->setValue(0);
}

// What the window's height leaves in sight, above the quick order entry when that covers its
// foot (as it does when the window is maximised): the issue grid and the details panel give
// up rows, so that Apply, the panel's last rows and its page buttons stay where they can be
// clicked.
void frmIPOView::fitAboveQuickEntry() {
    if (foot_.height == 0) {
        return;  // laid out at Load
    }
    const int usable = std::min(height(), modules::MainWindow().HeightClearOfQuickEntry(*this));
    const int shortfall = std::max(0, foot_.height - usable);
    grid_->resize(grid_->width(), std::max(kLeastPx, foot_.gridHeight - shortfall));
    const int buttons = grid_->geometry().bottom() + foot_.gap;
    for (QPushButton* b : {apply_, cancel_}) {
        b->move(b->x(), buttons);
    }
    // The right pane first gives up the blank below its About texts, then rows of details
    // down to rows as high as their text, then the About texts scroll in a few lines; what is
    // still lacking, the details give.
    const std::array<QWidget*, 3>& pane = pane_;
    const QRect* at = foot_.pane.data();
    int left = shortfall;
    const auto take = [&left](int spare) {
        const int taken = std::clamp(spare, 0, left);
        left -= taken;
        return taken;
    };
    const int whole = aboutTextPx();
    int about = take(at[0].height() - whole);
    const int least = 13 * (detailsTextPx() + 1) + 2 * details_->frameWidth();
    const int rows = take(at[2].height() - least);
    about += take(at[0].height() - about - std::min(whole, kLeastPx));
    pane[0]->setGeometry(at[0].adjusted(0, 0, 0, -about));
    pane[1]->move(at[1].x(), at[1].y() - about);
    const QRect details = at[2].translated(0, -about).adjusted(0, 0, 0, -rows - left);
    if (details.height() >= kLeastPx && details != details_->geometry()) {
        details_->setGeometry(details);
        layoutDetails();
        placePageButtons();
    }
}

// The issue grid takes the width the workspace leaves beside the right pane, its frame's
// borders included, and scrolls what it cannot show; the right pane keeps its places, moved
// over to the grid's right edge, and its heading strip starts there.
void frmIPOView::keepInsideWorkspace() {
    const QMdiArea* area = forms::FormRegistry::MdiArea();
    if (area == nullptr) {
        return;
    }
    QLabel* heading = heading_;
    const int gridRight = grid_->geometry().right() + 1;
    if (heading->x() < gridRight) {
        heading->setGeometry(gridRight, heading->y(), heading->geometry().right() + 1 - gridRight,
                             heading->height());
    }
    QMdiSubWindow* framed = subWindow();
    const QSize frame = framed != nullptr ? framed->size() - framed->contentsRect().size()
                                          : forms::CaptionAndFrame(*this);
    const QSize workspace = forms::FormRegistry::WorkspaceRoom().size();
    const int room = std::min(area->viewport()->width(), workspace.width()) - frame.width();
    // Where the workspace has room to spare, the grid first widens until its last column
    // shows, the right pane moved over with it.
    if (const std::vector<int> shown = grid_->visibleColumns(); !shown.empty()) {
        const int need = grid_->widthShowing({grid_->column(shown.back()).caption});
        narrowPane(need - grid_->width() - (room - std::max(width(), childrenRect().right() + 1)));
        const int grow =
            std::min(need - grid_->width(), room - std::max(width(), childrenRect().right() + 1));
        if (grow > 0) {
            for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
                if (w->isWindow() || w == grid_) {
                    continue;
                }
                const bool under = w->y() > grid_->geometry().bottom() && w->x() < gridRight;
                w->move(w->x() + (under ? grow / 2 : grow), w->y());
            }
            for (QRect& at : foot_.pane) {
                at.translate(grow, 0);
            }
            grid_->resize(grid_->width() + grow, grid_->height());
            resize(width() + grow, height());
        }
    }
    // The grid scrolls what it cannot show: it gives up what the workspace lacks, down to a
    // few columns, while the details beside it keep their fixed places whole.
    const int cut = std::min(childrenRect().right() + 1 - room,
                             grid_->width() - std::min(grid_->width(), kLeastGridPx));
    if (cut > 0) {
        for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (w->isWindow() || w == grid_) {
                continue;
            }
            // The buttons under the grid stay in its middle.
            const bool under = w->y() > grid_->geometry().bottom() && w->x() < gridRight;
            w->move(w->x() - (under ? cut / 2 : cut), w->y());
        }
        grid_->resize(grid_->width() - cut, grid_->height());
    }
    resize(std::min(width(), room),
           std::min(height(),
                    std::min(area->viewport()->height(), workspace.height()) - frame.height()));
    if (framed != nullptr) {
        framed->resize(size() + frame);
        MoveInsideWorkspace();
    }
}

// The right pane gives up to the grid what it has beyond its design width grown as its text
// grew: scaled with the screen's width alone, at 1920 it left the grid's last column scrolled
// away.
void frmIPOView::narrowPane(int lack) {
    const int gridRight = grid_->geometry().right() + 1;
    const int pane = width() - gridRight;
    const double grew = std::max(1.0F, std::min(forms::ScaleRatioX(), forms::ScaleRatioY()));
    const int least = static_cast<int>(std::lround(Px(7100) * grew));
    const int cut = std::min(lack, pane - least);
    if (cut <= 0) {
        return;
    }
    const double k = static_cast<double>(pane - cut) / pane;
    const auto narrowed = [&](const QRect& at) {
        return QRect(gridRight + static_cast<int>(std::lround((at.x() - gridRight) * k)), at.y(),
                     std::max(1, static_cast<int>(std::lround(at.width() * k))), at.height());
    };
    // The pane's parts reach past the grid's right edge (the About texts start a pixel short
    // of it); Apply and Cancel lie under the grid.
    const int gridBottom = grid_->geometry().bottom();
    for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!w->isWindow() && w != grid_ && w->geometry().right() >= gridRight &&
            w->y() <= gridBottom) {
            w->setGeometry(narrowed(w->geometry()));
        }
    }
    for (QRect& at : foot_.pane) {
        at = narrowed(at);
    }
    resize(width() - cut, height());
    layoutDetails();
    placePageButtons();
}

void frmIPOView::Addin() {
    err::Guard(QStringLiteral("frmIPOView.Addin"), [this] {
        prepareMemoryData();
        const CIPOCollection& list = *refdata::gIPODisplayList();
        const int32_t count = std::min<int32_t>(list.Count(), INT16_MAX);
        {
            const grid::MemTable::UpdateGuard suspended(grid_->table());
            for (int32_t i = 1; i <= count; ++i) {
                RandomAddRowsToGridDataSet(*list.Item(i), static_cast<int16_t>(i));
            }
        }
        if (grid_->table().recordCount() > 0) {
            grid_->table().first();
            grid_->setFocusedRow(0);
            ShowIssueDetails(*ipo::DisplayIssue(1));
        }
    });
}

void frmIPOView::Refill() {
    grid_->table().clearRows();
    rowOfUnique_.clear();
    Addin();
}

void frmIPOView::RandomAddRowsToGridDataSet(const CIPO& issue, int16_t position) {
    grid::MemTable& t = grid_->table();
    int row = -1;
    const int nameField = t.fieldIndex(kIssName);
    for (int r = 0; r < t.recordCount(); ++r) {
        if (t.value(r, nameField).toString() == issue.IssueName) {
            row = r;
            break;
        }
    }
    if (row >= 0) {
        t.setRecNo(row);
        t.edit();
    } else {
        t.append();
        t.setFieldByName(kColor, QStringLiteral("000"));
    }
    const QString unique = ipo::UniqueSymbolOf(issue);
    t.setFieldByName(kUniq, unique);
    t.setFieldByName(QStringLiteral("Exch"), issue.ExchangeID);
    t.setFieldByName(kIssName, issue.IssueName);
    t.setFieldByName(QStringLiteral("IssType"), issue.BookBuildingFlag);
    t.setFieldByName(QStringLiteral("StDt"), issue.BidStartDate);
    t.setFieldByName(QStringLiteral("EDt"), issue.BidEndDate);
    t.setFieldByName(QStringLiteral("Price"), ipo::IssuePriceText(issue));
    t.setFieldByName(QStringLiteral("MaxVal"), ipo::Plain(issue.NIInvMinVal));
    t.setFieldByName(QStringLiteral("MinQty"), QString::number(issue.MinOrderQty));
    t.setFieldByName(QStringLiteral("Symbol"), issue.ExchangeSymbol);
    t.setFieldByName(QStringLiteral("Series"), issue.ExchangeSeries);
    t.setFieldByName(kBQty, QStringLiteral("0"));
    t.setFieldByName(kNum, position);
    t.post();
    rowOfUnique_.insert(unique, row >= 0 ? row : t.recordCount() - 1);
}

void frmIPOView::showRowDetails() {
    const int row = grid_->focusedRow();
    if (grid_->table().recordCount() == 0 || row < 0) {
        return;
    }
    ShowIssueDetails(*ipo::DisplayIssue(grid_->valueAt(row, kNum).toInt()));
}

// F6 in the grid opens the row's IPO depth, not the main window's depth.
bool frmIPOView::OwnsKey(const QWidget* control, int16_t keyCode, int16_t shift) const {
    return keyCode == kF6 && shift == 0 && grid_ != nullptr &&
           (control == grid_ || grid_->isAncestorOf(control));
}

void frmIPOView::grdIPO_KeyDown(int16_t& key) {
    if (key == kUp || key == kDown) {
        showRowDetails();
    } else if (key == kF6) {
        OpenNBDepth();
    }
}

void frmIPOView::grdIPO_DblClickAt(const QPoint& point) {
    if (grid_->table().recordCount() == 0) {
        return;
    }
    const int row = grid_->rowAt(point);
    const int column = grid_->columnAt(point);
    if (row < 0 || column < 0 || grid_->column(column).caption != QLatin1String("Issue Name")) {
        return;
    }
    grid_->setFocusedRow(row);
    OpenNBDepth();
}

void frmIPOView::KeyPress(int16_t& keyAscii) {
    if (keyAscii == kEscape) {
        keyAscii = 0;
        Hide();
    }
}

void frmIPOView::Command1_Click() {
    err::Guard(QStringLiteral("frmIPOView.Command1_Click"), [this] {
        const int row = grid_->focusedRow();
        if (grid_->table().recordCount() == 0 || row < 0) {
            return;
        }
        ipo::HandToEntryWindow(static_cast<int16_t>(grid_->valueAt(row, kNum).toInt()), true);
    });
}

void frmIPOView::Command2_Click() {
    Hide();
}

void frmIPOView::MW_IPOOrderEntry(const QString& instrumentNo) {
    err::Guard(QStringLiteral("frmIPOView.MW_IPOOrderEntry"), [this, &instrumentNo] {
        const CIPOCollection& list = *refdata::gIPODisplayList();
        const QString wanted = instrumentNo.trimmed();
        for (int32_t i = 1; i <= list.Count() && i <= INT16_MAX; ++i) {
            if (list.Item(i)->TeskInstrNo.trimmed() == wanted) {
                ipo::HandToEntryWindow(static_cast<int16_t>(i), true);
                return;
            }
        }
        // The application window must describe one issue: nothing is handed over.
        mdlMainGenericCode::Log(
            QStringLiteral("WARN no open IPO issue has the instrument number ") + wanted +
            QStringLiteral("; the IPO application window is left as it was"));
    });
}

// ---- details panel ------------------------------------------------------------------------

void frmIPOView::ShowIssueDetails(const CIPO& issue) {
    grid::FlexGrid& g = *details_;
    g.setRedraw(false);
    const QString font = QStringLiteral("MS Sans Serif");
    // The design's size: the panel grows and shrinks its cells' fonts with the window's.
    constexpr double points = 8;
    for (int c = 0; c < 4; ++c) {
        g.setTextMatrix(0, c, issue.IssueName);
        g.setCellFont(0, c, font, points, true);
        g.setCellColours(0, c, QColor(206, 240, 253), Qt::black);
    }
    g.setMergeRow(0, true);
    const QString sep = QStringLiteral(":  ");
    const QString units = QStringLiteral(" Units ");
    const QString rs = QStringLiteral("Rs.");
    const std::array<std::pair<QString, QString>, 12> rows = {{
        {QStringLiteral("Issue Type"), sep + issue.BookBuildingFlag},
        {QStringLiteral("Issue Period"),
         sep + issue.BidStartDate.trimmed() + QStringLiteral(" To ") + issue.BidEndDate.trimmed()},
        {QStringLiteral("Issue Size"), sep + ipo::Plain(issue.IssueSize) + units},
        {QStringLiteral("Face Value"), sep + rs + ipo::Plain(issue.FaceValve)},
        {QStringLiteral("Minimum Order Quantity"),
         sep + QString::number(issue.MinOrderQty) + units},
        {QStringLiteral("Market Lot"), sep + ipo::Plain(issue.LotSize) + units},
        {QStringLiteral("Price Band"), sep + rs + ipo::Plain(issue.FloorPrice) +
                                           QStringLiteral(" TO ") + rs +
                                           ipo::Plain(issue.CapPrice)},
        {QStringLiteral("Max Subscription Amount for Retail Inv."),
         sep + rs + ipo::Plain(issue.NIInvMinVal)},
        {QStringLiteral("Cut-off Time"), sep + issue.CutoffTime.trimmed()},
        {QStringLiteral("Last Closure Time"), sep + issue.CutoffTime2},
        {QStringLiteral("Not Allowed Categories"), sep + issue.IpoType.trimmed()},
        {QStringLiteral("Prospectus"), QString()},
    }};
    for (int r = 1; r <= 12; ++r) {
        const auto& [caption, value] = rows[static_cast<size_t>(r - 1)];
        const QColor text = r == 11 ? QColor(0, 0, 255) : QColor(Qt::black);
        for (int c = 0; c < 2; ++c) {
            g.setTextMatrix(r, c, caption);
            g.setCellFont(r, c, font, points, true);
            g.setCellColours(r, c, Qt::white, text);
        }
        g.setTextMatrix(r, 2, value);
        g.setTextMatrix(r, 3, value);
        g.setCellFont(r, 3, font, points, true);
        g.setMergeRow(r, true);
    }
    prospectusUrl_ = issue.URL;
    researchUrl_ = issue.ResearchLink;
    layoutDetails();
    g.applyMerges();
    g.setRow(12);
    g.setCol(3);
    g.setRedraw(true);
    placePageButtons();
    g.clearSelection();
}

// The two page buttons stand over the value cells of the panel's last row.
void frmIPOView::placePageButtons() {
    grid::FlexGrid& g = *details_;
    const QRect cell = g.visualItemRect(g.item(12, 2));
    const QPoint origin = g.viewport()->mapTo(this, cell.topLeft());
    QPushButton* prospectus = prospectus_;
    QPushButton* research = research_;
    if (prospectus != nullptr && research != nullptr && cell.isValid()) {
        const int h = cell.height();
        const int half = (g.columnWidth(2) + g.columnWidth(3) - 6) / 2;
        prospectus->setGeometry(origin.x() + 2, origin.y(), half, h);
        research->setGeometry(origin.x() + 4 + half, origin.y(), half, h);
        // Their captions show whole in the row: the font is no higher than the button.
        // Their captions grow with a larger screen, as the panel's text does.
        const double points = kPageButtonPoints *
                              std::max(1.0F, std::min(forms::ScaleRatioX(), forms::ScaleRatioY()));
        for (QPushButton* b : {prospectus, research}) {
            QFont f = b->font();
            f.setPointSizeF(points);
            while ((QFontMetrics(f).height() + 2 > h ||
                    QFontMetrics(f).horizontalAdvance(b->text()) + 4 > half) &&
                   f.pointSizeF() > 4) {
                f.setPointSizeF(f.pointSizeF() - 0.5);
            }
            b->setFont(f);
        }
        prospectus->raise();
        research->raise();
    }
}

void frmIPOView::layoutDetails() {
    grid::FlexGrid& g = *details_;
    // The design's four columns (2000, 1500, 2000, 2000) are wider than the panel: they share
    // out the panel's width as the screen scaled it, so that none scrolls away, the captions and
    // the values (the issue period the longest) about half each.
    const std::array<int, 4> widths = {1900, 1500, 1750, 1750};
    const int room = g.width() - 2 * g.frameWidth();
    const int design = std::accumulate(widths.begin(), widths.end(), 0);
    for (int c = 0; c < 4; ++c) {
        const int px = room * widths[static_cast<size_t>(c)] / design;
        g.setColWidth(c, static_cast<int>(forms::Twips::fromPx(px)));
    }
    // The thirteen rows share the panel's height, so that the first one never scrolls away.
    const int rowPx = std::min(forms::Twips::toPx(300 * forms::ScaleRatioY()),
                               (g.height() - 2 * g.frameWidth()) / 13);
    for (int r = 0; r <= 12; ++r) {
        g.setRowHeight(r, static_cast<int>(forms::Twips::fromPx(rowPx)));
        for (int c = 0; c < 4; ++c) {
            g.setCellAlignment(r, c, grid::FlexGrid::LeftCenter);
            // Where even that leaves a row lower than its text, the text shrinks with the row.
            if (QTableWidgetItem* item = g.item(r, c)) {
                const QFont drawn = DrawnFont(g, *item);
                QFont f = drawn;
                while (QFontMetrics(f).height() > g.rowHeight(r) && f.pointSizeF() > 4) {
                    f.setPointSizeF(f.pointSizeF() - 0.5);
                }
                if (f != drawn) {
                    item->setFont(f);
                }
            }
        }
    }
}

int frmIPOView::detailsTextPx() const {
    int text = 0;
    for (int r = 0; r < details_->rowCount(); ++r) {
        for (int c = 0; c < details_->columnCount(); ++c) {
            if (const QTableWidgetItem* item = details_->item(r, c)) {
                text = std::max(text, QFontMetrics(DrawnFont(*details_, *item)).height());
            }
        }
    }
    return text;
}

void frmIPOView::growDetailsToText() {
    const int need = 13 * (detailsTextPx() + 1) + 2 * details_->frameWidth() - details_->height();
    if (need <= 0) {
        return;
    }
    const int taken = std::clamp(about_->height() - aboutTextPx(), 0, need);
    about_->resize(about_->width(), about_->height() - taken);
    pane_[1]->move(pane_[1]->x(), pane_[1]->y() - taken);
    details_->setGeometry(details_->geometry().adjusted(0, -taken, 0, 0));
}

int frmIPOView::aboutTextPx() const {
    return std::max(about_->widget()->heightForWidth(about_->width()), 0);
}

void frmIPOView::FGrid1_Click() {
    const QString text = details_->TextMatrix(details_->Row(), details_->Col());
    if (text == QLatin1String("Not Allowed Categories")) {
        mdlMainGenericCode::ShowAndRaise(modules::LoadedWindow<frmIPOIssueCode>());
    }
}

void frmIPOView::openAddress(const QString& address, const char* what) {
    const QString trimmed = address.trimmed();
    if (!IsWebAddress(trimmed)) {
        mdlMainGenericCode::Log(QStringLiteral("WARN the %1 address \"%2\" is not an http or https "
                                               "address; nothing opened")
                                    .arg(QString::fromLatin1(what), trimmed));
        return;
    }
    platform::OpenUrl(trimmed.toStdString());
}

void frmIPOView::Command3_Click() {
    openAddress(prospectusUrl_, "prospectus");
}

void frmIPOView::Command6_Click() {
    openAddress(researchUrl_, "research");
}

// ---- live prices --------------------------------------------------------------------------

void frmIPOView::PrepareGetsnapshot() {
    err::Guard(QStringLiteral("frmIPOView.PrepareGetsnapshot"), [this] {
        if (grid_->table().recordCount() == 0) {
            return;
        }
        QStringList symbols;
        for (const auto& issue : *refdata::gIPODisplayList()) {
            symbols << ipo::UniqueSymbolOf(*issue);
        }
        HeldRequest& held = held_.emplace_back();
        held.list = (symbols.join(QLatin1Char('|')) + QLatin1Char(';')).toStdU16String();
        held.record.SymbolList = held.list.data();
        held.record.FlagText = held.flag.data();
        // The snapshot thread reads a request within moments; the last few stay alive.
        while (held_.size() > 8) {
            held_.pop_front();
        }
        watch::Feed().NameClient(mdlMainGenericCode::ClientHandle());
        watch::Feed().Snapshot(hWnd(), "GETMWINFO", &held.record,
                               static_cast<int32_t>(sizeof held.record));
        registered_ = true;
    });
}

void frmIPOView::CallResponse(intptr_t id) {
    if (id != hWnd() || grid_ == nullptr) {
        return;
    }
    static std::array<std::vector<char>, 11> buffers = [] {
        std::array<std::vector<char>, 11> b;
        for (size_t i = 0; i < b.size(); ++i) {
            b[i].assign(rec::kPriceUpdateTextCapacity[i] + 1, '\0');
        }
        return b;
    }();
    rec::PriceUpdateRec record{};
    char** texts[] = {&record.Series,       &record.DisplayName,  &record.UniqueSymbol,
                      &record.DerivMark,    &record.IpoQty,       &record.TotalTradedValue,
                      &record.ContractText, &record.SymbolStatus, &record.SectorCode,
                      &record.BoardCode,    &record.Spare};
    int32_t status = 1;
    while (status >= 0) {
        for (size_t i = 0; i < buffers.size(); ++i) {
            std::fill(buffers[i].begin(), buffers[i].end() - 1, ' ');
            buffers[i].back() = '\0';
            *texts[i] = buffers[i].data();
        }
        watch::Feed().Pull(static_cast<int32_t>(id), record, status);
        if (status < 0) {
            break;
        }
        const QString quantity = QString::fromLatin1(record.IpoQty);
        mdlMainGenericCode::Log(quantity);
        if (record.IpoBidUpdated == 1) {
            RandomAddRows(QString::fromLatin1(record.UniqueSymbol).trimmed(), quantity,
                          record.BestBidPrice / 10000.0);
        }
        mdlMainGenericCode::Log(QStringLiteral("End Callback"));
    }
}

int frmIPOView::CheckUpDown(const QString& oldValue, const QString& newValue) {
    const double before = oldValue.trimmed().isEmpty() ? 0 : ShownNumber(oldValue);
    const double after = ShownNumber(newValue);
    const double rounded = std::round(before * 10000) / 10000;
    if (std::abs(after - rounded) < 0.00005) {
        return 0;
    }
    return after > rounded ? 1 : 2;
}

void frmIPOView::RandomAddRows(const QString& uniqueSymbol, const QString& quantityText,
                               double price) {
    const auto found = rowOfUnique_.constFind(uniqueSymbol);
    if (found == rowOfUnique_.constEnd()) {
        return;
    }
    grid::MemTable& t = grid_->table();
    const int row = *found;
    const QString oldQty = t.value(row, t.fieldIndex(kBQty)).toString();
    const QString oldPrice = t.value(row, t.fieldIndex(kBprice)).toString();
    QString flags = t.value(row, t.fieldIndex(kColor)).toString();
    const double quantity = ShownNumber(quantityText);
    const int priceFlag = price > 0 ? CheckUpDown(QString::number(ShownNumber(oldPrice), 'f', 4),
                                                  QString::number(price, 'f', 4))
                                    : 0;
    flags = WithFlag(flags, 1, priceFlag);
    const int qtyFlag = quantity > 0 ? CheckUpDown(oldQty, quantityText.trimmed()) : 0;
    flags = WithFlag(flags, 2, qtyFlag);
    // Written by position, so that the user's current row does not move.
    t.setValue(row, t.fieldIndex(kColor), flags);
    t.setValue(row, t.fieldIndex(kBQty),
               quantity > 0 ? quantityText.trimmed() : QStringLiteral(" "));
    t.setValue(row, t.fieldIndex(kBprice),
               price > 0 ? QLocale().toString(price, 'f', 2) : QStringLiteral("ATO"));
}

QColor frmIPOView::CellBackground(int tableRow, int column) const {
    const grid::MemTable& t = grid_->table();
    const QString& name = grid_->column(column).fieldName;
    int position = 0;
    if (name == kBprice) {
        position = 1;
    } else if (name == kBQty) {
        position = 2;
    } else if (name == QLatin1String("Vol")) {
        position = 3;
    }
    const QString cell = t.value(tableRow, t.fieldIndex(name)).toString();
    if (position == 0 || cell.isEmpty()) {
        return Qt::black;
    }
    const QString flag = FlagAt(t.value(tableRow, t.fieldIndex(kColor)).toString(), position);
    if (flag == QLatin1String("1")) {
        return lUp_->palette().color(QPalette::Window);
    }
    if (flag == QLatin1String("2")) {
        return lDown_->palette().color(QPalette::Window);
    }
    return lBack_->palette().color(QPalette::Window);
}

// ---- depth windows ------------------------------------------------------------------------

void frmIPOView::OpenNBDepth() {
    err::Guard(QStringLiteral("frmIPOView.OpenNBDepth"), [this] {
        const int row = grid_->focusedRow();
        if (row < 0) {
            return;
        }
        const QString s = grid_->valueAt(row, QStringLiteral("Symbol")).toString().trimmed();
        const QString r = grid_->valueAt(row, QStringLiteral("Series")).toString().trimmed();
        const QString e = grid_->valueAt(row, QStringLiteral("Exch")).toString().trimmed();
        const QString u = grid_->valueAt(row, kUniq).toString();
        const QString display = s + QStringLiteral(" (") + r + QLatin1Char(')');
        for (int i = 0; i < frmIPOStkQt::gIpoDepthCount(); ++i) {
            frmIPOStkQt* w = frmIPOStkQt::Listed(i);
            const QString full = w->Caption();
            const QString c = full.trimmed();
            const qsizetype paren = c.indexOf(QLatin1Char('('));
            const QString tail = paren >= 0 ? c.left(std::max<qsizetype>(paren - 1, 0)) : c;
            if (tail.right(s.size()) == s) {
                const qsizetype bracket = full.indexOf(QLatin1Char('['));
                if (bracket < 0 || full.mid(bracket + 1, 3) != e) {
                    continue;
                }
                if (paren < 0 || c.mid(c.lastIndexOf(QLatin1Char('-')) + 1).trimmed() == display) {
                    w->Show();
                    w->setFocus();
                    return;
                }
            } else if (full.endsWith(QLatin1String("- "))) {
                w->Hide();
            }
        }
        if (frmIPOStkQt::gIpoDepthCount() >= frmIPOStkQt::kMaxWindows) {
            prompt::MsgBox(
                QStringLiteral("Maximum IPO Depths Opened. Please close anyone and try again."),
                prompt::vbOKOnly | prompt::vbInformation, QStringLiteral("Pelk Kvo"));
            return;
        }
        frmIPOStkQt::GETSYMBOLCODE(display, u, 0, e, r, QStringLiteral("IPO"));
    });
}

void frmIPOView::Unload(bool& /*cancel*/) {
    // A destroyed watch withdraws its registration, as the market watch does.
    if (registered_ && !forms::FormRegistry::Quitting()) {
        const int32_t handle = hWnd();
        watch::Feed().Send(handle, "RMFILTER", &handle, sizeof handle);
    }
    registered_ = false;
}
