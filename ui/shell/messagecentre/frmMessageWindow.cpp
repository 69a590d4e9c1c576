// The message window itself: its controls, load, layouts, placement, tabs, blink, enlarged view,
// keys and the archive buttons.
#include "shell/messagecentre/frmMessageWindow.h"

#include <QAction>
#include <QDateTime>
#include <QEvent>
#include <QFile>
#include <QIcon>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPixmap>
#include <QScrollBar>
#include <QTabBar>
#include <QTextDocument>
#include <algorithm>
#include <cmath>

#include "core/err/Guard.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"
#include "core/refdata/SettingSource.h"
#include "core/session/Edition.h"
#include "core/session/SessionState.h"
#include "shell/messagecentre/CentreState.h"
#include "shell/messagecentre/MessageFiles.h"
#include "shell/messagecentre/frmDummy.h"
#include "shell/messagecentre/frmShowLog.h"
#include "shell/modules/MainWindowCalls.h"
#include "shell/modules/MessageCalls.h"
#include "shell/modules/WindowRegistration.h"
#include "shell/modules/mdlMain.h"
#include "shell/modules/mdlMainPrint.h"
#include "widgets/print/ReportArea.h"

using session::Edition;

namespace {

// A tab shows a picture while it has unread lines. Every tab keeps the height of one with a
// picture, so the strip's height, and the workspace saved from it, do not depend on whether a
// line had just come in.
class PictureHighTabBar : public QTabBar {
public:
    using QTabBar::QTabBar;
    void MeasurePictureHeight() {
        least_ = 0;
        const QIcon kept = tabIcon(0);
        QPixmap blank(iconSize());
        blank.fill(Qt::transparent);
        setTabIcon(0, QIcon(blank));
        least_ = sizeHint().height();
        setTabIcon(0, kept);
    }

protected:
    QSize tabSizeHint(int index) const override {
        QSize s = QTabBar::tabSizeHint(index);
        s.setHeight(std::max(s.height(), least_));
        return s;
    }

private:
    int least_ = 0;
};

// Where the tab captions end. The window is laid out before it first shows, when the bar has
// neither its place nor its height.
int TabsBottom(const QTabWidget& tabs) {
    const QTabBar* bar = tabs.tabBar();
    return bar->isHidden() ? 0 : std::max(bar->geometry().bottom() + 1, bar->sizeHint().height());
}

class MessageTabs : public QTabWidget {
public:
    explicit MessageTabs(QWidget* parent) : QTabWidget(parent) {
        setTabBar(new PictureHighTabBar(this));
    }
};

// What the shared modules ask of the message window.
class MessagesOfProgram final : public modules::MessageCalls {
public:
    void ApplyMessageFontSize(int size) override {
        modules::LoadedWindow<frmMessageWindow>().ApplySize(size);
    }
    void SetIndexConfigEnabled(bool enabled) override {
        modules::LoadedWindow<frmDummy>().mniConfig()->setEnabled(enabled);
    }
    void ClearForNextUser() override {
        modules::LoadedWindow<frmMessageWindow>().ClearForNextUser();
    }
};

}  // namespace

namespace pelkui_shell_messagecentre {

void RegisterFrmMessageWindow() {
    modules::InstallAreaCalls<modules::MessageCalls, MessagesOfProgram>();
    modules::RegisterWindow<frmMessageWindow>(QStringLiteral("frmMessageWindow")).workspace();
}

}  // namespace pelkui_shell_messagecentre

namespace {

int Px(double twips) {
    return forms::Twips::toPx(twips);
}

int TwipsOf(int px) {
    return static_cast<int>(forms::Twips::fromPx(px) + 0.5);
}

QFont Arial(double points, bool bold) {
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

const char* const kCaptions[5] = {"Exchange Confirmation", "Market News", "Market News", "&Alert ",
                                  "Pelk &Log"};

// The main window's inner client height in twips (its MDI area), else the screen's.
int MainClientHeight() {
    if (QMdiArea* area = forms::FormRegistry::MdiArea()) {
        return TwipsOf(area->viewport()->height());
    }
    if (const QWidget* main = modules::LoadedMainWidget()) {
        return TwipsOf(main->height());
    }
    return TwipsOf(forms::ScreenSize().height());
}

int MainWidth() {
    if (const QWidget* main = modules::LoadedMainWidget()) {
        return TwipsOf(main->width());
    }
    return TwipsOf(forms::ScreenSize().width());
}

// The width the window spans: the workspace's, not more, whatever scaling did to it. Before the
// main window is on the screen its workspace has no size yet; the screen's width stands in.
int WorkspaceWidth() {
    QMdiArea* area = forms::FormRegistry::MdiArea();
    if (area != nullptr && area->isVisible()) {
        return TwipsOf(area->viewport()->width());
    }
    return TwipsOf(forms::ScreenSize().width());
}

bool MainMinimized() {
    const QWidget* main = modules::LoadedMainWidget();
    return main != nullptr && main->isMinimized();
}

void SetHeightTwips(QWidget* w, double twips) {
    w->resize(w->width(), Px(twips));
}

void SetTopTwips(QWidget* w, double twips) {
    w->move(w->x(), Px(twips));
}

// The saved-placement clamp: left and top only rise to a saved value, width and height only
// fall to one.
void ClampToSaved(forms::FormBase& form) {
    const messagecentre::CentreState& s = messagecentre::State();
    int left = form.Left();
    int top = form.Top();
    int width = form.Width();
    int height = form.Height();
    if (s.SavedMsgLeft > 0 && left < s.SavedMsgLeft) {
        left = s.SavedMsgLeft;
    }
    if (s.SavedMsgTop > 0 && top < s.SavedMsgTop) {
        top = s.SavedMsgTop;
    }
    if (s.SavedMsgWidth > 0 && width > s.SavedMsgWidth) {
        width = s.SavedMsgWidth;
    }
    if (s.SavedMsgHeight > 0 && height > s.SavedMsgHeight) {
        height = s.SavedMsgHeight;
    }
    form.Move(left, top, width, height);
}

// Left 0, the given top, and the saved size where there is one.
void PlaceMinimized(forms::FormBase& form, int top) {
    const messagecentre::CentreState& s = messagecentre::State();
    form.Move(0, top, s.SavedMsgWidth > 0 ? s.SavedMsgWidth : form.Width(),
              s.SavedMsgHeight > 0 ? s.SavedMsgHeight : form.Height());
}

}  // namespace

frmMessageWindow::frmMessageWindow() : forms::VbForm(QStringLiteral("frmMessageWindow")) {
    setWindowFlags(Qt::Widget | Qt::FramelessWindowHint);
    setMdiChild(true);
    // Framed from the start as it is shown: a frame made with a title bar would keep that
    // bar's height when the bar goes, and the strip would stand taller than its layout.
    setMdiFrameless(true);
    setCaption(QStringLiteral("Message Window"));
    refdata::Settings().WriteLog(
        2, 1, QStringLiteral("--------pelk Log News UI Response Start Dump------"));
    refdata::Settings().WriteLog(
        2, 1, QStringLiteral("--------After Messagewindow InitSubscribes ------"));

    sstab_ = new MessageTabs(this);
    sstab_->setObjectName(QStringLiteral("SSTab1"));
    sstab_->setFont(Arial(9, false));
    sstab_->setGeometry(0, 0, Px(15315), Px(1305));
    for (const char* caption : kCaptions) {
        sstab_->addTab(new QWidget(sstab_), QString::fromLatin1(caption));
    }
    // The buttons stand in a column right of the boxes and the grid, so they cover no text.
    const int boxes[5][4] = {{30, 360, 14565, 855},
                             {30, 360, 14565, 855},
                             {0, 360, 315, 825},
                             {30, 360, 14565, 855},
                             {0, 330, 14595, 915}};
    const int mores[5][4] = {{14670, 820, 600, 375},
                             {13320, 720, 855, 375},
                             {11640, 840, 855, 375},
                             {14670, 820, 600, 375},
                             {14670, 820, 600, 375}};
    for (int i = 0; i < 5; ++i) {
        auto* box = new QPlainTextEdit(sstab_);
        box->setObjectName(QStringLiteral("Log_txt"));
        box->setProperty("Index", i);
        box->setReadOnly(true);
        // Read-only boxes still take the reading keys: Ctrl+End, Ctrl+Home and the pages.
        box->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        box->setUndoRedoEnabled(false);
        box->setFont(i == 2 ? Arial(8.25, false) : Arial(9, true));
        box->setGeometry(Px(boxes[i][0]), Px(boxes[i][1]), Px(boxes[i][2]), Px(boxes[i][3]));
        box->setLineWrapMode(QPlainTextEdit::NoWrap);
        // A box that showed its newest line goes on showing it when its view grows shorter
        // (a long line brings the horizontal bar, the strip is fitted to a small screen).
        QScrollBar* bar = box->verticalScrollBar();
        connect(bar, &QScrollBar::valueChanged, box, [this, i, bar](int value) {
            following_[static_cast<size_t>(i)] = value >= bar->maximum();
        });
        connect(bar, &QScrollBar::rangeChanged, box, [this, i, bar](int, int maximum) {
            if (following_[static_cast<size_t>(i)]) {
                bar->setValue(maximum);
            }
        });
        boxes_[static_cast<size_t>(i)] = box;
        auto* more = new QPushButton(QStringLiteral("More"), sstab_);
        more->setObjectName(QStringLiteral("cmdMore"));
        more->setProperty("Index", i);
        more->setFont(Arial(8.25, true));
        more->setGeometry(Px(mores[i][0]), Px(mores[i][1]), Px(mores[i][2]), Px(mores[i][3]));
        more->hide();
        more_[static_cast<size_t>(i)] = more;
    }
    news_ = new grid::DataGrid(sstab_);
    news_->setObjectName(QStringLiteral("grdnews"));
    news_->setGeometry(Px(60), Px(360), Px(14580), Px(915));
    print_ = new QPushButton(sstab_);
    print_->setObjectName(QStringLiteral("cmdPrint"));
    print_->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    print_->setToolTip(QStringLiteral("Print"));
    print_->setGeometry(Px(14790), Px(840), Px(375), Px(375));
    close_ = new QPushButton(QStringLiteral("X"), this);
    close_->setObjectName(QStringLiteral("cmdClose"));
    close_->setGeometry(Px(15000), Px(30), Px(285), Px(225));
    timer1_.setInterval(500);
    wireEvents();
}

void frmMessageWindow::wireEvents() {
    connect(sstab_, &QTabWidget::currentChanged, this, [this](int tab) {
        err::Guard(QStringLiteral("frmmessagewindow.SSTab1_Click"), [&] { SSTab1_Click(tab); });
    });
    connect(sstab_->tabBar(), &QTabBar::tabBarDoubleClicked, this, [this](int) {
        err::Guard(QStringLiteral("frmmessagewindow.SSTab1_DblClick"), [&] { boxDoubleClicked(); });
    });
    onKeyPress(sstab_, [this](int16_t& key) { escapePressed(key); });
    onKeyPress(sstab_->tabBar(), [this](int16_t& key) { escapePressed(key); });
    onGotFocus(sstab_->tabBar(), [this] {
        const int tab = sstab_->currentIndex();
        if (tab != 2 && tab >= 0) {
            Log_txt(tab)->setFocus();
        }
    });
    connect(&timer1_, &QTimer::timeout, this, [this] { Timer1_Timer(); });
    for (int i = 0; i < 5; ++i) {
        QPlainTextEdit* box = Log_txt(i);
        box->viewport()->installEventFilter(this);
        onKeyPress(box, [this](int16_t& key) { escapePressed(key); });
        onKeyDown(box, [this](int16_t& code, int16_t shift) { boxKeyDown(code, shift); });
        connect(cmdMore(i), &QPushButton::clicked, this, [this, i] { cmdMore_Click(i); });
    }
    connect(close_, &QPushButton::clicked, this, [this] { cmdClose_Click(); });
    connect(print_, &QPushButton::clicked, this, [this] { cmdPrint_Click(); });
    news_->events.OnDblClick = [this] {
        err::Guard(QStringLiteral("frmmessagewindow.grdNews_OnDblClick"),
                   [&] { boxDoubleClicked(); });
    };
    news_->events.OnKeyPress = [this](int16_t& key) {
        err::Guard(QStringLiteral("frmmessagewindow.grdnews_OnKeyPress"),
                   [&] { escapePressed(key); });
    };
    news_->events.OnMouseMove = [this](int, int, int, int) {
        NewsBookmark = news_->table().bookmark();
    };
    news_->events.OnCreateReportArea = [](print::ReportArea& area, int kind) {
        const session::SessionValues& s = session::Session();
        QString subtitle;
        if (s.InvestorLogin && !s.OwnInvestorId.isEmpty()) {
            subtitle = QStringLiteral("Investor ID :") + s.OwnInvestorId;
        } else if (s.Edition == Edition::Ulvan) {
            subtitle = QStringLiteral("Trader ID :") + mdlMain::Get_UserName();
        }
        mdlMain::SetPrintProperties(area, kind, QStringLiteral("MARKET NEWS"), subtitle,
                                    mdlMain::PrintDateTimeLine());
    };
}

void frmMessageWindow::Load() {
    err::Guard(QStringLiteral("frmmessagewindow.Form_Load"), [&] {
        sstab_->setTabVisible(1, false);
        sstab_->setStyleSheet(
            QStringLiteral("QTabBar::tab { max-width: %1px; }").arg(Px(MainWidth() / 4.0)));
        timer1_.stop();
        Log_txt(2)->hide();
        Move(0, Top(), MainWidth(), Height());
        PrepareMemoryData();
        Move(0, Top(), Width(), Height());
        ErrorShown = false;
        forms::ScaleFormToScreen(*this);
        for (QWidget* w : {static_cast<QWidget*>(news_), static_cast<QWidget*>(Log_txt(0)),
                           static_cast<QWidget*>(Log_txt(3)), static_cast<QWidget*>(Log_txt(4))}) {
            w->move(0, w->y());
        }
        static_cast<PictureHighTabBar*>(sstab_->tabBar())->MeasurePictureHeight();
        sstab_->setCurrentIndex(4);
        SSTab1_Click(4);
        NormalLayout();
        if (MainMinimized()) {
            PlaceMinimized(*this, 8580);
            return;
        }
        ClampToSaved(*this);
    });
}

void frmMessageWindow::NormalLayout(int leastTwips) {
    const double y = forms::ScaleRatioY();
    // The tab captions keep their font's height, taller than the design's: the strip grows so
    // that four lines of a box still show whole below them (on a small screen the captions and
    // the text keep more height than the scaled strip gives).
    const QPlainTextEdit* box = Log_txt(4);
    const int lines = 4 * box->fontMetrics().lineSpacing() + 2 * box->frameWidth() +
                      2 * static_cast<int>(std::ceil(box->document()->documentMargin()));
    const int above = std::max(box->y(), TabsBottom(*sstab_));
    const int height = std::max({static_cast<int>(1350 * y), TwipsOf(above + lines), leastTwips});
    // At the workspace's foot; the main window's ticker strip lies below the workspace. The
    // frame may keep the window taller than asked (its least size): the top follows the height
    // it took, or the lowest lines would lie under the status bar.
    Move(Left(), Top(), WorkspaceWidth(), height);
    Move(Left(), MainClientHeight() - Height());
    // Taller than the window, which clips it, and never shorter than the boxes it holds.
    SetHeightTwips(sstab_, std::max(1935 * y, static_cast<double>(Height())));
    sstab_->resize(width(), sstab_->height());
    // The close box keeps its place at the right end, however wide the workspace.
    close_->move(width() - close_->width() - Px(30), close_->y());
    for (QPlainTextEdit* box : boxes_) {
        SetHeightTwips(box, 825 * y);
    }
    for (int i : {0, 3, 4}) {
        SetTopTwips(cmdMore(i), 820 * y);
    }
    SetTopTwips(print_, 840 * y);
    SetHeightTwips(news_, 825 * y);
    SpanBoxes();
}

// The text boxes reach the window's right edge and, in the normal view, its bottom edge, so
// that no strip is left beside them and the fourth line shows whole; a "More" button, shown
// only once a tab has an overflow log, keeps its place at the right end over its box.
void frmMessageWindow::SpanBoxes() {
    // The tab captions keep their font's height on a small screen, where the boxes' scaled tops
    // would cover their lower part.
    const int below = TabsBottom(*sstab_);
    for (int i : {0, 1, 3, 4}) {
        QPlainTextEdit* box = Log_txt(i);
        box->move(box->x(), std::max(box->y(), below));
        // Enlarged, a box moved down under the captions still ends inside the window. In the
        // normal view the box ends at the window's foot, never above its design height: a box
        // grown while the window stood taller shrinks back with it.
        const int bottom = IsEnlarged
                               ? std::min(box->height(), height() - box->y())
                               : std::max(Px(825 * forms::ScaleRatioY()), height() - box->y());
        box->resize(width() - box->x(), bottom);
        QPushButton* more = cmdMore(i);
        more->move(width() - more->width() - Px(15315 - 14970), more->y());
    }
    news_->move(news_->x(), std::max(news_->y(), below));
}

void frmMessageWindow::ClearForNextUser() {
    for (const int pane : {0, 3, 4}) {
        Log_txt(pane)->setPlainText(QString());
    }
    news_->table().close();
    news_->table().open();
    // The log-on window and the docked quick entry need the workspace an enlarged view covers.
    if (ALTT) {
        EnlargeMsgWindow();
    }
}

void frmMessageWindow::EnlargeMsgWindow() {
    err::Guard(QStringLiteral("frmmessagewindow.EnlargeMsgWindow"), [&] {
        ensureLoaded();
        if (IsEnlarged) {
            genlargeflag = false;
            // Lowered first: the normal layout spans the boxes to the strip's foot only outside
            // the enlarged view, and they would keep their short design height.
            IsEnlarged = false;
            NormalLayout(normalHeight_);
            ALTT = false;
            return;
        }
        const double y = forms::ScaleRatioY();
        normalHeight_ = Height();
        // The whole height of the workspace, over the quick order entry docked above the strip:
        // ending above it would leave the strip's own place bare below it.
        Move(Left(), 0, Width(), MainClientHeight());
        const int tabHeight = TwipsOf(height());
        sstab_->resize(width(), height());
        for (QPlainTextEdit* box : boxes_) {
            SetHeightTwips(box, tabHeight - 300 * y);
        }
        for (int i : {0, 3, 4}) {
            SetTopTwips(cmdMore(i), tabHeight - 500 * y);
        }
        SetTopTwips(print_, tabHeight - 500 * y);
        SetHeightTwips(news_, tabHeight - 300 * y);
        IsEnlarged = true;
        SpanBoxes();
        // Enlarged by the dealer, it stands in front of the windows docked above its strip, the
        // quick order entry among them.
        if (genlargeflag) {
            container()->raise();
        }
        ALTT = true;
    });
}

void frmMessageWindow::SizeMe() {
    err::Guard(QStringLiteral("frmMessageWindow.SizeMe"), [&] {
        ensureLoaded();
        const messagecentre::CentreState& s = messagecentre::State();
        if (MainMinimized()) {
            PlaceMinimized(*this, s.SavedMsgTop > 0 ? s.SavedMsgTop : 8580);
            return;
        }
        ClampToSaved(*this);
    });
}

void frmMessageWindow::ApplySize(int sz) {
    ensureLoaded();
    // The size chosen is the design screen's: on another screen the text scales as the
    // window's other text did at load.
    const double points = sz * std::min(forms::ScaleRatioX(), forms::ScaleRatioY());
    for (int i : {0, 3, 4}) {
        QFont f = Log_txt(i)->font();
        f.setPointSizeF(points);
        Log_txt(i)->setFont(f);
    }
    QFont f = news_->font();
    f.setPointSizeF(points);
    news_->setColumnsFont(f);
    news_->setFont(f);
    // Larger text needs a higher strip to keep its four lines; the quick entry docked above it
    // moves up with its top.
    if (!IsEnlarged && !MainMinimized()) {
        NormalLayout();
        modules::MainWindow().PlaceQuickOrderEntry(false);
    }
}

void frmMessageWindow::PrepareMemoryData() {
    err::Guard(QStringLiteral("frmmessagewindow.PrepareMemoryData"), [&] {
        struct Column {
            const char* name;
            int units;
            int size;
        };
        static const Column columns[] = {{"Uniqueid", 53, 100},   {"Priority", 18, 100},
                                         {"Time Stamp", 53, 100}, {"Source", 18, 100},
                                         {"News", 182, 1000},     {"Subject", 697, 100}};
        // The widths keep their proportions: the shown ones fill the grid.
        const double perUnit = Px(14400) / 271.0;
        for (const Column& c : columns) {
            grid::GridColumn column;
            column.name = column.caption = column.fieldName = QString::fromLatin1(c.name);
            column.width = static_cast<int>(c.units * perUnit);
            news_->addColumn(column);
        }
        grid::MemTable& table = news_->table();
        for (const Column& c : columns) {
            table.addField(QString::fromLatin1(c.name), grid::FieldKind::Text, c.size);
        }
        table.open();
        table.setKeyField(QStringLiteral("Uniqueid"));
        news_->setColumnVisible(news_->columnByField(QStringLiteral("Subject")), false);
        news_->setColumnVisible(news_->columnByField(QStringLiteral("Uniqueid")), false);
        news_->sortBy(news_->columnByField(QStringLiteral("Time Stamp")),
                      grid::SortState::Ascending);
    });
}

void frmMessageWindow::showEvent(QShowEvent* event) {
    forms::VbForm::showEvent(event);
    // Inside the main window it has neither border nor title bar.
    QMdiSubWindow* frame = subWindow();
    if (frame != nullptr && !frame->windowFlags().testFlag(Qt::FramelessWindowHint)) {
        const QRect place = frame->geometry();
        frame->setWindowFlags(Qt::SubWindow | Qt::FramelessWindowHint);
        frame->setGeometry(place);
        frame->show();
    }
}

// Inside the main window the window gets its size from its frame after the layouts run, later
// than they set it: the tabs, the close box and the boxes follow the size it takes.
void frmMessageWindow::resizeEvent(QResizeEvent* event) {
    forms::VbForm::resizeEvent(event);
    sstab_->resize(width(), IsEnlarged ? height() : std::max(sstab_->height(), height()));
    close_->move(width() - close_->width() - Px(30), close_->y());
    SpanBoxes();
}

void frmMessageWindow::QueryUnload(bool& cancel, forms::UnloadMode) {
    if (!forms::FormRegistry::Quitting()) {
        cancel = true;
        Hide();
    }
}

void frmMessageWindow::cmdClose_Click() {
    // The main window's "Message Center" command flips its tick and hides or shows this window.
    if (modules::LoadedMainWidget() != nullptr) {
        if (QAction* item = modules::MainWindow().MessageCenterItem()) {
            item->trigger();
            return;
        }
    }
    Hide();
}

void frmMessageWindow::cmdPrint_Click() {
    err::Guard(QStringLiteral("frmmessagewindow.cmdPrint_Click"),
               [&] { mdlMain::ShowGridPrintPreview(*news_); });
}

// Tabs, blink and keys.

void frmMessageWindow::SSTab1_Click(int tab) {
    timer1_.stop();
    setTabPicture(tab, QString());
    for (int i = 0; i < 5; ++i) {
        Log_txt(i)->setVisible(i == tab && tab != 2);
    }
    cmdPrintButton()->setVisible(tab == 2);
    for (int i = 0; i < 5; ++i) {
        if (i != tab) {
            cmdMore(i)->setVisible(false);
        }
    }
    if (tab == 0 || tab == 3 || tab == 4) {
        cmdMore(tab)->setVisible(cmdMore(tab)->property("Shown").toBool());
    }
    if (tab == 2) {
        news_->show();
    } else if (tab != 1) {
        news_->hide();
    }
}

QString frmMessageWindow::TabPicture(int tab) const {
    return sstab_->tabBar()->tabData(tab).toString();
}

void frmMessageWindow::setTabPicture(int tab, const QString& picture) {
    if (tab < 0 || tab > 4) {
        return;
    }
    sstab_->tabBar()->setTabData(tab, picture);
    if (picture.isEmpty()) {
        sstab_->setTabIcon(tab, QIcon());
        return;
    }
    const QString path = session::ConfigFilePath(picture);
    // A missing or unreadable picture shows none.
    sstab_->setTabIcon(tab, QFile::exists(path) ? QIcon(path) : QIcon());
}

void frmMessageWindow::Timer1_Timer() {
    const int16_t tab = messagecentre::State().LastMsgTab;
    if (BlinkCount > 10) {
        timer1_.stop();
        ErrorShown = false;
        BlinkCount = 0;
        return;
    }
    if (BlinkOn) {
        setTabPicture(
            tab, ErrorShown && tab == 4 ? QStringLiteral("Error.bmp") : QStringLiteral("Ok.ico"));
    } else {
        setTabPicture(tab, QString());
    }
    BlinkOn = !BlinkOn;
    ++BlinkCount;
}

void frmMessageWindow::boxDoubleClicked() {
    genlargeflag = true;
    EnlargeMsgWindow();
}

void frmMessageWindow::escapePressed(int16_t& key) {
    if (key == 27 && genlargeflag) {
        genlargeflag = false;
        EnlargeMsgWindow();
    }
}

void frmMessageWindow::boxKeyDown(int16_t& keyCode, int16_t shift) {
    static constexpr int16_t kShortcuts[] = {76, 82, 69, 74, 49, 50, 53};  // L R E J 1 2 5
    if (shift != 2 ||
        std::find(std::begin(kShortcuts), std::end(kShortcuts), keyCode) == std::end(kShortcuts)) {
        return;
    }
    if (keyCode == 69) {
        // Ctrl+E opens the local trade book when its menu entry is enabled.
        QAction* book = modules::LoadedMainWidget() != nullptr
                            ? modules::MainWindow().LocalTradeBookItem()
                            : nullptr;
        if (book != nullptr && book->isEnabled()) {
            book->trigger();
        }
    }
    keyCode = 0;
}

bool frmMessageWindow::eventFilter(QObject* watched, QEvent* event) {
    for (int i = 0; i < 5; ++i) {
        if (watched != Log_txt(i)->viewport()) {
            continue;
        }
        if (event->type() == QEvent::MouseButtonDblClick) {
            err::Guard(QStringLiteral("frmmessagewindow.Log_txt_DblClick"),
                       [&] { boxDoubleClicked(); });
        } else if (event->type() == QEvent::MouseButtonPress) {
            err::Guard(QStringLiteral("frmmessagewindow.Log_txt_Click"), [&] { timer1_.stop(); });
        }
        break;
    }
    return forms::VbForm::eventFilter(watched, event);
}

// Archive buttons.

void frmMessageWindow::CloseArchives(const QString& userName) {
    namespace files = messagecentre::files;
    const QDateTime now = QDateTime::currentDateTime();
    for (const int tab : {0, 3, 4}) {
        cmdMore(tab)->setProperty("Shown", false);
        cmdMore(tab)->setVisible(false);
        const QString archive = files::LocalPath(files::ArchiveFile(tab));
        if (!QFile::exists(archive)) {
            continue;
        }
        const QString aside = files::LocalPath(files::ClosedArchiveFile(tab, userName, now));
        // What cannot be put aside goes: it must not open for the next user.
        if (!QFile::rename(archive, aside) && !QFile::remove(archive)) {
            messagecentre::Trace(
                QStringLiteral("Message archive %1 could not be closed at log-off").arg(archive));
        }
    }
    // The alert file is shared by every user of the installation: the session's alerts are put
    // aside the same way, and the next user's alerts start a new file.
    const QString alerts = files::LocalPath(files::AlertFile());
    if (QFile::exists(alerts)) {
        const QString aside = files::LocalPath(files::ClosedAlertFile(userName, now));
        if (!QFile::rename(alerts, aside) && !QFile::remove(alerts)) {
            messagecentre::Trace(
                QStringLiteral("Alert file %1 could not be closed at log-off").arg(alerts));
        }
    }
    if (forms::FormRegistry::Exists<frmShowLog>()) {
        frmShowLog& viewer = forms::FormRegistry::Get<frmShowLog>();
        viewer.txtLog()->clear();
        viewer.Hide();
    }
}

void frmMessageWindow::cmdMore_Click(int index) {
    frmShowLog& viewer = forms::FormRegistry::Get<frmShowLog>();
    viewer.ensureLoaded();
    viewer.txtLog()->clear();
    const char* caption = index == 0   ? "Exchange Log"
                          : index == 3 ? "Alert Log"
                          : index == 4 ? "Pelk Log"
                                       : nullptr;
    if (caption == nullptr) {
        return;
    }
    const QString archive = messagecentre::files::ArchiveFile(index);
    viewer.setCaption(QString::fromLatin1(caption));
    if (QFile::exists(messagecentre::files::LocalPath(archive))) {
        if (viewer.LoadFile(messagecentre::files::LocalPath(archive))) {
            viewer.Show();
        }
    }
}
