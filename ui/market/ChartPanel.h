#pragma once
// What the index chart and the price chart windows share beside their ChartPane: the strip of
// four value labels, the day's label texts, the change in per cent and the scales the two windows
// draw around the previous close.

#include <QLabel>
#include <QString>
#include <QWidget>

#include <filesystem>
#include <utility>

class QHBoxLayout;
class QPushButton;
class QVBoxLayout;

namespace market::chartpanel {

// "Date & Time", "Last Price", "%Change", "Prev Close" over lblDate, lblLTP, lblChange, lblYCP.
class ValueStrip : public QWidget {
    Q_OBJECT
public:
    explicit ValueStrip(QWidget* parent = nullptr);
    QLabel* lblDate;
    QLabel* lblLTP;
    QLabel* lblChange;
    QLabel* lblYCP;
    void Clear();
};

// "Pelk Charter - Select your choice and click Go!": the label over a chart not yet asked for.
QString SelectCaption();

// A chart window's column, edge to edge: the choice bar, the values and the chart below it.
QVBoxLayout* ChartColumn(QWidget& window);

// The bar of choices at the column's top ("Picture2"): each box after its caption, in one row.
struct ChoiceBar {
    explicit ChoiceBar(QVBoxLayout& column);
    void add(const char* caption, QWidget* box) const;
    // "cmdGo", at a least width of its own: that scales with the window, the style's would not.
    QPushButton* goButton() const;
    QWidget* bar;
    QHBoxLayout* row;
};

// The chart file at the path, as it is spelled in the statistics folder (ScripMaster's own
// spelling may differ in case); empty for an empty path.
QString ChartFile(const std::filesystem::path& path);

// Today as "dd-mmm", a blank and the record's "hh:mm:ss".
QString DateText(const QString& time);
// A value with the regional digit grouping and the decimals given.
QString Regional(double value, int decimals);
// The number a label shows (grouping ignored); 0 for an empty text.
double LabelNumber(const QString& text);

// (last - previous) x 100 / previous; the label text ("1.25%", empty for 0) and its colour
// (black above 0, else red). No change when previous is 0.
struct Change {
    QString text;
    bool black = false;
};
Change ChangeOf(double last, double previous);
void ShowChange(QLabel& label, double last, double previous);

// The price window's value range: series bounds rounded half to even, widened to the previous
// close (rounded) and 10 currency units either side. {top, bottom}.
std::pair<double, double> PriceScale(double high, double low, double previousClose);
// The index window's range: widened to the previous close, then a fifth of the range either
// side. {top, bottom}.
std::pair<double, double> IndexScale(double high, double low, double previousClose);

}  // namespace market::chartpanel
