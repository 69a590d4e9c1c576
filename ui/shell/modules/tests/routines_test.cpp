/*
 * Runs free routines of mdlMain and modCommon over small tables of inputs and expected results,
 * printing the input of a failing row. The text and price tests need no set-up. Those that touch
 * files or the registry first create a TempRoot and keep it to the end of the test. In them and in
 * the close button test the steps build on each other, so a step moved or removed changes what the
 * later ones check.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "core/err/HuntERR31.h"
#include "core/forms/FormRegistry.h"
#include "core/forms/VbForm.h"
#include "core/session/SessionState.h"
#include "pelk/platform/paths.h"
#include "pelk/platform/registry.h"
#include "pelk/testsupport/temp_root.h"
#include "shell/modules/mdlMain.h"
#include "shell/modules/mdlMainRoutines.h"
#include "shell/modules/modCommon.h"
#include "testsupport/QtTestEnvironment.h"

namespace {

TEST(SymbolAndTimeRoutines, EdgeCases) {
    struct TimeCase {
        int32_t in;
        const char* out;
    };
    // The digits are read from the left as hours, minutes and seconds, and what follows is
    // dropped. Eight digits get a leading zero: 93015000 is 9, 30, 15 and 000. Seven do not:
    // 1234567 gives 12:34:56, not 00:12:34. The six digits of 123456 give an empty text, as do
    // zero and a negative number.
    for (const TimeCase c : {TimeCase{93015000, "09:30:15"},
                             {153045123, "15:30:45"},
                             {1234567, "12:34:56"},
                             {0, ""},
                             {-5, ""},
                             {123456, ""}}) {
        EXPECT_EQ(mdlMain::DispexchTime(c.in), c.out) << c.in;
    }

    struct TextCase {
        const char* in;
        const char* out;
    };
    // Only ASCII letters count, in either case, so a text that begins with an accented letter
    // gives nothing, just like one that begins with a digit.
    for (const TextCase c : {TextCase{"ABC123", "ABC"},
                             {"nifty50", "nifty"},
                             {"9ABC", ""},
                             {"", ""},
                             {"Ab-c", "Ab"},
                             {"\xC3\xA9t\xC3\xA9", ""}}) {
        EXPECT_EQ(mdlMain::GetLeadingLetters(QString::fromUtf8(c.in)), QString::fromUtf8(c.out))
            << c.in;
    }

    struct TypeCase {
        const char* contract;
        const char* second;
        const char* type;
    };
    // A derivative's type is the first six characters as they stand. Two leading blanks therefore
    // push out the last two letters, and "  FUTSTK" gives "  FUTS". The match is case-sensitive,
    // so "futidx" falls to EQUITY, and a second argument of EQ gives EQUITY even for a futures
    // contract.
    for (const TypeCase c : {TypeCase{"FUTIDX-NIFTY-26MAR2009", "", "FUTIDX"},
                             {"OPTSTK-INFOLEX-26MAR2009-1200-CE", "", "OPTSTK"},
                             {"  FUTSTK-INFOLEX-26MAR2009", "", "  FUTS"},
                             {"FUTIDX-NIFTY", "EQ", "EQUITY"},
                             {"futidx-NIFTY", "", "EQUITY"},
                             {"INFOLEX", "", "EQUITY"},
                             {"FUTCOM-GOLD", "", "FUTCOM"}}) {
        EXPECT_EQ(mdlMain::GetInstrumentTypeFromSymbol(c.contract, c.second), c.type) << c.contract;
    }
}

TEST(SymbolAndTimeRoutines, SeriesSuffixes) {
    struct Case {
        const char* symbol;
        bool has;
        bool valid;
        const char* stripped;
        const char* series;
    };
    // Stripping and reading the series do not check the form first. Where no one- or two-letter
    // suffix fits, the strip drops the last three characters and the series is the last character
    // but one: "ABC(ABC)" gives "ABC(A" and "C". Neither result tells whether a suffix was there.
    // HasSeriesSuffix is looser than IsValidSeriesSuffix: "ABC()" passes the first and fails the
    // second.
    for (const Case c : {Case{"ABC(A)", true, true, "ABC", "A"},
                         {"ABC(AB)", true, true, "ABC", "AB"},
                         {"ABC (EQ)", true, true, "ABC", "EQ"},
                         {"ABC (BE)", true, true, "ABC", "BE"},
                         {"ABC(A))", false, false, "ABC(", ")"},
                         {"ABC(ABC)", false, false, "ABC(A", "C"},
                         {"ABC()", true, false, "AB", "("},
                         {"A)C(A)", true, false, "A)C", "A"},
                         {"ABC", false, false, "", "B"},
                         {"AB", false, false, "", ""}}) {
        EXPECT_EQ(mdlMain::HasSeriesSuffix(c.symbol), c.has) << c.symbol;
        EXPECT_EQ(mdlMain::IsValidSeriesSuffix(c.symbol), c.valid) << c.symbol;
        EXPECT_EQ(mdlMain::StripSeriesSuffix(c.symbol), c.stripped) << c.symbol;
        EXPECT_EQ(mdlMain::GetSeriesFromSymbol(c.symbol), c.series) << c.symbol;
    }
    EXPECT_EQ(mdlMain::StripSeriesSuffix(""), "");
    // One character or none cannot hold a series: reported under the routine's label.
    EXPECT_EQ(mdlMain::GetSeriesFromSymbol("A"), "");
    EXPECT_TRUE(err::ReportText().contains("Method: mdlMain.GetSeriesFromSymbol::A "));
}

TEST(PriceSteps, PricesOnTheGridStayAndOthersMoveToIt) {
    struct Case {
        double value;
        double step;
        bool up;
        double out;
    };
    // Doubles cannot hold steps such as 0.05 exactly, so a price a hair off the grid must count as
    // on it, or rounding up would add a tick. A step of 0 returns the value as it is. Down means
    // towards minus infinity: -0.03 becomes -0.05, not 0.
    for (const Case c : {Case{100.03, 0.05, false, 100.00},
                         {100.03, 0.05, true, 100.05},
                         {99.95, 0.05, false, 99.95},
                         {99.95, 0.05, true, 99.95},
                         {1.2375, 0.0025, true, 1.2375},
                         {1.2376, 0.0025, true, 1.2400},
                         {0.1 + 0.2, 0.1, false, 0.1 + 0.2},
                         {7.0, 0, true, 7.0},
                         {-0.03, 0.05, false, -0.05}}) {
        EXPECT_DOUBLE_EQ(mdlMain::RoundToStep(c.value, c.step, c.up), c.out)
            << c.value << " " << c.step << " " << c.up;
    }
    // One arrow press moves a price on the grid by exactly one tick.
    double price = 99.95;
    // Rounding errors must not pile up over repeated presses: 20 steps of 0.05 add 1.00, and a
    // single extra tick would end at 101.00.
    for (int i = 0; i < 20; ++i) {
        price = mdlMain::RoundToStep(price + 0.05, 0.05, true);
    }
    EXPECT_DOUBLE_EQ(price, 100.95);
}

TEST(FileRoutines, FilesInUseAndTheTickerMode) {
    // Declared first, so it is destroyed last, after the file opened under it.
    const pelk::testing::TempRoot root;
    // The routines take Windows paths while the test writes through Qt. The mapped folder and the
    // literal CFG paths below must mean the same place.
    const QString cfg = QString::fromStdString(
        platform::MapPath(session::Session().ConfigFolder.toStdString()).string());
    QDir().mkpath(cfg);

    EXPECT_FALSE(mdlMain::IsFileAlreadyOpen("C:\\Corvane\\Pelk\\CFG\\none.txt"));
    const QString path = cfg + "/TworkSpace1.txt";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("x");
    file.flush();
    // The file is still open for writing here: an open handle alone does not count as in use.
    EXPECT_FALSE(mdlMain::IsFileAlreadyOpen("C:\\Corvane\\Pelk\\CFG\\TworkSpace1.txt"));
    // An flock belongs to the open file description, so a lock taken through this second
    // descriptor also stands against another open in the same process. Closing the descriptor
    // releases it.
    const int fd = ::open(path.toLocal8Bit().constData(), O_RDONLY);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    EXPECT_TRUE(mdlMain::IsFileAlreadyOpen("C:\\Corvane\\Pelk\\CFG\\TworkSpace1.txt"));
    ::close(fd);

    EXPECT_EQ(mdlMain::GetTickerMode(), 0);  // no themes.ini
    struct Case {
        const char* content;
        int32_t mode;
    };
    // The number at the start of the value decides, and any tail is ignored: "2x" reads as 2, and
    // the mode comes back as 1, not 2. Text without a number and a missing key give 0.
    for (const Case c : {Case{"[TradeTicker]\r\nTickerMode=1\r\n", 1},
                         {"[TradeTicker]\r\nTickerMode=2x\r\n", 1},
                         {"[TradeTicker]\r\nTickerMode=0\r\n", 0},
                         {"[TradeTicker]\r\nTickerMode=on\r\n", 0},
                         {"[TradeTicker]\r\nOther=1\r\n", 0}}) {
        QFile themes(cfg + "/themes.ini");
        ASSERT_TRUE(themes.open(QIODevice::WriteOnly | QIODevice::Truncate));
        themes.write(c.content);
        // QFile buffers what is written, so the file is closed before the routine reads it.
        themes.close();
        EXPECT_EQ(mdlMain::GetTickerMode(), c.mode) << c.content;
    }
}

TEST(FirstStart, MakeAt001RegistersOnceAndBecomes002) {
    const pelk::testing::TempRoot root;
    const char* key = "SOFTWARE\\Pelk\\Kvo";
    const QStringList parameters = mdlMain::RegistrationParameters();
    ASSERT_EQ(parameters.size(), 16);
    EXPECT_EQ(parameters.front(), "c:\\Corvane\\Pelk\\Support\\CaptionBook.DLL /s");
    EXPECT_EQ(parameters.back(), "c:\\Corvane\\Pelk\\Support\\QuoteGridControl.ocx /s");
    EXPECT_EQ(parameters[11], "c:\\Corvane\\Pelk\\Support\\TapeStrip.ocx /s");

    for (const char* other : {"002", "No"}) {
        platform::WriteRegistryText(platform::Hive::LocalMachine, key, "Make", other);
        EXPECT_FALSE(mdlMain::RegisterComponentsAtFirstStart());
        EXPECT_EQ(platform::ReadRegistryText(platform::Hive::LocalMachine, key, "Make"), other);
    }
    // Has to come before the run with 001 below, which registers this file.
    EXPECT_FALSE(platform::IsServerRegistered("CaptionBook.DLL"));
    platform::DeleteRegistryValue(platform::Hive::LocalMachine, key, "Make");
    EXPECT_FALSE(mdlMain::RegisterComponentsAtFirstStart());
    // An absent value stays absent; the routine does not create it.
    EXPECT_FALSE(platform::ReadRegistryText(platform::Hive::LocalMachine, key, "Make"));

    platform::WriteRegistryText(platform::Hive::LocalMachine, key, "Make", "001");
    EXPECT_TRUE(mdlMain::RegisterComponentsAtFirstStart());
    EXPECT_EQ(platform::ReadRegistryText(platform::Hive::LocalMachine, key, "Make"), "002");
    for (const char* file : {"CaptionBook.DLL", "MSFLXGRD.OCX", "QuoteGridControl.ocx"}) {
        EXPECT_TRUE(platform::IsServerRegistered(file)) << file;
    }
    // The 002 written by the successful run is what stops a second one.
    EXPECT_FALSE(mdlMain::RegisterComponentsAtFirstStart());
}

TEST(QueryTimeout, APositiveNumberOfSecondsElseSixty) {
    const pelk::testing::TempRoot root;
    const char* key = "SOFTWARE\\Pelk\\Kvo";
    EXPECT_EQ(mdlMain::QueryTimeoutSeconds(), 60);  // not set
    struct Case {
        const char* text;
        int seconds;
    };
    // Blanks around the number are allowed, but the whole text must be a number: "12s" falls back
    // to 60, unlike the ticker mode, which accepts "2x".
    for (const Case c :
         {Case{"45", 45}, {" 30 ", 30}, {"1", 1}, {"0", 60}, {"-5", 60}, {"12s", 60}, {"", 60}}) {
        platform::WriteRegistryText(platform::Hive::LocalMachine, key, "QueryTimeoutSec", c.text);
        EXPECT_EQ(mdlMain::QueryTimeoutSeconds(), c.seconds) << c.text;
    }
}

TEST(CloseButton, DisablingTwiceAndEnablingAnEnabledButtonChangeNothing) {
    forms::VbForm form("frmStockStatement");
    const int32_t hwnd = form.hWnd();
    // The result tells whether the window was found, not whether the button changed: repeated
    // calls return 0 too, and an unknown handle gives -1.
    EXPECT_EQ(modCommon::EnableCloseButton(hwnd, true), 0);
    EXPECT_TRUE(form.closeButtonEnabled());
    EXPECT_EQ(modCommon::EnableCloseButton(hwnd, false), 0);
    EXPECT_FALSE(form.closeButtonEnabled());
    EXPECT_EQ(modCommon::EnableCloseButton(hwnd, false), 0);
    EXPECT_FALSE(form.closeButtonEnabled());
    EXPECT_EQ(modCommon::EnableCloseButton(hwnd, true), 0);
    EXPECT_TRUE(form.closeButtonEnabled());
    EXPECT_EQ(modCommon::EnableCloseButton(0, true), -1);
    EXPECT_EQ(modCommon::EnableCloseButton(0x7FFF0001, false), -1);
}

}  // namespace
