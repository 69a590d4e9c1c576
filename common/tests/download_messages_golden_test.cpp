// Golden byte vectors of the start-of-day download and instrument information classes
// (message_golden.h).
#include "message_golden.h"

namespace pelk::common {
namespace {

// Each row gives a field's name, its offset, a kind letter and its width in bytes, then two flags.
// In all the tables here an offset is the previous offset plus the previous width, so there is no
// padding: 0 + 1 = 1, 1 + 4 = 5, and 5 + 8 = 13 is the record size passed to CheckClass. The
// 8-byte field at 5 shows why a naturally aligned struct would not match.
const std::vector<SpecField> kDownLoadRequestSpec = {
    {"m_QueryType", 0, 'h', 1, true, false},
    {"m_Date", 1, 'l', 4, true, false},
    {"m_Int64AfterDate", 5, 'q', 8, false, false},
};
// Inserting or widening a field moves every offset after it and the record size as well. The last
// field starts at 255 and is 8 wide, which gives the 263 checked below. The single-byte fields at
// 138, 139 and 140 push the prices and quantities that follow to odd offsets, starting with
// m_Price at 141.
const std::vector<SpecField> kDownLoadOrderSpec = {
    {"m_OrderID", 0, 't', 18, true, false},
    {"m_ClOrdID", 18, 't', 20, true, false},
    {"m_ExchRefNo", 38, 't', 30, true, false},
    {"m_LegNo", 68, 's', 2, true, false},
    {"m_OrderLegNo", 70, 's', 2, true, false},
    {"m_OnbehalfOfUser", 72, 't', 12, true, false},
    {"m_LastModifyUserId", 84, 't', 12, true, false},
    {"m_Symbol", 96, 't', 12, true, false},
    {"m_DispSymbol", 108, 't', 21, true, false},
    {"m_Product", 129, 'c', 2, true, false},
    {"m_CIFCode", 131, 'c', 3, true, false},
    {"m_ExDestination", 134, 'c', 4, true, false},
    {"m_CashMargin", 138, 'h', 1, true, false},
    {"m_OrderType", 139, 'h', 1, true, false},
    {"m_OrderVerb", 140, 'h', 1, true, false},
    {"m_Price", 141, 'l', 4, true, false},
    {"m_StopPx", 145, 'l', 4, true, false},
    {"m_MktPercentage", 149, 'l', 4, true, false},
    {"m_TotalQty", 153, 'l', 4, true, false},
    {"m_RemainQty", 157, 'l', 4, true, false},
    {"m_DispQty", 161, 'l', 4, true, false},
    {"m_DispRemain", 165, 'l', 4, true, false},
    {"m_ExecutedQty", 169, 'l', 4, true, false},
    {"m_AvgPrice", 173, 'l', 4, true, false},
    {"m_MinQty", 177, 'l', 4, true, false},
    {"m_TimeInForce", 181, 'h', 1, true, false},
    {"m_ExpiryDate", 182, 'l', 4, true, false},
    {"m_RejectionCode", 186, 'l', 4, true, false},
    {"m_OrderStatus", 190, 'c', 2, true, false},
    {"m_SubOrderStatus", 192, 'c', 2, true, false},
    {"m_AccountNo", 194, 't', 12, true, false},
    {"m_SettlementNo", 206, 'l', 4, true, false},
    {"m_ExchLmDate", 210, 'l', 4, true, false},
    {"m_ExchLmTime", 214, 'l', 4, true, false},
    {"m_ExtraText", 218, 't', 12, true, false},
    {"m_BrokerType", 230, 'h', 1, true, false},
    {"m_Referenceid", 231, 't', 20, true, false},
    {"m_LastModifiedDate", 251, 'l', 4, true, false},
    {"m_EightByteValue", 255, 'q', 8, true, false},
};
// This resembles the order record but is not an extension of it: the second field is an 18-byte
// trade id here and a 20-byte client id there, so m_ExchRefNo starts at 36 instead of 38. No
// offset may be taken over from the order table. The end is 241 + 8 = 249.
const std::vector<SpecField> kDownloadTradeSpec = {
    {"m_OrderID", 0, 't', 18, true, false},
    {"m_TradeId", 18, 't', 18, true, false},
    {"m_ExchRefNo", 36, 't', 30, true, false},
    {"m_ExchTradeRefNo", 66, 't', 30, true, false},
    {"m_OnbehalfOfUser", 96, 't', 12, true, false},
    {"m_LastModifyUserId", 108, 't', 12, true, false},
    {"m_Symbol", 120, 't', 12, true, false},
    {"m_DispSymbol", 132, 't', 21, true, false},
    {"m_Product", 153, 'c', 2, true, false},
    {"m_CIFCode", 155, 'c', 3, true, false},
    {"m_ExDestination", 158, 'c', 4, true, false},
    {"m_OrderVerb", 162, 'h', 1, true, false},
    {"m_TradeQty", 163, 'l', 4, true, false},
    {"m_TradePrice", 167, 'l', 4, true, false},
    {"m_TotalTradedToday", 171, 'l', 4, true, false},
    {"m_CashMargin", 175, 'h', 1, true, false},
    {"m_settlNo", 176, 'l', 4, true, false},
    {"m_Brokerage", 180, 'l', 4, true, false},
    {"m_ExtraText", 184, 't', 12, true, false},
    {"m_ContractorId", 196, 't', 12, true, false},
    {"m_BrokerType", 208, 'h', 1, true, false},
    {"m_Referenceid", 209, 't', 20, true, false},
    {"m_ExchLmDate", 229, 'l', 4, true, false},
    {"m_ExchLmTime", 233, 'l', 4, true, false},
    {"m_LastModifiedDate", 237, 'l', 4, true, false},
    {"m_EightByteValue", 241, 'q', 8, true, false},
};
// The date comes first and the 8-byte value directly after it, at 4 and not at 8: 4 + 8 = 12 bytes
// in all.
const std::vector<SpecField> kAlertDownloadRequestSpec = {
    {"m_Date", 0, 'l', 4, true, false},
    {"m_EightByteValue", 4, 'q', 8, true, false},
};
// These 15 bytes are what the test expects of TAlertDownloadResponse as a whole. The one-byte
// m_End_Block at 12 puts the 2-byte record count at the odd offset 13, and 13 + 2 = 15.
const std::vector<SpecField> kAlertDownloadHeaderSpec = {
    {"m_ClientID", 0, 't', 12, true, false},
    {"m_End_Block", 12, 'b', 1, true, false},
    {"m_NoofRecords", 13, 's', 2, true, false},
};
// The one-byte report type at 18 moves the date to 19 and the time to 23, so the record ends at
// 27.
const std::vector<SpecField> kSecurityInfoRequestSpec = {
    {"m_ProductType", 0, 'c', 2, true, false},   {"m_Symbol", 2, 't', 12, true, false},
    {"m_ExchangeID", 14, 't', 4, true, false},   {"m_ReportType", 18, 'h', 1, true, false},
    {"m_TransactDate", 19, 'l', 4, true, false}, {"m_TransactTime", 23, 'l', 4, true, false},
};
// The same start as the request above up to offset 18, but with no report type: the date follows
// at once at 18, one byte earlier, and the time at 22. The 3 bytes of m_CIFCode at the end bring
// the size to 26 + 3 = 29.
const std::vector<SpecField> kSPSecurityInfoRequestSpec = {
    {"m_ProductType", 0, 'c', 2, true, false},   {"m_Symbol", 2, 't', 12, true, false},
    {"m_ExchangeID", 14, 't', 4, true, false},   {"m_TransactDate", 18, 'l', 4, true, false},
    {"m_TransactTime", 22, 'l', 4, true, false}, {"m_CIFCode", 26, 'c', 3, true, false},
};
// Offsets, kinds and widths are the same as in kSecurityInfoRequestSpec, and so is the size of 27;
// only field names differ. The two still need their own tables, because they are checked against
// different classes and with a different last argument.
const std::vector<SpecField> kSecurityInfoRespSpec = {
    {"m_Product", 0, 'c', 2, true, false},     {"m_ExchSymbol", 2, 't', 12, true, false},
    {"m_ExchangeID", 14, 't', 4, true, false}, {"m_ReportType", 18, 'h', 1, true, false},
    {"m_EXchLmDate", 19, 'l', 4, true, false}, {"m_EXchLmTime", 23, 'l', 4, true, false},
};
// The 128-byte m_Purpose at 102 takes up almost half of the record, so the next field starts at
// 230. The two 8-byte fields at 252 and 260 are the only rows here with false in the fifth place.
// Three remarks of 6 bytes each close the record: 284 + 6 = 290.
const std::vector<SpecField> kInstrInfoStructSpec = {
    {"m_SecurityName", 0, 't', 32, true, false},     {"m_ISINCode", 32, 't', 12, true, false},
    {"m_ExchSymbol", 44, 't', 12, true, false},      {"m_Series", 56, 't', 2, true, false},
    {"m_ExchToken", 58, 'l', 4, true, false},        {"m_FaceValue", 62, 'l', 4, true, false},
    {"m_TickSize", 66, 'l', 4, true, false},         {"m_LotSize", 70, 'l', 4, true, false},
    {"m_PriceFilterHigh", 74, 'l', 4, true, false},  {"m_PriceFilterLow", 78, 'l', 4, true, false},
    {"m_BCStartDate", 82, 'l', 4, true, false},      {"m_BCEndDate", 86, 'l', 4, true, false},
    {"m_ExDate", 90, 'l', 4, true, false},           {"m_NDStartDate", 94, 'l', 4, true, false},
    {"m_NDEndDate", 98, 'l', 4, true, false},        {"m_Purpose", 102, 't', 128, true, false},
    {"m_Recdate", 230, 'l', 4, true, false},         {"m_ExchInsStat", 234, 't', 2, true, false},
    {"m_IssuedQty", 236, 'l', 4, true, false},       {"m_CeilingQty", 240, 'l', 4, true, false},
    {"m_ListDate", 244, 'l', 4, true, false},        {"m_ForeignPct", 248, 'l', 4, true, false},
    {"m_ForeignHolding", 252, 'q', 8, false, false}, {"m_ParValue", 260, 'q', 8, false, false},
    {"m_IssuedPrice", 268, 'l', 4, true, false},     {"m_InsRemark1", 272, 't', 6, true, false},
    {"m_InsRemark2", 278, 't', 6, true, false},      {"m_InsRemark3", 284, 't', 6, true, false},
};
// Five periods share one pattern of 24 bytes: high, low and number of trades with 4 bytes each, a
// turnover of 8, a volume of 4. They start at 0, 24, 48, 72 and 96, and 5 * 24 = 120 is the size.
// Within each period the turnover is at +12 and the volume at +20, for example 36 and 44 in the
// second. A change to one period has to be made in all five to keep the pattern.
const std::vector<SpecField> kInstStatStructSpec = {
    {"m_WToDHPrice", 0, 'l', 4, true, false},      {"m_WToDLPrice", 4, 'l', 4, true, false},
    {"m_WToDNoTrds", 8, 'l', 4, true, false},      {"m_WToDTurnover", 12, 'q', 8, false, false},
    {"m_WToDVolume", 20, 'l', 4, true, false},     {"m_MToDHPrice", 24, 'l', 4, true, false},
    {"m_MToDLPrice", 28, 'l', 4, true, false},     {"m_MToDNoTrds", 32, 'l', 4, true, false},
    {"m_MToDTurnover", 36, 'q', 8, false, false},  {"m_MToDVolume", 44, 'l', 4, true, false},
    {"m_YToDHPrice", 48, 'l', 4, true, false},     {"m_YToDLPrice", 52, 'l', 4, true, false},
    {"m_YToDNoTrds", 56, 'l', 4, true, false},     {"m_YToDTurnover", 60, 'q', 8, false, false},
    {"m_YToDVolume", 68, 'l', 4, true, false},     {"m_twleMHPrice", 72, 'l', 4, true, false},
    {"m_twleMDdLPrice", 76, 'l', 4, true, false},  {"m_twleMNoTrds", 80, 'l', 4, true, false},
    {"m_twleMTurnover", 84, 'q', 8, false, false}, {"m_twleMVolume", 92, 'l', 4, true, false},
    {"m_allTimeHPrice", 96, 'l', 4, true, false},  {"m_allTimeDdLPrice", 100, 'l', 4, true, false},
    {"m_allTimeNoTrds", 104, 'l', 4, true, false}, {"m_allTimeTurnover", 108, 'q', 8, false, false},
    {"m_allTimeVolume", 116, 'l', 4, true, false},
};
// Quantities, order limits and most margin amounts are 8 bytes wide here, prices 4, so the widths
// cannot be guessed from the neighbouring field. The 3-byte instrument type at 20 already puts
// m_StrikePrice at 23, and the one-byte flag at 214 puts the last field at 215: 215 + 8 = 223.
const std::vector<SpecField> kContractDetailSpec = {
    {"m_ExchID", 0, 't', 4, true, false},
    {"m_UnderlyngSymbol", 4, 't', 12, true, false},
    {"m_ExpiryDate", 16, 'l', 4, true, false},
    {"m_InstrumentType", 20, 't', 3, true, false},
    {"m_StrikePrice", 23, 'l', 4, true, false},
    {"m_OptionType", 27, 't', 2, true, false},
    {"m_ExchTokenNo", 29, 'l', 4, true, false},
    {"m_TickSize", 33, 'l', 4, true, false},
    {"m_LotQty", 37, 'q', 8, true, false},
    {"m_QtyMultiplier", 45, 'q', 8, true, false},
    {"m_PriceFilterHigh", 53, 'l', 4, true, false},
    {"m_PriceFilterLow", 57, 'l', 4, true, false},
    {"m_PriceQuotationUnits", 61, 'l', 4, true, false},
    {"m_PriceQuotationMetric", 65, 't', 5, true, false},
    {"m_MaxOrderSize", 70, 'q', 8, true, false},
    {"m_MaxOrderValue", 78, 'q', 8, true, false},
    {"m_SpecialBuyMargin", 86, 'q', 8, true, false},
    {"m_SpecialSellMargin", 94, 'q', 8, true, false},
    {"m_TotalMargin", 102, 'q', 8, true, false},
    {"m_CarryFrwdMrgnPct", 110, 'l', 4, true, false},
    {"m_IntraDayMrgnPct", 114, 'l', 4, true, false},
    {"m_GrossExpMrgnPct", 118, 'l', 4, true, false},
    {"m_PriceMultiplier", 122, 'q', 8, true, false},
    {"m_PriceUnit", 130, 't', 20, true, false},
    {"m_QtyUnit", 150, 't', 20, true, false},
    {"m_DeliveryUnit", 170, 't', 20, true, false},
    {"m_TenderStartDate", 190, 'l', 4, true, false},
    {"m_TenderEndDate", 194, 'l', 4, true, false},
    {"m_AdditionalBuyMargin", 198, 'l', 4, true, false},
    {"m_AdditionalSellMargin", 202, 'l', 4, true, false},
    {"m_TenderBuyMargin", 206, 'l', 4, true, false},
    {"m_TenderSellMargin", 210, 'l', 4, true, false},
    {"m_ImSpreadBenefitFlag", 214, 'b', 1, true, false},
    {"m_CostPerTick", 215, 'q', 8, true, false},
};
// Two contracts are described side by side: both 12-byte symbols come first, at 30 and 42, then
// both 21-byte display symbols, at 54 and 75. The pairs are not interleaved, so the second
// contract's fields are not one block. The status byte at 111 ends the record at 112.
const std::vector<SpecField> kSpreadContractSpec = {
    {"m_Product", 0, 'c', 2, true, false},
    {"m_UniqueSymbol", 2, 't', 12, true, false},
    {"m_ExchangeID", 14, 'c', 4, true, false},
    {"m_UnderLyingCode", 18, 't', 12, true, false},
    {"m_ContractSymbol1", 30, 't', 12, true, false},
    {"m_ContractSymbol2", 42, 't', 12, true, false},
    {"m_DisplaySymbo11", 54, 't', 21, true, false},
    {"m_DisplaySymbo12", 75, 't', 21, true, false},
    {"m_CIFCode", 96, 'c', 3, true, false},
    {"m_ReferencePrice", 99, 'l', 4, true, false},
    {"m_LowRange", 103, 'l', 4, true, false},
    {"m_HighRange", 107, 'l', 4, true, false},
    {"m_Status", 111, 'b', 1, true, false},
};
// A header of product, symbol and exchange takes 18 bytes, and then security name, ISIN, symbol
// and series follow with the widths of kInstrInfoStructSpec, each 18 bytes further on: the name at
// 18 instead of 0, m_Purpose at 120 instead of 102. After m_Purpose the two records go separate
// ways; this one ends with three 4-byte fields, 256 + 4 = 260.
const std::vector<SpecField> kSecurityInfoResponseSpec = {
    {"m_ProductType", 0, 'c', 2, true, false},     {"m_Symbol", 2, 't', 12, true, false},
    {"m_ExchangeID", 14, 't', 4, true, false},     {"m_SecurityName", 18, 't', 32, true, false},
    {"m_ISINCODE", 50, 't', 12, true, false},      {"m_ExchSymbol", 62, 't', 12, true, false},
    {"m_Series", 74, 't', 2, true, false},         {"m_ExchToken", 76, 'l', 4, true, false},
    {"m_FaceValue", 80, 'l', 4, true, false},      {"m_TickSize", 84, 'l', 4, true, false},
    {"m_LotSize", 88, 'l', 4, true, false},        {"m_PriceFilterHigh", 92, 'l', 4, true, false},
    {"m_PriceFilterLow", 96, 'l', 4, true, false}, {"m_BCStartDate", 100, 'l', 4, true, false},
    {"m_BCEndDate", 104, 'l', 4, true, false},     {"m_ExDate", 108, 'l', 4, true, false},
    {"m_NDStartDate", 112, 'l', 4, true, false},   {"m_NDEndDate", 116, 'l', 4, true, false},
    {"m_Purpose", 120, 't', 128, true, false},     {"m_LMDate", 248, 'l', 4, true, false},
    {"m_LMTime", 252, 'l', 4, true, false},        {"m_RecordDate", 256, 'l', 4, true, false},
};
// Symbol, product, m_CIFCode and exchange take 12 + 2 + 3 + 4 = 21 bytes, which sets the first
// date at 21 and the 8-byte request stamp at 25. The start and end dates follow the stamp, up to
// 37 + 4 = 41.
const std::vector<SpecField> kConvertToDeliveryQuerySpec = {
    {"m_Symbol", 0, 't', 12, true, false},       {"m_Product", 12, 'c', 2, true, false},
    {"m_CIFCode", 14, 'c', 3, true, false},      {"m_ExchangeId", 17, 'c', 4, true, false},
    {"m_TransactDate", 21, 'l', 4, true, false}, {"m_RequestStamp", 25, 'q', 8, true, false},
    {"m_StartDate", 33, 'l', 4, true, false},    {"m_EndDate", 37, 'l', 4, true, false},
};
// Not laid out like the query above although several names recur: here the product is the last
// field, at 59, and the request stamp sits at 39 instead of 25. The size is 59 + 2 = 61.
const std::vector<SpecField> kCTDRecordSpec = {
    {"m_Symbol", 0, 't', 12, true, false},       {"m_ExDestination", 12, 'c', 4, true, false},
    {"m_BuySell", 16, 'h', 1, true, false},      {"m_ConvertQty", 17, 'l', 4, true, false},
    {"m_TradeDate", 21, 'l', 4, true, false},    {"m_Status", 25, 'c', 2, true, false},
    {"m_SettlementNO", 27, 'l', 4, true, false}, {"m_Respcode", 31, 'l', 4, true, false},
    {"m_TransactDate", 35, 'l', 4, true, false}, {"m_RequestStamp", 39, 'q', 8, true, false},
    {"m_UserCode", 47, 't', 12, true, false},    {"m_Product", 59, 'c', 2, true, false},
};

// Each call ties one class to its table and to the total size, which has to equal the last row's
// offset plus its width. A field added to a table therefore needs a new size here too.
TEST(CommonMessageGolden, DownloadAndInstrumentClassesAgainstTheirWireTables) {
    // The last argument is true for four classes. Three of them have rows with false in the fifth
    // place, like m_Int64AfterDate in this one; TSecurityInfoResp is passed true with no such row,
    // so the argument cannot be worked out from the table.
    CheckClass<TDownLoadRequest>(kDownLoadRequestSpec, 13, true);
    CheckClass<TDownLoadOrderResponse>(kDownLoadOrderSpec, 263, false);
    CheckClass<TDownloadTradeResponse>(kDownloadTradeSpec, 249, false);
    CheckClass<TAlertDownloadRequest>(kAlertDownloadRequestSpec, 12, false);
    CheckClass<TAlertDownloadResponse>(kAlertDownloadHeaderSpec, 15, false);
    CheckClass<TSecurityInfoRequest>(kSecurityInfoRequestSpec, 27, false);
    CheckClass<TSPSecurityInfoRequest>(kSPSecurityInfoRequestSpec, 29, false);
    CheckClass<TSecurityInfoResp>(kSecurityInfoRespSpec, 27, true);
    CheckClass<TInstrInfoStructResp>(kInstrInfoStructSpec, 290, true);
    CheckClass<TInstStatStructResp>(kInstStatStructSpec, 120, true);
    CheckClass<TContractDetailRsp>(kContractDetailSpec, 223, false);
    CheckClass<TSpreadContractRsp>(kSpreadContractSpec, 112, false);
    CheckClass<TSecurityInfoResponse>(kSecurityInfoResponseSpec, 260, false);
    CheckClass<TConvertToDeliveryQueryQ>(kConvertToDeliveryQuerySpec, 41, false);
    CheckClass<TCTDRecord>(kCTDRecordSpec, 61, false);
}

}  // namespace
}  // namespace pelk::common
