/*
 * Shows a small progress window and, one second after construction, carries out the update on the
 * window's own thread. The timer tick binds StartDownload from Updater.dll, passes it the five
 * arguments and reads the returned bits to decide which script steps run. Two chained one-second
 * delays then announce the end, start the main program and close the window. The bar moves to
 * fixed values at each stage instead of measuring the download.
 */
#include "Form1.h"

#include <QApplication>
#include <QFont>

#include "launch_steps.h"
#include "pelk/platform/library.h"
#include "pelk/platform/log.h"
#include "pelk/platform/msgbox.h"
#include "pelk/platform/process.h"
#include "pelk/updater/updater.h"

namespace {

// Twips at 96 dots per inch.
constexpr int Px(int twips) {
    // An inch has 1440 twips, so 1440 / 96 = 15 twips make one pixel; Px(5160) gives 344.
    return twips / 15;
}

constexpr const char* kTitle = "UpdateLauncher";
constexpr const char* kUpdaterLibrary = "c:\\corvane\\pelk\\support\\Updater.dll";

}  // namespace

Form1::Form1(std::vector<std::string> arguments)
    : arguments_(std::move(arguments)), ProgressBar(this), Label1(this) {
    setWindowTitle(QStringLiteral("Update Launcher"));
    setFixedSize(Px(5160), Px(870));
    ProgressBar.setGeometry(Px(240), Px(240), Px(4605), Px(285));
    ProgressBar.setRange(0, 100);
    ProgressBar.setValue(0);
    ProgressBar.setTextVisible(false);
    Label1.setText(QStringLiteral("Downloading Files..."));
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPointSizeF(9.75);
    font.setBold(true);
    Label1.setFont(font);
    // The top edge is 900 / 15 = 60, while the window is 870 / 15 = 58 pixels high.
    Label1.setGeometry(Px(1320), Px(900), Px(2295), Px(255));  // below the client area
    Timer1.setInterval(1000);
    connect(&Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });
    Timer1.start();
}

void Form1::Timer1_Timer() {
    if (started_) {
        return;  // one update per start, also while a box of the run is open
    }
    started_ = true;
    ProgressBar.setValue(20);
    const uint32_t library = platform::LoadLibrary(kUpdaterLibrary);
    auto* startDownload =
        platform::BindProc<pelk::updater::StartDownloadFn>(library, "StartDownload");
    if (startDownload == nullptr) {
        platform::LogLine(platform::LogLevel::Err, "Updater.dll could not be used; no update");
        exitCode_ = 1;
        Timer1.stop();
        close();
        return;
    }
    // Indexes 0 to 4 are read without a check, so the form must be built with at least five
    // arguments; main passes exactly five.
    const int32_t result =
        startDownload(arguments_[0].c_str(), arguments_[1].c_str(), arguments_[2].c_str(),
                      arguments_[3].c_str(), arguments_[4].c_str());
    ProgressBar.setValue(60);
    const std::string& localPath = arguments_[4];
    if ((result & pelk::updater::kRegistryFileListed) != 0) {
        pelk::launcher::ImportRegistryFile(localPath);
    }
    if (result == 3) {
        ProgressBar.setValue(70);
    }
    if ((result & pelk::updater::kBatchFileListed) != 0) {
        pelk::launcher::RecordRegistrations(localPath);
    }
    if (result >= 1 && result <= 3) {
        ProgressBar.setValue(80);
    }
    // Returning to the event loop lets the bar repaint before the box appears. The inner delay
    // starts counting once MessageBox has returned.
    QTimer::singleShot(1000, this, [this] {
        ProgressBar.setValue(100);
        platform::MessageBox(0, "Update is completed", kTitle, platform::MB_OK);
        QTimer::singleShot(1000, this, [this] {
            const auto program = pelk::launcher::MainProgram();
            platform::StartDetached(program.string(), {});
            Timer1.stop();
            close();
        });
    });
}
