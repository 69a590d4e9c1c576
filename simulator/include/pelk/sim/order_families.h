#pragma once
// The order families beside the equity family, all answered by its price-time engine:
//   derivatives   "DRORADRQ", "CUORADRQ", "CMORADRQ", "DRSPADRQ", "CUSPADRQ" and their modify
//                 and cancel codes, "DRBULKDLRQ"; F&O fills as "DRTRDNOTIF", currency and
//                 commodity fills as "TRDEXCNO";
//   special board "PMORADRQ", "PMORMORQ", "PMORCARQ" in the layouts without the reference id;
//   exercise      "EXRTXNRQ" answered by "EXRTXNRP", code 0 or a refusal.
// The switches "set order.reply" and "set fill" act on all of them.

namespace pelk::sim {

class Simulator;

void RegisterDerivativeOrderFamily(Simulator& simulator);
void RegisterSpecialBoardOrderFamily(Simulator& simulator);
void RegisterExerciseFamily(Simulator& simulator);

}  // namespace pelk::sim
