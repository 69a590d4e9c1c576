#include "books/frmInvestorOrdBook.h"

#include "core/forms/FormRegistry.h"
#include "core/notification/Consumers.h"

namespace {

template <typename Book>
void RegisterBook(const QString& name) {
    forms::FormRegistry::Register<Book>(name);
    notification::Consumers::Register(name + QStringLiteral(".CallResponse"), [name] {
        if (auto* book = dynamic_cast<Book*>(forms::FormRegistry::FindByName(name))) {
            book->CallResponse();
        }
    });
}

[[maybe_unused]] const bool kRegistered = [] {
    RegisterBook<frmInvestorOrdBook>(QStringLiteral("frmInvestorOrdBook"));
    RegisterBook<frmInvestorOrdBook_Split>(QStringLiteral("frmInvestorOrdBook_Split"));
    return true;
}();

}  // namespace

frmInvestorOrdBook::frmInvestorOrdBook()
    : InvestorOrdBookBase(QStringLiteral("frmInvestorOrdBook"), Kind::Single) {
    setCaption(QStringLiteral("Order Book "));
}

frmInvestorOrdBook_Split::frmInvestorOrdBook_Split()
    : InvestorOrdBookBase(QStringLiteral("frmInvestorOrdBook_Split"), Kind::Split) {
    setCaption(QStringLiteral("Order Book "));
}
