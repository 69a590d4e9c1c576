/*
 * Lays out a banded report in twips and paints it on a paged device or into an image. Both ways
 * run the same steps: Snapshot copies the records as text, Paginate measures each band with Layout
 * and deals the bands out to pages, and PaintPage draws one page. All pages are laid out before
 * the first is painted, since labels may show the page count. The painter must be active before
 * Paginate, because Layout measures with its font metrics.
 */
#include "widgets/print/ReportWriter.h"

#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>

#include <algorithm>

#include "core/data/RecordSet.h"
#include "widgets/print/PrintPreview.h"

namespace print {
namespace {

constexpr int kTwipsPerInch = 1440;
constexpr int kTwipsPerPoint = 20;

QFont FontOf(const ReportControl& c) {
    QFont f(QStringLiteral("Arial"));
    // The painter draws in twips, so the face is sized in them too.
    f.setPixelSize(c.pointSize * kTwipsPerPoint);
    f.setBold(c.bold);
    return f;
}

// Used for measuring and for drawing alike; different flags would wrap the text differently from
// the height reserved for it.
int TextFlags(const ReportControl& c) {
    return static_cast<int>(c.alignment) | Qt::TextWordWrap | Qt::AlignTop;
}

// The body height between the page header and footer of a page of that layout, in twips.
int PaintHeight(const QPageLayout& layout) {
    // The margins are already off here; the callers subtract the page header and footer.
    return static_cast<int>(layout.paintRect(QPageLayout::Inch).height() * kTwipsPerInch);
}

QPageLayout ReportLayout(int margin) {
    // Twips to millimetres: a margin of 720 gives 12.7.
    const double mm = margin * 25.4 / kTwipsPerInch;
    return QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(mm, mm, mm, mm),
                       QPageLayout::Millimeter);
}

}  // namespace

// The first control of that kind with exactly this name, case included, or null. The pointer leads
// into the section's own controls, so a change through it shows in the next render.
ReportControl* ReportSection::Find(ReportControlKind kind, const QString& controlName) {
    for (ReportControl& c : controls) {
        if (c.kind == kind && c.name == controlName) {
            return &c;
        }
    }
    return nullptr;
}

std::vector<ReportSection*> ReportWriter::Sections() {
    return {&reportHeader, &pageHeader, &detail, &pageFooter, &reportFooter};
}

ReportSection* ReportWriter::Section(const QString& name) {
    for (ReportSection* s : Sections()) {
        if (s->name == name) {
            return s;
        }
    }
    return nullptr;
}

ReportWriter::Rows ReportWriter::Snapshot() const {
    Rows rows;
    if (source_ == nullptr) {
        return rows;
    }
    data::RecordSet walk = source_->Clone();
    // Cleared before the walk, so the rows are read unfiltered.
    walk.SetFilter(QString());
    for (walk.MoveFirst(); !walk.Eof(); walk.MoveNext()) {
        auto& row = rows.emplace_back();
        for (int f = 0; f < walk.FieldCount(); ++f) {
            const QString name = walk.FieldName(f);
            row.emplace_back(name, walk.Value(name).toString());
        }
    }
    return rows;
}

// Bands without a record pass row -1, which leaves their text boxes empty while labels still show.
// Field names match in any case, and an unknown field gives an empty text.
QString ReportWriter::TextOf(const ReportControl& c, const Rows& rows, int row) {
    if (c.kind == ReportControlKind::Label) {
        return c.caption;
    }
    if (row < 0 || row >= static_cast<int>(rows.size())) {
        return {};
    }
    for (const auto& [field, value] : rows[static_cast<size_t>(row)]) {
        if (field.compare(c.dataField, Qt::CaseInsensitive) == 0) {
            return value;
        }
    }
    return {};
}

ReportWriter::Band ReportWriter::Layout(QPainter& painter, const ReportSection& section,
                                        const Rows& rows, int row) const {
    Band band{&section, row, section.height, {}, {}};
    const size_t n = section.controls.size();
    band.shifts.assign(n, 0);
    band.heights.resize(n);
    std::vector<size_t> order(n);
    for (size_t i = 0; i < n; ++i) {
        order[i] = i;
        const ReportControl& c = section.controls[i];
        band.heights[i] = c.place.height();
        if (c.kind == ReportControlKind::TextBox && c.canGrow) {
            painter.setFont(FontOf(c));
            // The width is fixed and the height left practically open, so wrapping alone decides
            // the height needed. A short text keeps the box at its designed height.
            const QRect need = painter.fontMetrics().boundingRect(
                QRect(0, 0, c.place.width(), 1 << 24), TextFlags(c), TextOf(c, rows, row));
            band.heights[i] = std::max(c.place.height(), need.height());
        }
    }
    // In top order, a control moves down by as much as the lowest grown control above it.
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        return section.controls[a].place.top() < section.controls[b].place.top();
    });
    int growth = 0;
    for (const size_t i : order) {
        const QRect& p = section.controls[i].place;
        for (const size_t j : order) {
            const QRect& q = section.controls[j].place;
            const int grown = band.heights[j] - q.height();
            if (grown > 0 && q.top() + q.height() <= p.top()) {
                // Shifts add up down a column. Box A (top 0, height 200) grows by 300, so B at 200
                // moves 300; B grows by 100, so C at 400 moves 400. Controls beside a grown one
                // stay where they are.
                band.shifts[i] = std::max(band.shifts[i], band.shifts[j] + grown);
            }
        }
        growth = std::max(growth, band.shifts[i] + band.heights[i] - p.height());
    }
    band.height += growth;
    return band;
}

std::vector<ReportWriter::Page> ReportWriter::Paginate(QPainter& painter, const Rows& rows,
                                                       int bodyHeight) const {
    std::vector<Page> pages(1);
    int used = 0;
    const auto place = [&](Band band) {
        // Bands are not split: with a body of 1000 and 800 used, a band of 300 opens a new page.
        // The check on used keeps a band taller than the body from leaving an empty page before
        // it.
        if (used > 0 && used + band.height > bodyHeight) {
            pages.emplace_back();
            used = 0;
        }
        used += band.height;
        pages.back().push_back(std::move(band));
    };
    place(Layout(painter, reportHeader, rows, -1));
    for (int r = 0; r < static_cast<int>(rows.size()); ++r) {
        place(Layout(painter, detail, rows, r));
    }
    place(Layout(painter, reportFooter, rows, -1));
    return pages;
}

void ReportWriter::PaintPage(QPainter& painter, const Page& page, const Rows& rows, int number,
                             int count, int bodyHeight) const {
    const auto paint = [&](const Band& band, int top) {
        const auto& controls = band.section->controls;
        for (size_t i = 0; i < controls.size(); ++i) {
            const ReportControl& c = controls[i];
            const QRect r(c.place.left(), top + c.place.top() + band.shifts[i], c.place.width(),
                          band.heights[i]);
            painter.setPen(QPen(c.color, kTwipsPerPoint));
            if (c.kind == ReportControlKind::Line) {
                // QRect's right() and bottom() lie one unit short of left plus width and top plus
                // height, so the end point is worked out by hand.
                painter.drawLine(r.topLeft(), QPoint(r.left() + r.width(), r.top() + r.height()));
                continue;
            }
            QString text = TextOf(c, rows, band.row);
            // Replaced in labels only, so a record value containing "%p" prints as it is. The
            // match minds case: "%p of %P" on the second of five pages gives "2 of 5".
            if (c.kind == ReportControlKind::Label) {
                text.replace(QLatin1String("%p"), QString::number(number));
                text.replace(QLatin1String("%P"), QString::number(count));
            }
            if (text.isEmpty()) {
                continue;
            }
            painter.setFont(FontOf(c));
            painter.drawText(r, TextFlags(c), text);
        }
    };
    const Band header = Layout(painter, pageHeader, rows, -1);
    paint(header, 0);
    int top = header.height;
    for (const Band& band : page) {
        paint(band, top);
        top += band.height;
    }
    const Band footer = Layout(painter, pageFooter, rows, -1);
    // Below the full body height, even when the bands end higher up.
    paint(footer, header.height + bodyHeight);
}

int ReportWriter::Render(QPagedPaintDevice& device) const {
    if (source_ == nullptr) {
        return 0;
    }
    device.setPageLayout(ReportLayout(margin));
    QPainter painter;
    // Fails, for example, when the PDF file can't be opened; the 0 then makes RenderPdf return
    // false.
    if (!painter.begin(&device)) {
        return 0;
    }
    // From here one painter unit is a twip: at 300 dpi, 1440 units cover 300 pixels.
    const double scale = static_cast<double>(device.logicalDpiX()) / kTwipsPerInch;
    painter.scale(scale, scale);
    const Rows rows = Snapshot();
    const int body = PaintHeight(device.pageLayout()) - pageHeader.height - pageFooter.height;
    const std::vector<Page> pages = Paginate(painter, rows, body);
    const int count = static_cast<int>(pages.size());
    for (int p = 0; p < count; ++p) {
        if (p > 0) {
            device.newPage();
        }
        PaintPage(painter, pages[static_cast<size_t>(p)], rows, p + 1, count, body);
    }
    painter.end();
    return count;
}

bool ReportWriter::RenderPdf(const QString& path) const {
    QPdfWriter writer(path);
    writer.setResolution(300);
    writer.setCreator(QStringLiteral("Pelk"));
    writer.setTitle(caption);
    return Render(writer) > 0;
}

// Pages count from 1; a null image comes back without a source or for a page outside the report.
// The whole report is paginated even for one page, to find its bands and the count.
QImage ReportWriter::RenderPage(int page, int dpi) const {
    if (source_ == nullptr || page < 1) {
        return {};
    }
    const QPageLayout layout = ReportLayout(margin);
    const QRect full = layout.fullRectPixels(dpi);
    QImage image(full.size(), QImage::Format_RGB32);
    image.setDotsPerMeterX(static_cast<int>(dpi / 0.0254));
    image.setDotsPerMeterY(static_cast<int>(dpi / 0.0254));
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const double scale = static_cast<double>(dpi) / kTwipsPerInch;
    painter.scale(scale, scale);
    // The image covers the whole sheet, margins included, so the origin moves in by the margin.
    // Coming after the scaling, the move is in twips.
    painter.translate(margin, margin);
    const Rows rows = Snapshot();
    const int body = PaintHeight(layout) - pageHeader.height - pageFooter.height;
    const std::vector<Page> pages = Paginate(painter, rows, body);
    if (page > static_cast<int>(pages.size())) {
        return {};
    }
    PaintPage(painter, pages[static_cast<size_t>(page - 1)], rows, page,
              static_cast<int>(pages.size()), body);
    return image;
}

PrintPreviewFrame* ReportWriter::ShowPreview() const {
    // The callback keeps a pointer to this writer, so the writer and its source must live as long
    // as the preview. Each repaint runs Render again and reads the records afresh.
    return OpenPrintPreview([this](QPrinter& printer) { Render(printer); }, caption);
}

}  // namespace print
