#pragma once
// The chart of one index or instrument for the day: one point set drawn as a line or as green
// bars, a time axis of the day's seconds, a horizontal line at the previous close, zoom, colours
// and the right-click chart menu. Both chart windows hold one each and keep their own state.

#include <QColor>
#include <QList>
#include <QPointF>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <vector>

#include "widgets/ChartFile.h"

class QAction;
class QMenu;

class QChart;
class QChartView;
class QDateTimeAxis;
class QLineSeries;
class QValueAxis;

namespace widgets {

class ChartPane : public QWidget {
    Q_OBJECT
public:
    // The chart menu's command ids.
    enum Command : int {
        ZoomIn = 0x6000,
        BarChart = 0x6002,
        ZoomOut = 0x6003,
        MaximumValue = 0x6004,
        MinimumValue = 0x6005,
        LineChart = 0x6006,
        BackColor = 0x6008,
        ForeColor = 0x6009,
    };
    enum class Form { Line, Bars };
    // What the value queries answer for a missing or empty series, and the panel query.
    static constexpr double kNoValue = -987654321;
    static constexpr int kNoPanel = -1;

    explicit ChartPane(QWidget* parent = nullptr);
    ~ChartPane() override;

    // No series and no points; the next Load starts the series afresh under `name`.
    void Clear(const QString& name);
    // Appends the points to the series `name` (the series is made on the first load).
    void Load(const QString& name, const std::vector<chart::Point>& points);
    QString seriesName() const { return name_; }
    int pointCount() const { return static_cast<int>(values_.size()); }
    bool loaded() const { return loaded_; }
    // Highest and lowest value of the named series; kNoValue when it is missing or empty.
    double Highest(const QString& name) const;
    double Lowest(const QString& name) const;
    // 0 for the series shown, kNoPanel when it is missing or empty.
    int PanelOf(const QString& name) const;

    void SetScale(double top, double bottom);
    std::pair<double, double> scale() const;
    // Moves the reference line from `from` (when it is there) to `at`.
    void MoveReferenceLine(double from, double at);
    std::optional<double> referenceLine() const { return reference_; }
    void SetDecimals(int decimals);

    void ShowForm(Form form);
    Form form() const { return form_; }
    void ZoomBy(double factor);
    QColor backColour() const;
    QColor foreColour() const;

    // Shows the chart menu at the screen point and carries out the choice; the command run, or
    // 0 when the menu did not open or was dismissed.
    int DisplayPopupMenu(const QPoint& global);
    // The menu, made on first use; null until then.
    QMenu* chartMenu() const { return menu_; }
    QAction* menuAction(Command command) const;
    // The window unloads: the menu goes and the loaded mark is cleared.
    void ForgetMenu();

    // The menu's choice: the command id, 0 for dismissed. Tests install one; null restores
    // QMenu::exec.
    using MenuChooser = std::function<int(QMenu& menu, const QPoint& at)>;
    static void SetMenuChooser(MenuChooser chooser);

    QChart* chart() const { return chart_; }

signals:
    void escapePressed();

protected:
    void changeEvent(QEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void MakeMenu();
    void Run(int command);
    void ShowExtreme(bool highest);
    void Redraw();
    void FitTimeAxis();

    QChart* chart_;  // owned by the view
    QChartView* view_;
    QLineSeries* line_;
    QLineSeries* bars_;
    QLineSeries* refLine_;
    QDateTimeAxis* timeAxis_;
    QValueAxis* valueAxis_;
    QString name_;
    QList<QPointF> linePoints_;
    QList<QPointF> barPoints_;
    std::vector<int32_t> seconds_;
    std::vector<double> values_;
    double high_ = kNoValue;
    double low_ = kNoValue;
    bool loaded_ = false;
    bool scaled_ = false;
    std::optional<double> reference_;
    Form form_ = Form::Line;
    QMenu* menu_ = nullptr;
    QColor back_ = Qt::white;
    QColor fore_ = Qt::black;
};

}  // namespace widgets
