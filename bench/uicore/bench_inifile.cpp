// bench_inifile: reading a watch-list file of 20,000 symbols the way a watch opens a list (the
// key names of its section, then each key's value), and one rewrite of that section.

#include <benchmark/benchmark.h>

#include <QFile>
#include <QTemporaryDir>

#include "core/files/IniFile.h"
#include "pelk/bench/support.h"

namespace {

constexpr int kSymbols = 20000;

QString WriteList(const QTemporaryDir& dir) {
    const QString path = dir.filePath(QStringLiteral("MW.INI"));
    // S1 stands in both sections, so a lookup has to respect the section to find the right value.
    QByteArray text = "[SMALL]\r\nS1=ACC/NSE\r\n[BIG]\r\n";
    for (int i = 1; i <= kSymbols; ++i) {
        // Each symbol gives two keys: for i = 1, S1=SYM1/NSE and USymbol1=1-1001.
        text += "S" + QByteArray::number(i) + "=SYM" + QByteArray::number(i) + "/NSE\r\n";
        text += "USymbol" + QByteArray::number(i) + "=1-" + QByteArray::number(1000 + i) + "\r\n";
    }
    text += "THEME=Pelk CLASSIC\r\n";
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(text);
    // The QFile closes as it goes out of scope, so the text is flushed before the caller opens the
    // path.
    return path;
}

void ReadList20k(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = WriteList(dir);
    for (auto _ : state) {
        // Built inside the loop, so opening the file is part of the measured time.
        const files::IniFile ini(path);
        qsizetype bytes = 0;
        for (const QString& key : ini.keys(QStringLiteral("BIG"))) {
            bytes += ini.read(QStringLiteral("BIG"), key).size();
        }
        benchmark::DoNotOptimize(bytes);
    }
    // Two keys a symbol make 40,000 items an iteration; the THEME key is read as well but not
    // counted.
    state.SetItemsProcessed(state.iterations() * 2 * kSymbols);
}

void RewriteList20k(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = WriteList(dir);
    QList<std::pair<QString, QString>> keys;
    for (int i = 1; i <= kSymbols; ++i) {
        keys.append({QStringLiteral("S%1").arg(i), QStringLiteral("SYM%1/NSE").arg(i)});
    }
    // Built once outside the loop, so later iterations work on the object that earlier rewrites
    // have already used.
    files::IniFile ini(path);
    for (auto _ : state) {
        benchmark::DoNotOptimize(ini.rewriteSection(QStringLiteral("BIG"), keys));
    }
}

BENCHMARK(ReadList20k)->Unit(benchmark::kMillisecond);
BENCHMARK(RewriteList20k)->Unit(benchmark::kMillisecond);

using pelk::bench::Memcpy100;
BENCHMARK(Memcpy100);

}  // namespace

BENCHMARK_MAIN();
