#include "positions/PositionShared.h"

#include "core/refdata/MarketDisplayNames.h"
#include "core/refdata/SettingSource.h"
#include "core/refdata/mdlGenericCodes.h"
#include "core/refdata/mdlLineReader.h"
#include "core/session/SessionState.h"
#include "mainwindow/mdlMainGenericCode.h"

namespace positions {

ConversionRowQtyRecord& ConversionRowQty() {
    static ConversionRowQtyRecord row;
    return row;
}

bool OutStandingOrders() {
    const ConversionRowQtyRecord& r = ConversionRowQty();
    return r.BOQty != 0 || r.SOQty != 0;
}

platform::Bstr WideText(const QString& text) {
    return platform::Bstr::Adopt(
        platform::SysAllocString(reinterpret_cast<const char16_t*>(text.utf16())));
}

int32_t BoardIndexOfName(const QString& boardName) {
    const QString code = mdlGenericCodes::GetBoardCode(boardName.trimmed());
    if (code.isEmpty()) {
        return -1;
    }
    bool ok = false;
    const int32_t index = mdlGenericCodes::GetBoardIndex(code).toInt(&ok);
    return ok ? index : -1;
}

QString BoardNameOfInstrument(const QString& uniqueSymbol, const QString& exchangeName) {
    const QString code = mdlLineReader::GetBoardByUniqueID(uniqueSymbol, exchangeName);
    const QString name = mdlGenericCodes::GetBoardName(code.trimmed());
    return name.isEmpty() ? mdlGenericCodes::GetBoardName(QStringLiteral("NR")) : name;
}

int32_t ExchangeIndexOfRow(const QString& exchangeName) {
    const refdata::DisplayNameSet& n = refdata::MarketDisplayNames();
    if (!n.RixFirst.isEmpty() && exchangeName == n.RixFirst) {
        return 7;
    }
    if (!n.RixSecond.isEmpty() && exchangeName == n.RixSecond) {
        return 8;
    }
    if (exchangeName == n.NseEquity) {
        return 0;
    }
    return 1;
}

int32_t SendRecord(const char* topic, const void* data, int32_t length) {
    return mdlMainGenericCode::Send(mdlMainGenericCode::ClientHandle(), topic, data, length);
}

void Log(const QString& text) {
    refdata::Settings().WriteLog(2, 1, text);
}

bool NobodyAnswers(int32_t sent) {
    return sent == 100;
}

}  // namespace positions

#include "pelk/platform/registry.h"

namespace positions {
int QueryTimeoutSeconds() {
    const std::optional<std::string> text = platform::ReadRegistryText(
        platform::Hive::LocalMachine, "SOFTWARE\\Pelk\\Kvo", "QueryTimeoutSec");
    bool ok = false;
    const int seconds = text ? QString::fromStdString(*text).trimmed().toInt(&ok) : 0;
    return ok && seconds > 0 ? seconds : 60;
}
}  // namespace positions
