/*
 * Builds the pieces a chart window stacks around its chart and turns the record's figures into
 * label texts and axis ranges. ChartColumn comes first, as ChoiceBar takes its parent from the
 * column's window; the strip of value boxes is a widget of its own. ShowChange writes what
 * ChangeOf works out, and LabelNumber reads back what Regional wrote, so both use the default
 * locale. The two scale functions are plain arithmetic and keep no state.
 */
#include "market/ChartPanel.h"

#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLocale>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "pelk/platform/paths.h"
#include "widgets/ChartPane.h"

namespace market::chartpanel {

namespace {

// Empty until the first value comes, a box is one line of its font high from the start, also
// once the window scales its font: the strip neither opens as thin slits nor grows under the
// dealer's eyes.
class ValueBox : public QLabel {
public:
    using QLabel::QLabel;
    QSize minimumSizeHint() const override {
        const QSize own = QLabel::minimumSizeHint();
        return {own.width(), std::max(own.height(), LineHeight())};
    }
    QSize sizeHint() const override {
        const QSize own = QLabel::sizeHint();
        return {own.width(), std::max(own.height(), LineHeight())};
    }

private:
    // Asks the font anew at each call, so a scaled font counts at the next layout; the frame is
    // added twice, for top and bottom.
    int LineHeight() const { return fontMetrics().height() + 2 * frameWidth() + 2; }
};

}  // namespace

ValueStrip::ValueStrip(QWidget* parent) : QWidget(parent) {
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(6, 2, 6, 2);
    grid->setVerticalSpacing(1);
    const char* const captions[] = {"Date && Time", "Last Price", "%Change", "Prev Close"};
    const char* const names[] = {"lblDate", "lblLTP", "lblChange", "lblYCP"};
    // Addresses of the public members, which the loop fills: captions, names and targets run in
    // step, so a new box needs its entry at the same place in all three.
    QLabel** targets[] = {&lblDate, &lblLTP, &lblChange, &lblYCP};
    QFont bold = font();
    bold.setBold(true);
    for (int i = 0; i < 4; ++i) {
        auto* caption = new QLabel(QString::fromLatin1(captions[i]).replace("&&", "&"), this);
        caption->setFont(bold);
        grid->addWidget(caption, 0, i);
        auto* value = new ValueBox(this);
        value->setObjectName(QString::fromLatin1(names[i]));
        value->setMinimumWidth(110);
        value->setFrameShape(QFrame::Panel);
        value->setFrameShadow(QFrame::Sunken);
        value->setStyleSheet(QStringLiteral("background: white; color: black;"));
        grid->addWidget(value, 1, i);
        *targets[i] = value;
    }
    // Column 4 is empty and takes the spare width, which keeps the four boxes together at the
    // left.
    grid->setColumnStretch(4, 1);
}

// Only the texts go; the colours ShowChange set last stay until it runs again.
void ValueStrip::Clear() {
    for (QLabel* label : {lblChange, lblDate, lblLTP, lblYCP}) {
        label->clear();
    }
}

QString SelectCaption() {
    return QStringLiteral("Pelk Charter - Select your choice and click Go!");
}

QVBoxLayout* ChartColumn(QWidget& window) {
    auto* column = new QVBoxLayout(&window);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    return column;
}

// The column must already be laid on a window, whose child the bar becomes; bar is declared before
// row because row is built on it.
ChoiceBar::ChoiceBar(QVBoxLayout& column)
    : bar(new QWidget(column.parentWidget())), row(new QHBoxLayout(bar)) {
    bar->setObjectName(QStringLiteral("Picture2"));
    row->setContentsMargins(6, 4, 6, 4);
    column.addWidget(bar);
}

// The buddy makes an ampersand in the caption a shortcut to the box, and the layout takes the box
// over as a child of the bar.
void ChoiceBar::add(const char* caption, QWidget* box) const {
    auto* label = new QLabel(QString::fromLatin1(caption), bar);
    label->setBuddy(box);
    row->addWidget(label);
    row->addWidget(box);
}

QPushButton* ChoiceBar::goButton() const {
    auto* go = new QPushButton(QStringLiteral("&Go!"), bar);
    go->setObjectName(QStringLiteral("cmdGo"));
    go->setMinimumWidth(75);
    row->addWidget(go);
    return go;
}

QString ChartFile(const std::filesystem::path& path) {
    if (path.empty()) {
        return {};
    }
    const std::filesystem::path mapped = platform::MapPath(path.string());
    // When the mapping finds nothing, the path is passed on as given.
    return QString::fromStdString((mapped.empty() ? path : mapped).string());
}

// Month names stay English in any region: on 5 March "10:15:00" gives "05-Mar 10:15:00". The date
// is the computer's, not the record's.
QString DateText(const QString& time) {
    return QLocale(QLocale::English).toString(QDate::currentDate(), QStringLiteral("dd-MMM")) +
           QLatin1Char(' ') + time;
}

QString Regional(double value, int decimals) {
    return QLocale().toString(value, 'f', decimals);
}

double LabelNumber(const QString& text) {
    const QString trimmed = text.trimmed();
    bool ok = false;
    const double value = QLocale().toDouble(trimmed, &ok);
    // Digits grouped otherwise than the locale does fail the first reading; without separators
    // they are read again, with a point as the decimal sign. Text that fails this too gives 0.
    return ok ? value : QString(trimmed).remove(QLocale().groupSeparator()).toDouble();
}

Change ChangeOf(double last, double previous) {
    if (previous == 0) {
        return {};
    }
    const double change = (last - previous) * 100 / previous;
    Change out;
    // The sign is taken before rounding: 0.001 shows as "0.00%" in black, while exactly 0 leaves
    // the text empty and the colour red.
    out.black = change > 0;
    if (change != 0) {
        out.text = QLocale().toString(change, 'f', 2) + QLatin1Char('%');
    }
    return out;
}

void ShowChange(QLabel& label, double last, double previous) {
    const Change change = ChangeOf(last, previous);
    label.setText(change.text);
    label.setStyleSheet(change.black ? QStringLiteral("background: white; color: black;")
                                     : QStringLiteral("background: white; color: red;"));
}

// High 105.5, low 98.4 and a close of 110.6 round to 106, 98 and 111, which gives {121, 88}.
std::pair<double, double> PriceScale(double high, double low, double previousClose) {
    const double max = std::nearbyint(high);
    const double min = std::nearbyint(low);
    if (previousClose == 0) {
        return {max + 10, min - 10};
    }
    double top = previousClose >= max ? std::nearbyint(previousClose) : max;
    double bottom = previousClose <= min ? std::nearbyint(previousClose) : min;
    // A close that rounds to 0 does not pull the scale down: with a low of 3 and a close of 0.4
    // the bottom goes back to 3, and the range starts at -7.
    if (bottom == 0) {
        bottom = min;
    }
    if (top == 0) {
        top = max;
    }
    return {top + 10, bottom - 10};
}

std::pair<double, double> IndexScale(double high, double low, double previousClose) {
    constexpr double kNone = widgets::ChartPane::kNoValue;
    if (previousClose == 0) {
        return {high + (high - low) / 5, low - (high - low) / 5};
    }
    double top = 0;
    double bottom = 0;
    // A bound that is kNoValue is not compared with the close and keeps its own value further
    // down.
    if (high != kNone) {
        top = previousClose > high ? previousClose : high;
    }
    if (low != kNone) {
        bottom = previousClose < low ? previousClose : low;
    }
    if (top == 0) {
        top = high;
    }
    if (bottom == 0) {
        bottom = low;
    }
    // High 120, low 100 and a close of 90 span 90 to 120; a fifth is 6, so the result is {126,
    // 84}.
    const double fifth = (top - bottom) / 5;
    return {top + fifth, bottom - fifth};
}

}  // namespace market::chartpanel
