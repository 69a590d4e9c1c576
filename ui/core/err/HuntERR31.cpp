/*
 * Builds and shows the text of an error report from one shared state and a current error per
 * thread. A handler first has the error kept, then ErrorIn turns the kept copy into a header, a
 * call stack line and blocks for long values, and ErrReportEnd shows and journals the result. When
 * ErrorIn raises the error again, the report travels on as its description, so each calling
 * procedure that reports adds its own call stack line to the same text. The shared state has no
 * lock, which ties reporting to one thread.
 */
#include "core/err/HuntERR31.h"

#include <QApplication>
#include <QDateTime>
#include <QMetaType>
#include <QObject>
#include <QStringList>

#include <utility>

#include "core/err/frmShowError.h"
#include "core/forms/FormRegistry.h"
#include "core/prompt/Prompt.h"
#include "core/refdata/SettingSource.h"
#include "core/vb/VbFormat.h"
#include "core/vb/VbString.h"
#include "pelk/common/log_binding.h"
#include "pelk/platform/eventlog.h"
#include "pelk/platform/process.h"

#ifndef PELK_VERSION
// Used when the build defines no version; the report header prints it after the program's name.
#define PELK_VERSION "0.0.0"
#endif

namespace err {
namespace {

const QString kNl = QStringLiteral("\r\n");
// Stands in for the template's percent signs while Header fills it.
constexpr QChar kMarker = QChar(8);
// Longest value written inline in an argument list, counting the quotes around a text.
constexpr int kValueWidth = 40;
constexpr int kCallStackWidth = 100;

const QString kHeaderTemplate = QStringLiteral(
    "%Descr% %nl%  Time='%Time%' App='%App%:%Ver%' ADO-version='%ADOVersion%' "
    "Computer='%Comp%' %nl%  Method: %MethodName% %nl%  Number: %ErrNum% = &H%ErrHex% = "
    "vbObjectError %ErrNumRel1% = ERRMAP_APP_FIRST %ErrNumRel2% %ErrStd%%nl%  Source: %Source% "
    "%nl%  Description: %Descr%%nl%");

// The preserved error stays readable after isPreserved goes back to false; the flag only says
// whether a new error may replace it. pendingValues collects long argument values until ErrorIn
// writes them below the line they belong to.
struct Library {
    ErrorInfo preserved;
    bool isPreserved = false;
    QString report;
    QString pendingValues;
    bool reportMode = false;
};

// The program runs its windows on one thread: one copy of the library's state.
Library& State() {
    static Library library;
    return library;
}

// What the report says about the system. Each falls back to an empty text or "?".
QString ComputerName() {
    return QString::fromStdString(platform::ComputerName()).left(255);
}

QString SystemErrorText(int code) {
    QString text = QString::fromLocal8Bit(platform::FormatMessage(code)).left(512);
    // CR LF pairs and NUL characters are taken out so that the message fits on the one "API Error"
    // line.
    text.remove(kNl);
    text.remove(QChar(0));
    return text;
}

// The difference needs 64 bits: 2147483647 minus vbObjectError (-2147221504) does not fit in 32.
QString Relative(int64_t difference) {
    return difference >= 0 ? QStringLiteral("+ %1").arg(difference)
                           : QStringLiteral("- %1").arg(-difference);
}

// The report's header: the template with its placeholders filled.
QString Header(const ErrorInfo& e, const QString& method) {
    // A negative number is cast to unsigned for its hex form. ERR_GENERAL, for example, gives
    // 8004144E, "+ 5198" relative to vbObjectError and "+ 0" relative to ERRMAP_APP_FIRST.
    const QString values[][2] = {
        {QStringLiteral("nl"), kNl},
        {QStringLiteral("MethodName"), method},
        {QStringLiteral("Comp"), ComputerName()},
        {QStringLiteral("Time"), vb::Format(QDateTime::currentDateTime(), u"Mm/Dd/yy Hh:Nn:Ss")},
        {QStringLiteral("App"), QStringLiteral("Pelk")},
        {QStringLiteral("Ver"), QStringLiteral(PELK_VERSION)},
        {QStringLiteral("ADOVersion"), QStringLiteral("?")},
        {QStringLiteral("ErrNum"), QString::number(e.number)},
        {QStringLiteral("ErrHex"), QString::number(static_cast<uint32_t>(e.number), 16).toUpper()},
        {QStringLiteral("ErrNumRel1"), Relative(int64_t{e.number} - vbObjectError)},
        {QStringLiteral("ErrNumRel2"), Relative(int64_t{e.number} - ERRMAP_APP_FIRST)},
        {QStringLiteral("ErrStd"),
         e.number == ERR_GENERAL ? QStringLiteral("= ERR_GENERAL") : QString()},
        {QStringLiteral("Source"), e.source},
        {QStringLiteral("Descr"), e.description},
    };
    // Markers first, so that a "%" inside a value stays a "%".
    QString text = kHeaderTemplate;
    text.replace(u'%', kMarker);
    for (const auto& [name, value] : values) {
        // Both markers are part of the match, so ErrNum does not hit the start of ErrNumRel1.
        // Every occurrence is replaced, which the repeated nl and Descr need.
        text.replace(kMarker + name + kMarker, value);
    }
    text.replace(kMarker, u'%');
    return text;
}

// A value of an argument list as the report writes it.
QString WriteValue(const QVariant& value) {
    if (!value.isValid()) {
        return QStringLiteral("{Empty}");
    }
    switch (value.metaType().id()) {
        case QMetaType::QVariantList:
        case QMetaType::QStringList:
            return QStringLiteral("{Array}");
        case QMetaType::Nullptr:
            return QStringLiteral("{Null}");
        case QMetaType::Bool:
            return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
        case QMetaType::Double:
        case QMetaType::Float:
            // Fifteen significant digits hide binary rounding: 0.1 + 0.2 is written as 0.3.
            return QString::number(value.toDouble(), 'g', 15);
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Long:
        case QMetaType::ULong:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::UChar:
            return value.toString();
        case QMetaType::QDate:
        case QMetaType::QTime:
        case QMetaType::QDateTime:
        case QMetaType::QString:
            return u'\'' + value.toString() + u'\'';
        case QMetaType::QObjectStar:
            if (const QObject* object = value.value<QObject*>()) {
                return u'{' + QString::fromLatin1(object->metaObject()->className()) + u'}';
            }
            return QStringLiteral("{Null}");
        default:
            return QStringLiteral("{?}");
    }
}

// An XML text one element a line, indented two blanks per open level.
QString IndentXml(QString text) {
    // Removes the quotes WriteValue put around the text, and with them every apostrophe inside the
    // XML.
    text.remove(u'\'');
    QStringList lines;
    int level = 0;
    qsizetype start = 0;
    while (start < text.size()) {
        // Searching from start + 1 steps over the "<" that begins this piece, so each pass moves
        // forward. Text after a tag stays on the tag's line: "<a><b>1</b></a>" gives "<a>",
        // "<b>1", "</b>" and "</a>" at levels 0, 1, 1 and 0.
        qsizetype next = text.indexOf(u'<', start + 1);
        if (next < 0) {
            next = text.size();
        }
        const QString piece = text.mid(start, next - start);
        start = next;
        const bool closing = piece.startsWith(QStringLiteral("</"));
        // A closing tag steps back before it is written, to line up with its opening tag. An
        // unmatched one stays at the margin instead of making the level negative.
        if (closing && level > 0) {
            --level;
        }
        lines.push_back(QString(level * 2, u' ') + piece);
        // Declarations, comments and self-closing elements have no closing tag to step back again,
        // so they must not raise the level.
        const bool opening = piece.startsWith(u'<') && !closing &&
                             !piece.startsWith(QStringLiteral("<?")) &&
                             !piece.startsWith(QStringLiteral("<!")) &&
                             !vb::RTrim(piece).contains(QStringLiteral("/>"));
        if (opening) {
            ++level;
        }
    }
    return lines.join(kNl);
}

// "name=value, value ..."; a long value goes to the pending "Value Of" blocks as {Text}.
QString FormatList(const QString& namesText, const QVariant& values) {
    if (!values.isValid()) {
        return {};
    }
    // A single value is treated as a list of one. A QStringList is not unpacked and appears as one
    // {Array}.
    const QVariantList items =
        values.metaType().id() == QMetaType::QVariantList ? values.toList() : QVariantList{values};
    const QStringList names = namesText.split(u',');
    QStringList written;
    Library& lib = State();
    for (qsizetype i = 0; i < items.size(); ++i) {
        // Names and values pair up by position; a value beyond the last name is written without
        // one.
        const QString name = i < names.size() ? vb::Trim(names[i]) : QString();
        QString value = WriteValue(items[i]);
        // A text of 38 characters plus its two quotes is 40 and stays inline; one of 39 moves to a
        // block of its own.
        if (value.size() > kValueWidth || value.contains(u'\n') || value.contains(u'\r')) {
            if (name.startsWith(QStringLiteral("xml")) && value.startsWith(QStringLiteral("'<"))) {
                value = IndentXml(value);
            }
            // CR LF is reduced to LF first so that splitting leaves no stray CR at the line ends.
            QStringList lines = value.replace(kNl, QStringLiteral("\n")).split(u'\n');
            for (QString& line : lines) {
                line.prepend(QString(6, u' '));
            }
            if (!lib.pendingValues.isEmpty()) {
                lib.pendingValues += kNl;
            }
            lib.pendingValues +=
                QStringLiteral("    Value Of ") + name + u':' + kNl + lines.join(kNl);
            value = QStringLiteral("{Text}");
        }
        written.push_back(name.isEmpty() ? value : name + u'=' + value);
    }
    return written.join(QStringLiteral(", "));
}

// Empties the pending blocks as it reads them, so each is written once, and adds the closing line
// break only when there is something to close.
QString TakePendingLine() {
    QString pending = std::exchange(State().pendingValues, QString());
    return pending.isEmpty() ? pending : pending + kNl;
}

// Copies everything but the line and the system error code, which keep their present values in the
// current error.
void RestoreCurrent(const ErrorInfo& from) {
    ErrorInfo& current = CurrentError();
    current.number = from.number;
    current.source = from.source;
    current.description = from.description;
    current.helpContext = from.helpContext;
    current.helpFile = from.helpFile;
}

// Does nothing while an error is kept or when the current number is 0, so a later failure inside
// the handler cannot displace the first error.
void Preserve() {
    Library& lib = State();
    if (!lib.isPreserved && CurrentError().number != 0) {
        lib.preserved = CurrentError();
        lib.isPreserved = true;
    }
}

}  // namespace

ErrorInfo& CurrentError() {
    thread_local ErrorInfo current;
    return current;
}

void SetCurrentErrorFromException() {
    CurrentError() = FromCurrentException();
}

// Putting the kept error back undoes whatever the handler's own calls did to the current error in
// the meantime.
void ErrPreserve() {
    Preserve();
    if (State().isPreserved) {
        RestoreCurrent(State().preserved);
    }
}

// Works on the kept error throughout. It writes the report back into that error's description and
// marks its source, which is how the next ErrorIn up the call chain recognises a report already
// begun.
QString ErrorIn(const QString& location, const QVariant& args, int flags, const QString& env,
                const QVariant& envArgs) {
    Library& lib = State();
    ErrorInfo& current = CurrentError();
    // With nothing kept and no current error, ERR_GENERAL is filled in so that the report still
    // has a number and a text.
    if (current.number == 0 && !lib.isPreserved) {
        current.number = ERR_GENERAL;
        current.description = QStringLiteral(
            "ErrorIn: Error information was lost. To fix: call ErrPreserve before doing "
            "anything in error handler.");
    }
    Preserve();
    ErrorInfo& kept = lib.preserved;
    const bool report = (flags & kErrorInReport) != 0;

    QString result;
    if (IsUserError(kept.number)) {
        // Drops the report of an earlier error, so ReportText does not return it for this user
        // error.
        lib.report.clear();
    } else if (report) {
        // "frmA.Load(x, y)" splits into the method "frmA.Load" and the names "x, y". The length
        // less 2 leaves out both parentheses, so a label with "(" must end in ")".
        const qsizetype paren = location.indexOf(u'(');
        const QString method = paren < 0 ? location : location.left(paren);
        const QString names =
            paren < 0 ? QString() : location.mid(paren + 1, location.size() - paren - 2);
        QString text;
        // An error reported further down already has its header; only this procedure's call stack
        // line is added, innermost first.
        if (kept.source == kReportedSource) {
            text = kept.description;
        } else {
            text = Header(kept, method);
            // Codes 0 and 203 add no system error line.
            if (kept.lastSysError != 0 && kept.lastSysError != 203) {
                text += QStringLiteral("  API Error: (%1) ").arg(kept.lastSysError) +
                        SystemErrorText(kept.lastSysError) + kNl;
            }
        }
        QString stack =
            QStringLiteral("  Call Stack: ") + method + u'(' + FormatList(names, args) + u')';
        if (kept.line != 0) {
            stack += QStringLiteral("  at Line %1").arg(kept.line);
        }
        stack += u' ';
        // Pads short lines with dashes to a common width: a line of 60 characters gets 40, one of
        // 100 or more gets none.
        if (stack.size() < kCallStackWidth) {
            stack += QString(kCallStackWidth - stack.size(), u'-');
        }
        // The stack text has to be complete before the pending blocks are taken, because
        // formatting the arguments is what fills them. The environment list repeats this with
        // blocks of its own.
        text += stack + kNl + TakePendingLine();
        if (!env.isEmpty()) {
            text += QStringLiteral("    Env: ") + FormatList(env, envArgs) + kNl;
        }
        text += TakePendingLine();
        lib.report = text;
        kept.source = kReportedSource;
        kept.description = text;
        result = text;
    }
    // The current error now carries the report too. Clearing the flag lets the next error be kept,
    // while the preserved copy stays in place for ErrReportEnd.
    RestoreCurrent(kept);
    lib.isPreserved = false;
    if ((flags & kErrorInRaise) != 0) {
        // The line belongs to this procedure, so it is cleared in a copy; otherwise the caller's
        // call stack line would show it as its own.
        ErrorInfo again = kept;
        again.line = 0;
        again.lastSysError = 0;
        throw VbError(std::move(again));
    }
    return result;
}

// Reads the error and report left by the latest ErrorIn, so it has to follow that call.
void ErrReportEnd() {
    try {
        // Override cursors form a stack, so one restore would uncover the next; the loop removes
        // them all.
        while (QApplication::overrideCursor() != nullptr) {
            QApplication::restoreOverrideCursor();
        }
        const Library& lib = State();
        const ErrorInfo& kept = lib.preserved;
        const auto titled = [](int32_t number) -> QString {
            switch (number) {
                case kUserException:
                    return QStringLiteral("Exception");
                case kUserInputError:
                    return QStringLiteral("User input error");
                case kUserMultipleInputErrors:
                    return QStringLiteral("Multiple Input Errors");
                default:
                    return {};
            }
        };
        // User error codes without a title match neither branch, so they produce no box and no
        // journal line.
        if (const QString title = titled(kept.number); !title.isEmpty()) {
            prompt::MsgBox(kept.description, prompt::vbOKOnly, title);
        } else if (!IsUserError(kept.number)) {
            QString text = lib.report;
            if (text.isEmpty() && kept.source == kReportedSource) {
                text = CurrentError().description;
            }
            // Every report reaches the day's journal, whether or not a window shows it.
            refdata::Settings().WriteLog(
                pelk::common::kLogDay, pelk::common::kLogErr,
                text.isEmpty()
                    ? QStringLiteral("Error %1: %2").arg(kept.number).arg(kept.description)
                    : text);
            if (lib.reportMode) {
                forms::FormRegistry::Get<frmShowError>().setErrorReport(text);
            }
        }
    } catch (...) {
        // Showing a report never fails the handler that asked for it.
    }
}

void SetErrorReportMode(bool on) {
    State().reportMode = on;
}

bool ErrorReportMode() {
    return State().reportMode;
}

QString ReportText() {
    return State().report;
}

// Refers to the shared state, so its contents change when the next error is kept; copy it to hold
// on to the values.
const ErrorInfo& PreservedError() {
    return State().preserved;
}

}  // namespace err
