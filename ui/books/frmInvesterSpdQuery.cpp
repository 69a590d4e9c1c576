#include "books/frmInvesterSpdQuery.h"

#include "core/forms/FormRegistry.h"
#include "core/notification/Consumers.h"

namespace {

[[maybe_unused]] const bool kRegistered = [] {
    forms::FormRegistry::Register<frmInvesterSpdQuery>(QStringLiteral("frmInvesterSpdQuery"));
    notification::Consumers::Register(QStringLiteral("frmInvesterSpdQuery.CallResponse"), [] {
        if (auto* book = dynamic_cast<frmInvesterSpdQuery*>(
                forms::FormRegistry::FindByName(QStringLiteral("frmInvesterSpdQuery")))) {
            book->CallResponse();
        }
    });
    return true;
}();

}  // namespace

frmInvesterSpdQuery::frmInvesterSpdQuery()
    : InvestorOrdBookBase(QStringLiteral("frmInvesterSpdQuery"), Kind::Spread) {
    setCaption(QStringLiteral("Spread Order Book "));
}
