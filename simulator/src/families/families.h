#pragma once
// Every message family registers its request handlers here; each family is one source file of
// this folder with one Register function.

namespace pelk::sim {

class Simulator;

void RegisterAllFamilies(Simulator& simulator);
// The statistics injections (market_statistics.cpp).
void RegisterMarketStatisticsControls(Simulator& simulator);
// The injection of one given board change (board_changes.cpp).
void RegisterBoardChangeControls(Simulator& simulator);
// The risk alert and private news injections (alert_notices.cpp).
void RegisterAlertNoticeControls(Simulator& simulator);
// The acknowledgements of the instrumentation headers (instrumentation_acks.cpp).
void RegisterInstrumentationAckFamily(Simulator& simulator);

}  // namespace pelk::sim
