#pragma once
// The names of windows' members the program must keep as strings, because a stored file, the
// menu table or the window's own description fixes them: one table per kind (a control, a
// property, a procedure of the window). The code that reaches members by such a name reads them
// from its table; a test builds every registered window and resolves every name each table
// holds, so a name with no target fails the build's tests rather than the user. Declared once
// at first use; GUI thread only.

#include <QString>

#include <vector>

namespace modules {

enum class MemberKind { Control, Property, Procedure };

// One name: the window's form name, the member's name, and the code that reaches it.
struct NamedMember {
    QString form;
    QString member;
    QString reader;
};

// The names of a kind, as the readers declared them.
std::vector<NamedMember> NamesOf(MemberKind kind);
// Declares names (each reader once, from the table it reads).
void DeclareNames(MemberKind kind, const QString& reader, const QString& form,
                  const QStringList& members);

}  // namespace modules
