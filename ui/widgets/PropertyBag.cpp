/*
 * Keeps named values in a vector searched from the front without case, and turns them into a
 * checked byte form and back. Reads, writes and comparison go through find(), and writing replaces
 * a match in place, so a name has one entry at most. load() rebuilds the bag through write() and
 * so keeps that rule for whatever bytes it gets.
 */
#include "widgets/PropertyBag.h"

#include <QDataStream>
#include <QIODevice>

#include <algorithm>

namespace widgets {

namespace {

constexpr quint32 kMagic = 0x50424147;  // "PBAG"
// load() accepts this number alone, so raising it makes bytes saved earlier load as nothing.
constexpr quint16 kVersion = 1;

bool SameName(QStringView a, QStringView b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

}  // namespace

const PropertyBag::Entry* PropertyBag::find(QStringView name) const {
    const auto it = std::find_if(entries_.begin(), entries_.end(),
                                 [name](const Entry& e) { return SameName(e.first, name); });
    return it == entries_.end() ? nullptr : &*it;
}

PropertyBag::Entry* PropertyBag::find(QStringView name) {
    // Casting const away is sound here because this overload runs only on a bag that is not const.
    return const_cast<Entry*>(std::as_const(*this).find(name));
}

QVariant PropertyBag::read(QStringView name, const QVariant& defaultValue) const {
    const Entry* e = find(name);
    return e ? e->second : defaultValue;
}

int32_t PropertyBag::readInt(QStringView name, int32_t defaultValue) const {
    const Entry* e = find(name);
    if (!e) {
        return defaultValue;
    }
    bool ok = false;
    // Colours are kept as unsigned 32-bit numbers (0x80000000 + n); keep their bits.
    const qlonglong v = e->second.toLongLong(&ok);
    // A stored 2147483653 (0x80000005) comes back as -2147483643, the same 32 bits. A value that
    // does not convert to a number gives the default.
    return ok ? static_cast<int32_t>(static_cast<uint32_t>(v)) : defaultValue;
}

bool PropertyBag::readBool(QStringView name, bool defaultValue) const {
    const Entry* e = find(name);
    // The default stands in for an absent name only; a stored value that is no boolean takes
    // whatever toBool() makes of it.
    return e ? e->second.toBool() : defaultValue;
}

QString PropertyBag::readString(QStringView name, const QString& defaultValue) const {
    const Entry* e = find(name);
    return e ? e->second.toString() : defaultValue;
}

void PropertyBag::write(QStringView name, const QVariant& value, const QVariant& defaultValue) {
    // Removing matters when the name already has another value: merely skipping the write would
    // leave that one to be read back.
    if (value == defaultValue) {
        remove(name);
    } else {
        write(name, value);
    }
}

void PropertyBag::write(QStringView name, const QVariant& value) {
    if (Entry* e = find(name)) {
        // The entry keeps its place but takes the new spelling, which names() and save() then
        // give.
        e->first = name.toString();
        e->second = value;
    } else {
        entries_.emplace_back(name.toString(), value);
    }
}

void PropertyBag::remove(QStringView name) {
    std::erase_if(entries_, [name](const Entry& e) { return SameName(e.first, name); });
}

QStringList PropertyBag::names() const {
    QStringList out;
    out.reserve(count());
    for (const Entry& e : entries_) {
        out.append(e.first);
    }
    return out;
}

QByteArray PropertyBag::save() const {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    // Pins the encoding of the values, so that a different Qt release reads the same bytes; load()
    // must set the same version.
    out.setVersion(QDataStream::Qt_6_0);
    out << kMagic << kVersion << static_cast<quint32>(entries_.size());
    for (const Entry& e : entries_) {
        out << e.first << e.second;
    }
    return bytes;
}

std::optional<PropertyBag> PropertyBag::load(const QByteArray& bytes) {
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_6_0);
    quint32 magic = 0;
    quint16 version = 0;
    quint32 n = 0;
    in >> magic >> version >> n;
    // Every entry takes at least a few bytes, so a count beyond the data is damage.
    if (in.status() != QDataStream::Ok || magic != kMagic || version != kVersion ||
        n > static_cast<quint32>(bytes.size())) {
        return std::nullopt;
    }
    PropertyBag bag;
    for (quint32 i = 0; i < n; ++i) {
        QString name;
        QVariant value;
        in >> name >> value;
        if (in.status() != QDataStream::Ok || name.isEmpty()) {
            return std::nullopt;
        }
        // Names that differ only in case merge, the later winning: "Width" then "WIDTH" leaves one
        // entry, spelt "WIDTH".
        bag.write(name, value);
    }
    // Bytes left over after the counted entries mean damage too.
    if (!in.atEnd()) {
        return std::nullopt;
    }
    return bag;
}

// Order and the case of names do not count. With equal counts and no name held twice, checking one
// direction is enough.
bool PropertyBag::operator==(const PropertyBag& other) const {
    if (count() != other.count()) {
        return false;
    }
    return std::all_of(entries_.begin(), entries_.end(), [&other](const Entry& e) {
        const Entry* o = other.find(e.first);
        return o && o->second == e.second;
    });
}

}  // namespace widgets
