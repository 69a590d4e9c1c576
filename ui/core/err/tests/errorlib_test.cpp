/*
 * Checks the error library from the outside: a test raises an error inside a guarded call, or
 * fills err::CurrentError() by hand, and then compares the report text, the report window, the
 * journal lines or the recorded prompts with what it expects. Where the error is filled in by
 * hand, the order is fill, ErrPreserve, ErrorIn. The report switch, the current error and the open
 * forms are global state, so the fixture resets them around its tests, while the scripted prompt
 * and the journal recorder are local to the tests that need them. Abort ends the process and is
 * therefore checked in a child process.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QRegularExpression>

#include <new>
#include <stdexcept>

#include "core/err/Guard.h"
#include "core/err/HuntERR31.h"
#include "core/err/frmShowError.h"
#include "core/forms/FormRegistry.h"
#include "core/refdata/SettingSource.h"
#include "core/vb/ErrorHook.h"
#include "core/vb/VbArray.h"
#include "core/vb/VbNumber.h"
#include "pelk/common/log_binding.h"
#include "pelk/platform/eventlog.h"
#include "pelk/platform/process.h"
#include "testsupport/QtTestEnvironment.h"
#include "testsupport/ScriptedPrompt.h"

namespace {

const QString kNl = QStringLiteral("\r\n");

// The report window's text (its line breaks as the text box keeps them), empty when it is not
// shown.
QString ShownReport() {
    // A missing window and a hidden one both give an empty text. A test that must tell the two
    // apart asks the registry itself.
    if (!forms::FormRegistry::Exists<frmShowError>()) {
        return {};
    }
    const frmShowError& window = forms::FormRegistry::Get<frmShowError>();
    return window.isVisible() ? window.txtError()->toPlainText() : QString();
}

// Fills a call stack line with dashes up to 100 characters. "  Call Stack: x.y() " has 20
// characters and so gets 80 dashes. The line passed in must not be longer than 100.
QString Dashes(const QString& line) {
    return line + QString(100 - line.size(), u'-');
}

// The whole report of one error, with the time and version the report itself carries.
QString ExpectedReport(const QString& report, int32_t number, const QString& hex,
                       const QString& rel1, const QString& rel2, const QString& source,
                       const QString& description, const QString& method,
                       const QString& extraLines = {}) {
    // The time and version cannot be known beforehand, so they are taken out of the report under
    // test and put into the expected text. This checks their form, not their values. If the
    // pattern does not match, both captures are empty and the comparison that follows has nothing
    // to agree with.
    static const QRegularExpression facts(
        QStringLiteral("Time='(\\d\\d/\\d\\d/\\d\\d \\d\\d:\\d\\d:\\d\\d)' App='Pelk:"
                       "(\\d+\\.\\d+\\.\\d+)'"));
    const QRegularExpressionMatch m = facts.match(report);
    EXPECT_TRUE(m.hasMatch()) << report.toStdString();
    const QString comp = QString::fromStdString(platform::ComputerName());
    // The description is joined with + and never goes through arg(), so a percent sign in it stays
    // as it is. It appears twice: as the opening line and again after "Description:".
    return description + QStringLiteral(" ") + kNl + QStringLiteral("  Time='") + m.captured(1) +
           QStringLiteral("' App='Pelk:") + m.captured(2) +
           QStringLiteral("' ADO-version='?' Computer='") + comp + QStringLiteral("' ") + kNl +
           QStringLiteral("  Method: ") + method + QStringLiteral(" ") + kNl +
           QStringLiteral("  Number: %1 = &H%2 = vbObjectError %3 = ERRMAP_APP_FIRST %4 ")
               .arg(number)
               .arg(hex, rel1, rel2) +
           (number == err::ERR_GENERAL ? QStringLiteral("= ERR_GENERAL") : QString()) + kNl +
           QStringLiteral("  Source: ") + source + QStringLiteral(" ") + kNl +
           QStringLiteral("  Description: ") + description + kNl + extraLines +
           Dashes(QStringLiteral("  Call Stack: ") + method + QStringLiteral("() ")) + kNl;
}

// Each test starts as the program does: the report switch off, no report window, no error.
class ErrorLibrary : public ::testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }
    // Runs before and after each test of the fixture, so neither a failed test nor one from
    // another suite leaves its state behind. Destroying the forms matters because the report
    // window is otherwise kept, and its old text would pass for a new report.
    static void Reset() {
        err::SetErrorReportMode(false);
        forms::FormRegistry::DestroyAll();
        err::CurrentError() = {};
    }
};

TEST_F(ErrorLibrary, EachErrorKindInAGuardedProcedureShowsItsExactReport) {
    err::SetErrorReportMode(true);
    struct Case {
        const char* name;
        std::function<void()> raise;
        int32_t number;
        QString description;
    };
    // CInt has the 16-bit range of VB's Integer, so 40000 lies above its top of 32767; the array
    // runs from 0 to 2 and is asked for 3. C++ exceptions get VB numbers: bad_alloc becomes 7,
    // out_of_range becomes 9 and loses its own text "at", and runtime_error becomes 5 but keeps
    // its text. Raise without a description takes the standard text of the number. The last row
    // has percent signs, which must not be taken for placeholders when the report is put together.
    const Case cases[] = {
        {"overflow", [] { vb::CInt(40000.0); }, 6, "Overflow"},
        {"type mismatch", [] { vb::CDbl(u"12x"); }, 13, "Type mismatch"},
        {"subscript", [] { vb::Array<int>(0, 2)(3); }, 9, "Subscript out of range"},
        {"no memory", [] { throw std::bad_alloc(); }, 7, "Out of memory"},
        {"out of range", [] { throw std::out_of_range("at"); }, 9, "Subscript out of range"},
        {"other exception", [] { throw std::runtime_error("disk gone"); }, 5, "disk gone"},
        {"raised", [] { err::Raise(53); }, 53, "File not found"},
        {"with a percent", [] { err::Raise(75, "50% of %Time% done"); }, 75, "50% of %Time% done"},
    };
    // The current error is not cleared between the rows, so each row also shows that a new error
    // fully replaces the reported one left by the row before.
    for (const Case& c : cases) {
        bool after = false;
        const bool ran = err::Guard("frmConDelivery.cmdcancel_Click", [&] {
            c.raise();
            after = true;
        });
        EXPECT_FALSE(ran) << c.name;
        EXPECT_FALSE(after) << c.name;
        const QString report = err::ReportText();
        // The text box gives back its line breaks as a bare LF while the report uses CR LF. The
        // replacement works on a copy because replace() changes the string it is called on.
        EXPECT_EQ(ShownReport(), QString(report).replace(kNl, "\n")) << c.name;
        // The two offsets are the number minus each base, -2147221504 and -2147216306. For
        // overflow, number 6, the line reads 6 = &H6 = vbObjectError + 2147221510 =
        // ERRMAP_APP_FIRST + 2147216312.
        EXPECT_EQ(report.toStdString(),
                  ExpectedReport(report, c.number, QString::number(c.number, 16).toUpper(),
                                 QStringLiteral("+ %1").arg(int64_t{c.number} + 2147221504),
                                 QStringLiteral("+ %1").arg(int64_t{c.number} + 2147216306),
                                 QStringLiteral("Pelk"), c.description,
                                 QStringLiteral("frmConDelivery.cmdcancel_Click"))
                      .toStdString())
            << c.name;
        // After the report the error carries it, under the library's source.
        EXPECT_EQ(err::CurrentError().source, err::kReportedSource);
        EXPECT_EQ(err::CurrentError().description, report);
    }
    const frmShowError& window = forms::FormRegistry::Get<frmShowError>();
    EXPECT_EQ(window.Caption(), "Error Report");
    EXPECT_EQ(window.txtError()->objectName(), "txtError");
    EXPECT_EQ(window.txtError()->font().family(), "Courier New");
}

TEST_F(ErrorLibrary, AFunctionReturnsWhatItHeldWhenTheErrorCame) {
    const auto compute = [] {
        int result = 7;
        // The body works on the caller's variable by reference, so what it assigned before the
        // error survives. CInt(1e9) overflows after result became 8, control leaves the body
        // before the 9, and Guard returns normally, so compute() goes on to return 8.
        err::Guard("mdlMain.Compute", [&] {
            result = 8;
            vb::CInt(1e9);
            result = 9;
        });
        return result;
    };
    EXPECT_EQ(compute(), 8);
}

TEST_F(ErrorLibrary, TheLostInformationErrorAndItsNumberLine) {
    // The error is left empty and ErrPreserve is not called, so ErrorIn has nothing to report. It
    // then makes up an error of its own with number ERR_GENERAL and an empty source.
    err::CurrentError() = {};
    const QString report = err::ErrorIn("mdlMain.Nothing", {}, err::kHandlerFlags);
    const QString description = QStringLiteral(
        "ErrorIn: Error information was lost. To fix: call ErrPreserve before doing anything in "
        "error handler.");
    // ERR_GENERAL is -2147216306. Less vbObjectError (-2147221504) that is 5198, hex 144E, hence
    // 8004144E; it is also the first application number itself, hence + 0.
    EXPECT_EQ(report.toStdString(), ExpectedReport(report, err::ERR_GENERAL, "8004144E", "+ 5198",
                                                   "+ 0", "", description, "mdlMain.Nothing")
                                        .toStdString());
    EXPECT_TRUE(report.contains(
        "Number: -2147216306 = &H8004144E = vbObjectError + 5198 = ERRMAP_APP_FIRST + 0 = "
        "ERR_GENERAL"));
}

TEST_F(ErrorLibrary, SystemErrorLinesLineNumbersAndArgumentLists) {
    // A system error other than 203 adds its line; 203 adds none.
    err::CurrentError() = {};
    err::CurrentError().number = 75;
    err::CurrentError().description = "Path/File access error";
    err::CurrentError().lastSysError = 2;
    err::CurrentError().line = 12;
    err::ErrPreserve();
    QString report = err::ErrorIn("mdlMain.Open(path, flag)", QVariantList{"C:\\x.txt", true});
    // The expected message comes from the same platform call and is not spelled out, since the
    // wording for system error 2 belongs to the platform.
    EXPECT_TRUE(report.contains(kNl + "  API Error: (2) " +
                                QString::fromStdString(platform::FormatMessage(2)) + kNl))
        << report.toStdString();
    // The names come from the brackets in the method text and are paired by position with the
    // values in the list. Text is put in single quotes and a bool is written the VB way, as True.
    EXPECT_TRUE(report.endsWith(
        Dashes("  Call Stack: mdlMain.Open(path='C:\\x.txt', flag=True)  at Line 12 ") + kNl))
        << report.toStdString();

    err::CurrentError() = {};
    err::CurrentError().number = 5;
    err::CurrentError().lastSysError = 203;
    err::ErrPreserve();
    // The method text already ends in "()" here, and the report must not add a second pair of
    // brackets.
    report = err::ErrorIn("x.y()");
    EXPECT_FALSE(report.contains("API Error"));
    EXPECT_TRUE(report.endsWith(Dashes("  Call Stack: x.y() ") + kNl));

    // Long values move out of the list into "Value Of" blocks; XML is laid out by levels.
    err::CurrentError() = {};
    err::CurrentError().number = 5;
    err::ErrPreserve();
    const QString longText(45, u'a');
    // The 45 letters and the 43 characters of XML both leave {Text} in the argument list and get a
    // block below it, while the number 3 stays in place. The last two arguments name an
    // environment value and give it, which makes the "Env:" line; a null QVariant is written as
    // {Empty}.
    report = err::ErrorIn("m.p(text, xmlDoc, n)",
                          QVariantList{longText, "<a><b>x</b><c/></a><!-- padding padding -->", 3},
                          err::kHandlerFlags, "user", QVariantList{QVariant()});
    // Each XML level is indented by two more blanks. Text stays on the line of its opening tag, a
    // closing tag gets a line of its own, and a tag closed in itself takes one line. The XML has
    // no quotes around it, unlike the plain text.
    EXPECT_TRUE(report.endsWith(
        Dashes("  Call Stack: m.p(text={Text}, xmlDoc={Text}, n=3) ") + kNl + "    Value Of text:" +
        kNl + "      '" + longText + "'" + kNl + "    Value Of xmlDoc:" + kNl + "      <a>" + kNl +
        "        <b>x" + kNl + "        </b>" + kNl + "        <c/>" + kNl + "      </a>" + kNl +
        "      <!-- padding padding -->" + kNl + "    Env: user={Empty}" + kNl))
        << report.toStdString();
}

TEST_F(ErrorLibrary, UserErrorsShowTheirBoxOrNothingAndNeverAReport) {
    uitest::ScriptedPrompt prompt;
    // The switch is on, so a missing report is due to the kind of error and not to the switch.
    err::SetErrorReportMode(true);
    struct Case {
        int32_t number;
        const char* title;  // null: nothing is shown
    };
    // The first entry spells out Case because the list's element type is deduced from it; the
    // entries in bare braces could not supply it.
    for (const Case c : {Case{err::kUserException, "Exception"},
                         {err::kUserInputError, "User input error"},
                         {err::kUserMultipleInputErrors, "Multiple Input Errors"},
                         {err::kUserErrorFirst + 10, nullptr},
                         {err::kUserErrorLast, nullptr}}) {
        // One prompt object records the calls of all rows, so each row compares with the count it
        // started from.
        const size_t before = prompt.calls().size();
        err::CurrentError() = {};
        err::CurrentError().number = c.number;
        err::CurrentError().description = "Quantity must be a multiple of 50";
        err::ErrPreserve();
        EXPECT_EQ(err::ErrorIn("frmEQOrderEntry.Validations"), "");
        err::ErrReportEnd();
        // The calls are counted after ErrReportEnd, so a box counts whether it came up in ErrorIn
        // or at the end of the report.
        if (c.title == nullptr) {
            EXPECT_EQ(prompt.calls().size(), before) << c.number;
        } else {
            ASSERT_EQ(prompt.calls().size(), before + 1) << c.number;
            EXPECT_EQ(prompt.calls().back().title, c.title);
            EXPECT_EQ(prompt.calls().back().text, "Quantity must be a multiple of 50");
            EXPECT_EQ(prompt.calls().back().buttons, prompt::Buttons::OK);
        }
        EXPECT_EQ(ShownReport(), "");
    }
}

// The journal's side of the reports: what the error library writes there.
class JournalLines : public refdata::SettingSource {
public:
    // Puts this object in as the process's settings source and keeps the one it replaces, which
    // the destructor puts back. Objects of this class must therefore go in the reverse order of
    // their creation. Copying is ruled out because a copy would put the old source back a second
    // time.
    JournalLines() { previous_ = refdata::InstallSettings(this); }
    ~JournalLines() override { refdata::InstallSettings(previous_); }
    JournalLines(const JournalLines&) = delete;
    JournalLines& operator=(const JournalLines&) = delete;
    bool Enabled(refdata::Market) override { return false; }
    int32_t Company() override { return 0; }
    QString SettlorFileName() override { return {}; }
    QString OfficeID() override { return {}; }
    // Keeps the lines in the order they are written, which lets a test match them to its errors by
    // index.
    void WriteLog(int32_t type, int32_t severity, const QString& text) override {
        lines.push_back({type, severity, text});
    }
    struct Line {
        int32_t type;
        int32_t severity;
        QString text;
    };
    std::vector<Line> lines;

private:
    refdata::SettingSource* previous_ = nullptr;
};

// Every report is kept in the day's journal as an error line, shown or not; a user's input
// error is no report.
TEST_F(ErrorLibrary, EveryReportIsJournalledShownOrNot) {
    JournalLines journal;
    // The fixture has left the switch off, so this report is not shown, yet it must be the first
    // journal line. The next one, raised with the switch on, must be the second.
    err::Guard("frminvestorordbook.cmbExchange_Click", [] { err::Raise(383); });
    err::SetErrorReportMode(true);
    err::Guard("frmMW.After", [] { err::Raise(11); });
    // Takes the message box that the user input error brings up, so the test does not wait for a
    // click.
    uitest::ScriptedPrompt prompt;
    err::Guard("frmMW.Typed", [] { err::Raise(err::kUserInputError, "x"); });
    // An ASSERT, because the lines below index the list. Three errors were raised but two lines
    // are expected, as the typed-input error leaves none.
    ASSERT_EQ(journal.lines.size(), 2u);
    for (const auto& line : journal.lines) {
        EXPECT_EQ(line.type, pelk::common::kLogDay);
        EXPECT_EQ(line.severity, pelk::common::kLogErr);
    }
    EXPECT_TRUE(journal.lines[0].text.contains("Method: frminvestorordbook.cmbExchange_Click"))
        << journal.lines[0].text.toStdString();
    EXPECT_TRUE(journal.lines[1].text.contains("Method: frmMW.After"));
}

TEST_F(ErrorLibrary, ReportsWaitForTheSwitchAndSilentHandlersShowNothing) {
    // With the switch off the report is still built and can be read from ReportText, but no window
    // is made for it. It is not kept for later either: the checks further down find no trace of it
    // once the switch is on.
    err::Guard("frmMW.Before", [] { err::Raise(6); });
    EXPECT_FALSE(forms::FormRegistry::Exists<frmShowError>());
    EXPECT_TRUE(err::ReportText().contains("Method: frmMW.Before"));

    err::SetErrorReportMode(true);
    // The silent guard works in the same way with the switch on: the report text is renewed, and
    // the window stays out of sight.
    err::GuardSilent("frmMW.OpenDepth", [] { err::Raise(9); });
    EXPECT_EQ(ShownReport(), "");
    EXPECT_TRUE(err::ReportText().contains("Method: frmMW.OpenDepth"));

    err::Guard("frmMW.After", [] { err::Raise(11); });
    const QString shown = ShownReport();
    EXPECT_TRUE(shown.startsWith("Division by zero"));
    EXPECT_TRUE(shown.contains("Method: frmMW.After"));
    EXPECT_FALSE(shown.contains("frmMW.Before"));

    // A new report replaces the text of the open window.
    err::Guard("frmMW.Again", [] { err::Raise(13); });
    EXPECT_TRUE(ShownReport().startsWith("Type mismatch"));
    EXPECT_FALSE(ShownReport().contains("frmMW.After"));
}

TEST_F(ErrorLibrary, AnErrorRaisedAgainIsReportedOnceWithBothCallStackLines) {
    err::SetErrorReportMode(true);
    // The inner handler turns the caught exception into the current error, preserves it, and calls
    // ErrorIn with kErrorInRaise, which throws the error on with its report inside. The outer
    // Guard recognises a reported error, so it adds its own call stack line and does not start a
    // second report. The inner procedure therefore comes first, and "Method:" appears once.
    err::Guard("frmOuter.Click", [] {
        try {
            err::Raise(6);
        } catch (...) {
            err::SetCurrentErrorFromException();
            err::ErrPreserve();
            err::ErrorIn("mdlInner.Work", {}, err::kHandlerFlags | err::kErrorInRaise);
        }
    });
    const QString report = err::ReportText();
    EXPECT_EQ(ShownReport(), QString(report).replace(kNl, "\n"));
    EXPECT_TRUE(report.startsWith("Overflow"));
    EXPECT_EQ(report.count("Method:"), 1);
    EXPECT_TRUE(report.endsWith(Dashes("  Call Stack: mdlInner.Work() ") + kNl +
                                Dashes("  Call Stack: frmOuter.Click() ") + kNl))
        << report.toStdString();
}

TEST_F(ErrorLibrary, TheLayersReporterGoesThroughTheLibrary) {
    err::SetErrorReportMode(true);
    // The reporter is global and the fixture's Reset does not touch it, so the test must put the
    // old one back itself. The checks in between are EXPECTs, which go on after a failure and so
    // always reach that line.
    const err::ErrorReporter previous = err::InstallErrorReporting();
    err::CatchAndReport("DispatchNotify.1001", [] { err::Raise(424); });
    EXPECT_TRUE(ShownReport().startsWith("Object required"));
    EXPECT_TRUE(ShownReport().contains("Method: DispatchNotify.1001"));
    err::SetErrorReporter(previous);
}

TEST_F(ErrorLibrary, RetryRunsTheStepAgainAndIgnoreGoesOnWithTheNext) {
    uitest::ScriptedPrompt prompt;
    // The answers are used in the order they are queued. Step 2 fails with 13 on its first try,
    // gets Retry, and runs again from its start, so tries ends at 2 and "2" is added once. Step 3
    // fails with 6 and gets Ignore: the rest of that step is dropped and step 4 runs.
    prompt.answerMessage(prompt::vbRetry);
    prompt.answerMessage(prompt::vbIgnore);
    int tries = 0;
    QStringList done;
    err::RunStepsAri({"frmLogOn", "cmdLogin_Click"}, {[&] { done << "1"; },
                                                      [&] {
                                                          if (++tries == 1) {
                                                              err::Raise(13);
                                                          }
                                                          done << "2";
                                                      },
                                                      [&] {
                                                          err::Raise(6);
                                                          done << "never";
                                                      },
                                                      [&] { done << "4"; }});
    EXPECT_EQ(done, QStringList({"1", "2", "4"}));
    EXPECT_EQ(tries, 2);
    ASSERT_EQ(prompt.calls().size(), 2u);
    // The "Line" in the text is the number of the step counted from 1. The procedure is given in
    // two parts, form and method, and the library puts the project name before them.
    EXPECT_EQ(prompt.calls()[0].text,
              "Error 13\r\nType mismatch\r\nLocation: EQTradeBook.frmLogOn.cmdLogin_Click\r\n"
              "Line 2");
    EXPECT_EQ(prompt.calls()[1].text,
              "Error 6\r\nOverflow\r\nLocation: EQTradeBook.frmLogOn.cmdLogin_Click\r\nLine 3");
    EXPECT_EQ(prompt.calls()[0].buttons, prompt::Buttons::AbortRetryIgnore);
    EXPECT_EQ(prompt.calls()[0].icon, prompt::Icon::None);
    EXPECT_EQ(prompt.calls()[0].title, "Pelk");
}

TEST(ErrorLibraryDeathTest, AbortEndsTheProgramWithTheSafeExitCode) {
    // In this style the child process starts the test program afresh and runs only this test,
    // instead of going on from a fork of a process that may already have threads. The prompt is
    // made inside the statement because the answer has to exist in the child.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            uitest::ScriptedPrompt prompt;
            prompt.answerMessage(prompt::vbAbort);
            err::RunStepsAri({"frmChangePassword", "cmdOK_Click"}, {[] { err::Raise(5); }});
        },
        ::testing::ExitedWithCode(259 & 0xFF), "");
}

}  // namespace
