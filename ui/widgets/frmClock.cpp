/*
 * Keeps a time of day in three fields, shows it in a label and advances it once a second. Load
 * takes the starting time from the settings and starts the timer; DisplayTime sets later times.
 * Both normalise the text with DispTime and store it through setKeptTime, while a timer tick goes
 * through addtime. SessionTime reads the same fields, so its callers get the time on the strip
 * while the timer runs. The window can be docked into an MDI area or a tool bar.
 */
#include "widgets/frmClock.h"

#include <QAction>
#include <QLocale>
#include <QMdiArea>
#include <QRegularExpression>
#include <QToolBar>

#include <algorithm>

#include "core/err/Guard.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/Geometry.h"
#include "core/refdata/SettingSource.h"
#include "core/vb/VbNumber.h"
#include "core/vb/VbString.h"
#include "widgets/DigitalClock.h"
#include "widgets/style/Colours.h"

namespace pelkwidgets {

// SessionTime looks the form up under this same name.
void RegisterFrmClock() {
    forms::FormRegistry::Register<frmClock>(QStringLiteral("frmClock"));
}

}  // namespace pelkwidgets

namespace {

constexpr int kDesignLeft = 5430;
constexpr int kDesignTop = 45;
constexpr int kStripWidth = 1185;

int Px(int twips) {
    return forms::Twips::toPx(twips);
}

void Log(const QString& text) {
    refdata::Settings().WriteLog(2, 1, text);
}

// The system's time format, with seconds, without a time zone.
QString SystemTimeText(const QTime& time) {
    QString format = QLocale().timeFormat(QLocale::LongFormat);
    // t is QLocale's placeholder for the time zone, which a plain QTime does not have. It goes
    // together with the blanks around it: "HH:mm:ss t" becomes "HH:mm:ss".
    format.remove(QRegularExpression(QStringLiteral("\\s*t+\\s*")));
    return QLocale().toString(time, format.trimmed());
}

QString HHMMSS(const QTime& time) {
    return time.toString(QStringLiteral("HHmmss"));
}

}  // namespace

frmClock::frmClock() : forms::VbForm(QStringLiteral("frmClock")) {
    setWindowFlags(Qt::Widget | Qt::FramelessWindowHint);
    setCaption(QStringLiteral("Clock"));
    setAutoFillBackground(true);
    QPalette back = palette();
    back.setColor(QPalette::Window, Qt::black);
    setPalette(back);
    // Its own roles: docked into the tool bar it would take the bar's button colours.
    setBackgroundRole(QPalette::Window);
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(9.75);
    font.setBold(true);
    setFont(font);

    const auto makeLabel = [this](const char* name, double points) {
        auto* label = new QLabel(this);
        label->setObjectName(QLatin1String(name));
        label->setAutoFillBackground(true);
        QPalette colours = label->palette();
        colours.setColor(QPalette::WindowText, style::SystemColour(14));
        colours.setColor(QPalette::Window, style::SystemColour(7));
        label->setPalette(colours);
        label->setBackgroundRole(QPalette::Window);
        label->setForegroundRole(QPalette::WindowText);
        QFont f(QStringLiteral("Arial"));
        f.setPointSizeF(points);
        f.setBold(true);
        label->setFont(f);
        return label;
    };
    label1_ = makeLabel("Label1", 9);
    label1_->setText(QStringLiteral("Clock Display"));
    // The design's 1200 twips ran past the strip's right edge; the label ends with the strip.
    label1_->setGeometry(Px(60), Px(60), Px(kStripWidth - 60), Px(225));
    // The strip is only 315 twips high. This label starts at 840 and the digital clock at 510, so
    // both lie below its edge and only Label1 shows.
    label2_ = makeLabel("Label2", 8.25);
    label2_->setGeometry(Px(390), Px(840), Px(405), Px(225));

    clock_ = new widgets::DigitalClock(this);
    clock_->setObjectName(QStringLiteral("DigitalClock1"));
    widgets::PropertyBag saved;
    saved.write(u"BorderColor", static_cast<int32_t>(0x8000000A));
    saved.write(u"DisplayColor", 0xC0C0C0);
    clock_->setGeometry(Px(330), Px(510), Px(1065), Px(345));
    clock_->ReadProperties(saved);

    setGeometry(Px(kDesignLeft), Px(kDesignTop), Px(kStripWidth), Px(315));
    // The timer is only configured here; Load starts it once there is a time to keep.
    timer1_.setInterval(1000);
    connect(&timer1_, &QTimer::timeout, this, [this] { Timer1_Timer(); });
}

// addtime takes non-const references, hence the named locals. It stores the new time in the fields
// itself, so showing them is all that is left to do.
void frmClock::Timer1_Timer() {
    int16_t one = 1;
    int16_t zero = 0;
    int16_t h = hrs_;
    int16_t m = mins_;
    int16_t s = secs_;
    addtime(one, zero, h, m, s, zero);
    showKeptTime();
}

int32_t frmClock::GetHandle(int32_t /*mdihwnd*/) {
    ensureLoaded();
    return hWnd();
}

void frmClock::DockInto(QMdiArea* area) {
    ensureLoaded();
    setParent(area->viewport());
    setWindowFlags(Qt::Widget | Qt::FramelessWindowHint);
    // Changing the parent hides the widget and resets its position, and setting the flags hides it
    // too, so moving and showing have to come afterwards.
    move(Px(kDesignLeft), Px(kDesignTop));
    show();
    raise();
}

void frmClock::DockIntoToolBar(QToolBar* bar) {
    ensureLoaded();
    // The strip becomes a plain child and not a tool bar item, so the bar's layout does not place
    // it and the position is worked out here.
    setParent(bar);
    setWindowFlags(Qt::Widget | Qt::FramelessWindowHint);
    int left = Px(kDesignLeft);
    for (QAction* action : bar->actions()) {
        if (QWidget* button = bar->widgetForAction(action);
            button != nullptr && action->isVisible()) {
            // right() is the button's last pixel, so adding 9 leaves 8 free: a button ending at
            // 399 puts the strip at 408, if that lies beyond the design place.
            left = std::max(left, button->geometry().right() + 9);
        }
    }
    // Centred in the bar, but never above its top edge when the strip is the taller one.
    move(left, std::max(0, (bar->height() - height()) / 2));
    show();
    raise();
}

void frmClock::Load() {
    Log(QStringLiteral("GetSystemCurrentTime-->") +
        QString::number(refdata::Settings().SystemCurrentTime()));
    // The time is stored before the timer starts, because SessionTime relies on the fields as soon
    // as the timer is active.
    setKeptTime(DispTime(QString::number(refdata::Settings().SystemCurrentTime())));
    Log(QStringLiteral("Timer Time Changed-->") + label1_->text());
    timer1_.start();
}

// An odd length that points to a lost leading zero is padded first: "93015" becomes "093015", then
// "09301500", and the first six digits are returned. Fewer than five digits, such as "503", give
// the PC's time. An error caught by the guard before result is assigned leaves it empty.
QString frmClock::DispTime(QString mtime) {
    QString result;
    err::Guard(QStringLiteral("frmClock.DispTime"), [&] {
        QString t = vb::Trim(mtime);
        if (t.size() == 5 || t.size() == 8 || t.size() == 11) {
            t.prepend(QLatin1Char('0'));
        }
        if (t.size() == 6) {
            t.append(QLatin1String("00"));
        }
        result = t.size() < 7 ? HHMMSS(widgets::CurrentTime()) : t.left(6);
    });
    return result;
}

void frmClock::setKeptTime(const QString& sixDigits) {
    // An empty time (normalising failed) leaves the kept time as it was.
    if (sixDigits.size() < 6) {
        return;
    }
    const int64_t h = vb::CInt(vb::Val(sixDigits.mid(0, 2)));
    const int64_t m = vb::CInt(vb::Val(sixDigits.mid(2, 2)));
    const int64_t s = vb::CInt(vb::Val(sixDigits.mid(4, 2)));
    // Brings any sum into 0 to 86399, so the fields always form a valid QTime: "250000" is 90000
    // seconds and becomes 01:00:00. Adding a day before the second remainder covers a negative
    // sum, since % keeps the sign.
    const int64_t total = ((h * 3600 + m * 60 + s) % 86400 + 86400) % 86400;
    hrs_ = static_cast<int16_t>(total / 3600);
    mins_ = static_cast<int16_t>(total % 3600 / 60);
    secs_ = static_cast<int16_t>(total % 60);
    showKeptTime();
}

void frmClock::showKeptTime() {
    label1_->setText(SystemTimeText(QTime(hrs_, mins_, secs_)));
}

// The caller's text is overwritten even when normalising fails; it is then empty, and the kept
// time stays as it was.
void frmClock::DisplayTime(QString& mtime1) {
    ensureLoaded();
    const QString t = DispTime(mtime1);
    mtime1 = t;
    setKeptTime(t);
    Log(QStringLiteral("DisplayTime: Time Changed-->") + label1_->text());
}

// Carries seconds into minutes and minutes into hours: 23:59:59 plus 1 gives 0, 0 and hour 24,
// which becomes 0. Only exactly 24 wraps, which is enough for the timer's steps of one second. The
// caller's variables are left unchanged.
QString frmClock::addtime(int16_t& secIncrement, int16_t& /*isAM*/, int16_t& hrs, int16_t& mins,
                          int16_t& secs, int16_t& /*milSecs*/) {
    int s = secs + secIncrement;
    int m = mins + s / 60;
    s %= 60;
    int h = hrs + m / 60;
    m %= 60;
    if (h == 24) {
        h = 0;
    }
    hrs_ = static_cast<int16_t>(h);
    mins_ = static_cast<int16_t>(m);
    secs_ = static_cast<int16_t>(s);
    return {};
}

namespace widgets {

QTime SessionTime() {
    auto* clock =
        dynamic_cast<frmClock*>(forms::FormRegistry::FindByName(QStringLiteral("frmClock")));
    // An inactive timer means the fields may still hold their initial zeros, so midnight is not
    // mistaken for the session's time.
    if (clock == nullptr || !clock->Timer1().isActive()) {
        return CurrentTime();
    }
    return QTime(clock->TimeHrs(), clock->TimeMins(), clock->TimeSecs());
}

}  // namespace widgets
