#pragma once
// The query codes of the filter choices that the fund order book and the IPO order book share:
// payment mode, client type and order status. Both books send them in the same fund book query.

#include <QString>

#include <cstdint>

namespace funds {

// Online bank 0, third-party transfer 2, investment account 3, cheque 4; anything else ("ALL")
// 5. Compared trimmed: the IPO book's combo shows its online bank choice with a trailing blank.
int32_t BookModeCode(const QString& choice);
// Registered 0, unregistered 1, anything else ("ALL") 2.
int32_t BookClientTypeCode(const QString& choice);
// The code of a fund order status name from the code tables; 16 ("None") for a name not there.
int32_t FundOrderStatusCodeOf(const QString& name);
// The status choice's code. "Accepted" asks for processed applications, and the exchange's and
// the registrar's rejections are one code on the wire.
int32_t BookStatusCode(const QString& choice);

}  // namespace funds
