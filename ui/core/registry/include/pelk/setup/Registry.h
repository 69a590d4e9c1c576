#pragma once
// Registry access of the main program and the setup programs: a cursor object (root, key path,
// value name, type, default) that reads and writes one value, lists names and creates or deletes
// keys, over the platform's registry store. Failures to create, write or delete raise a
// RegistryError; a value that cannot be read gives the default. Machine-wide keys (the local
// machine and the classes roots) refuse writes while the user is not an administrator.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace setup {

// The predefined roots, by their platform numbers.
constexpr int32_t HKEY_CLASSES_ROOT = static_cast<int32_t>(0x80000000u);
constexpr int32_t HKEY_CURRENT_USER = static_cast<int32_t>(0x80000001u);
constexpr int32_t HKEY_LOCAL_MACHINE = static_cast<int32_t>(0x80000002u);

constexpr int32_t REG_SZ = 1;
constexpr int32_t REG_EXPAND_SZ = 2;
constexpr int32_t REG_BINARY = 3;
constexpr int32_t REG_DWORD = 4;
constexpr int32_t REG_DWORD_BIG_ENDIAN = 5;
constexpr int32_t REG_MULTI_SZ = 7;

// Error numbers the class raises.
constexpr int64_t kRegistryFailed = 26001;
constexpr int64_t kSetValueFailed = 0x800469A9;
constexpr int64_t kEnumerateFailed = 0x800469AA;
constexpr int64_t kInvalidAssociationList = 0x800469AC;
constexpr int64_t kClassNotDefined = 0x800469AD;

class RegistryError : public std::runtime_error {
public:
    RegistryError(int64_t number, QString source, QString description);
    int64_t number() const { return number_; }
    const QString& source() const { return source_; }
    const QString& description() const { return description_; }

private:
    int64_t number_;
    QString source_;
    QString description_;
};

// The running program's name followed by ".cRegistry".
QString RegistryErrorSource();
// Whether a write under that root needs administrator rights.
bool IsMachineWide(int32_t root);

class Registry {
public:
    bool KeyExists() const;
    bool CreateKey();
    bool DeleteKey();
    bool DeleteValue();

    // Empty texts and root 0 keep the object's setting; an invalid default keeps its default.
    QVariant ReadKey(const QString& valueName, const QString& keyPath, int32_t root,
                     const QVariant& defaultValue = {});
    void WriteKey(const QVariant& value, const QString& valueName, const QString& keyPath,
                  int32_t root);

    // A text (REG_SZ, REG_EXPAND_SZ expanded, REG_MULTI_SZ with its inner NULs), a 32-bit
    // integer (REG_DWORD, big-endian reversed) or a byte array (any other type); Default when
    // the value cannot be read.
    QVariant Value();
    void setValue(const QVariant& value);

    // The names in store order; a key that does not open gives none. Always true.
    bool EnumerateValues(QStringList& names, int32_t& count) const;
    bool EnumerateSections(QStringList& names, int32_t& count) const;

    void CreateEXEAssociation(const QString& programPath, const QString& className,
                              const QString& description, const QString& extension,
                              const QString& openMenuText, bool printSupported,
                              const QString& printMenuText, bool newSupported,
                              const QString& newMenuText, bool installSupported,
                              const QString& installMenuText, int32_t defaultIcon);
    // Triples of command name, menu text and command line.
    void CreateAdditionalEXEAssociations(const QString& className, const QVariantList& items);

    int32_t ValueType() const { return valueType_; }
    void setValueType(int32_t type) { valueType_ = type; }
    int32_t ClassKey() const { return classKey_; }
    void setClassKey(int32_t root) { classKey_ = root; }
    const QString& SectionKey() const { return sectionKey_; }
    void setSectionKey(const QString& key) { sectionKey_ = key; }
    const QString& ValueKey() const { return valueKey_; }
    void setValueKey(const QString& name) { valueKey_ = name; }
    const QVariant& Default() const { return default_; }
    void setDefault(const QVariant& value) { default_ = value; }

private:
    void writeClassesValue(const QString& text);
    QString setValueDescription(const QVariant& value) const;

    int32_t classKey_ = 0;
    QString sectionKey_;
    QString valueKey_;
    int32_t valueType_ = 0;
    QVariant default_;
};

// A registry value as text on a key the caller names: REG_SZ up to its first NUL, a binary
// value of at most 4 bytes as its low 16 bits read signed; anything else empty.
QString QueryValueText(int32_t root, const QString& keyPath, const QString& valueName);

}  // namespace setup
