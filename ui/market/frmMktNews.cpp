#include "market/frmMktNews.h"

#include "shell/modules/QueryButtons.h"
#include "shell/notification/QueryEnd.h"
#include "shell/notification/QueryRows.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>

#include "core/data/RecordSet.h"
#include "core/err/Guard.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"
#include "core/notification/ClientWindow.h"
#include "core/refdata/mdlEnum.h"
#include "core/session/Edition.h"
#include "core/session/SessionState.h"
#include "core/vb/modStrings.h"
#include "market/rptNews.h"
#include "positions/PositionShared.h"
#include "shell/modules/MainRoutines.h"
#include "shell/modules/MenuNames.h"
#include "shell/modules/Procedures.h"
#include "shell/modules/SessionStore.h"
#include "shell/modules/WindowRegistration.h"
#include "shell/modules/mdlMain.h"
#include "shell/notification/Items.h"
#include "shell/notification/MainSubscriptions.h"
#include "shell/notification/MarketRows.h"
#include "shell/notification/QueryEnd.h"
#include "shell/notification/Topics.h"
#include "widgets/grid/DataGrid.h"

using session::Edition;

namespace rec = pelk::records;

namespace {

const QString kForm = QStringLiteral("frmMktNews");
const QString kMarket = QStringLiteral("Market");

}  // namespace

namespace pelkui_market {

void RegisterFrmMktNews() {
    modules::RegisterWindow<frmMktNews>(kForm)
        .row(notification::rows::UINEWSQRYP(), &frmMktNews::CallResponseData,
             modules::Reach::Create)
        .row(notification::QueryRows(), &notification::QueryRowRoad::queryEnded,
             &frmMktNews::QueryWaitEnded, topics::UIQURYEND)
        .workspace(menus::mnuMarket, modules::Placement::Single);
}

}  // namespace pelkui_market

namespace {

struct Column {
    const char* name;
    int size;
    int width;
    bool shown;
};
constexpr Column kColumns[] = {
    {"Uniqueid", 100, 53, false}, {"Priority", 100, 53, true}, {"Time Stamp", 100, 53, true},
    {"Source", 100, 53, true},    {"News", 1000, 182, false},  {"Subject", 100, 697, true},
};

int32_t Yyyymmdd(const QDate& d) {
    return d.year() * 10000 + d.month() * 100 + d.day();
}

// The broker's own news type: the broker identifier panel's text in edition 4, else the firm's
// short name, read whole.
QString BrokerNewsType() {
    const auto& s = session::Session();
    if (s.Edition == Edition::Ulvan) {
        const QString participant = s.Logon.ParticipantId;
        return participant.isEmpty() ? web::WholeEditionText(5).trimmed() : participant;
    }
    return web::WholeEditionText(2);
}

}  // namespace

frmMktNews::frmMktNews() : forms::VbForm(kForm) {
    setCaption(QStringLiteral("Market News"));
    // A window of the workspace, with its frame and close box, where its place puts it.
    setMdiChild(true);
    setOpensInsideWorkspace(true);
    setKeyPreview(true);
    setHideOnClose(false);
    grdnews_ = new grid::DataGrid(this);
    grdnews_->setObjectName(QStringLiteral("grdnews"));
    Text1_ = new QPlainTextEdit(this);
    Text1_->setObjectName(QStringLiteral("Text1"));
    Text1_->setReadOnly(true);
    const auto label = [this](const char* name, const char* text) {
        auto* l = new QLabel(QString::fromLatin1(text), this);
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    lblStartDate_ = label("lblStartDate", "StartDate");
    lblEndDate_ = label("lblEndDate", "EndDate");
    lblTime_ = label("lblTime", "Time");
    lblType_ = label("lblType", "Type");
    const auto date = [this](const char* name) {
        auto* d = new QDateEdit(this);
        d->setObjectName(QString::fromLatin1(name));
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        return d;
    };
    dtpicStartDate_ = date("dtpicStartDate");
    dtpicEndDate_ = date("dtpicEndDate");
    dtpicTime_ = new QTimeEdit(this);
    dtpicTime_->setObjectName(QStringLiteral("dtpicTime"));
    dtpicTime_->setDisplayFormat(QStringLiteral("H:mm:ss"));
    cmbNewsType_ = new forms::VbComboBox(this);
    cmbNewsType_->setObjectName(QStringLiteral("cmbNewsType"));
    cmdRefresh_ = new QPushButton(QStringLiteral("Refresh"), this);
    cmdRefresh_->setObjectName(QStringLiteral("cmdRefresh"));
    cmdRefresh_->setAutoDefault(false);
    cmdPrint_ = new QPushButton(this);
    cmdPrint_->setObjectName(QStringLiteral("cmdPrint"));
    cmdPrint_->setIcon(style()->standardIcon(QStyle::SP_FileIcon));
    cmdPrint_->setToolTip(QStringLiteral("Print"));
    cmdPrint_->setFixedSize(forms::Twips::toPx(375), forms::Twips::toPx(375));
    cmdPrint_->setEnabled(false);

    auto* strip = new QHBoxLayout;
    strip->setSpacing(4);
    // The labels stand off the window's left edge as the list does not.
    strip->setContentsMargins(forms::Twips::toPx(60), 0, 0, 0);
    for (QWidget* w : std::initializer_list<QWidget*>{lblStartDate_, dtpicStartDate_, lblEndDate_,
                                                      dtpicEndDate_, lblTime_, dtpicTime_, lblType_,
                                                      cmbNewsType_, cmdRefresh_, cmdPrint_}) {
        strip->addWidget(w);
    }
    strip->addStretch(1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 4);
    layout->setSpacing(2);
    layout->addWidget(grdnews_, 1);
    layout->addWidget(Text1_);
    Text1_->setFixedHeight(forms::Twips::toPx(555));
    layout->addLayout(strip);

    connect(cmdRefresh_, &QPushButton::clicked, this, [this] { cmdRefresh_Click(); });
    connect(cmdPrint_, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    grdnews_->events.OnMouseUp = [this](int, int, int x, int y) { grdnews_MouseUp(QPoint(x, y)); };
    grdnews_->events.OnClick = [this] { grdnews_OnClick(); };
    grdnews_->events.OnKeyPress = [this](int16_t& key) { grdnews_KeyPress(key); };

    // A query NewsLookup never ends gives the window back after the set time.
    timeout_.setSingleShot(true);
    connect(&timeout_, &QTimer::timeout, this, [this] {
        if (!cmdRefresh_->isEnabled()) {
            notification::ReleaseQueryKind(notification::kMarketNews);
        }
    });
    err::Guard(QStringLiteral("frmMktNews.Form_Initialize"), [&] {
        Initform();
        InitMultilingual();
        const auto client = static_cast<int32_t>(notification::NotifyWindow());
        if (client != 0) {
            notification::MainSubscriptions::SubscribeAll(client, modules::RowTopics<frmMktNews>());
        }
    });
}

frmMktNews::~frmMktNews() = default;

void frmMktNews::Initform() {
    err::Guard(QStringLiteral("frmMktNews.Initform"), [&] { SetPickersToNow(); });
}

// The news carries the exchange's times, so the pickers start from the exchange's now.
void frmMktNews::SetPickersToNow() {
    const QDateTime now = session::ExchangeNow();
    dtpicStartDate_->setDate(now.date());
    dtpicEndDate_->setDate(now.date());
    dtpicTime_->setTime(now.time());
}

void frmMktNews::InitMultilingual() {
    err::Guard(QStringLiteral("frmMktNews.InitMultilingual"), [&] {
        lblTime_->setText(QStringLiteral("Time"));
        cmdRefresh_->setText(QStringLiteral("Refresh"));
    });
}

void frmMktNews::form_pos() {
    Move(6000, 4800, 9480, 3900);
}

void frmMktNews::Load() {
    err::Guard(QStringLiteral("frmMktNews.Form_Load"), [&] {
        Text1_->clear();
        form_pos();
        PrepareMemoryData();
        forms::ScaleFormToScreen(*this);
        SetPickersToNow();
        cmbNewsType_->clear();
        cmbNewsType_->AddItem(kMarket);
        cmbNewsType_->AddItem(BrokerNewsType());
        cmbNewsType_->setText(kMarket);
        if (printRows_ == nullptr) {
            MakeRecordSet();
        }
        blAddData_ = false;
    });
}

void frmMktNews::PrepareMemoryData() {
    err::Guard(QStringLiteral("frmMktNews.PrepareMemoryData"), [&] {
        grid::MemTable& t = grdnews_->table();
        t.close();
        t.clearFields();
        grdnews_->clearColumns();
        // A width unit is such that a time stamp fills its column of 53 units.
        const double unit =
            (grdnews_->fontMetrics().horizontalAdvance(QStringLiteral("30/12/2026 09:18:54")) +
             12) /
            53.0;
        grdnews_->view()->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
        int subject = -1;
        for (const Column& c : kColumns) {
            grid::GridColumn g;
            g.name = g.caption = g.fieldName = QString::fromLatin1(c.name);
            g.width = static_cast<int>(c.width * unit);
            const int index = grdnews_->addColumn(g);
            if (g.name == QLatin1String("Subject")) {
                subject = index;
            }
            t.addField(g.fieldName, grid::FieldKind::Text, c.size);
            grdnews_->setColumnVisible(index, c.shown);
        }
        // Subject, far wider than the list, takes what the other shown columns leave of it:
        // a click on it would otherwise scroll the list sideways past every text.
        int others = grdnews_->view()->verticalScrollBar()->sizeHint().width() +
                     2 * grdnews_->view()->frameWidth();
        for (const int shown : grdnews_->visibleColumns()) {
            others += shown == subject ? 0 : grdnews_->column(shown).width;
        }
        grdnews_->setColumnWidth(
            subject, std::max(forms::Twips::toPx(1500), forms::Twips::toPx(9390) - others));
        t.open();
        t.setKeyField(QStringLiteral("Uniqueid"));
        grdnews_->sortBy(grdnews_->columnByName(QStringLiteral("Time Stamp")),
                         grid::SortState::Ascending);
    });
}

void frmMktNews::MakeRecordSet() {
    err::Guard(QStringLiteral("frmMktNews.MakeRecordSet"), [&] {
        auto rows = std::make_shared<data::RecordSet>();
        rows->AppendField(QStringLiteral("Priority"), data::FieldType::Text, 10);
        rows->AppendField(QStringLiteral("TimeStamp"), data::FieldType::Text, 50);
        rows->AppendField(QStringLiteral("Subject"), data::FieldType::Text, 500);
        rows->AppendField(QStringLiteral("News"), data::FieldType::Text, 1500);
        printRows_ = std::move(rows);
    });
}

rec::NewsQueryRec frmMktNews::BuildQuery(const QString& newsType, const QDate& start,
                                         const QDate& end, const QTime& time) {
    rec::NewsQueryRec q{};
    q.Kind = newsType == QLatin1String("Market") ? 0 : 1;
    q.StartDate = Yyyymmdd(start);
    q.EndDate = Yyyymmdd(end);
    // HHMMSS and "000" read as a number: an hour below 10 loses its leading zero.
    q.EndTime = (time.hour() * 10000 + time.minute() * 100 + time.second()) * 1000;
    return q;
}

QString frmMktNews::PriorityName(int32_t priority) {
    const QString p = QString::number(priority).trimmed();
    if (p == QLatin1String("1")) {
        return QStringLiteral("High");
    }
    if (p == QLatin1String("2")) {
        return QStringLiteral("Medium");
    }
    if (p == QLatin1String("3")) {
        return QStringLiteral("Low");
    }
    return QStringLiteral("N/A");
}

void frmMktNews::cmdRefresh_Click() {
    err::Guard(QStringLiteral("frmMktNews.cmdRefresh_Click"), [&] {
        Text1_->clear();
        query_ = BuildQuery(cmbNewsType_->Text(), dtpicStartDate_->date(), dtpicEndDate_->date(),
                            dtpicTime_->time());
        notification::MarkQueryPending(notification::kMarketNews);
        cmdRefresh_->setEnabled(false);
        setCloseButtonEnabled(false);
        grid::MemTable& t = grdnews_->table();
        if (t.recordCount() > 0) {
            t.clearRows();
        }
        MakeRecordSet();
        blAddData_ = true;
        const int32_t sent =
            mdlMainGenericCode::Send(mdlMainGenericCode::ClientHandle(), "MSGDLDRQ", &query_,
                                     static_cast<int32_t>(sizeof query_));
        // Nobody to ask: the wait would never end, so the window is given back now.
        if (positions::NobodyAnswers(sent)) {
            notification::ReleaseQueryKind(notification::kMarketNews);
        } else {
            timeout_.start(mdlMain::QueryTimeoutSeconds() * 1000);
        }
        cmdPrint_->setEnabled(t.recordCount() > 0);
    });
}

void frmMktNews::CallResponseData(const notification::NewsRowItem& row) {
    err::Guard(QStringLiteral("frmMktNews.CallResponseData"), [&] {
        ensureLoaded();
        MarketNews(row);
        cmdPrint_->setEnabled(grdnews_->table().recordCount() > 0);
    });
}

void frmMktNews::MarketNews(const notification::NewsRowItem& row) {
    const notification::NewsRowItem* item = &row;
    using R = rec::NewsRowRec;
    grid::MemTable& t = grdnews_->table();
    const int focused = grdnews_->focusedRow();
    t.beginUpdate();
    if (!t.isOpen()) {
        t.open();
    }
    t.last();
    t.append();
    const QString time = modStrings::DispTime(item->text(&R::Time));
    const QDate today = session::ExchangeNow().date();
    const QString stamp =
        QStringLiteral("%1/%2/%3 ").arg(today.day()).arg(today.month()).arg(today.year()) + time;
    const QString type = cmbNewsType_->Text();
    const QString subject = item->text(&R::Subject).trimmed();
    const QString news = item->text(&R::Text).trimmed();
    const QString priority = PriorityName(item->raw.Priority);
    t.setFieldByName(QStringLiteral("Uniqueid"), QString::number(t.recNo() + 1));
    t.setFieldByName(QStringLiteral("Time Stamp"), stamp);
    t.setFieldByName(QStringLiteral("Source"),
                     type == kMarket ? mdlEnum::GetExchangeName(item->raw.Source) : type);
    t.setFieldByName(QStringLiteral("Subject"), subject);
    t.setFieldByName(QStringLiteral("News"), news);
    t.setFieldByName(QStringLiteral("Priority"), priority);
    if (blAddData() && printRows_ != nullptr) {
        printRows_->AddNew();
        printRows_->SetValue(QStringLiteral("Priority"), priority);
        printRows_->SetValue(QStringLiteral("TimeStamp"),
                             today.toString(QStringLiteral("dd/MM/yyyy ")) + time);
        printRows_->SetValue(QStringLiteral("Subject"), subject);
        printRows_->SetValue(QStringLiteral("News"), news);
        printRows_->Update();
    }
    t.post();
    t.endUpdate();
    // A row arriving never moves the user's selection.
    if (focused >= 0) {
        grdnews_->setFocusedRow(focused);
    }
}

void frmMktNews::grdnews_MouseUp(const QPoint& point) {
    mouseUp_ = point;
}

void frmMktNews::grdnews_OnClick() {
    err::Guard(QStringLiteral("frmMktNews.grdnews_OnClick"), [&] {
        if (grdnews_->rowAt(mouseUp_) < 0) {
            return;
        }
        const int row = grdnews_->focusedRow();
        if (row >= 0) {
            Text1_->setPlainText(grdnews_->valueAt(row, QStringLiteral("News")).toString());
        }
    });
}

void frmMktNews::grdnews_KeyPress(int16_t& key) {
    if (key == 27 && cmdRefresh_->isEnabled()) {
        Hide();
    }
}

void frmMktNews::KeyPress(int16_t& keyAscii) {
    err::Guard(QStringLiteral("frmMktNews.Form_KeyPress"), [&] {
        if (keyAscii == 27 && cmdRefresh_->isEnabled()) {
            SetPickersToNow();
            Text1_->clear();
            Hide();
        }
    });
}

void frmMktNews::cmdPrint_Click() {
    err::Guard(QStringLiteral("frmMktNews.cmdprint_Click"), [&] {
        if (grdnews_->table().recordCount() == 0) {
            return;
        }
        const auto& s = session::Session();
        QString user;
        if (!s.OwnInvestorId.isEmpty()) {
            user = s.OwnInvestorId;
        } else if (s.Edition == Edition::Ulvan) {
            user = mdlMain::Get_UserName();
        }
        market::BindNewsReport(market::rptNews(), printRows_, cmbNewsType_->Text(), user,
                               QDateTime::currentDateTime());
        market::ShowNewsReport();
    });
}

void frmMktNews::QueryWaitEnded(notification::QueryEnding& end) {
    if (end.kind != notification::kMarketNews) {
        return;
    }
    if (!end.refreshAll) {
        blAddData_ = false;
    }
    modules::GiveBackButtons(*this, *cmdRefresh_);
}
