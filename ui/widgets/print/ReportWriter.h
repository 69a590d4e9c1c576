#pragma once
// A banded report over the rows of a disconnected record set: a report header, then per page a
// page header, as many detail bands as fit and a page footer, and a report footer after the
// last row. Places are in twips inside the page margins. Text boxes show a field of the current
// row and may grow with their text; the controls below a grown one move down with it. A label
// caption's "%p" and "%P" become the page number and the page count. GUI thread only.

#include <QColor>
#include <QRect>
#include <QString>

#include <memory>
#include <utility>
#include <vector>

class QImage;
class QPagedPaintDevice;
class QPainter;

namespace data {
class RecordSet;
}

namespace print {

class PrintPreviewFrame;

enum class ReportControlKind { Label, TextBox, Line };

struct ReportControl {
    ReportControlKind kind = ReportControlKind::Label;
    QString name;
    QString caption;     // a label's text
    QString dataField;   // a text box's field
    QString dataMember;  // kept as bound; one record set has no members
    QRect place;         // twips: left, top, width, height
    Qt::Alignment alignment = Qt::AlignLeft;
    QColor color = Qt::black;
    bool bold = false;
    int pointSize = 9;
    bool canGrow = false;
};

struct ReportSection {
    QString name;
    int height = 0;  // twips
    std::vector<ReportControl> controls;

    // The first control of that kind and name (exact), null when none.
    ReportControl* Find(ReportControlKind kind, const QString& controlName);
};

class ReportWriter {
public:
    QString caption;
    int reportWidth = 0;  // twips
    int margin = 1440;    // twips, on every side
    ReportSection reportHeader, pageHeader, detail, pageFooter, reportFooter;

    // The five bands in report order.
    std::vector<ReportSection*> Sections();
    // The band of that name, null when none.
    ReportSection* Section(const QString& name);

    // The report shares the rows: a window that makes a new set keeps the old one printable.
    void SetDataSource(std::shared_ptr<const data::RecordSet> rows) { source_ = std::move(rows); }
    const data::RecordSet* DataSource() const { return source_.get(); }

    // Pages drawn (0 without a data source).
    int Render(QPagedPaintDevice& device) const;
    bool RenderPdf(const QString& path) const;
    // One page (1-based) on white, at the given resolution; null when there is no such page.
    QImage RenderPage(int page, int dpi) const;
    // Opens the preview inside the main window; the report is drawn again on every repaint.
    PrintPreviewFrame* ShowPreview() const;

private:
    struct Band {
        const ReportSection* section;
        int row;     // the record set row of a detail band, else -1
        int height;  // twips after growth
        std::vector<int> shifts;
        std::vector<int> heights;
    };
    using Page = std::vector<Band>;

    // The rows' values as text, by field name, in record set order.
    using Rows = std::vector<std::vector<std::pair<QString, QString>>>;

    Rows Snapshot() const;
    std::vector<Page> Paginate(QPainter& painter, const Rows& rows, int bodyHeight) const;
    Band Layout(QPainter& painter, const ReportSection& section, const Rows& rows, int row) const;
    void PaintPage(QPainter& painter, const Page& page, const Rows& rows, int number, int count,
                   int bodyHeight) const;
    static QString TextOf(const ReportControl& control, const Rows& rows, int row);

    std::shared_ptr<const data::RecordSet> source_;
};

}  // namespace print
