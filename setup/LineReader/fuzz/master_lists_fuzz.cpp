// The master-list reader on arbitrary bytes, as each of the three lists: a read may fail with
// its run-time error, but never crash, and the lookups keep working afterwards.
#include <cstddef>
#include <cstdint>

#include "core/vb/VbError.h"
#include "line_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray text(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    linereader::LineReader reader;
    for (const char* kind : {"EQ", "FO", "XX"}) {
        try {
            reader.ScripTextRead(text, QString::fromLatin1(kind));
        } catch (const err::VbError&) {
        }
    }
    try {
        reader.MasterInvestorTextRead(text);
    } catch (const err::VbError&) {
    }
    try {
        reader.GetUniqueSymbol(QStringLiteral("A"));
        reader.GETPRODUCT_TYPE(QStringLiteral("1"));
        reader.GETUNIQID(QStringLiteral("A"), QStringLiteral("NSE"), QStringLiteral("ES"));
        reader.GetExchgLotSize(QStringLiteral("A"), QStringLiteral("nse"), QStringLiteral("fx"));
        reader.GetOnlyStocks();
    } catch (const err::VbError&) {
    }
    reader.setvalue();
    return 0;
}
