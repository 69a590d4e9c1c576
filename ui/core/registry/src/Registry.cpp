/*
 * Implements the registry cursor over the platform store. The object's root, key path, value name
 * and type steer its operations: Value reads with them and records the stored type, and setValue
 * writes in the type currently set, so a type must be set or read before a write. ReadKey and
 * WriteKey replace the settings for one call and put them back. The association builders move the
 * cursor themselves and write through writeClassesValue. Operations that change the store first
 * map the root with HiveOf and ask MayWrite, and raise a RegistryError when either refuses.
 */
#include "pelk/setup/Registry.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <cstring>
#include <optional>

#include "pelk/platform/registry.h"

namespace setup {
namespace {

// Any other root, including the initial 0, has no hive; reads then give the default or an empty
// result, and writes raise.
std::optional<platform::Hive> HiveOf(int32_t root) {
    switch (root) {
        case HKEY_CLASSES_ROOT:
            return platform::Hive::ClassesRoot;
        case HKEY_CURRENT_USER:
            return platform::Hive::CurrentUser;
        case HKEY_LOCAL_MACHINE:
            return platform::Hive::LocalMachine;
        default:
            return std::nullopt;
    }
}

// Key paths, names and texts go to the store as one byte per character and come back through
// fromLatin1, so only characters up to U+00FF survive the round trip.
std::string Bytes(const QString& text) {
    return text.toLatin1().toStdString();
}

// A "%" and another "%" starting at least two characters after it.
bool HoldsReference(const QString& text) {
    // "%A%" counts as a reference, while "%%" and "50%" do not: the search for the second sign
    // skips the character right after the first.
    const qsizetype first = text.indexOf(QLatin1Char('%'));
    return first >= 0 && text.indexOf(QLatin1Char('%'), first + 2) >= 0;
}

// QVariant::toString would decode a byte array as UTF-8; Latin-1 keeps one character per byte, the
// reverse of Bytes.
QString TextOf(const QVariant& value) {
    if (value.typeId() == QMetaType::QByteArray) {
        return QString::fromLatin1(value.toByteArray());
    }
    return value.toString();
}

QString Quoted(QString path) {
    path = path.trimmed();
    if (!path.startsWith(QLatin1Char('"'))) {
        path.prepend(QLatin1Char('"'));
    }
    // A lone quote both starts and ends the text, so the size test is needed to add the closing
    // one; an empty path thus becomes a pair of quotes.
    if (!path.endsWith(QLatin1Char('"')) || path.size() == 1) {
        path.append(QLatin1Char('"'));
    }
    return path;
}

}  // namespace

// The base class is initialised before the members, so description is still intact when
// toStdString reads it and is moved from only afterwards.
RegistryError::RegistryError(int64_t number, QString source, QString description)
    : std::runtime_error(description.toStdString()),
      number_(number),
      source_(std::move(source)),
      description_(std::move(description)) {}

// The file path is asked for only when an application object exists; without one the name stays
// "Pelk". Only the last suffix is cut, so "a.b.exe" gives "a.b.cRegistry".
QString RegistryErrorSource() {
    QString name = QStringLiteral("Pelk");
    if (QCoreApplication::instance() != nullptr) {
        const QString base = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
        if (!base.isEmpty()) {
            name = base;
        }
    }
    return name + QStringLiteral(".cRegistry");
}

bool IsMachineWide(int32_t root) {
    return root == HKEY_LOCAL_MACHINE || root == HKEY_CLASSES_ROOT;
}

namespace {

// An unknown root passes this test, which is why callers check the hive as well.
bool MayWrite(int32_t root) {
    return !IsMachineWide(root) || platform::IsAdministrator();
}

// A key with no values: the store makes keys as an import names them.
bool MakeKey(int32_t root, const QString& key) {
    // Any root but the first two is named as the local machine here, so CreateKey rejects unknown
    // roots before it calls this.
    const char* hive = root == HKEY_CLASSES_ROOT   ? "HKEY_CLASSES_ROOT"
                       : root == HKEY_CURRENT_USER ? "HKEY_CURRENT_USER"
                                                   : "HKEY_LOCAL_MACHINE";
    // Either character would end the bracketed key line early, and the rest of the path would be
    // read as further import text.
    if (key.contains(QLatin1Char(']')) || key.contains(QLatin1Char('\n'))) {
        return false;
    }
    const std::string text = std::string("REGEDIT4\n\n[") + hive + "\\" + Bytes(key) + "]\n";
    return platform::ImportRegText(text, "CreateKey");
}

// Does not return, so the code after a failed check may dereference the hive without an else
// branch.
[[noreturn]] void Raise(int64_t number, const QString& description) {
    throw RegistryError(number, RegistryErrorSource(), description);
}

}  // namespace

bool Registry::KeyExists() const {
    const auto hive = HiveOf(classKey_);
    return hive && platform::RegistryKeyExists(*hive, Bytes(sectionKey_));
}

bool Registry::CreateKey() {
    const auto hive = HiveOf(classKey_);
    // The tests run from left to right: a key that exists counts as success and nothing is
    // imported, but a machine-wide one still raises for a user who is not an administrator.
    if (!hive || !MayWrite(classKey_) || !(KeyExists() || MakeKey(classKey_, sectionKey_))) {
        Raise(kRegistryFailed, QStringLiteral("Failed to create registry Key: '") + sectionKey_);
    }
    return true;
}

bool Registry::DeleteKey() {
    const auto hive = HiveOf(classKey_);
    if (!hive || !MayWrite(classKey_) || !platform::DeleteRegistryKey(*hive, Bytes(sectionKey_))) {
        Raise(kRegistryFailed, QStringLiteral("Failed to delete registry Key: '%1',Section: '%2")
                                   .arg(classKey_)
                                   .arg(sectionKey_));
    }
    return true;
}

bool Registry::DeleteValue() {
    const auto hive = HiveOf(classKey_);
    if (!hive || !MayWrite(classKey_) || !KeyExists()) {
        Raise(kRegistryFailed,
              QStringLiteral("Failed to open key '%1',Section: '%2' for delete access")
                  .arg(classKey_)
                  .arg(sectionKey_));
    }
    // Reading first makes a missing value an error, whatever the delete call reports for one.
    if (!platform::ReadRegistry(*hive, Bytes(sectionKey_), Bytes(valueKey_)) ||
        !platform::DeleteRegistryValue(*hive, Bytes(sectionKey_), Bytes(valueKey_))) {
        Raise(kRegistryFailed,
              QStringLiteral("Failed to delete registry Key: '%1',Section: '%2',Key: '%3")
                  .arg(classKey_)
                  .arg(sectionKey_, valueKey_));
    }
    return true;
}

QVariant Registry::ReadKey(const QString& valueName, const QString& keyPath, int32_t root,
                           const QVariant& defaultValue) {
    const Registry saved = *this;
    if (!valueName.isEmpty()) {
        valueKey_ = valueName;
    }
    if (!keyPath.isEmpty()) {
        sectionKey_ = keyPath;
    }
    if (root != 0) {
        classKey_ = root;
    }
    if (defaultValue.isValid()) {
        default_ = defaultValue;
    }
    QVariant result = Value();
    const int32_t typeRead = valueType_;
    *this = saved;
    // The type read outlives the restored settings, so ValueType describes the value just
    // returned, and a later setValue on this object writes in that type. When nothing could be
    // read it is the earlier type.
    valueType_ = typeRead;
    return result;
}

// There is no type parameter: the value is written in the object's current type, so setValueType
// or a successful read has to come first. The initial type 0 raises.
void Registry::WriteKey(const QVariant& value, const QString& valueName, const QString& keyPath,
                        int32_t root) {
    const Registry saved = *this;
    if (!valueName.isEmpty()) {
        valueKey_ = valueName;
    }
    if (!keyPath.isEmpty()) {
        sectionKey_ = keyPath;
    }
    if (root != 0) {
        classKey_ = root;
    }
    setValue(value);  // a raise leaves the replaced settings in place
    *this = saved;
}

QVariant Registry::Value() {
    const auto hive = HiveOf(classKey_);
    if (!hive) {
        return default_;
    }
    const std::optional<platform::RegValue> value =
        platform::ReadRegistry(*hive, Bytes(sectionKey_), Bytes(valueKey_));
    if (!value) {
        return default_;
    }
    // Reached only when a value was read; the returns of the default above leave the type
    // unchanged.
    valueType_ = static_cast<int32_t>(value->type);
    const std::vector<uint8_t>& data = value->data;
    switch (value->type) {
        case platform::RegType::Sz:
        case platform::RegType::ExpandSz:
        case platform::RegType::MultiSz: {
            QByteArray bytes(reinterpret_cast<const char*>(data.data()),
                             static_cast<qsizetype>(data.size()));
            // Exactly one byte goes: "ab\0" becomes "ab", while the multi-string "a\0b\0\0" keeps
            // "a\0b\0". The test spares empty data.
            if (!bytes.isEmpty()) {
                bytes.chop(1);  // the final terminator
            }
            QString text = QString::fromLatin1(bytes);
            if (value->type == platform::RegType::ExpandSz) {
                text = QString::fromLatin1(platform::ExpandEnvironmentStrings(Bytes(text)));
            }
            return text;
        }
        case platform::RegType::Dword:
        case platform::RegType::DwordBigEndian: {
            uint32_t number = 0;
            // Copies at most the bytes present, so short data leaves the rest zero. On a
            // little-endian machine the bytes 00 00 01 00 load as 65536, and the swap for the
            // big-endian type makes that 256.
            std::memcpy(&number, data.data(), std::min(sizeof number, data.size()));
            if (value->type == platform::RegType::DwordBigEndian) {
                number = __builtin_bswap32(number);
            }
            // Values from 0x80000000 up come out negative: 0xFFFFFFFF reads as -1.
            return static_cast<int32_t>(number);
        }
        default:
            return QByteArray(reinterpret_cast<const char*>(data.data()),
                              static_cast<qsizetype>(data.size()));
    }
}

// The three texts go in with a single arg call, so a "%1" inside a value, as in the association
// commands, is not taken for a placeholder.
QString Registry::setValueDescription(const QVariant& value) const {
    return QStringLiteral(
               "Failed to set registry value Key: '%1',Section: '%2',Key: '%3' to "
               "value: '%4'")
        .arg(classKey_)
        .arg(sectionKey_, valueKey_, TextOf(value));
}

void Registry::setValue(const QVariant& value) {
    const auto hive = HiveOf(classKey_);
    if (!hive || !MayWrite(classKey_)) {
        Raise(kRegistryFailed, setValueDescription(value));
    }
    const std::string key = Bytes(sectionKey_);
    const std::string name = Bytes(valueKey_);
    bool ok = false;
    switch (valueType_) {
        case REG_SZ:
        case REG_EXPAND_SZ: {
            const QString text = TextOf(value);
            // The content picks the stored type, not valueType_: "%TEMP%\x" is stored as
            // expandable even under REG_SZ, and "abc" as plain even under REG_EXPAND_SZ. A command
            // whose only percent sign is in "%1" stays plain.
            ok = platform::WriteRegistryText(
                *hive, key, name, Bytes(text),
                HoldsReference(text) ? platform::RegType::ExpandSz : platform::RegType::Sz);
            break;
        }
        case REG_BINARY: {
            if (value.typeId() != QMetaType::QByteArray) {
                throw RegistryError(kRegistryFailed, {}, {});
            }
            const QByteArray bytes = value.toByteArray();
            platform::RegValue raw;
            raw.type = platform::RegType::Binary;
            raw.data.assign(bytes.begin(), bytes.end());
            ok = platform::WriteRegistry(*hive, key, name, raw);
            break;
        }
        case REG_DWORD:
        case REG_DWORD_BIG_ENDIAN: {
            const int id = value.typeId();
            if (id != QMetaType::Int && id != QMetaType::Short && id != QMetaType::UInt) {
                return;  // neither a 16-bit nor a 32-bit integer: nothing is written
            }
            ok = platform::WriteRegistryDword(*hive, key, name,
                                              static_cast<uint32_t>(value.toInt()));
            break;
        }
        // Covers the initial type 0 and also REG_MULTI_SZ, which Value can read but this method
        // does not write.
        default:
            ok = false;  // the invalid-data result
            break;
    }
    if (!ok) {
        Raise(kSetValueFailed, setValueDescription(value));
    }
}

bool Registry::EnumerateValues(QStringList& names, int32_t& count) const {
    names.clear();
    count = 0;
    if (const auto hive = HiveOf(classKey_)) {
        for (const std::string& name :
             platform::EnumRegistryValueNames(*hive, Bytes(sectionKey_))) {
            names << QString::fromLatin1(name);
        }
    }
    count = static_cast<int32_t>(names.size());
    return true;
}

bool Registry::EnumerateSections(QStringList& names, int32_t& count) const {
    names.clear();
    count = 0;
    // Exceptions from the store are turned into a RegistryError here, unlike in EnumerateValues,
    // which lets them through; count is still 0 when this raises.
    try {
        if (const auto hive = HiveOf(classKey_)) {
            for (const std::string& name :
                 platform::EnumRegistrySubKeys(*hive, Bytes(sectionKey_))) {
                names << QString::fromLatin1(name.substr(0, 255));
            }
        }
    } catch (const std::exception& e) {
        Raise(kEnumerateFailed, QString::fromUtf8(e.what()));
    }
    count = static_cast<int32_t>(names.size());
    return true;
}

// Writes the text twice, under the classes root and under SOFTWARE\Classes of the local machine,
// with the type and value name the caller has set. Both roots are machine-wide, so administrator
// rights are needed. Afterwards the section is restored but the root stays at the local machine. A
// raise leaves the cursor where it failed, so callers set sectionKey_ anew before each call.
void Registry::writeClassesValue(const QString& text) {
    const QString section = sectionKey_;
    classKey_ = HKEY_CLASSES_ROOT;
    setValue(text);
    classKey_ = HKEY_LOCAL_MACHINE;
    sectionKey_ = QStringLiteral("SOFTWARE\\Classes\\") + section;
    setValue(text);
    sectionKey_ = section;
}

// For extension "abc" and class "X.Doc", ".abc" gets the text "X.Doc", and
// X.Doc\shell\open\command gets the quoted program followed by "%1", which the shell replaces with
// the file. The extension is passed without its dot. A failed write raises at once and leaves the
// earlier entries in place.
void Registry::CreateEXEAssociation(const QString& programPath, const QString& className,
                                    const QString& description, const QString& extension,
                                    const QString& openMenuText, bool printSupported,
                                    const QString& printMenuText, bool newSupported,
                                    const QString& newMenuText, bool installSupported,
                                    const QString& installMenuText, int32_t defaultIcon) {
    const QString path = Quoted(programPath);
    const QString arg = QStringLiteral("\"%1\"");
    valueType_ = REG_SZ;
    // An empty value name addresses the key's default value, where the shell looks for these
    // texts.
    valueKey_.clear();
    auto write = [this](const QString& key, const QString& text) {
        sectionKey_ = key;
        writeClassesValue(text);
    };
    const QString shell = className + QStringLiteral("\\shell\\");
    write(QStringLiteral(".") + extension, className);
    write(className, description);
    write(shell + QStringLiteral("open"),
          openMenuText.isEmpty() ? QStringLiteral("&Open") : openMenuText);
    write(shell + QStringLiteral("open\\command"), path + QStringLiteral(" ") + arg);
    if (printSupported) {
        write(shell + QStringLiteral("print"),
              printMenuText.isEmpty() ? QStringLiteral("&Print") : printMenuText);
        write(shell + QStringLiteral("print\\command"), path + QStringLiteral(" /p ") + arg);
    }
    // The install entry uses the verb "add" and the switch /a; without a menu text, extension
    // "abc" gives "&Install abc".
    if (installSupported) {
        write(shell + QStringLiteral("add"), installMenuText.isEmpty()
                                                 ? QStringLiteral("&Install ") + extension
                                                 : installMenuText);
        write(shell + QStringLiteral("add\\command"), path + QStringLiteral(" /a ") + arg);
    }
    if (newSupported) {
        write(shell + QStringLiteral("new"),
              newMenuText.isEmpty() ? QStringLiteral("&New") : newMenuText);
        write(shell + QStringLiteral("new\\command"), path + QStringLiteral(" /n ") + arg);
    }
    // A negative number leaves the icon entry out; 0 is valid and appends ",0" to the quoted path.
    if (defaultIcon >= 0) {
        write(className + QStringLiteral("\\DefaultIcon"),
              path + QStringLiteral(",") + QString::number(defaultIcon));
    }
}

void Registry::CreateAdditionalEXEAssociations(const QString& className,
                                               const QVariantList& items) {
    if (items.size() % 3 != 0) {
        Raise(kInvalidAssociationList,
              QStringLiteral("Invalid parameter list passed to CreateAdditionalEXEAssociations - "
                             "expected Name/Text/Command"));
    }
    sectionKey_ = className;
    // Looks under the object's current root, so the caller must have set ClassKey to one that
    // holds className directly.
    if (!KeyExists()) {
        Raise(kClassNotDefined, QStringLiteral("Error - attempt to create additional "
                                               "associations before class defined."));
    }
    for (qsizetype i = 0; i + 2 < items.size(); i += 3) {
        const QString key = className + QStringLiteral("\\shell\\") + items[i].toString();
        // Menu text and command line have a try block each, so a failed write stops neither the
        // other half nor the following triples; the caller is not told of it.
        try {
            valueType_ = REG_SZ;
            sectionKey_ = key;
            valueKey_.clear();
            writeClassesValue(items[i + 1].toString());
        } catch (const RegistryError&) {
        }
        try {
            sectionKey_ = key + QStringLiteral("\\command");
            valueKey_.clear();
            writeClassesValue(items[i + 2].toString());
        } catch (const RegistryError&) {
        }
    }
}

// Reads without a cursor object, so no default, type or other setting is involved.
QString QueryValueText(int32_t root, const QString& keyPath, const QString& valueName) {
    const auto hive = HiveOf(root);
    if (!hive) {
        return {};
    }
    const std::optional<platform::RegValue> value =
        platform::ReadRegistry(*hive, Bytes(keyPath), Bytes(valueName));
    if (!value) {
        return {};
    }
    const std::vector<uint8_t>& data = value->data;
    if (value->type == platform::RegType::Sz) {
        // Text without a NUL is taken whole, as the search then ends at the end of the data.
        const auto nul = std::find(data.begin(), data.end(), uint8_t{0});
        return QString::fromLatin1(reinterpret_cast<const char*>(data.data()),
                                   static_cast<qsizetype>(nul - data.begin()));
    }
    if (value->type == platform::RegType::Binary && data.size() <= 4) {
        // Starts at zero because the data may be shorter than two bytes. On a little-endian
        // machine FF FF 00 00 gives "-1", a single FF gives "255" and empty data gives "0".
        int16_t low = 0;
        std::memcpy(&low, data.data(), std::min(sizeof low, data.size()));
        return QString::number(low);
    }
    return {};
}

}  // namespace setup
