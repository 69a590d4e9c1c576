#include "shell/messagecentre/frmMktPhase.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>

#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"
#include "core/refdata/MarketDisplayNames.h"
#include "core/refdata/SettingSource.h"
#include "core/session/Edition.h"
#include "core/session/SessionState.h"
#include "shell/messagecentre/frmDummy.h"
#include "shell/modules/IndexStripCalls.h"
#include "shell/modules/MainWindowCalls.h"
#include "shell/modules/WindowRegistration.h"

using session::Edition;

namespace pelkui_shell_messagecentre {

void RegisterFrmMktPhase() {
    modules::RegisterWindow<frmMktPhase>(QStringLiteral("frmMktPhase"));
}

}  // namespace pelkui_shell_messagecentre

namespace {

using refdata::Market;

int Px(double twips) {
    return forms::Twips::toPx(twips);
}

// The widest panel and a 60-twip margin at each side: a window of the design's 2700 twips cut
// the panels' right ends.
constexpr int kPanelWidth = 2895;
constexpr int kWindowWidth = kPanelWidth + 120;

struct PanelDef {
    const char* lamp;
    const char* label;
    const char* caption;
    bool green;
    Market market;
};

const PanelDef kPanelDefs[frmMktPhase::kPanels] = {
    {"ImgBse", "Label1", "BSE Equity", false, Market::Bse},
    {"ImgNseEq", "Label2", "NSE Equity", true, Market::NseEquity},
    {"ImgNseFno", "Label3", "NSE EQ Derivative", true, Market::NseFo},
    {"ImgCurr", "Label4", "NSE  Cur Derivative", false, Market::NseCurrency},
    {"ImgMCXCurr", "Label5", "MCX-SX Cur Derivative", false, Market::Mcx},
    {"ImgNCD", "Label6", "NCDEX Com Derivative", false, Market::Ncd},
    {"ImgMCD", "Label7", "MCX Com Derivative", false, Market::Mcd},
    {"ImgMF", "Label8", "NSE MF", true, Market::Mf},
    {"ImgRixEq", "Label9", "Rix Equity", true, Market::RixFirst},
    // Named for its own market, the second Rix exchange, until the log-on names both.
    {"ImgRixDhakaEq", "Label10", "Vey Equity", true, Market::RixSecond},
    {"imgBoardNormal", "lblBoardNormal", "Normal  - Close", false, Market::RixSecond},
    {"imgBoardOddLot", "lblBoardOddLot", "OddLot  - Close", false, Market::RixSecond},
    {"imgBoardBulk", "lblBoardBulk", "Bulk       - Close", true, Market::RixSecond},
    {"imgBoardAuction", "lblBoardAuction", "Auction  - Close", true, Market::RixSecond},
    {"imgBoardForeign", "lblBoardForeign", "Foreign  - Close", true, Market::RixSecond},
};

constexpr QRgb kGreen = qRgb(0, 200, 0);
constexpr QRgb kRed = qRgb(220, 0, 0);

// A round lamp, 17 by 18 pixels on the design screen, as much larger or smaller as the text.
QPixmap LampPicture(const QColor& colour, double scale = 1.0) {
    QPixmap pixmap(static_cast<int>(std::lround(17 * scale)),
                   static_cast<int>(std::lround(18 * scale)));
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(scale, scale);
    QRadialGradient shade(QPointF(6, 6), 9);
    shade.setColorAt(0, colour.lighter(170));
    shade.setColorAt(1, colour.darker(130));
    p.setBrush(shade);
    p.setPen(QPen(colour.darker(200), 1));
    p.drawEllipse(QRectF(1, 1.5, 15, 15));
    return pixmap;
}

QWidget* DropDownButton() {
    return modules::IndexStrip().DropDownButton();
}

QString CaptionOf(QWidget* w) {
    return w->property("text").toString();
}

void SetCaption(QWidget* w, const char* text) {
    w->setProperty("text", QLatin1String(text));
}

// The top of the panel, twips: the main window's tool bar height, or once the panel is docked
// in the main window, the bar's lower edge there.
int ToolBarHeight(const QWidget& panel) {
    if (modules::BuiltMainWindow() != nullptr) {
        if (QWidget* bar = modules::MainWindow().MenuTB()) {
            QWidget* parent = panel.parentWidget();
            const int bottom = parent != nullptr && parent->isAncestorOf(bar)
                                   ? bar->mapTo(parent, QPoint(0, bar->height())).y()
                                   : bar->height();
            return static_cast<int>(forms::Twips::fromPx(bottom));
        }
    }
    return 0;
}

void GiveMainWindowFocus() {
    if (QWidget* main = modules::LoadedMainWidget()) {
        main->activateWindow();
    }
}

}  // namespace

frmMktPhase::frmMktPhase() : forms::VbForm(QStringLiteral("frmMktPhase")) {
    setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    setCaption(QStringLiteral("frmMktPhase"));
    setAutoFillBackground(true);
    QPalette back = palette();
    back.setColor(QPalette::Window, QColor(32, 32, 32));
    setPalette(back);
    green_ = new QLabel(this);
    green_->setObjectName(QStringLiteral("ImgGreen"));
    green_->setPixmap(LampPicture(kGreen));
    green_->hide();
    red_ = new QLabel(this);
    red_->setObjectName(QStringLiteral("ImgRed"));
    red_->setPixmap(LampPicture(kRed));
    red_->hide();
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(8.25);
    font.setBold(true);
    for (int i = 0; i < kPanels; ++i) {
        const PanelDef& d = kPanelDefs[i];
        auto* panel = new QWidget(this);
        panel->setObjectName(QStringLiteral("Picture1"));
        panel->setProperty("Index", i);
        panel->setAutoFillBackground(true);
        QPalette dark = panel->palette();
        dark.setColor(QPalette::Window, QColor(16, 24, 48));
        dark.setColor(QPalette::WindowText, Qt::white);
        panel->setPalette(dark);
        const int width = kPanelWidth;
        panel->setGeometry(Px(60), 0, Px(width), Px(kPanelHeight));
        auto* lamp = new QLabel(panel);
        lamp->setObjectName(QLatin1String(d.lamp));
        lamp->setGeometry(Px(60), (Px(kPanelHeight) - 18) / 2, 17, 18);
        SetLamp(lamp, d.green);
        lamp->installEventFilter(this);
        auto* label = new QLabel(QLatin1String(d.caption), panel);
        label->setObjectName(QLatin1String(d.label));
        label->setFont(font);
        label->setGeometry(Px(60) + 24, 0, Px(width) - Px(60) - 26, Px(kPanelHeight));
        label->installEventFilter(this);
        panels_[static_cast<size_t>(i)] = panel;
    }
    // Drawn before the panels are chosen, the window shows them all, one under the other.
    layoutPanels();
    resize(Px(kWindowWidth), 0);
}

void frmMktPhase::Load() {
    Move(12620, 0, kWindowWidth, 0);
    forms::ScaleFormToScreen(*this);
    const double text = std::min(forms::ScaleRatioX(), forms::ScaleRatioY());
    green_->setPixmap(LampPicture(kGreen, text));
    red_->setPixmap(LampPicture(kRed, text));
    for (const PanelDef& d : kPanelDefs) {
        QLabel* lamp = Lamp(d.lamp);
        SetLamp(lamp, LampOf(lamp) == QLatin1String("green"));
    }
    // The rows stacked again at their scaled height, without the gaps of rounded tops.
    layoutPanels();
    // Under the tool bar, and on a narrower screen inside its right edge.
    const int screen = static_cast<int>(forms::Twips::fromPx(forms::ScreenSize().width()));
    Move(std::min(Left(), screen - (Width() + 75)), ToolBarHeight(*this), Width(), 0);
}

int32_t frmMktPhase::GetHandle(int32_t /*mainHwnd*/) {
    ensureLoaded();
    return hWnd();
}

void frmMktPhase::DockInto(QWidget* parent) {
    setParent(parent, Qt::Widget | Qt::FramelessWindowHint);
}

QLabel* frmMktPhase::Lamp(const char* name, const forms::Caller& caller) const {
    return forms::FoundControl<QLabel>(*this, QLatin1String(name), caller);
}

QLabel* frmMktPhase::Label(const char* name, const forms::Caller& caller) const {
    return forms::FoundControl<QLabel>(*this, QLatin1String(name), caller);
}

void frmMktPhase::SetLamp(QLabel* lamp, bool green) {
    if (lamp == nullptr) {
        return;
    }
    lamp->setPixmap((green ? green_ : red_)->pixmap());
    lamp->setProperty("Lamp", green ? QStringLiteral("green") : QStringLiteral("red"));
}

QString frmMktPhase::LampOf(const QLabel* lamp) {
    return lamp != nullptr ? lamp->property("Lamp").toString() : QString();
}

void frmMktPhase::layoutPanels() {
    int y = 0;
    for (QWidget* panel : panels_) {
        if (!panel->isHidden()) {
            panel->move(panel->x(), y);
            y += panel->height();
        }
    }
}

void frmMktPhase::ArrangePanels() {
    ensureLoaded();
    QWidget* button = DropDownButton();
    if (button == nullptr || !button->isVisible()) {
        return;
    }
    SetCaption(button, "5");
    refdata::SettingSource& settings = refdata::Settings();
    const bool second = settings.Enabled(Market::RixSecond);
    int shown = 0;
    for (int i = 0; i <= 8; ++i) {
        const bool on = settings.Enabled(kPanelDefs[i].market);
        panels_[static_cast<size_t>(i)]->setVisible(on);
        shown += on ? 1 : 0;
    }
    for (int i = 9; i < kPanels; ++i) {
        panels_[static_cast<size_t>(i)]->setVisible(second);
        if (second) {
            SetLamp(Lamp(kPanelDefs[i].lamp), false);
            ++shown;
        }
    }
    const refdata::DisplayNameSet& names = refdata::SegmentSysInfo();
    Label("Label1")->setText(names.BseEquity + QStringLiteral(" Equity"));
    Label("Label2")->setText(names.NseEquity + QStringLiteral(" Equity"));
    Label("Label3")->setText(names.NseFo + QStringLiteral(" EQ Derivative"));
    Label("Label4")->setText(names.NseCurrency + QStringLiteral(" Cur Derivative"));
    Label("Label5")->setText(names.Mcx + QStringLiteral(" Cur Derivative"));
    Label("Label6")->setText(names.Ncd + QStringLiteral(" Com Derivative"));
    Label("Label7")->setText(names.Mcd + QStringLiteral(" Com Derivative"));
    Label("Label8")->setText(names.NseEquity + QStringLiteral(" MF"));
    Label("Label9")->setText(names.RixFirst + QStringLiteral(" Equity"));
    Label("Label10")->setText(names.RixSecond + QStringLiteral(" Equity"));
    if (session::IsEdition(Edition::Ulvan)) {
        SetCaption(button, "6");
    } else {
        Show();
    }
    // Every shown panel gets its row, the Rix market's board rows included.
    layoutPanels();
    // Panel 0's height, as scaled with the window.
    const int panelTwips = static_cast<int>(forms::Twips::fromPx(panels_[0]->height()) + 0.5);
    Move(Left(), ToolBarHeight(*this), Width(), shown * panelTwips);
    // "Always on Top" keeps the tick the user gave it (none at first): ticked here, the panel
    // would lie over the watch and the page windows for the whole session. Shown, it folds in
    // as when the toggle drops it down.
    watchForFoldIn(Visible());
    GiveMainWindowFocus();
}

void frmMktPhase::BoardStatusToggle() {
    QWidget* button = DropDownButton();
    if (button == nullptr) {
        return;
    }
    if (CaptionOf(button) != QLatin1String("6")) {
        foldIn();
        GiveMainWindowFocus();
        return;
    }
    SetCaption(button, "5");
    ensureLoaded();
    // Below the button where the window lies: the strip sits above the workspace, so the
    // button's own place would put the window over the strip.
    const int screen = static_cast<int>(forms::Twips::fromPx(forms::ScreenSize().width()));
    const QPoint below = button->mapToGlobal(QPoint(0, button->height()));
    const QWidget* parent = container()->parentWidget();
    const int y = std::max(0, parent != nullptr ? parent->mapFromGlobal(below).y() : below.y());
    Move(screen - (Width() + 75), static_cast<int>(forms::Twips::fromPx(y)) + 60, Width(),
         Height());
    Show();
    watchForFoldIn(true);
    GiveMainWindowFocus();
}

void frmMktPhase::foldIn() {
    watchForFoldIn(false);
    if (QWidget* button = DropDownButton()) {
        SetCaption(button, "6");
    }
    Hide();
}

void frmMktPhase::watchForFoldIn(bool on) {
    if (on != watching_) {
        watching_ = on;
        on ? qApp->installEventFilter(this) : qApp->removeEventFilter(this);
    }
}

void frmMktPhase::changeEvent(QEvent* event) {
    forms::VbForm::changeEvent(event);
    if (event->type() != QEvent::ActivationChange || isActiveWindow() || !isVisible()) {
        return;
    }
    if (!alwaysOnTop()) {
        foldIn();
    }
}

bool frmMktPhase::alwaysOnTop() {
    return forms::FormRegistry::Exists<frmDummy>() &&
           forms::FormRegistry::Get<frmDummy>().mniTop()->isChecked();
}

bool frmMktPhase::eventFilter(QObject* watched, QEvent* event) {
    // Dropped down, the filter sees every object's events: it looks at the event first and
    // touches the object only for the few kinds that matter.
    const QEvent::Type type = event->type();
    if (watching_ &&
        (type == QEvent::MouseButtonPress || type == QEvent::KeyPress || type == QEvent::Show)) {
        if (!isVisible()) {
            watchForFoldIn(false);
        } else if (!alwaysOnTop() && FoldsIn(watched, event)) {
            // While "Always on Top" is ticked the panel stays, as it does when it loses
            // activation.
            foldIn();
        }
    }
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove) {
        return forms::VbForm::eventFilter(watched, event);
    }
    // The lamps and labels whose right button shows the "Always" menu, found by address so
    // that no other object is asked its name.
    static const QStringList kPressed = {"ImgBse",    "ImgCurr", "ImgMCXCurr", "ImgNseEq",
                                         "ImgNseFno", "Label1",  "Label2",     "Label3",
                                         "Label4",    "Label5",  "Label9",     "Label10"};
    static const QStringList kMoved = {"ImgRixEq", "ImgRixDhakaEq"};
    const auto ours = [this, watched](const QStringList& names) {
        for (const QString& name : names) {
            if (findChild<QObject*>(name) == watched) {
                return true;
            }
        }
        return false;
    };
    bool popup = false;
    if (type == QEvent::MouseButtonPress && ours(kPressed)) {
        popup = static_cast<QMouseEvent*>(event)->button() == Qt::RightButton;
    } else if (type == QEvent::MouseMove && ours(kMoved)) {
        popup = (static_cast<QMouseEvent*>(event)->buttons() & Qt::RightButton) != 0;
    }
    if (popup) {
        frmDummy& dummy = forms::FormRegistry::Get<frmDummy>();
        dummy.ensureLoaded();
        dummy.mniAlwys()->popup(QCursor::pos());
        return true;
    }
    return forms::VbForm::eventFilter(watched, event);
}

// A press outside the panel and its button, a menu (other than its own) or a modal window
// shown, or Escape.
bool frmMktPhase::FoldsIn(QObject* watched, QEvent* event) const {
    switch (event->type()) {
        case QEvent::MouseButtonPress: {
            // Where the press is, not who hears it: a press the panel leaves goes on to the
            // main window behind it.
            const QPoint at = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
            const QWidget* button = DropDownButton();
            const auto onScreen = [](const QWidget* x) {
                return QRect(x->mapToGlobal(QPoint(0, 0)), x->size());
            };
            return !onScreen(this).contains(at) &&
                   (button == nullptr || !onScreen(button).contains(at));
        }
        case QEvent::KeyPress:
            return static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape;
        case QEvent::Show: {
            if (!watched->isWidgetType()) {
                return false;
            }
            // A modal window takes the activation from the main window the panel lies in.
            const auto* shown = static_cast<QWidget*>(watched);
            if (shown->isWindow() && shown->isModal()) {
                return true;
            }
            const auto* menu = qobject_cast<const QMenu*>(shown);
            if (menu == nullptr) {
                return false;
            }
            // Its own menu (right button on a lamp) is no other menu.
            const QMenu* own = forms::FormRegistry::Exists<frmDummy>()
                                   ? forms::FormRegistry::Get<frmDummy>().mniAlwys()
                                   : nullptr;
            return menu != own && !(own != nullptr && own->isAncestorOf(menu));
        }
        default:
            return false;
    }
}
