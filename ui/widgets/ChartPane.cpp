/*
 * Draws one day's points as a line or as bars and answers for their highest and lowest value. Load
 * adds its points to both point lists but hands them only to the series of the form shown; the
 * other series stays empty until ShowForm fills it from its list. Clear starts the name, points,
 * extremes, scale and reference line over. A right click runs through contextMenuEvent to
 * DisplayPopupMenu, which makes the menu when there is none, and on to Run, which picks the work
 * by command id.
 */
#include "widgets/ChartPane.h"

#include <QAction>
#include <QChart>
#include <QChartView>
#include <QContextMenuEvent>
#include <QDateTime>
#include <QDateTimeAxis>
#include <QEvent>
#include <QKeyEvent>
#include <QLineSeries>
#include <QMenu>
#include <QPen>
#include <QVBoxLayout>
#include <QValueAxis>

#include <algorithm>

#include "core/prompt/Prompt.h"

namespace widgets {
namespace {

// One chooser serves every pane and is made on the first call. While it is empty, DisplayPopupMenu
// opens the real menu instead.
ChartPane::MenuChooser& Chooser() {
    static ChartPane::MenuChooser chooser;
    return chooser;
}

// The x of a second of today, as the time axis counts.
qreal TimeX(int32_t seconds) {
    // Local midnight of today plus the seconds, in milliseconds since the epoch: 32400 gives 09:00
    // today. Points, axis ends and reference line must all use this unit, because QDateTimeAxis
    // places x values by it.
    return static_cast<qreal>(
        QDateTime(QDate::currentDate(), QTime(0, 0)).addSecs(seconds).toMSecsSinceEpoch());
}

const QColor kBarGreen(0, 255, 0);

}  // namespace

ChartPane::ChartPane(QWidget* parent)
    : QWidget(parent),
      chart_(new QChart()),
      view_(new QChartView(chart_, this)),
      line_(new QLineSeries()),
      bars_(new QLineSeries()),
      refLine_(new QLineSeries()),
      timeAxis_(new QDateTimeAxis()),
      valueAxis_(new QValueAxis()) {
    setObjectName(QStringLiteral("ChartPane"));
    // A click or Tab can now give the pane the focus, which keyPressEvent needs to see Escape.
    setFocusPolicy(Qt::StrongFocus);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view_);
    view_->setRenderHint(QPainter::Antialiasing, false);
    // With this policy the view leaves the right click to its parent, so it arrives in the pane's
    // contextMenuEvent.
    view_->setContextMenuPolicy(Qt::NoContextMenu);
    chart_->legend()->hide();
    chart_->setMargins(QMargins(4, 4, 4, 4));
    chart_->setBackgroundRoundness(0);
    timeAxis_->setFormat(QStringLiteral("hh:mm"));
    timeAxis_->setTickCount(7);
    valueAxis_->setLabelFormat(QStringLiteral("%.2f"));
    timeAxis_->setLabelsFont(font());
    valueAxis_->setLabelsFont(font());
    // attachAxis joins only what the chart already holds, so the axes go in first and each series
    // is added before it is attached. The chart owns them from then on.
    chart_->addAxis(timeAxis_, Qt::AlignBottom);
    chart_->addAxis(valueAxis_, Qt::AlignRight);
    for (QLineSeries* series : {line_, bars_, refLine_}) {
        chart_->addSeries(series);
        series->attachAxis(timeAxis_);
        series->attachAxis(valueAxis_);
        series->setUseOpenGL(false);
    }
    line_->setPen(QPen(QColor(0, 0, 160), 1));
    bars_->setPen(QPen(kBarGreen, 1));
    QPen dashed(QColor(255, 0, 0), 1, Qt::DashLine);
    refLine_->setPen(dashed);
    bars_->setVisible(false);
    Clear(QString());
}

ChartPane::~ChartPane() {
    // MakeMenu gives the menu no parent, so Qt would not delete it with the pane. It is null when
    // no menu was made, which delete accepts.
    delete menu_;
}

// The axes' labels are the chart's own items: they take the pane's text, which a window
// scaled to the screen has made larger or smaller.
void ChartPane::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) {
        timeAxis_->setLabelsFont(font());
        valueAxis_->setLabelsFont(font());
    }
    QWidget::changeEvent(event);
}

void ChartPane::SetMenuChooser(MenuChooser chooser) {
    Chooser() = std::move(chooser);
}

// The form and loaded_ stay as they are. scaled_ goes back to false, so the next load with points
// fits the value axis itself again.
void ChartPane::Clear(const QString& name) {
    name_ = name;
    seconds_.clear();
    values_.clear();
    high_ = low_ = kNoValue;
    scaled_ = false;
    reference_.reset();
    linePoints_.clear();
    barPoints_.clear();
    line_->clear();
    bars_->clear();
    refLine_->clear();
    timeAxis_->setRange(QDateTime(QDate::currentDate(), QTime(9, 0)),
                        QDateTime(QDate::currentDate(), QTime(15, 30)));
    valueAxis_->setRange(0, 1);
}

void ChartPane::Load(const QString& name, const std::vector<chart::Point>& points) {
    name_ = name;
    // Set before the check for no points: ZoomIn asks whether a load took place, not whether it
    // brought anything.
    loaded_ = true;
    if (points.empty()) {
        return;
    }
    // One replace per load: appending point by point makes the chart redo its geometry for
    // every point.
    QList<QPointF>& line = linePoints_;
    // All bars are one connected line of three points each. Values 10 and 12 at x 1 and 2 give
    // (1,0) (1,10) (1,0) (2,0) (2,12) (2,0), so the way to the next bar runs along zero instead of
    // slanting across the chart.
    QList<QPointF>& bars = barPoints_;
    line.reserve(line.size() + static_cast<qsizetype>(points.size()));
    bars.reserve(bars.size() + static_cast<qsizetype>(points.size() * 3));
    for (const chart::Point& p : points) {
        seconds_.push_back(p.seconds);
        values_.push_back(p.value);
        // kNoValue means no point yet, so the first point sets both extremes. With 101, 99, 104
        // high_ runs 101, 101, 104 and low_ 101, 99, 99.
        high_ = high_ == kNoValue ? p.value : std::max(high_, p.value);
        low_ = low_ == kNoValue ? p.value : std::min(low_, p.value);
        const qreal x = TimeX(p.seconds);
        line.append({x, p.value});
        // A bar is a stroke from the foot of the chart up to the value and back.
        bars.append({x, 0});
        bars.append({x, p.value});
        bars.append({x, 0});
    }
    // Only the form shown is drawn; the other takes the points when it is chosen.
    (form_ == Form::Line ? line_ : bars_)->replace(form_ == Form::Line ? line : bars);
    // This sets the time range anew, so a zoom along the time axis lasts until the next load that
    // brings points.
    FitTimeAxis();
    if (!scaled_) {
        // A fifth of the spread is left free above and below: 100 to 110 is shown as 98 to 112.
        // The floor of 0.01 keeps the range from collapsing when all values are equal.
        const double margin = std::max(0.01, (high_ - low_) / 5);
        valueAxis_->setRange(low_ - margin, high_ + margin);
    }
    Redraw();
}

void ChartPane::FitTimeAxis() {
    if (seconds_.empty()) {
        return;
    }
    // The ends are searched for, so the points need not arrive in time order.
    const auto [first, last] = std::minmax_element(seconds_.begin(), seconds_.end());
    const int32_t from = std::min(*first, 9 * 3600);
    // The axis starts at 9:00 or at an earlier first point, and covers at least a minute. A lone
    // point at 09:00:00 gives 32400 to 32460 rather than an empty range.
    const int32_t to = std::max(*last, from + 60);
    timeAxis_->setRange(QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(TimeX(from))),
                        QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(TimeX(to))));
    // The line's two ends were taken from the old axis range, so it is laid again at the same
    // height.
    if (reference_) {
        MoveReferenceLine(*reference_, *reference_);
    }
}

double ChartPane::Highest(const QString& name) const {
    // Blanks around either name do not count. An empty series still has kNoValue in high_, so it
    // needs no test of its own.
    return name.trimmed() == name_.trimmed() ? high_ : kNoValue;
}

double ChartPane::Lowest(const QString& name) const {
    return name.trimmed() == name_.trimmed() ? low_ : kNoValue;
}

int ChartPane::PanelOf(const QString& name) const {
    return name.trimmed() == name_.trimmed() && !values_.empty() ? 0 : kNoPanel;
}

void ChartPane::SetScale(double top, double bottom) {
    // The two ends may come in either order, and equal ones are moved apart: 50 and 50 give 49 to
    // 51.
    if (top < bottom) {
        std::swap(top, bottom);
    }
    if (top == bottom) {
        top += 1;
        bottom -= 1;
    }
    // From here on Load leaves the value axis alone, until Clear.
    scaled_ = true;
    valueAxis_->setRange(bottom, top);
}

std::pair<double, double> ChartPane::scale() const {
    return {valueAxis_->max(), valueAxis_->min()};
}

void ChartPane::MoveReferenceLine(double from, double at) {
    if (!reference_ || *reference_ == from) {
        refLine_->clear();
    }
    reference_ = at;
    const auto x = [](const QDateTime& t) { return static_cast<qreal>(t.toMSecsSinceEpoch()); };
    // Two points at one height, from the axis' present start to its end; FitTimeAxis calls back
    // here when those ends move.
    refLine_->replace(QList<QPointF>{{x(timeAxis_->min()), at}, {x(timeAxis_->max()), at}});
}

void ChartPane::SetDecimals(int decimals) {
    valueAxis_->setLabelFormat(QStringLiteral("%.") + QString::number(decimals) + QLatin1Char('f'));
}

void ChartPane::ShowForm(Form form) {
    // The new form's series takes the whole list, including points loaded while it was hidden, and
    // the old one is emptied. Load relies on form_ to know which series to fill.
    if (form != form_) {
        (form == Form::Line ? line_ : bars_)
            ->replace(form == Form::Line ? linePoints_ : barPoints_);
        (form == Form::Line ? bars_ : line_)->clear();
    }
    form_ = form;
    line_->setVisible(form == Form::Line);
    bars_->setVisible(form == Form::Bars);
}

void ChartPane::ZoomBy(double factor) {
    chart_->zoom(factor);
}

QColor ChartPane::backColour() const {
    return back_;
}

QColor ChartPane::foreColour() const {
    return fore_;
}

void ChartPane::Redraw() {
    view_->update();
}

void ChartPane::MakeMenu() {
    menu_ = new QMenu();
    // The id travels in the action's data; menuAction and DisplayPopupMenu read it back from
    // there.
    const auto add = [this](QMenu* to, const char* text, Command id) {
        QAction* action = to->addAction(QString::fromLatin1(text));
        action->setData(static_cast<int>(id));
        return action;
    };
    add(menu_, "ZoomIn", ZoomIn);
    add(menu_, "ZoomOut", ZoomOut);
    add(menu_, "Maximum Value Reached", MaximumValue);
    add(menu_, "Minimum Value Reached", MinimumValue);
    QMenu* colours = menu_->addMenu(QStringLiteral("Back/Fore Color"));
    add(colours, "BackColor", BackColor);
    add(colours, "ForeColor", ForeColor);
    add(menu_, "Bar Chart", BarChart);
    add(menu_, "Line Chart", LineChart)->setEnabled(false);
}

QAction* ChartPane::menuAction(Command command) const {
    if (menu_ == nullptr) {
        return nullptr;
    }
    // The search goes down into submenus, so the two colour entries are found as well.
    const QList<QAction*> all = menu_->findChildren<QAction*>();
    for (QAction* action : all) {
        if (action->data().toInt() == command) {
            return action;
        }
    }
    return nullptr;
}

// Null after the delete keeps the destructor from deleting twice and lets the next
// DisplayPopupMenu make a new menu. ZoomIn then does nothing until another Load.
void ChartPane::ForgetMenu() {
    delete menu_;
    menu_ = nullptr;
    loaded_ = false;
}

int ChartPane::DisplayPopupMenu(const QPoint& global) {
    if (!isVisible()) {
        return 0;
    }
    if (menu_ == nullptr) {
        MakeMenu();
    }
    // Stays 0 when the menu is dismissed; Run has no case for 0, so nothing happens and the caller
    // gets 0.
    int command = 0;
    if (Chooser()) {
        command = Chooser()(*menu_, global);
    } else if (QAction* chosen = menu_->exec(global)) {
        command = chosen->data().toInt();
    }
    // A disabled item cannot be chosen.
    if (QAction* action = menuAction(static_cast<Command>(command));
        action == nullptr || !action->isEnabled()) {
        return 0;
    }
    Run(command);
    return command;
}

// Needs the menu to exist, since the form commands look up their entries without a null test.
// DisplayPopupMenu, its caller, has made it by then.
void ChartPane::Run(int command) {
    switch (command) {
        case ZoomIn:
            if (loaded_) {
                ZoomBy(2.0);
            }
            break;
        case ZoomOut:
            ZoomBy(0.5);
            break;
        case MaximumValue:
            ShowExtreme(true);
            break;
        case MinimumValue:
            ShowExtreme(false);
            break;
        case BarChart:
        case LineChart: {
            const bool bars = command == BarChart;
            ShowForm(bars ? Form::Bars : Form::Line);
            // The entry of the form now shown is greyed, so only the other one can be chosen.
            menuAction(BarChart)->setEnabled(!bars);
            menuAction(LineChart)->setEnabled(bars);
            break;
        }
        case BackColor:
        case ForeColor: {
            const bool back = command == BackColor;
            // Cancel keeps the colour the chart has.
            const std::optional<QColor> colour = prompt::Prompt().pickColour(back ? back_ : fore_);
            if (!colour) {
                break;
            }
            if (back) {
                back_ = *colour;
                chart_->setBackgroundBrush(back_);
                chart_->setPlotAreaBackgroundBrush(back_);
                // Qt Charts paints the plot area's brush only when this is switched on.
                chart_->setPlotAreaBackgroundVisible(true);
            } else {
                fore_ = *colour;
                for (QAbstractAxis* axis : {static_cast<QAbstractAxis*>(timeAxis_),
                                            static_cast<QAbstractAxis*>(valueAxis_)}) {
                    axis->setLabelsColor(fore_);
                    axis->setLinePenColor(fore_);
                }
            }
            Redraw();
            break;
        }
        default:
            break;
    }
}

void ChartPane::ShowExtreme(bool highest) {
    const double value = highest ? Highest(name_) : Lowest(name_);
    const QString label =
        QLatin1String(highest ? "Maximum Value Reached:" : "Minimum Value Reached:");
    // Up to 15 significant digits without trailing zeros: "Maximum Value Reached:24650.5". Without
    // points the text is "Maximum Value Reached: is not a valid series".
    const QString text = value == kNoValue ? label + QStringLiteral(" is not a valid series")
                                           : label + QString::number(value, 'g', 15);
    prompt::MsgBox(text, prompt::vbInformation | prompt::vbOKOnly);
}

void ChartPane::contextMenuEvent(QContextMenuEvent* event) {
    DisplayPopupMenu(event->globalPos());
    event->accept();
}

void ChartPane::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        emit escapePressed();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace widgets
