// bench_messagecentre: the message centre under load on the offscreen platform.
//   MessageSink          one order message into the log tab whose box holds close to 60,000
//                        characters (line, colour, day file, reactions), per message.
//   MessageSinkSustained 5,000 messages in a row, the box archived whenever it passes its
//                        limit and the event loop run between batches: messages a second.
//   AlertPane            the alert pane's append with 10,000 entries already in it, against
//                        its first entries.

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTextEdit>

#include <chrono>
#include <cstdlib>

#include "core/forms/FormRegistry.h"
#include "core/session/SessionState.h"
#include "pelk/bench/gui.h"
#include "shell/messagecentre/CentreState.h"
#include "shell/messagecentre/frmAlertMsg.h"
#include "shell/messagecentre/frmMessageWindow.h"

namespace {

using Clock = std::chrono::steady_clock;

const QString kMessage =
    QStringLiteral("    Exch : Order confirmed BUY 100 RELIANCE EQ @ 2450.50 for ACC01 No 12345");

// The message centre writing its files into a folder of its own.
class Centre {
public:
    Centre() {
        const QString root = dir_.path() + QLatin1Char('/');
        messagecentre::Folders() = {root, root, root, 1};
        session::Session().Logon.UserName = QStringLiteral("DEALER1");
        window_ = &forms::FormRegistry::Get<frmMessageWindow>();
        window_->Show();
    }
    ~Centre() { forms::FormRegistry::DestroyAll(); }
    frmMessageWindow& window() { return *window_; }

private:
    QTemporaryDir dir_;
    frmMessageWindow* window_ = nullptr;
};

// Fills the box to just under its limit.
void FillBox(frmMessageWindow& w) {
    // A break counts as two characters in the box.
    const QString line = QStringLiteral("27/12/2026 09:15:02") + kMessage;
    const int lines = (frmMessageWindow::kBoxLimit - 20 * (kMessage.size() + 21)) /
                      static_cast<int>(line.size() + 2);
    QString text;
    for (int i = 0; i < lines; ++i) {
        text += line + QLatin1Char('\n');
    }
    text.chop(1);
    w.Log_txt(4)->setPlainText(text);
}

void MessageSink(benchmark::State& state) {
    Centre centre;
    frmMessageWindow& w = centre.window();
    FillBox(w);
    for (auto _ : state) {
        if (w.BoxLength(4) > frmMessageWindow::kBoxLimit - kMessage.size() - 40) {
            state.PauseTiming();
            FillBox(w);
            state.ResumeTiming();
        }
        w.RespLogMessages(kMessage, 4);
    }
    state.counters["box_chars"] = w.BoxLength(4);
}
BENCHMARK(MessageSink)->Unit(benchmark::kMicrosecond);

void MessageSinkSustained(benchmark::State& state) {
    constexpr int kMessages = 5000;
    for (auto _ : state) {
        Centre centre;
        frmMessageWindow& w = centre.window();
        FillBox(w);
        const auto start = Clock::now();
        for (int i = 0; i < kMessages; ++i) {
            w.RespLogMessages(kMessage, 4);
            if (i % 50 == 0) {
                QCoreApplication::processEvents();
            }
        }
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        state.counters["messages_per_s"] = kMessages / seconds;
        state.counters["us_per_message"] = seconds * 1e6 / kMessages;
        state.SetIterationTime(seconds);
    }
}
BENCHMARK(MessageSinkSustained)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

void AlertPane(benchmark::State& state) {
    constexpr int kEntries = 10000;
    constexpr int kBatch = 500;
    for (auto _ : state) {
        frmAlertMsg& alerts = forms::FormRegistry::Get<frmAlertMsg>();
        alerts.ensureLoaded();
        messagecentre::State().NewsPriority = 1;
        messagecentre::State().NewsTime = 93015;
        const QString text = QStringLiteral("Alert Details : RELIANCE EQ LTP crossed 2450.00");
        double firstUs = 0;
        double lastUs = 0;
        for (int i = 0; i < kEntries + kBatch; i += kBatch) {
            const auto start = Clock::now();
            for (int j = 0; j < kBatch; ++j) {
                alerts.GetAlertMsg(text, false);
            }
            const double us =
                std::chrono::duration<double, std::micro>(Clock::now() - start).count() / kBatch;
            if (i == 0) {
                firstUs = us;
            }
            lastUs = us;
        }
        state.counters["first_500_us"] = firstUs;
        state.counters["after_10000_us"] = lastUs;
        state.SetIterationTime(lastUs / 1e6);
        forms::FormRegistry::DestroyAll();
    }
}
BENCHMARK(AlertPane)->Iterations(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_NO_GLIB", "1", 1);
    return pelk::bench::RunWithApplication(argc, argv);
}
