/*
 * Tests the clock window and the digital clock control with the PC time pinned, so that expected
 * texts are exact. The window tests add a settings source that supplies the server time and
 * collects log lines, and they reach the window through the form registry, relying on the same
 * instance at each call. The control tests place a control in a host widget and read its text and
 * pixels. Ticks are made by calling Timer1_Timer or DrawTime directly instead of waiting. The time
 * source and the settings source are global, so both are put back when a test ends.
 */
#include <gtest/gtest.h>

#include <QMainWindow>
#include <QMdiArea>

#include "core/forms/FormRegistry.h"
#include "core/refdata/SettingSource.h"
#include "testsupport/ScriptedPrompt.h"
#include "widgets/DigitalClock.h"
#include "widgets/frmClock.h"

namespace {

using widgets::DigitalClock;

// The PC clock, pinned.
struct PinnedTime {
    explicit PinnedTime(QTime t) : now(t) {
        // The source reads through this object, so assigning to now moves the clock at once. The
        // object must stay at its address while it is installed.
        widgets::SetCurrentTimeSource([this] { return now; });
    }
    ~PinnedTime() { widgets::SetCurrentTimeSource({}); }
    QTime now;
};

class ServerTime final : public refdata::SettingSource {
public:
    bool Enabled(refdata::Market) override { return false; }
    int32_t Company() override { return 1; }
    QString SettlorFileName() override { return {}; }
    QString OfficeID() override { return {}; }
    int32_t SystemCurrentTime() override { return time; }
    void WriteLog(int32_t type, int32_t subtype, const QString& text) override {
        // Other log types are dropped, so the tests see just the lines written with type 2 and
        // subtype 1.
        if (type == 2 && subtype == 1) {
            lines.push_back(text);
        }
    }
    // An integer cannot keep a leading zero, so 09:30:15 arrives as 93015.
    int32_t time = 93015;
    QStringList lines;
};

class ClockWindowTest : public ::testing::Test {
protected:
    // InstallSettings returns the earlier source. TearDown reinstalls it, since the pointer to the
    // server member would dangle once the fixture is gone.
    void SetUp() override { previous_ = refdata::InstallSettings(&server); }
    void TearDown() override { refdata::InstallSettings(previous_); }
    frmClock& clock() { return forms::FormRegistry::Get<frmClock>(); }
    ServerTime server;
    PinnedTime pc{QTime(10, 11, 12)};
    refdata::SettingSource* previous_ = nullptr;
};

TEST_F(ClockWindowTest, DispTimeNormalisesServerTimes) {
    struct Case {
        const char* in;
        const char* out;
    };
    // Lengths of 5, 8 and 11 digits lack the leading zero of the hour and get it back:
    // "93015123456" gives 093015. Seven digits are just cut to six. Texts too short to be a time
    // fall back to the pinned PC time, 10:11:12.
    for (const Case& c :
         {Case{"93015", "093015"}, Case{" 93015 ", "093015"}, Case{"1234567", "123456"},
          Case{"93015000", "093015"}, Case{"123015000000", "123015"}, Case{"93015123456", "093015"},
          Case{"123015", "123015"}, Case{"0", "101112"}, Case{"1234", "101112"},
          Case{"", "101112"}}) {
        EXPECT_EQ(clock().DispTime(QString::fromLatin1(c.in)), QString::fromLatin1(c.out)) << c.in;
    }
}

TEST_F(ClockWindowTest, AddtimeCarriesAndWraps) {
    struct Case {
        int16_t inc, h, m, s;
        int16_t eh, em, es;
    };
    for (const Case& c :
         {Case{1, 9, 30, 15, 9, 30, 16}, Case{1, 23, 59, 59, 0, 0, 0}, Case{1, 0, 0, 0, 0, 0, 1},
          Case{1, 22, 59, 59, 23, 0, 0}, Case{125, 12, 34, 56, 12, 37, 1}}) {
        // The call needs variables of its own, and the result is read from TimeHrs, TimeMins and
        // TimeSecs, because the returned text is empty. For 12:34:56 plus 125, the seconds come to
        // 181, which is 3 minutes and 1 second, hence 12:37:01.
        int16_t inc = c.inc, am = 0, h = c.h, m = c.m, s = c.s, ms = 0;
        EXPECT_EQ(clock().addtime(inc, am, h, m, s, ms), QString());
        EXPECT_EQ(clock().TimeHrs(), c.eh);
        EXPECT_EQ(clock().TimeMins(), c.em);
        EXPECT_EQ(clock().TimeSecs(), c.es);
    }
}

TEST_F(ClockWindowTest, LoadStartsFromTheLogOnTimeAndServerTimesSetIt) {
    // The handle is requested first because the checks below look at what loading the window
    // leaves behind: the logged server time, the label text and a running one-second timer.
    EXPECT_NE(clock().GetHandle(0), 0);
    EXPECT_TRUE(server.lines.contains(QStringLiteral("GetSystemCurrentTime-->93015")));
    EXPECT_EQ(clock().Label1()->text(), QStringLiteral("09:30:15"));
    EXPECT_TRUE(clock().Timer1().isActive());
    EXPECT_EQ(clock().Timer1().interval(), 1000);

    struct Case {
        const char* server;
        const char* kept;
        const char* shown;
        const char* afterTick;
    };
    for (const Case& c : {Case{"93015", "093015", "09:30:15", "09:30:16"},
                          Case{"235959", "235959", "23:59:59", "00:00:00"},
                          Case{"1234567", "123456", "12:34:56", "12:34:57"},
                          Case{"0", "101112", "10:11:12", "10:11:13"}}) {
        QString time = QString::fromLatin1(c.server);
        // DisplayTime writes the normalised six digits back into its argument, so a named string
        // is needed and is checked next.
        clock().DisplayTime(time);
        EXPECT_EQ(time, QString::fromLatin1(c.kept));
        EXPECT_EQ(clock().Label1()->text(), QString::fromLatin1(c.shown));
        // One tick adds a second to the time just shown, not to the PC clock: 23:59:59 rolls over
        // to 00:00:00 while the PC time stays pinned.
        clock().Timer1_Timer();
        EXPECT_EQ(clock().Label1()->text(), QString::fromLatin1(c.afterTick)) << c.server;
    }
    EXPECT_TRUE(server.lines.last().startsWith(QLatin1String("DisplayTime")));

    // The label follows the system's time format.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QString time = QStringLiteral("93015");
    clock().DisplayTime(time);
    // The text is copied so that the default locale, which is shared by the whole process, can be
    // restored before the comparison.
    const QString american = clock().Label1()->text();
    QLocale::setDefault(QLocale::c());
    EXPECT_EQ(american, QStringLiteral("9:30:15 AM"));
}

TEST_F(ClockWindowTest, DocksIntoTheMdiAreaAtItsDesignPlace) {
    QMdiArea area;
    area.resize(800, 600);
    area.show();
    clock().DockInto(&area);
    EXPECT_EQ(clock().parentWidget(), area.viewport());
    EXPECT_EQ(clock().pos(), QPoint(362, 3));
    EXPECT_EQ(clock().size(), QSize(79, 21));
    // Detach the window before the area is destroyed. A Qt parent deletes its children, and the
    // registry still hands out this window.
    clock().setParent(nullptr);
}

// Docked into the tool bar the clock is a black strip with the time in white.
TEST_F(ClockWindowTest, DockedIntoTheToolBarItIsWhiteOnBlack) {
    QMainWindow main;
    auto* bar = main.addToolBar(QStringLiteral("MenuTB"));
    main.resize(800, 600);
    main.show();
    clock().DockIntoToolBar(bar);
    clock().Label1()->setText(QStringLiteral("15:30:27"));
    // Pending layout and paint events have to run before the label's geometry is read.
    QCoreApplication::processEvents();
    const QImage shot = clock().grab().toImage();
    // One pixel inside the label's corner is clear of the text, so it shows the background.
    const QPoint corner = clock().Label1()->geometry().topLeft() + QPoint(1, 1);
    EXPECT_EQ(QColor(shot.pixel(corner)), QColor(Qt::black));
    bool white = false;
    // Smoothed glyph edges may be grey, so the scan asks for a single pure white pixel and stops
    // at the first.
    for (int x = 0; x < shot.width() && !white; ++x) {
        for (int y = 0; y < shot.height() && !white; ++y) {
            white = QColor(shot.pixel(x, y)) == QColor(Qt::white);
        }
    }
    EXPECT_TRUE(white) << "no white text";
    clock().setParent(nullptr);
}

// --- the digital clock control

class DigitalClockTest : public ::testing::Test {
protected:
    DigitalClockTest() {
        host.resize(400, 200);
        clock = new DigitalClock(&host);
        clock->setUserMode(true);
        clock->resize(272, 67);  // a pane of 268 x 63: the buffer lands 1:1 at (4, 4)
        host.show();
    }
    // Takes coordinates in the glyph buffer, adds the offset of 4 and strips the alpha byte. The
    // result is in red-green-blue order, whereas the control's colour properties have red in the
    // low byte.
    QRgb pixel(int bufferX, int bufferY) const {
        return clock->grab().toImage().pixel(4 + bufferX, 4 + bufferY) & 0xFFFFFF;
    }
    PinnedTime pc{QTime(8, 0, 0)};
    QWidget host;
    // Owned by host as its Qt parent, so it is not deleted here.
    DigitalClock* clock;
};

TEST_F(DigitalClockTest, SmallestSizeAndShiftedTime) {
    clock->resize(40, 10);
    EXPECT_EQ(clock->size(), QSize(71, 20));
    clock->resize(71, 23);
    EXPECT_EQ(clock->size(), QSize(71, 23));
    pc.now = QTime(23, 30, 0);
    QTime given;
    clock->GiveTime = [&](QTime t) { given = t; };
    clock->setSecondsAdd(3600);
    clock->DrawTime();
    EXPECT_EQ(clock->DisplayText(), QStringLiteral("00:30:00"));
    EXPECT_EQ(given, QTime(0, 30, 0));
    // The shift goes back a whole day and one more minute, so wrapping must cope with more than 24
    // hours: 23:30:00 becomes 23:29:00.
    clock->setSecondsAdd(-3600 * 24 - 60);
    clock->DrawTime();
    EXPECT_EQ(clock->DisplayText(), QStringLiteral("23:29:00"));
}

TEST_F(DigitalClockTest, CountTimeCompletionAndValidation) {
    uitest::ScriptedPrompt script;
    QStringList changed;
    clock->PropertyChanged = [&](const QString& name) { changed.push_back(name); };
    struct Case {
        const char* set;
        const char* read;
    };
    // Missing parts are filled from the left, so "2:30" is minutes and seconds. Hours may go up to
    // 99; a three-digit hour reads back empty without a message, whereas 75 minutes below raises
    // one and resets the count to zero.
    for (const Case& c : {Case{"45", "00:00:45"}, Case{"2:30", "00:02:30"}, Case{"", "00:00:00"},
                          Case{"99:10:00", "99:10:00"}, Case{"123:00:00", ""}}) {
        clock->setCountTime(QString::fromLatin1(c.set));
        EXPECT_EQ(clock->CountTime(), QString::fromLatin1(c.read)) << c.set;
    }
    EXPECT_TRUE(script.messageTexts().isEmpty());
    clock->setCountTime(QStringLiteral("12:75:00"));
    EXPECT_EQ(clock->CountTime(), QStringLiteral("00:00:00"));
    EXPECT_EQ(script.messageTexts(), QStringList{QStringLiteral("Invalid property value")});
    EXPECT_EQ(script.calls().back().icon, prompt::Icon::Critical);
    EXPECT_TRUE(changed.contains(QStringLiteral("CountTime")));
}

TEST_F(DigitalClockTest, CountdownStepsOncePerSecondRaisesReadyAndStops) {
    int ready = 0;
    clock->Ready = [&] { ++ready; };
    clock->setClockMode(1);
    clock->setCountTime(QStringLiteral("00:00:03"));
    clock->setActivate(true);
    // The timer's ticks, three to a second while it runs.
    QStringList shown;
    // Three draws within one pinned second must lower the count just once. The limit of six
    // seconds leaves room beyond the four expected texts, so the loop ends even if the timer were
    // never stopped.
    for (int second = 1; second <= 6 && clock->timerRunning(); ++second) {
        pc.now = QTime(8, 0, second);
        for (int tick = 0; tick < 3 && clock->timerRunning(); ++tick) {
            clock->DrawTime();
            if (shown.isEmpty() || shown.back() != clock->DisplayText()) {
                shown.push_back(clock->DisplayText());
            }
        }
    }
    EXPECT_EQ(shown, (QStringList{"00:00:03", "00:00:02", "00:00:01", "00:00:00"}));
    EXPECT_EQ(ready, 1);
    EXPECT_FALSE(clock->timerRunning());
    // A redraw in a later second runs the count out; from then on the pane stays empty.
    pc.now = QTime(8, 0, 10);
    clock->RefreshDisplay();
    clock->setDisplayBright(true);
    // Bright display is on, so a drawn segment would show here; black means that no glyph was
    // drawn.
    EXPECT_EQ(pixel(16, 3), 0x000000u);
    EXPECT_EQ(pixel(30, 29), 0x000000u);
}

TEST_F(DigitalClockTest, BorderColourFollowsTheHostUnlessStyleFour) {
    clock->setBorderStyle(1);
    clock->setBorderColor(0x0000FF);
    // With style 1 the assigned colour does not stick; with style 4 below it does.
    EXPECT_NE(clock->BorderColor(), 0x0000FFu);
    clock->setBorderStyle(4);
    clock->setBorderColor(0x0000FF);
    EXPECT_EQ(clock->BorderColor(), 0x0000FFu);
    // The border is sampled at the widget's own corner, outside the glyph buffer, so the pixel
    // helper is not used.
    EXPECT_EQ(clock->grab().toImage().pixel(0, 0) & 0xFFFFFF, 0xFF0000u);  // red, as QRgb
}

TEST_F(DigitalClockTest, TintAndColonFlash) {
    clock->setDisplayBright(true);
    clock->setDisplayColor(0x0000FF);  // red
    clock->RefreshDisplay();
    // "08:00:00": the first glyph is a 0, segment a lit, g unlit, the inside background.
    EXPECT_EQ(pixel(16, 3), 0xFF0000u);
    // An unlit segment is drawn at half strength, 0x80 in place of 0xFF, and so differs from the
    // background.
    EXPECT_EQ(pixel(16, 29), 0x800000u);
    EXPECT_EQ(pixel(10, 10), 0x000000u);
    // ColonFlash 2: lit after a full redraw, then alternating per tick.
    clock->setColonFlash(2);
    clock->RefreshDisplay();
    const QRgb first = pixel(84, 15);
    // The pinned time does not move, so the colon changes with each draw and not with the second.
    clock->DrawTime();
    const QRgb second = pixel(84, 15);
    clock->DrawTime();
    EXPECT_EQ(first, 0xFF0000u);
    EXPECT_EQ(second, 0x800000u);
    EXPECT_EQ(pixel(84, 15), 0xFF0000u);
    // ColonFlash 3: the two colons show opposite dots.
    clock->setColonFlash(3);
    clock->DrawTime();
    // x 84 is in the first colon and x 179 in the second; y 15 is the upper dot and y 42 the
    // lower. The upper dots differ, while the first colon's upper dot matches the second's lower
    // one.
    EXPECT_NE(pixel(84, 15), pixel(179, 15));
    EXPECT_EQ(pixel(84, 15), pixel(179, 42));
}

TEST_F(DigitalClockTest, SavedSettingsKeepOnlyWhatDiffers) {
    widgets::PropertyBag bag;
    // The names are written in odd case on purpose: reading ignores case, and writing uses the
    // control's own spelling.
    bag.write(u"bordercolor", static_cast<int32_t>(0x8000000A));
    // The value does not fit a positive int32_t, so it is stored as a negative number and must
    // read back as the same unsigned bits.
    bag.write(u"DISPLAYCOLOR", 0xC0C0C0);
    clock->ReadProperties(bag);
    EXPECT_EQ(clock->BorderColor(), 0x8000000Au);
    EXPECT_EQ(clock->DisplayColor(), 0xC0C0C0u);
    // Settings absent from the bag take their defaults, and those are left out again when writing.
    EXPECT_EQ(clock->BorderStyle(), 1);
    EXPECT_EQ(clock->ColonFlash(), 2);
    EXPECT_TRUE(clock->timerRunning());
    widgets::PropertyBag written;
    clock->WriteProperties(written);
    EXPECT_EQ(written.names(), (QStringList{"BorderColor", "DisplayColor"}));
}

}  // namespace
