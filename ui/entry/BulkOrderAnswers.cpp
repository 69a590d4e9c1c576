// The server's answer to a bulk row, read from the lines the order components and the request
// layer give the message centre.

#include "entry/BulkOrderFile.h"

namespace bulk {
namespace {

bool Has(const QString& line, const char* text) {
    return line.contains(QLatin1String(text));
}

// The investor a line ends with ("... for Client INV0001"); empty when it names none.
QString ClientOf(const QString& line) {
    const QLatin1String mark(" for Client ");
    const qsizetype at = line.lastIndexOf(mark);
    return at < 0 ? QString() : line.mid(at + mark.size()).trimmed();
}

QString Between(const QString& line, const char* from, const char* to) {
    const QLatin1String start(from);
    const qsizetype at = line.indexOf(start);
    if (at < 0) {
        return {};
    }
    const qsizetype begin = at + start.size();
    const qsizetype end = line.indexOf(QLatin1String(to), begin);
    return line.mid(begin, end < 0 ? -1 : end - begin).trimmed();
}

}  // namespace

ServerAnswer ReadServerAnswer(const QString& line) {
    ServerAnswer a;
    // The workstation's own lines, the exchange's later notices of an order the server took,
    // and the broadcast link answer nothing.
    const bool ours = Has(line, "Pelk :");
    // The interactive link going or coming back, whichever line says it first; the query and
    // broadcast channels carry no order.
    const bool otherChannel = Has(line, "Broadcast Channel Disconnected") ||
                              Has(line, "Channel Disconnected.. [ Trying to Reconnect ]");
    if ((Has(line, "Channel Disconnected") && !otherChannel) ||
        Has(line, "Reconnected Successfully") || Has(line, "Reconnection Failed") ||
        Has(line, "Please Reconnect using Menu File -->Reconnect")) {
        a.kind = ServerAnswer::LinkLost;
        return a;
    }
    if (Has(line, "Error:")) {
        if (Has(line, "Order Add Response Error")) {
            a.kind = ServerAnswer::Refused;
            a.reason = line.mid(line.indexOf(QLatin1String("Error:")) + 6).trimmed();
        } else if (Has(line, "Application Error !")) {
            // The request failed on its way out.
            a.kind = ServerAnswer::Refused;
            a.reason = QStringLiteral("the request did not reach the server (application error)");
        }
        return a;
    }
    if (!ours) {
        return a;
    }
    if (Has(line, "Bulk Order Requested") || Has(line, "Batch Order Requested")) {
        a.kind = ServerAnswer::Accepted;
        a.client = ClientOf(line);
    } else if (Has(line, "Bulk Order Rejected") || Has(line, "Batch Order Rejected")) {
        a.kind = ServerAnswer::Refused;
        a.client = ClientOf(line);
        a.reason = Between(line, "Rejected Reason:", "]");
    }
    return a;
}

}  // namespace bulk
