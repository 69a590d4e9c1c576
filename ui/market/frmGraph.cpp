/*
 * Charts one chosen index in two ways: as a web page, and from a local chart file that also
 * supplies the value strip. cmdGo_Click clears the old chart, sends IGRPHREQ and opens the page.
 * The answer comes later as a previous close handed to ChartIt, which loads the file through
 * lddata, scales the pane and moves the reference line. ChartIt takes the index from cmbIndex_ at
 * that moment, as the answer does not name it. Closing goes through QueryUnload, which clears the
 * chart and sends IGRPHEND.
 */
#include "market/frmGraph.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/err/Guard.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"
#include "core/forms/HeightFit.h"
#include "core/forms/VbControls.h"
#include "core/prompt/Prompt.h"
#include "core/refdata/clsSectorDetails.h"
#include "core/refdata/mdlGenericCodes.h"
#include "core/session/Edition.h"
#include "core/session/SessionState.h"
#include "pelk/records/instruments.h"
#include "shell/lists/RefDataLists.h"
#include "shell/modules/MainRoutines.h"
#include "shell/modules/MainState.h"
#include "shell/modules/MenuNames.h"
#include "shell/modules/Procedures.h"
#include "shell/modules/SessionStore.h"
#include "shell/modules/WindowRegistration.h"
#include "shell/notification/Items.h"
#include "shell/notification/MainSubscriptions.h"
#include "shell/notification/MarketRows.h"
#include "shell/notification/Topics.h"
#include "watch/WatchChartSeeds.h"
#include "web/BackOffice.h"
#include "widgets/BrowserView.h"
#include "widgets/ChartPane.h"

using session::Edition;

namespace {

namespace cp = market::chartpanel;

// The answer charts only into a window already made.
}  // namespace

namespace pelkui_market {

void RegisterFrmGraph() {
    modules::RegisterWindow<frmGraph>(QStringLiteral("frmGraph"))
        .row(notification::rows::UIIDXGRPH(),
             [](double previousClose) {
                 if (forms::FormRegistry::Exists<frmGraph>()) {
                     forms::FormRegistry::Get<frmGraph>().ChartIt(previousClose);
                 }
             })
        .workspace(menus::mniIndexGraph, modules::Placement::NormalOnly);
}

}  // namespace pelkui_market

namespace {

// The id IndexBoard knows the index by: its sector id, else the name itself.
QString IndexId(const QString& index, bool log) {
    if (auto sector = mdlMainGenericCode::GetSectorByDescription(index)) {
        return sector->SectorID;
    }
    if (log) {
        mdlMainGenericCode::Log(QStringLiteral("Invalid Index Graph Symbol : [ID] : ") + index);
    }
    return index;
}

// The exchange the chart page is asked for: the second Rix market by its own code, every other
// by its exchange code. Without it the page cannot tell which market's index is meant.
QString ChartExchange(const QString& displayName) {
    const QString vey = mdlGenericCodes::GetVeyCode(displayName);
    return vey.isEmpty() ? mdlGenericCodes::GetExchangeCodeByDisplayName(displayName) : vey;
}

}  // namespace

frmGraph::frmGraph() : VbForm(QStringLiteral("frmGraph")) {
    setMdiChild(true);
    setHideOnClose(true);
    setKeyPreview(true);
    setCaption(QStringLiteral("Pelk Charter - Index Watch"));
    // Widgets are added to this column from top to bottom: choice bar, value strip, caption label,
    // chart.
    QVBoxLayout* outer = cp::ChartColumn(*this);
    const cp::ChoiceBar choices(*outer);
    cmbExch_ = new forms::VbComboBox(choices.bar);
    cmbExch_->setObjectName(QStringLiteral("cmbExch"));
    cmbExch_->setMinimumWidth(120);
    choices.add("&Exchange", cmbExch_);
    cmbIndex_ = new forms::VbComboBox(choices.bar);
    cmbIndex_->setObjectName(QStringLiteral("cmbIndex"));
    cmbIndex_->setMinimumWidth(130);
    choices.add("&Index", cmbIndex_);
    cmdGo_ = choices.goButton();
    cmdCancel_ = new QPushButton(QStringLiteral("&Close"), choices.bar);
    cmdCancel_->setObjectName(QStringLiteral("cmdcancel"));
    cmdCancel_->setMinimumWidth(75);
    choices.row->addWidget(cmdCancel_);
    choices.row->addStretch(1);
    lblWSIndex_ = new QLabel(choices.bar);
    lblWSIndex_->setObjectName(QStringLiteral("lblWSIndex"));
    lblWSIndex_->hide();
    strip_ = new cp::ValueStrip(this);
    strip_->setObjectName(QStringLiteral("Picture3"));
    outer->addWidget(strip_);
    label3_ = new QLabel(cp::SelectCaption(), this);
    label3_->setObjectName(QStringLiteral("Label3"));
    label3_->setContentsMargins(6, 2, 6, 2);
    outer->addWidget(label3_);
    // What the user sees of the chart is the web page; the pane that reads the index's chart
    // file stays hidden. Only without a page engine is the file drawn where the page would be,
    // with the page's address and its button below.
    pane_ = new widgets::ChartPane(this);
    pane_->setObjectName(QStringLiteral("StockChartX1"));
    outer->addWidget(pane_, 1);
    browser_ = new widgets::BrowserView(this);
    browser_->setObjectName(QStringLiteral("brwWebBrowser"));
    if (widgets::BrowserView::HasPageEngine()) {
        // The hidden pane still loads the file and works out high and low, so ChartIt runs the
        // same way with or without a page engine.
        pane_->hide();
        outer->addWidget(browser_, 1);
    } else {
        browser_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
        outer->addWidget(browser_);
    }

    connect(cmdGo_, &QPushButton::clicked, this, [this] { cmdGo_Click(); });
    connect(cmdCancel_, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    // The pane reports Esc by a signal of its own, which hides the window just as KeyPress does.
    connect(pane_, &widgets::ChartPane::escapePressed, this, [this] { Hide(); });
    // Subscribing here puts the answer row in place before cmdGo_Click can send its first request.
    notification::MainSubscriptions::SubscribeAll(0, modules::RowTopics<frmGraph>());
}

// The caption while nothing is charted. ChartIt falls back to it when the chart file is missing,
// QueryUnload when the window closes.
QString frmGraph::IdleCaption() const {
    return session::IsEdition(Edition::Mbrtl)   ? QStringLiteral("Pelk Charter - Indices Watch")
           : session::IsEdition(Edition::Ulvan) ? QStringLiteral("Pelk Charter - Indices Graph")
                                                : QStringLiteral("Pelk Charter - Index Watch");
}

void frmGraph::Load() {
    err::Guard(QStringLiteral("frmGraph.Form_Load"), [&] {
        // Position and size are set first and scaled next. The alignment to the workspace's right
        // edge comes last because it depends on the scaled width.
        Move(7000, 4000, 8505, 7260);
        forms::ScaleFormToScreen(*this);
        // The right edge, frame included, 100 twips inside the workspace's: the screen's
        // width would put it past the workspace by the main window's borders.
        if (const auto left = forms::LeftAtWorkspaceRight(*this, forms::Twips::toPx(100))) {
            // Without a value the window stays where the scaling put it. Only the horizontal
            // position changes.
            container()->move(*left, container()->y());
        }
        mdlGenericCodes::AddExch(*cmbExch_);
        // An empty list has no entry 0 to select.
        if (cmbExch_->count() > 0) {
            cmbExch_->setListIndex(0);
        }
        if (session::IsEdition(Edition::Ulvan)) {
            setCaption(QStringLiteral("Pelk Charter - Indices Graph"));
        }
    });
}

void frmGraph::Activate() {
    lblWSIndex_->setText(QString::number(mdlMainGenericCode::State().CurrentWorkSpace));
    if (session::IsEdition(Edition::Mbrtl)) {
        setCaption(QStringLiteral("Pelk Charter - Indices Watch"));
    }
}

// Clears the three places that hold the old chart: reader, pane and strip. The strip matters to
// ChartIt, which draws no reference line while the last price label is blank.
void frmGraph::reset() {
    reader_.Reset();
    pane_->Clear(cmbIndex_->Text());
    strip_->Clear();
}

// Gives an empty text when no index is chosen or its sector is unknown, which ChartIt takes as
// nothing to do. IndexId differs here: for an unknown index it falls back to the name.
QString frmGraph::IndexFileName() const {
    const QString index = cmbIndex_->Text().trimmed();
    if (index.isEmpty()) {
        return {};
    }
    // NIFTY and SENSEX go by name, every other index by its sector id.
    QString name = index;
    // NIFTY keeps its name for the file, while an index whose SectorID is " 42 " is looked up as
    // "42".
    if (index != QLatin1String("NIFTY") && index != QLatin1String("SENSEX")) {
        auto sector = mdlMainGenericCode::GetSectorByDescription(index);
        if (!sector) {
            return {};
        }
        name = sector->SectorID.trimmed();
    }
    const std::filesystem::path path = widgets::chart::IndexChartPath(
        watch::charts::StatsFolder().toStdString(), name.toStdString());
    return cp::ChartFile(path);
}

void frmGraph::cmdGo_Click() {
    // Makes sure that Load has run before the combo boxes are read.
    ensureLoaded();
    // Gives each step a guard of its own, so a failed request does not keep the web page from
    // opening.
    const auto step = [](const char* label, auto&& body) {
        err::Guard(QString::fromLatin1(label), body);
    };
    const QString index = cmbIndex_->Text().trimmed();
    // Runs before the test for an empty choice, so pressing Go without an index still clears the
    // previous chart.
    step("frmGraph.cmdGo_Click", [&] { reset(); });
    if (index.isEmpty()) {
        mdlMainGenericCode::Log(QStringLiteral("Index Graph: no index chosen"));
        return;
    }
    step("frmGraph.cmdGo_Click", [&] {
        // The record is built from a pointer to this text. Keeping the text in a member means that
        // it outlives the call.
        indexId_ = IndexId(index, true).toStdU16String();
        pelk::records::GraphRequestRec request{indexId_.data()};
        mdlMainGenericCode::Send(hWnd(), "IGRPHREQ", &request, sizeof request);
    });
    step("frmGraph.cmdGo_Click", [&] {
        const QString address = web::PageAddress(web::WebBaseURL())
                                    .text(u"/KvoCharts.jsp?sessioncontext=")
                                    .value(web::Store().SessionContext())
                                    .key(u"sendersubid", web::Store().UniqueUserId())
                                    .text(u"&chartType=index&exchange=")
                                    .value(ChartExchange(cmbExch_->Text()))
                                    .key(u"scrip", index)
                                    .str();
        // The address carries the session context and the user id, so the log line goes through
        // LoggedAddress and does not take the address as it is.
        mdlMainGenericCode::Log(web::LoggedAddress(QStringLiteral("Price Graph Web:  "), address));
        browser_->setCaption(Caption());
        browser_->Navigate(address);
    });
    // A minimised window would hide the result, so it is restored once the steps are done.
    if (container()->isMinimized()) {
        container()->showNormal();
    }
}

// A previous close of 0 means that none is known. The chart is then scaled, but no reference line
// or change is shown.
void frmGraph::ChartIt(double previousClose) {
    err::Guard(QStringLiteral("frmGraph.ChartIt"), [&] {
        const QString file = IndexFileName();
        if (file.isEmpty()) {
            return;
        }
        if (!QFileInfo::exists(file)) {
            // The Ulvan edition gets no message about a missing file; its caption changes all the
            // same.
            if (!session::IsEdition(Edition::Ulvan)) {
                prompt::MsgBox(QStringLiteral("Data file not found. Unable to initialize graph."),
                               prompt::vbOKOnly);
            }
            setCaption(IdleCaption());
            return;
        }
        // Must come first: it loads the series whose name, high and low are read below, and fills
        // the last price label tested further down.
        lddata(file);
        const QString name = pane_->seriesName().trimmed();
        if (name.isEmpty()) {
            return;
        }
        const double high = pane_->Highest(name);
        const double low = pane_->Lowest(name);
        const int panel = pane_->PanelOf(name);
        if (panel == widgets::ChartPane::kNoPanel) {
            return;  // nothing to scale yet
        }
        // The previous close goes into the scale along with high and low.
        const auto [top, bottom] = cp::IndexScale(high, low, previousClose);
        if (previousClose == 0 || strip_->lblLTP->text().trimmed().isEmpty()) {
            if (previousClose == 0) {
                pane_->SetScale(top, bottom);
            }
            return;
        }
        pane_->SetScale(top, bottom);
        // referenceLine_ still holds the value of the line drawn last, so the pane is given both
        // the old position and the new one. The member must not be updated before this call.
        pane_->MoveReferenceLine(referenceLine_, previousClose);
        strip_->lblYCP->setText(cp::Regional(previousClose, 2));
        // The change is taken from the two label texts and not from the raw numbers, so it agrees
        // with what the user reads: a close of 100.004 counts as the 100.00 displayed.
        cp::ShowChange(*strip_->lblChange, cp::LabelNumber(strip_->lblLTP->text()),
                       cp::LabelNumber(strip_->lblYCP->text()));
        referenceLine_ = previousClose;
    });
}

void frmGraph::lddata(const QString& file) {
    const std::vector<widgets::chart::Point> points = reader_.ReadAll(file.toStdString());
    // back() is undefined on an empty vector. With no points the strip keeps its texts, while the
    // pane is still loaded and the caption still set.
    if (!points.empty()) {
        strip_->lblDate->setText(cp::DateText(QString::fromStdString(points.back().time)));
        strip_->lblLTP->setText(cp::Regional(points.back().value, 2));
    }
    // The combo box text goes to the pane with the points; ChartIt later asks the pane for the
    // series name and does not rebuild it.
    pane_->Load(cmbIndex_->Text(), points);
    const QString head = session::EditionIn({Edition::Mbrtl, Edition::Ulvan})
                             ? QStringLiteral("Pelk Charter - Indices Graph [")
                             : QStringLiteral("Pelk Charter - Index Watch [");
    // For example "Pelk Charter - Index Watch [NIFTY]".
    setCaption(head + cmbIndex_->Text() + QLatin1Char(']'));
}

// Puts index, label and caption back and hides the window. It neither calls reset nor sends
// IGRPHEND; those belong to QueryUnload.
void frmGraph::cmdCancel_Click() {
    err::Guard(QStringLiteral("frmGraph.cmdcancel_Click"), [&] {
        if (cmbIndex_->count() > 0) {
            cmbIndex_->setListIndex(0);
        }
        label3_->setText(cp::SelectCaption());
        setCaption(session::EditionIn({Edition::Mbrtl, Edition::Ulvan})
                       ? QStringLiteral("Pelk Charter - Indices Graph")
                       : QStringLiteral("Pelk Charter - Index Watch"));
        Hide();
    });
}

void frmGraph::KeyPress(int16_t& keyAscii) {
    if (keyAscii == 27) {
        // Zeroed so that code reading the key after this method finds none.
        keyAscii = 0;
        Hide();
    }
}

void frmGraph::QueryUnload(bool&, forms::UnloadMode) {
    err::Guard(QStringLiteral("frmGraph.Form_QueryUnload"), [&] {
        // Comes before the index goes back to the first entry, because reset clears the pane under
        // the name currently selected.
        reset();
        if (cmbIndex_->count() > 0) {
            cmbIndex_->setListIndex(0);
        }
        label3_->setText(cp::SelectCaption());
        setCaption(IdleCaption());
        // Like indexId_, the text behind this pointer is a member and outlives the call.
        pelk::records::GraphRequestRec end{graphEnd_.data()};
        mdlMainGenericCode::Send(hWnd(), "IGRPHEND", &end, sizeof end);
        pane_->ForgetMenu();  // the window hides in place of unloading
    });
}

// QueryUnload has already done this when the window is merely hidden; here it is done for a real
// unload.
void frmGraph::Unload(bool&) {
    pane_->ForgetMenu();
}
