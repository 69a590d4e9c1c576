#include "shell/modules/ByNameTables.h"

#include <QStringList>

#include <algorithm>
#include <map>

namespace modules {
namespace {

std::map<MemberKind, std::vector<NamedMember>>& Tables() {
    static std::map<MemberKind, std::vector<NamedMember>> tables;
    return tables;
}

}  // namespace

std::vector<NamedMember> NamesOf(MemberKind kind) {
    return Tables()[kind];
}

void DeclareNames(MemberKind kind, const QString& reader, const QString& form,
                  const QStringList& members) {
    std::vector<NamedMember>& table = Tables()[kind];
    for (const QString& member : members) {
        const bool known = std::any_of(table.begin(), table.end(), [&](const NamedMember& n) {
            return n.form == form && n.member == member && n.reader == reader;
        });
        if (!known) {
            table.push_back({form, member, reader});
        }
    }
}

}  // namespace modules
