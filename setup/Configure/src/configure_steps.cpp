/*
 * Holds the logic behind the setup window: checks of typed addresses and ports, registry reads and
 * writes, the search path, the batch file of registrations and the adapter list. RegisterFiles
 * reads the batch file, has RegistrationParameters cut it up through SplitString, and passes each
 * library on. SaveString and RegisterFiles report failure by throwing, while the checks return
 * false and GetString returns an empty text.
 */
#include "configure_steps.h"

#include <QFile>
#include <QNetworkInterface>

#include <cmath>
#include <cstring>

#include "pelk/platform/paths.h"
#include "pelk/platform/registry.h"

namespace configure {

bool IsValidIPAddress(const QString& text) {
    const QStringList parts = text.split(QLatin1Char('.'));
    for (const QString& part : parts) {
        bool ok = false;
        const double value = part.trimmed().toDouble(&ok);
        if (!ok || value != std::floor(value) || value < 0 || value > 255) {
            return false;
        }
    }
    return parts.size() == 4;
}

bool IsValidHostName(const QString& text) {
    if (text.split(QLatin1Char('.')).size() == 4 || text.isEmpty()) {
        return false;
    }
    for (const QChar c : text) {
        const bool ok = (c >= QLatin1Char('0') && c <= QLatin1Char('9')) ||
                        (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
                        (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) || c == QLatin1Char('.') ||
                        c == QLatin1Char('-');
        if (!ok) {
            return false;
        }
    }
    return true;
}

QStringList SplitString(const QString& text, const QString& separators, const QString& escape,
                        bool trim) {
    if (text.isEmpty() || separators.isEmpty()) {
        return {QString()};
    }
    const QChar esc = escape.isEmpty() ? QChar() : escape.at(0);
    QStringList pieces;
    // Text already released from an escape and waiting for the rest of its piece.
    QString carried;
    QString rest = text;
    while (true) {
        qsizetype at = -1;
        for (qsizetype i = 0; i < rest.size(); ++i) {
            if (separators.contains(rest.at(i))) {
                at = i;
                break;
            }
        }
        if (at < 0) {
            pieces << carried + rest;
            break;
        }
        // A separator at the front is dropped only while nothing is carried. After an escaped
        // separator the same position ends the carried piece instead.
        if (at == 0 && carried.isEmpty()) {
            rest.remove(0, 1);
            continue;
        }
        // The escape character goes and the separator stays. With CR and LF as separators and a
        // backslash as escape, "a\", CR, LF, "b" first carries "a" and CR; the LF then ends that
        // piece, and "b" becomes the second.
        if (at > 0 && !esc.isNull() && rest.at(at - 1) == esc) {
            carried += rest.left(at - 1) + rest.at(at);
            rest.remove(0, at + 1);
            if (rest.isEmpty()) {
                pieces << carried;
                break;
            }
            continue;
        }
        pieces << carried + rest.left(at);
        carried.clear();
        rest.remove(0, at + 1);
        // A single separator at the very end adds no empty piece after it.
        if (rest.isEmpty()) {
            break;
        }
    }
    if (trim) {
        for (QString& p : pieces) {
            p = p.trimmed();
        }
    }
    return pieces;
}

void SaveString(const QString& key, const QString& name, const QString& text) {
    const bool ok =
        platform::IsAdministrator() &&
        platform::WriteRegistryText(platform::Hive::LocalMachine, key.toLatin1().toStdString(),
                                    name.toLatin1().toStdString(), text.toLatin1().toStdString(),
                                    platform::RegType::Sz);
    if (!ok) {
        throw setup::RegistryError(
            kInvalidPrivileges, QStringLiteral("Configure"),
            QStringLiteral("Unable to set the Configuration values due to Invalid Privileges'"));
    }
}

QString GetString(const QString& key, const QString& name) {
    const auto value = platform::ReadRegistry(
        platform::Hive::LocalMachine, key.toLatin1().toStdString(), name.toLatin1().toStdString());
    if (!value) {
        return {};
    }
    if (value->type == platform::RegType::Sz) {
        const char* data = reinterpret_cast<const char*>(value->data.data());
        // The length is bounded by the stored size, since the data need not end in a NUL.
        return QString::fromLatin1(data, static_cast<qsizetype>(strnlen(data, value->data.size())));
    }
    if (value->type == platform::RegType::Dword && value->data.size() >= 4) {
        uint32_t n = 0;
        // Copied out byte by byte, because the buffer need not be aligned for a 32-bit read.
        std::memcpy(&n, value->data.data(), 4);
        return QString::number(n);
    }
    return {};
}

void AddToSearchPath(setup::System& system, const QString& folder) {
    const QString stored = system.StoredEnvironment(QStringLiteral("path"));
    if (!stored.contains(folder, Qt::CaseInsensitive)) {
        system.setEnvironment(QStringLiteral("path"), stored + QStringLiteral(";") + folder);
    }
}

QStringList RegistrationParameters(const QString& batchText) {
    const QStringList pieces =
        SplitString(batchText, QStringLiteral("\r\n"), QStringLiteral("\\"), true);
    QStringList parameters;
    // A single line ended by CR and LF still passes: the CR ends the first piece, the LF is
    // dropped, and the empty rest becomes a second piece.
    if (pieces.size() < 2) {
        return parameters;
    }
    for (const QString& piece : pieces) {
        // The match is case-sensitive and made before upper-casing, so a line written as
        // "regsvr32" is passed over.
        if (!piece.contains(QLatin1String("REGSVR32"))) {
            continue;
        }
        QString line = piece.toUpper();
        line.remove(QStringLiteral("REGSVR32/S"), Qt::CaseInsensitive);
        parameters << line;
    }
    return parameters;
}

int RegisterFiles(const QString& batchFile) {
    QFile file(QString::fromStdString(platform::MapPath(batchFile.toStdString()).string()));
    if (!file.open(QIODevice::ReadOnly)) {
        throw std::runtime_error("File not found");
    }
    const QStringList parameters = RegistrationParameters(QString::fromLatin1(file.readAll()));
    for (const QString& p : parameters) {
        // Only the registration is recorded: nothing of the batch file runs.
        QString library = p.trimmed();
        // Handles lines with a space before the switch, which the removal of "REGSVR32/S" left
        // whole: "REGSVR32 /S C:\A.DLL" loses its first 8 characters, then "/S", and ends as
        // "C:\A.DLL".
        if (library.startsWith(QLatin1String("REGSVR32"))) {
            library = library.mid(8).trimmed();
        }
        library.remove(QStringLiteral("/S"));
        platform::RegisterServer(library.trimmed().toStdString());
    }
    return static_cast<int>(parameters.size());
}

QString GetAdapterList() {
    QString addresses;
    QString descriptions;
    for (const QNetworkInterface& nic : QNetworkInterface::allInterfaces()) {
        for (const QNetworkAddressEntry& entry : nic.addressEntries()) {
            if (entry.ip().protocol() == QAbstractSocket::IPv4Protocol) {
                addresses += entry.ip().toString() + QLatin1Char('-');
                descriptions += nic.humanReadableName() + QStringLiteral("! ");
                // One IPv4 address for each interface. Address and name are added together, so
                // both lists keep the same order and Load can pair them by position.
                break;
            }
        }
    }
    return addresses + QLatin1Char('~') + descriptions;
}

bool IsValidPort(const QString& text) {
    QString number;
    for (const QChar c : text.trimmed()) {
        // Reading stops at the first character that cannot continue the number, so "8120x" counts
        // as 8120. "0000" gives 0 and is refused, as is a text that starts with a letter.
        if (!(c.isDigit() || (c == QLatin1Char('.') && !number.contains(QLatin1Char('.'))))) {
            break;
        }
        number += c;
    }
    return number.toDouble() > 0;
}

}  // namespace configure
