// Screenshots of the shared controls, written to <build>/gallery for a look by eye.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QPainter>
#include <QTableWidget>

#include <cstdlib>

#include "core/forms/FormRegistry.h"
#include "core/prompt/frmInputBox.h"
#include "core/refdata/SettingSource.h"
#include "pelk/controls/tape_strip.h"
#include "pelk/platform/library.h"
#include "testsupport/QtTestEnvironment.h"
#include "testsupport/ScriptedPrompt.h"
#include "widgets/CBalloonToolTip.h"
#include "widgets/DigitalClock.h"
#include "widgets/PropertyBag.h"
#include "widgets/ctlSplitterEx.h"
#include "widgets/frmClock.h"

namespace {

void Save(const QImage& image, const char* name) {
    // A fatal assertion leaves only this function; the calling test is marked as failed but goes
    // on.
    ASSERT_FALSE(image.isNull()) << name;
    const char* build = std::getenv("PELK_BUILD_DIR");
    // Without the environment variable the pictures go below the current directory.
    QDir dir(build != nullptr ? QString::fromLocal8Bit(build) : QDir::currentPath());
    dir.mkpath(QStringLiteral("gallery"));
    EXPECT_TRUE(image.save(dir.filePath(QStringLiteral("gallery/%1.png").arg(QLatin1String(name)))))
        << name;
}

void Save(QWidget& widget, const char* name) {
    // Pending layout and paint events run first, so the picture shows the settled widget. Running
    // timers may fire here too, which is why some tests stop theirs before saving.
    QApplication::processEvents();
    Save(widget.grab().toImage(), name);
}

struct PinnedTime {
    explicit PinnedTime(QTime t) {
        // The lambda holds its own copy of the time, so the pinned time cannot change during a
        // test.
        widgets::SetCurrentTimeSource([t] { return t; });
    }
    ~PinnedTime() { widgets::SetCurrentTimeSource({}); }
};

TEST(ControlsGallery, DigitalClockInBothModes) {
    const PinnedTime at(QTime(9, 30, 15));
    QWidget host;
    host.resize(300, 100);
    host.show();
    // Declared after host and so destroyed first, which takes it off the host's child list before
    // the host deletes its children.
    widgets::DigitalClock clock(&host);
    clock.setGeometry(0, 0, 272, 67);  // the glyph buffer 1:1
    widgets::PropertyBag saved;
    saved.write(u"BorderColor", static_cast<int32_t>(0x8000000A));
    saved.write(u"DisplayColor", 0xC0C0C0);
    clock.ReadProperties(saved);
    Save(clock, "digitalclock-clock-dim");
    clock.setDisplayBright(true);
    // Red is in the low byte of these colours: 0xFFFF00 is cyan, and 0x00FFFF further down is
    // yellow.
    clock.setDisplayColor(0xFFFF00);
    clock.RefreshDisplay();
    Save(clock, "digitalclock-clock-bright");
    // Setting a count time can raise a message box for an invalid value; the script stands ready
    // to answer it so that the run cannot block.
    uitest::ScriptedPrompt script;
    clock.setClockMode(1);
    clock.setCountTime(QStringLiteral("01:45:30"));
    clock.setDisplayColor(0x00FFFF);
    clock.setBorderStyle(2);
    clock.RefreshDisplay();
    Save(clock, "digitalclock-countdown");
}

TEST(ControlsGallery, ClockWindow) {
    class Server final : public refdata::SettingSource {
    public:
        bool Enabled(refdata::Market) override { return false; }
        int32_t Company() override { return 1; }
        QString SettlorFileName() override { return {}; }
        QString OfficeID() override { return {}; }
        int32_t SystemCurrentTime() override { return 93015; }
        void WriteLog(int32_t, int32_t, const QString&) override {}
    } server;
    // Installed before the window is fetched, because loading the window reads the server time.
    refdata::SettingSource* previous = refdata::InstallSettings(&server);
    auto& window = forms::FormRegistry::Get<frmClock>();
    window.GetHandle(0);
    // Saving processes events, and a tick there would move the label on from 09:30:15.
    window.Timer1().stop();
    window.show();
    Save(window, "clockwindow");
    // The registry's window outlives this test, so it is hidden again. The settings source is a
    // local object and has to be replaced before it goes out of scope.
    window.hide();
    refdata::InstallSettings(previous);
}

TEST(ControlsGallery, TapeStripMidScroll) {
    const uint32_t library = platform::LoadLibrary("TapeStrip.dll");
    // Zero means that the library did not load. The fatal check stops the test before a procedure
    // is looked up in it.
    ASSERT_NE(library, 0u);
    auto* create =
        platform::BindProc<controls::CreatectlTickerFn>(library, controls::kTapeStripFactory);
    ASSERT_NE(create, nullptr);
    QWidget host;
    host.resize(640, 24);
    controls::ITapeStrip* strip = create(&host);
    widgets::PropertyBag saved;
    saved.write(u"Interval", 1);
    saved.write(u"XChange", -30);
    saved.write(u"BackColor", static_cast<int32_t>(0x80000018));
    saved.write(u"ForeColor", 0);
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSizeF(8.25);
    font.setBold(true);
    saved.write(u"Font", font);
    // The strip starts disabled so that it does not scroll until its size and full caption are
    // set.
    saved.write(u"Enabled", false);
    saved.write(u"Caption", QString());
    strip->ReadProperties(saved);
    strip->widget()->setGeometry(0, 0, 640, 20);
    strip->put_Caption(QStringLiteral("Welcome DEALER1, logged in at 09:15:02"));
    // Each message is added by reading the caption back and appending to it, so the earlier text
    // must survive every assignment.
    strip->put_Caption(strip->Caption() + QStringLiteral("   NSE Capital Market: member"));
    strip->put_Caption(strip->Caption() + QStringLiteral("   BSE Equity: member"));
    host.show();
    strip->put_Enabled(true);
    // The event loop has to run for the strip to move. Disabling it afterwards freezes the
    // position, as saving processes events once more.
    uitest::ProcessEventsFor(400);
    strip->put_Enabled(false);
    Save(*strip->widget(), "tapestrip-midscroll");
}

TEST(ControlsGallery, InputBoxWithAThreeLinePrompt) {
    uitest::ScriptedPrompt script;
    auto& box = forms::FormRegistry::Get<frmInputBox>();
    QImage shot;
    // The callback runs while the box is up, the moment at which it can be photographed. The click
    // then ends the dialog so that Display returns. If the callback never ran, shot would stay
    // null and Save would report it.
    script.onModal([&](forms::FormBase&) {
        QApplication::processEvents();
        shot = box.grab().toImage();
        box.cmdButton(1)->click();
    });
    box.setTitle(QStringLiteral("Kvo"));
    // Long enough to wrap, so the picture shows how the box makes room for several lines.
    box.setPrompt(QStringLiteral(
        "Enter Watch Name to Save. The name holds letters, spaces, one full stop and digits; "
        "it is kept with the workspace."));
    box.setDefault(QStringLiteral("Banks"));
    box.Display();
    Save(shot, "inputbox-threelines");
}

TEST(ControlsGallery, BalloonTip) {
    QWidget parent;
    parent.resize(400, 160);
    parent.show();
    widgets::CBalloonToolTip tip;
    tip.setStyle(1);
    tip.setIcon(widgets::CBalloonToolTip::Information);
    tip.setVisibleTime(200);
    tip.setDelayTime(0);
    tip.setPopupOnDemand(true);
    tip.setTitle(QStringLiteral("Workspace"));
    tip.setTipText(QStringLiteral("Workspace 2 saved with 6 windows."));
    tip.CreateToolTip(&parent);
    tip.Show(40, 40, &parent);
    // The balloon has to be painted before its window is grabbed.
    QApplication::processEvents();
    const QImage balloon = tip.ToolTipWindow()->grab().toImage();
    // Twenty pixels larger each way, with the balloon drawn at (10, 10), leaves a margin of 10 on
    // every side.
    QImage onDesk(balloon.size() + QSize(20, 20), QImage::Format_RGB32);
    onDesk.fill(QColor(0x3a, 0x6e, 0xa5));
    // The temporary painter ends with this statement, so the image is no longer being painted on
    // when it is saved.
    QPainter(&onDesk).drawImage(10, 10, balloon);
    Save(onDesk, "balloontip");
}

TEST(ControlsGallery, Splitter) {
    QWidget host;
    host.resize(520, 260);
    ctlSplitterEx splitter(&host);
    splitter.setGeometry(8, 8, 504, 244);
    // Six rows are created and three filled, so the picture also shows empty rows.
    QTableWidget schemes(6, 3, &host);
    schemes.setHorizontalHeaderLabels({"Scheme", "NAV", "Date"});
    const char* rows[][3] = {{"Growth Fund", "112.40", "26-Dec"},
                             {"Income Plan", "21.09", "26-Dec"},
                             {"Liquid Fund", "1890.55", "26-Dec"}};
    for (int r = 0; r < 3; ++r) {
        for (int c = 0; c < 3; ++c) {
            // The table takes ownership of each item.
            schemes.setItem(r, c, new QTableWidgetItem(QString::fromLatin1(rows[r][c])));
        }
    }
    QLabel picture(QStringLiteral("NAV chart"), &host);
    picture.setAlignment(Qt::AlignCenter);
    // A label does not fill its background by default; without this the white palette colour would
    // not show.
    picture.setAutoFillBackground(true);
    QPalette white = picture.palette();
    white.setColor(QPalette::Window, Qt::white);
    picture.setPalette(white);
    picture.setFrameShape(QFrame::Box);
    // The table and the label are children of host, like the splitter itself, and are handed over
    // once all three exist.
    splitter.AttachObjects(&schemes, &picture, true);
    splitter.setTileMode(1);
    host.show();
    Save(host, "splitter");
}

}  // namespace
