// The procedures the code calls by name: with every library of the program loaded, each name a
// call site gives must be in the table, or the call writes "is not available" and does nothing.

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QStringList>

#include <cstdlib>

#include "shell/modules/Procedures.h"
#include "shell/modules/WindowFacts.h"
#include "startup/Startup.h"
#include "testsupport/QtTestEnvironment.h"

namespace {

namespace P = mdlMainGenericCode::Procedures;

// The names the code builds from parts: no literal of them stands at the call.
QStringList BuiltNames(const QString& tree) {
    QStringList names;
    // The web commands the watch's menu shares (mdlMainGenericCode.fn<item>).
    for (const char* item : {"mniAbout", "mniFXTracker", "mniHistoricalChart", "mniMktMovement"}) {
        names << QStringLiteral("mdlMainGenericCode.fn%1").arg(QLatin1String(item));
    }
    // The main window's pop-up commands (frmMainRix.<item>_Click), read from its command table.
    QFile table(tree + QStringLiteral("/mainwindow/mdlMainGenericCodeCommands.cpp"));
    if (table.open(QIODevice::ReadOnly)) {
        static const QRegularExpression kPopups(QStringLiteral(
            R"re(for \(const char\* item : \{([^}]*)\}\)\s*\{\s*t\[[^\]]*\] = Popup\(item\);)re"));
        static const QRegularExpression kQuoted(QStringLiteral(R"re(menus::(\w+))re"));
        const QRegularExpressionMatch popups = kPopups.match(QString::fromUtf8(table.readAll()));
        for (auto it = kQuoted.globalMatch(popups.captured(1)); it.hasNext();) {
            names << QStringLiteral("frmMainRix.%1_Click").arg(it.next().captured(1));
        }
    }
    return names;
}

// The procedure names the areas declare once in their headers of shell/modules
// (inline constexpr char kXProcedure[] = "...").
QHash<QString, QString> ProcedureConstants(const QString& tree) {
    static const QRegularExpression kDeclared(
        QStringLiteral(R"re(inline constexpr char (k\w+Procedure)\[\]\s*=\s*"([^"]+)")re"));
    QHash<QString, QString> constants;
    QDirIterator files(tree + QStringLiteral("/shell/modules"), {QStringLiteral("*.h")},
                       QDir::Files);
    while (files.hasNext()) {
        QFile file(files.next());
        if (!file.open(QIODevice::ReadOnly)) {
            continue;
        }
        for (auto it = kDeclared.globalMatch(QString::fromUtf8(file.readAll())); it.hasNext();) {
            const QRegularExpressionMatch m = it.next();
            constants.insert(m.captured(1), m.captured(2));
        }
    }
    return constants;
}

// The names of the call sites in the tree: the procedure constants wherever they are used,
// Procedures::Call("...") (or Call("...") after a using), the watch's CallProcedure("...") and
// the main window's command table P("..."); and the menu items' procedures called by their
// item, Call(MenuItemProcedure(menus::item)).
QStringList LiteralNames(const QString& tree) {
    static const QRegularExpression kCalls(QStringLiteral(
        R"re((?:Procedures::Call|CallProcedure|(?<![\w:.>])Call)\(\s*QStringLiteral\("([^"]+)"\))re"));
    static const QRegularExpression kTable(QStringLiteral(R"re(\bP\("([^"]+)"\))re"));
    static const QRegularExpression kMenuItem(QStringLiteral(
        R"re((?:Procedures::Call|(?<![\w:.>])Call)\(\s*modules::MenuItemProcedure\(menus::(\w+)\))re"));
    QStringList names;
    const QHash<QString, QString> constants = ProcedureConstants(tree);
    static const QRegularExpression kConstantUse(
        QStringLiteral(R"re(modules::(k\w+Procedure)\b)re"));
    QDirIterator files(tree, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        if (path.contains(QLatin1String("/tests/"))) {
            continue;
        }
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            continue;
        }
        const QString text = QString::fromUtf8(file.readAll());
        for (auto it = kConstantUse.globalMatch(text); it.hasNext();) {
            const QString constant = it.next().captured(1);
            names << constants.value(constant, constant + QStringLiteral(" (no such constant)"));
        }
        for (auto it = kMenuItem.globalMatch(text); it.hasNext();) {
            names << modules::MenuItemProcedure(it.next().captured(1));
        }
        for (const QRegularExpression* pattern : {&kCalls, &kTable}) {
            auto it = pattern->globalMatch(text);
            while (it.hasNext()) {
                const QString name = it.next().captured(1);
                // A prefix the call completes ("mdlMainGenericCode." + page): in BuiltNames.
                if (!name.endsWith(QLatin1Char('.'))) {
                    names << name;
                }
            }
        }
    }
    return names;
}

TEST(CalledNames, EveryNameTheCodeCallsIsRegistered) {
    // What main() installs beside the libraries.
    startup::InstallStartup();
    const char* source = std::getenv("PELK_SOURCE_DIR");
    ASSERT_NE(source, nullptr);
    const QString tree = QString::fromLocal8Bit(source) + "/ui";
    const QStringList literal = LiteralNames(tree);
    const QStringList built = BuiltNames(tree);
    // The scans found the call sites (a moved tree would pass with nothing to check).
    ASSERT_GT(literal.size(), 10);
    ASSERT_GT(built.size(), 20);
    QSet<QString> missing;
    for (const QString& name : literal + built) {
        if (!P::Has(name)) {
            missing.insert(name);
        }
    }
    QStringList sorted(missing.begin(), missing.end());
    sorted.sort();
    EXPECT_TRUE(sorted.isEmpty()) << "not registered: " << sorted.join(", ").toStdString();
}

}  // namespace
