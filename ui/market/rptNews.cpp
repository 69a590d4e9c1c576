/*
 * Builds a banded report in code, keeps that one object for the life of the program and refills it
 * for each print. Design fills a new writer's bands, rptNews runs it on the first call and hands
 * the same report back afterwards, and BindNewsReport swaps the rows and rewrites the print-time
 * texts. ShowNewsReport binds nothing itself, so the rows must be bound before it is called. The
 * control and section names written in Design are the keys BindNewsReport searches by, so the two
 * have to change together.
 */
#include "market/rptNews.h"

#include <QPointer>
#include <QPrintPreviewWidget>

#include <optional>

#include "core/data/RecordSet.h"
#include "widgets/print/PrintPreview.h"

namespace market {
namespace {

using print::ReportControl;
using print::ReportControlKind;

const QColor kDarkBlue(0, 0, 128);

ReportControl Label(const char* name, const char* caption, QRect place,
                    Qt::Alignment alignment = Qt::AlignLeft) {
    ReportControl c;
    c.kind = ReportControlKind::Label;
    c.name = QString::fromLatin1(name);
    c.caption = QString::fromLatin1(caption);
    c.place = place;
    c.alignment = alignment;
    return c;
}

ReportControl Box(const char* name, const char* field, QRect place, bool grows) {
    ReportControl c;
    c.kind = ReportControlKind::TextBox;
    c.name = QString::fromLatin1(name);
    c.dataField = QString::fromLatin1(field);
    c.place = place;
    c.canGrow = grows;
    return c;
}

// The zero height makes this a horizontal line, but also makes QRect::isEmpty() true for it, so
// its place must be read by left, top and width.
ReportControl Rule(const char* name, int left, int top, int width) {
    ReportControl c;
    c.kind = ReportControlKind::Line;
    c.name = QString::fromLatin1(name);
    c.place = QRect(left, top, width, 0);
    c.color = Qt::darkGray;
    return c;
}

// Positions count from the top left of their own band, in the unit of reportWidth, so a rule 7980
// wide spans the report.
void Design(print::ReportWriter& r) {
    r.caption = QStringLiteral("News Report");
    r.reportWidth = 7980;
    r.margin = 1440;
    r.reportHeader = {QStringLiteral("NewsHeader"), 0, {}};
    ReportControl title =
        Label("lblPageHeader", "Market News", QRect(2809, 144, 2016, 288), Qt::AlignHCenter);
    title.color = kDarkBlue;
    title.bold = true;
    title.pointSize = 11;
    r.pageHeader = {
        QStringLiteral("NewsPageHeader"),
        1125,
        {title, Label("lblSource", "Source", QRect(576, 576, 6630, 285), Qt::AlignHCenter),
         Rule("Line1", 0, 1080, 7980)}};
    ReportControl subjectLabel = Label("Label1", "Subject :", QRect(144, 144, 1140, 285));
    ReportControl priorityLabel = Label("Label2", "Priority :", QRect(144, 576, 1140, 285));
    ReportControl stampLabel = Label("Label3", "Time Stamp :", QRect(2880, 576, 1440, 285));
    ReportControl detailsLabel = Label("Label4", "News Details:", QRect(150, 1065, 1575, 285));
    detailsLabel.bold = true;
    // The band is just tall enough for its last control: Line2 lies at 1980 of 1995. The subject
    // and the news text may grow; priority and time stamp keep their height.
    r.detail = {QStringLiteral("NewsDetails"),
                1995,
                {subjectLabel, Box("txtSubject", "Subject", QRect(1008, 144, 5760, 285), true),
                 priorityLabel, Box("txtPriority", "Priority", QRect(1008, 576, 1296, 285), false),
                 stampLabel, Box("txtTimeStamp", "TimeStamp", QRect(4176, 576, 2736, 285), false),
                 detailsLabel, Box("txtDetails", "News", QRect(540, 1380, 7065, 285), true),
                 Label("Label7", "", QRect(540, 1695, 1140, 165)), Rule("Line2", 0, 1980, 7980)}};
    // The texts of lblTraderId and lblDateTime are placeholders that BindNewsReport replaces;
    // Label5 it leaves as written here.
    r.pageFooter = {
        QStringLiteral("NewsPageFooter"),
        1485,
        {Rule("Line3", 0, 120, 7980), Label("Label6", "Trader ID :", QRect(705, 234, 1020, 240)),
         Label("lblTraderId", "Trader ID", QRect(1875, 234, 5325, 240)),
         Label("Label8", "Date & Time :", QRect(435, 669, 1290, 240)),
         Label("lblDateTime", "", QRect(1875, 669, 5325, 240)),
         Label("Label5", "Page %p of %P", QRect(288, 1152, 7485, 285), Qt::AlignRight)}};
    r.reportFooter = {QStringLiteral("NewsFooter"), 15, {}};
}

// Empty until the first rptNews call; that emptiness is the sign that the layout has not been made
// yet.
std::optional<print::ReportWriter>& Report() {
    static std::optional<print::ReportWriter> report;
    return report;
}

// QPointer turns null by itself when the frame is deleted, so a preview destroyed elsewhere is
// never reached through a stale pointer.
QPointer<print::PrintPreviewFrame>& Preview() {
    static QPointer<print::PrintPreviewFrame> preview;
    return preview;
}

}  // namespace

print::ReportWriter& rptNews() {
    auto& report = Report();
    if (!report) {
        report.emplace();
        Design(*report);
    }
    return *report;
}

void BindNewsReport(print::ReportWriter& report, std::shared_ptr<const data::RecordSet> rows,
                    const QString& newsType, const QString& user, const QDateTime& printedAt) {
    report.SetDataSource(nullptr);
    report.SetDataSource(std::move(rows));
    // Gives null when the band or the control is absent, and the callers then skip that control
    // without an error.
    const auto find = [&](const char* section, ReportControlKind kind, const char* name) {
        print::ReportSection* s = report.Section(QString::fromLatin1(section));
        return s != nullptr ? s->Find(kind, QString::fromLatin1(name)) : nullptr;
    };
    // The caption is built whole from its prefix, so repeated prints do not pile up old source
    // names.
    if (ReportControl* c = find("NewsPageHeader", ReportControlKind::Label, "lblSource")) {
        c->caption = QStringLiteral("News Source : ") + newsType;
    }
    const std::pair<const char*, const char*> boxes[] = {{"txtSubject", "Subject"},
                                                         {"txtPriority", "Priority"},
                                                         {"txtTimeStamp", "TimeStamp"},
                                                         {"txtDetails", "News"}};
    // Control and field names agree apart from the prefix, except txtDetails, which shows the
    // field News.
    for (const auto& [name, field] : boxes) {
        if (ReportControl* c = find("NewsDetails", ReportControlKind::TextBox, name)) {
            c->dataMember.clear();
            c->dataField = QString::fromLatin1(field);
        }
    }
    if (ReportControl* c = find("NewsPageFooter", ReportControlKind::Label, "lblTraderId")) {
        c->caption = user;
    }
    if (ReportControl* c = find("NewsPageFooter", ReportControlKind::Label, "lblDateTime")) {
        c->caption = printedAt.toString(QStringLiteral("dd/MM/yyyy   HH:mm:ss"));
    }
}

void ShowNewsReport() {
    auto& preview = Preview();
    if (preview) {
        // The open preview still holds pages drawn from the earlier rows; updatePreview has them
        // painted again.
        preview->preview()->updatePreview();
        preview->container()->show();
        preview->container()->raise();
        return;
    }
    preview = rptNews().ShowPreview();
}

}  // namespace market
