// The message sink: the order of steps, the classification of texts and the writing of lines,
// the size limit and the day files.
#include <QDate>
#include <QDateTime>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTimer>

#include "core/err/Guard.h"
#include "core/forms/FormRegistry.h"
#include "core/prompt/Prompt.h"
#include "core/refdata/SettingSource.h"
#include "core/session/SessionState.h"
#include "core/vb/VbFormat.h"
#include "pelk/common/log_binding.h"
#include "shell/messagecentre/CentreState.h"
#include "shell/messagecentre/MessageFiles.h"
#include "shell/messagecentre/Reactions.h"
#include "shell/messagecentre/frmMessageWindow.h"

namespace {

const QColor kBlack(0, 0, 0);
const QColor kBlue(0, 0, 255);
const QColor kRed(255, 0, 0);

// The exchange's date and time, as the order components stamp their confirmations: every
// line of the window then carries the one clock its texts carry.
QString TimeStamp() {
    return vb::Format(session::ExchangeNow(), u"dd/mm/yyyy hh:mm:ss");
}

// The colour of a line by the words of its text; the first matching row wins.
const QColor& ClassColour(const QString& t) {
    if (t.contains(QLatin1String(" BUY ")) || t.contains(QLatin1String("Purchase"))) {
        return kBlue;
    }
    if (t.contains(QLatin1String(" SELL ")) || t.contains(QLatin1String("Redeem"))) {
        return kRed;
    }
    if (t.contains(QLatin1String(" BOUGHT "))) {
        return kBlue;
    }
    if (t.contains(QLatin1String(" IPO "))) {
        return t.contains(QLatin1String("Pelk :")) || t.contains(QLatin1String("Confirmed"))
                   ? kBlue
                   : kBlack;
    }
    if (t.contains(QLatin1String(" SOLD "))) {
        return kRed;
    }
    return kBlack;
}

// Each step stands alone: a failure is journalled, skips it, and the sink goes on.
template <typename Body>
void Step(Body&& step) noexcept {
    err::GuardSilent(QStringLiteral("frmMessageWindow.Step"), [&] { step(); });
}

// Files a line in its day file. A failure (a full disk) is journalled and told to the dealer
// once, until the file takes records again; the line stays in the box.
void FileRecord(const QString& dayFile, const QString& line) {
    if (dayFile.isEmpty()) {
        return;
    }
    bool& failing = messagecentre::State().MessageFileFailing;
    const QString local = messagecentre::files::LocalPath(dayFile);
    if (messagecentre::files::AppendRecord(dayFile, line, true)) {
        if (failing) {
            failing = false;
            messagecentre::Trace(QStringLiteral("Message file %1 is written again").arg(local));
        }
        return;
    }
    messagecentre::Trace(QStringLiteral("Message file %1 could not be written; the line was "
                                        "not filed: %2")
                             .arg(local, line));
    if (failing) {
        return;
    }
    failing = true;
    // After the sink's steps, so the box does not open in the middle of a message.
    QTimer::singleShot(0, [local] {
        prompt::MsgBox(QStringLiteral("The message file %1 could not be written (the disk may be "
                                      "full). Messages are shown but not saved until it can be "
                                      "written again.")
                           .arg(local),
                       prompt::vbOKOnly | prompt::vbExclamation);
    });
}

}  // namespace

int frmMessageWindow::BoxLength(int tab) const {
    const QTextDocument* doc = Log_txt(tab)->document();
    // Characters plus one per paragraph break; a break is CR LF in the box's text.
    const int blocks = doc->blockCount();
    return (doc->characterCount() - 1) + (blocks - 1);
}

void frmMessageWindow::appendLine(int tab, const QString& line, const QColor* colour) {
    QPlainTextEdit* box = Log_txt(tab);
    QTextDocument* doc = box->document();
    // A box showing its last line goes on showing the newest one; one the dealer scrolled
    // back to read stays where he left it.
    QScrollBar* bar = box->verticalScrollBar();
    const bool following = following_[static_cast<size_t>(tab)];
    QTextCursor cursor(doc);
    cursor.movePosition(QTextCursor::End);
    QTextCharFormat format = cursor.charFormat();
    if (colour != nullptr) {
        format.setForeground(*colour);
    }
    if (!doc->isEmpty()) {
        cursor.insertBlock(cursor.blockFormat(), format);
    }
    cursor.insertText(line, format);
    if (following) {
        bar->setValue(bar->maximum());
    }
}

void frmMessageWindow::archiveBox(int tab) {
    const QString archive = messagecentre::files::ArchiveFile(tab);
    QPlainTextEdit* box = Log_txt(tab);
    if (archive.isEmpty()) {
        box->clear();
        return;
    }
    QPushButton* more = cmdMore(tab);
    more->setProperty("Shown", true);
    more->setVisible(sstab_->currentIndex() == tab);
    QString text = box->toPlainText();
    text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    if (messagecentre::files::AppendRecord(archive, text, true)) {
        box->clear();
        return;
    }
    // Nothing is lost for a failed archive: only the oldest half goes.
    QTextDocument* doc = box->document();
    const QTextBlock middle = doc->findBlock(doc->characterCount() / 2);
    QTextCursor cut(doc);
    cut.setPosition(0);
    cut.setPosition(
        middle.isValid() && middle.position() > 0 ? middle.position() : doc->characterCount() / 2,
        QTextCursor::KeepAnchor);
    cut.removeSelectedText();
    if (cut.block().text().isEmpty() && cut.block().next().isValid()) {
        cut.deleteChar();
    }
    messagecentre::Trace(QStringLiteral("Message archive %1 could not be written; the oldest "
                                        "half of the box was dropped")
                             .arg(messagecentre::files::LocalPath(archive)));
}

void frmMessageWindow::RespLogMessages(const QString& m_Messages, int pTabIndex) {
    ensureLoaded();
    namespace r = messagecentre::reactions;
    const QString& text = m_Messages;
    const int tab = pTabIndex;
    const bool shown = tab >= 0 && tab <= 4;
    messagecentre::CentreState& state = messagecentre::State();

    if (text.contains(QLatin1String("Reconnected Successfully"))) {
        Step([&] { r::Reconnect(); });
        if (shown) {
            Step([&] { appendLine(tab, text, nullptr); });
        }
        Step([&] { r::BulkLine(text); });
        return;
    }
    state.LastMsgTab = static_cast<int16_t>(tab);
    const QString stamp = TimeStamp();
    const QString dayFile = messagecentre::files::DayFileForTab(tab);
    if (shown) {
        Step([&] {
            if (BoxLength(tab) > kBoxLimit) {
                archiveBox(tab);
            }
        });
    }
    if (tab != 3) {
        // The day's orders, replies, errors and session lines, as the dealer reads them, are
        // kept in the day's journal too.
        if (tab == lastJournalledTab_ || text != lastJournalled_) {
            Step([&] { refdata::Settings().WriteLog(pelk::common::kLogDay, 1, text); });
        }
        lastJournalled_ = text;
        lastJournalledTab_ = tab;
        Step([&] { r::BulkDelete(text); });
        const bool error = text.contains(QLatin1String("Error:"));
        if (shown) {
            Step([&] {
                if (error) {
                    ErrorShown = true;
                    appendLine(tab, stamp + QStringLiteral("   Pelk : ") + text, &kBlack);
                } else if (text.contains(QLatin1String("Rejected Reason:"))) {
                    appendLine(tab, stamp + text, &kBlack);
                } else {
                    appendLine(tab, stamp + text, &ClassColour(text));
                }
            });
        }
        if (error) {
            Step([&] { r::OrderRecovery(text); });
        } else if (!text.contains(QLatin1String("Rejected Reason:"))) {
            Step([&] { r::OrderFlow(text); });
        } else {
            Step([&] { r::Refusal(text); });
            // The dealer follows a bulk pass on the exchange tab, where the exchange answers
            // its rows; the server's own refusal of a row shows there too. Shown only: the line
            // runs its reactions once, for the log tab.
            if (tab == 4 && r::IsSystemBulkRefusal(text)) {
                Step([&] {
                    if (BoxLength(0) > kBoxLimit) {
                        archiveBox(0);
                    }
                    appendLine(0, stamp + text, &kBlack);
                });
            }
        }
        Step([&] { FileRecord(dayFile, stamp + text); });
    } else if (session::Flags().IsOrderMessage) {
        Step([&] {
            if (text.contains(QLatin1String("Error:"))) {
                ErrorShown = true;
                appendLine(tab, stamp + QStringLiteral("   Pelk : ") + text, nullptr);
            } else {
                appendLine(tab, stamp + QLatin1Char(' ') + text, nullptr);
            }
        });
        Step([&] { FileRecord(dayFile, stamp + text); });
    }
    // After the line is shown: the answer of a bulk row may send the next one.
    Step([&] { r::BulkLine(text); });
    Step([&] { r::Disconnect(text); });
    bool restart = false;
    Step([&] { restart = r::RestartCheck(); });
    if (restart) {
        return;
    }
    Step([&] { r::ManualReconnect(text); });
    Step([&] { timer1_.start(); });
    bool goOn = true;
    Step([&] { goOn = r::AlertPopup(text, tab); });
    if (!goOn) {
        return;
    }
    Step([&] { r::InvestorLock(); });
}

namespace messagecentre {

void RespLogMessages(const QString& text, int tab, int /*ignored*/) {
    forms::FormRegistry::Get<frmMessageWindow>().RespLogMessages(text, tab);
}

}  // namespace messagecentre
