#pragma once
// The saved settings of a control on its host window, shared by every control that keeps any.
// Names match without regard to case, so a value written under one spelling is read back under
// another; a value equal to the default handed to write() is not kept, since reading the absent
// name gives that default back. Names keep the order of their first write.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

namespace widgets {

class PropertyBag {
public:
    // The stored value, or defaultValue when the name is absent.
    QVariant read(QStringView name, const QVariant& defaultValue = {}) const;
    int32_t readInt(QStringView name, int32_t defaultValue) const;
    bool readBool(QStringView name, bool defaultValue) const;
    QString readString(QStringView name, const QString& defaultValue = {}) const;

    // Stores value; a value equal to defaultValue removes the name instead.
    void write(QStringView name, const QVariant& value, const QVariant& defaultValue);
    // Stores value whatever it is.
    void write(QStringView name, const QVariant& value);

    bool contains(QStringView name) const { return find(name) != nullptr; }
    void remove(QStringView name);
    void clear() { entries_.clear(); }
    bool isEmpty() const { return entries_.empty(); }
    int count() const { return static_cast<int>(entries_.size()); }
    // The stored names as last written, in the order of their first write.
    QStringList names() const;

    // A byte form for the host window's stored data; load() gives nothing for damaged bytes.
    QByteArray save() const;
    static std::optional<PropertyBag> load(const QByteArray& bytes);

    bool operator==(const PropertyBag& other) const;

private:
    using Entry = std::pair<QString, QVariant>;
    const Entry* find(QStringView name) const;
    Entry* find(QStringView name);

    std::vector<Entry> entries_;
};

}  // namespace widgets
