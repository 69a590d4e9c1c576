#pragma once
// Records of the fund and IPO answers that FundOrders and FundBooks publish for the main program.
// Strings are platform BSTRs owned by the sender for the length of the call. Header-only, no Qt.

#include <cstdint>

namespace pelk::records {

// "MFCKREQ", "IPMFORMQ", "IPOORDENQ": a fund order, a fund book cancellation or an IPO
// application, fund and IPO windows -> FundOrders. The 508-byte record of 25 integers and 102
// string references (null reads as empty); the comments give the offsets of the 32-bit form.
struct FundOrderEntryRec {
    int32_t Exchange;               // 0
    int32_t DeliveryMode;           // 4
    int32_t TxnType;                // 8
    int32_t DividendOrBidType;      // 12
    int32_t PaymentMode;            // 16
    int32_t ClientAppType;          // 20
    int32_t InstrumentDate;         // 24
    int32_t ApplicantDOB;           // 28
    int32_t ApplicantPin;           // 32
    int32_t HoldingType;            // 36
    int32_t CashInstrType;          // 40
    int32_t TransactDate;           // 44
    int32_t TransactTime;           // 48
    int32_t NomineeDOB;             // 52
    int32_t NomineePin;             // 56
    int32_t GuardianDOB;            // 60
    int32_t GuardianPin;            // 64
    int32_t PlanFrequency;          // 68
    int32_t PlanInvestmentDate;     // 72
    int32_t PlanStartDate;          // 76
    int32_t PlanEndDate;            // 80
    int32_t PlanCheques;            // 84
    int32_t Int88;                  // 88
    int32_t BidCount;               // 92
    int32_t PlanPayMode;            // 96
    char16_t* Series;               // 100
    char16_t* DescriptionFlag;      // 104
    char16_t* ClientId;             // 108
    char16_t* ClientName;           // 112
    char16_t* Nationality;          // 116
    char16_t* UniqueSymbol;         // 120
    char16_t* AppNoPrefix;          // 124
    char16_t* AppNo;                // 128
    char16_t* SwitchToSymbol;       // 132
    char16_t* SchemeName;           // 136
    char16_t* ExtraText;            // 140
    char16_t* SwitchToSchemeName;   // 144
    char16_t* Units;                // 148
    char16_t* Amount;               // 152
    char16_t* Folio;                // 156
    char16_t* BidderType;           // 160
    char16_t* BidQuantities;        // 164
    char16_t* BidPrices;            // 168
    char16_t* TaxStatus;            // 172
    char16_t* Pan;                  // 176
    char16_t* NomineeFlag;          // 180
    char16_t* Category;             // 184
    char16_t* MapInId;              // 188
    char16_t* Phone;                // 192
    char16_t* TransferBankId;       // 196
    char16_t* TransferBankAccount;  // 200
    char16_t* InvestorBankAccount;  // 204
    char16_t* PaymentAmount;        // 208
    char16_t* BankTransactionId;    // 212
    char16_t* BankUniqueTxnNo;      // 216
    char16_t* PayeeId;              // 220
    char16_t* DraweeBank;           // 224
    char16_t* DraweeBranch;         // 228
    char16_t* ChequeNo;             // 232
    char16_t* ChequeAmount;         // 236
    char16_t* FirstName;            // 240
    char16_t* MiddleName;           // 244
    char16_t* LastName;             // 248
    char16_t* ContactNo;            // 252
    char16_t* AddressHomeFlag;      // 256
    char16_t* Email;                // 260
    char16_t* Address1;             // 264
    char16_t* Address2;             // 268
    char16_t* Address3;             // 272
    char16_t* City;                 // 276
    char16_t* State;                // 280
    char16_t* Country;              // 284
    char16_t* FatherName;           // 288
    char16_t* Occupation;           // 292
    char16_t* OfficePhone;          // 296
    char16_t* ResidencePhone;       // 300
    char16_t* Text304;              // 304
    char16_t* GuardianFlag;         // 308
    char16_t* FundBankName;         // 312
    char16_t* FundBankBranch;       // 316
    char16_t* FundBankId;           // 320
    char16_t* FundBankCity;         // 324
    char16_t* FundBankAddress;      // 328
    char16_t* FundAccountType;      // 332
    char16_t* FundAccountNo;        // 336
    char16_t* BankCodeType;         // 340
    char16_t* DpId;                 // 344
    char16_t* DpAccountNo;          // 348
    char16_t* DpName;               // 352
    char16_t* Depository;           // 356
    char16_t* Applicant2Name;       // 360
    char16_t* Applicant2Pan;        // 364
    char16_t* Applicant2Circle;     // 368
    char16_t* Applicant3Name;       // 372
    char16_t* Applicant3Pan;        // 376
    char16_t* Applicant3Circle;     // 380
    char16_t* Applicant1Circle;     // 384
    char16_t* Salutation1;          // 388
    char16_t* Salutation2;          // 392
    char16_t* Salutation3;          // 396
    char16_t* NomineeName;          // 400
    char16_t* NomineeAddress1;      // 404
    char16_t* NomineeAddress2;      // 408
    char16_t* NomineeAddress3;      // 412
    char16_t* NomineeCity;          // 416
    char16_t* NomineePan;           // 420
    char16_t* NomineeSalutation;    // 424
    char16_t* NomineeMinorFlag;     // 428
    char16_t* GuardianName;         // 432
    char16_t* GuardianAddress1;     // 436
    char16_t* GuardianAddress2;     // 440
    char16_t* GuardianAddress3;     // 444
    char16_t* GuardianCity;         // 448
    char16_t* GuardianPan;          // 452
    char16_t* GuardianSalutation;   // 456
    char16_t* Text460;              // 460
    char16_t* Text464;              // 464
    char16_t* Text468;              // 468
    char16_t* Text472;              // 472
    char16_t* Text476;              // 476
    char16_t* Text480;              // 480
    char16_t* FirstChequeNo;        // 484
    char16_t* LastChequeNo;         // 488
    char16_t* SwitchToFolio;        // 492
    char16_t* PartPaymentFlag;      // 496
    char16_t* PartPaymentAmount;    // 500
    char16_t* AllUnitsFlag;         // 504
};
static_assert(sizeof(FundOrderEntryRec) == 920);
using FundOrderRec = FundOrderEntryRec;
using MFOrderRec = FundOrderEntryRec;
using IpoOrderRec = FundOrderEntryRec;
using IPOOrderRec = FundOrderEntryRec;

// "DTLQRYRQ": the investor detail query, fund and IPO windows -> FundOrders.
struct InvestorDetailQueryRec {
    char16_t* ClientId;   // at most 12 characters
    char16_t* UserCode;   // at most 12 characters
    char16_t* DpNo;       // the DP number after which to continue; " " at first
    char16_t* BankId;     // the bank id after which to continue; " " at first
    char16_t* QueryKind;  // "MF" or "IPO"
};
static_assert(sizeof(InvestorDetailQueryRec) == 40);

// "UIDTLQRYRP" (fund side) and "UIIPODTYRP" (IPO side): investor details, FundOrders -> windows.
struct InvestorDetailRec {
    int32_t Int0;
    char16_t* Text4;
    char16_t* Text8;
    char16_t* Text12;
    char16_t* Text16;
    char16_t* Text20;
    char16_t* Text24;
    char16_t* Text28;
    char16_t* Text32;
    char16_t* Text36;
    char16_t* Text40;
    char16_t* Text44;
    char16_t* Text48;
    char16_t* Text52;
    char16_t* Text56;
    char16_t* Text60;
    char16_t* Text64;
    char16_t* Text68;
    char16_t* Text72;
    char16_t* Text76;
    char16_t* Text80;
    char16_t* Text84;
    char16_t* Text88;
    char16_t* Text92;
    char16_t* Text96;
};
static_assert(sizeof(InvestorDetailRec) == 200);
using InvestorInfoRec = InvestorDetailRec;
using IpoInvestorReplyRec = InvestorDetailRec;

// "UINONMINIP": nominee and guardian details, FundOrders -> fund order window.
struct InvestorNomineeRec {
    int32_t Int0;
    int32_t Int4;
    char16_t* Text8;
    char16_t* Text12;
    char16_t* Text16;
    char16_t* Text20;
    char16_t* Text24;
    char16_t* Text28;
    char16_t* Text32;
    char16_t* Text36;
    char16_t* Text40;
    char16_t* Text44;
    char16_t* Text48;
    char16_t* Text52;
    char16_t* Text56;
    char16_t* Text60;
    char16_t* Text64;
    char16_t* Text68;
    char16_t* Text72;
    char16_t* Text76;
    char16_t* Text80;
    char16_t* Text84;
};
static_assert(sizeof(InvestorNomineeRec) == 168);

// "UIMFINVDTLRP", "IPOINVDTLRP": one joint holder, FundOrders -> windows.
struct InvestorJointRec {
    char16_t* JointName;
    char16_t* AppPan;
    char16_t* Sal;
};
static_assert(sizeof(InvestorJointRec) == 24);

// "UIDTLQRYDPRP", "UIIPODTLRP": depository details, FundOrders -> windows.
struct InvestorDpRec {
    char16_t* DepId;
    char16_t* DepAccNo;
    char16_t* Text8;
    char16_t* Text12;
    char16_t* DepName;
    char16_t* Text20;
    char16_t* Text24;
    char16_t* Text28;
    char16_t* Text32;
    char16_t* Text36;
    char16_t* Text40;
    char16_t* Text44;
    char16_t* Text48;
    char16_t* Text52;
    char16_t* Text56;
    char16_t* Text60;
    char16_t* Text64;
    char16_t* Text68;
};
static_assert(sizeof(InvestorDpRec) == 144);
using DepositoryInfoRec = InvestorDpRec;
using IpoDepositoryReplyRec = InvestorDpRec;

// "UIDTLQRYBNRP", "IPODTLQRYBNRP": bank details, FundOrders -> windows.
struct InvestorBankRec {
    char16_t* Bacc;
    char16_t* BaccType;
    char16_t* Text8;
    char16_t* Text12;
    char16_t* BID;
    char16_t* BName;
    char16_t* Branch;
    char16_t* Addr;
    char16_t* Text32;
    char16_t* Text36;
    char16_t* Text40;
};
static_assert(sizeof(InvestorBankRec) == 88);

// "UIRESPCODE": the response to an IPO application or modification, FundOrders -> IPO windows.
struct IpoOrderStatusRec {
    int32_t Int0;
    int32_t Int4;
    int32_t RespKind;  // 7 application; 8 modification
    int32_t Int12;
    int32_t Int16;
    char16_t* Text20;
    char16_t* Text24;
    char16_t* Text28;
    char16_t* Text32;
    char16_t* Text36;
    char16_t* Text40;
    char16_t* Text44;
    char16_t* Text48;
    char16_t* Text52;
    char16_t* Text56;
    char16_t* Text60;
    char16_t* Text64;
    char16_t* Text68;
    char16_t* Text72;
    char16_t* Text76;
    char16_t* Text80;
    char16_t* Text84;
};
static_assert(sizeof(IpoOrderStatusRec) == 160);
using IPOReplyRec = IpoOrderStatusRec;
using ResponseCodeRec = IpoOrderStatusRec;

// "UIMFRESMSG": a fund order response for the message window, FundOrders -> main program.
struct FundMessageRec {
    int32_t InstrNo;
    char16_t* OrderStatus;
    char16_t* TxnType;
    char16_t* OrderTime;
    char16_t* Text16;
    char16_t* Amount;  // number text in 1/10000
    char16_t* Units;   // number text in 1/10000
    char16_t* ExchOrderNo;
    char16_t* PelkOrderNo;
    char16_t* ClientID;
    char16_t* ErrorText;  // a single blank when none
    char16_t* Origin;
};
static_assert(sizeof(FundMessageRec) == 96);

// "UIIPORESMSG": an IPO application response for the message window, FundOrders -> main program.
struct IpoMessageRec {
    int32_t InstrNo;
    char16_t* Action;  // A; M or C
    char16_t* OrderTime;
    char16_t* Text12;
    char16_t* Amount;
    char16_t* Quantity;
    char16_t* ExchOrderNo;
    char16_t* PelkOrderNo;
    char16_t* ClientID;
    char16_t* RejectReason;  // blank when confirmed
};
static_assert(sizeof(IpoMessageRec) == 80);

// "UIPOQRYRP": one row of the fund order book, FundBooks -> fund order book.
struct FundOrderRowRec {
    int32_t TransType;
    int32_t OrderMode;
    int32_t OrderStatus;
    int32_t PaymentMode;
    int32_t OrderDt;
    int32_t Int20;
    int32_t Int24;
    int32_t OrderDate;
    char16_t* Exch;
    char16_t* Text36;
    char16_t* Text40;
    char16_t* Amt;
    char16_t* Unit;  // number text in 1/10000
    char16_t* AppType;
    char16_t* OrderID;
    char16_t* SName;
    char16_t* SSName;
    char16_t* Text68;
    char16_t* Uniq;
    char16_t* OrderTime;
    char16_t* DivOpt;
    char16_t* Text84;
    char16_t* Text88;
    char16_t* ClientID;
    char16_t* SenderUser;
    char16_t* RejectReason;
    char16_t* FAcc;
    char16_t* Text108;
    char16_t* Text112;
    char16_t* Text116;
    char16_t* Text120;
    char16_t* DeliveryMode;
    char16_t* ExchRefNo;
    char16_t* Text132;
};
static_assert(sizeof(FundOrderRowRec) == 240);

// "UIABCRYRP": one row of the IPO application book, FundBooks -> IPO order book.
struct IPOBookRowRec {
    int32_t Int0;
    int32_t Int4;
    int32_t AppStatus;
    int32_t AppPaymentMode;
    int32_t AppDate;
    int32_t AppBidPrice;  // 1/10000
    int32_t Int24;
    int32_t AppOrderDate;
    char16_t* Text32;
    char16_t* Text36;
    char16_t* Text40;
    char16_t* AppOrderVal;
    char16_t* Number48;  // number text in 1/10000
    char16_t* AppType;
    char16_t* AppOrderID;
    char16_t* Text60;
    char16_t* Text64;
    char16_t* Text68;
    char16_t* AppUniq;
    char16_t* AppTime;
    char16_t* Text80;
    char16_t* AppBidQty;   // number text in 1/10000
    char16_t* AppBidType;  // "NIB" non-institutional
    char16_t* AppClientID;
    char16_t* Text96;
    char16_t* Text100;
    char16_t* Text104;
    char16_t* AppPartPayFlag;
    char16_t* AppPartPayAmt;
    char16_t* AppTax;
    char16_t* AppAllotQty;
    char16_t* Text124;
    char16_t* AppRtgsCode;
};
static_assert(sizeof(IPOBookRowRec) == 232);

// "IPODETP": the detail of one IPO application, FundBooks -> IPO order detail and modification.
struct IPODetailRec {
    int32_t IpoPayKind;
    char16_t* ClientName;
    char16_t* PelkOrderNo;
    char16_t* OrderValue;  // number text in 1/10000
    char16_t* DPID;
    char16_t* DPAccountNo;
    char16_t* ApplicantName2;
    char16_t* ApplicantPan2;
    char16_t* ApplicantCircle2;
    char16_t* ApplicantName3;
    char16_t* ApplicantPan3;
    char16_t* ApplicantCircle3;
    char16_t* ApplicantCircle1;
    char16_t* AddressLine1;
    char16_t* AddressLine2;
    char16_t* AddressLine3;
    char16_t* ApplicantSalutation1;
    char16_t* ApplicantSalutation2;
    char16_t* ApplicantSalutation3;
    char16_t* ApplicantPan;
    char16_t* CutoffFlag;
    int32_t Int84;
};
static_assert(sizeof(IPODetailRec) == 176);

// "UIMFSYSORBRES": one systematic plan, FundBooks -> systematic order book.
struct SystematicOrderRowRec {
    int32_t BalTxn;
    int32_t Int4;
    int32_t Int8;
    int32_t Period;
    int32_t RegDt;
    int32_t StDt;
    int32_t EDt;
    int32_t LTxnDt;
    int32_t NTxnDt;
    int32_t SysStatus;  // 0 active
    char16_t* SDay;
    char16_t* Amt;  // number text in 1/10000
    char16_t* SName;
    char16_t* Text52;
    char16_t* Freq;
    char16_t* TxnNo;
    char16_t* Units;
    char16_t* Bal;
};
static_assert(sizeof(SystematicOrderRowRec) == 104);

// "UIHOLQRYP" and "UITXNHOLQRYP": one holding, FundBooks -> holding book and fund order windows.
struct HoldingRowRec {
    int32_t Nav;  // 1/10000
    int32_t NavDate;
    int32_t RecordCount;
    int32_t HoldingType;
    char16_t* SchemeName;
    char16_t* UniqueSymbol;
    char16_t* ClientId;
    char16_t* UnitsHeld;
    char16_t* BankName;
    char16_t* AccountNo;
    char16_t* MFBankAcNo;
    char16_t* AppPan1;
    char16_t* AppPan2;
    char16_t* AppPan3;
    char16_t* FirstName;
    char16_t* JointName1;
    char16_t* JointName2;
    char16_t* ROI;
    char16_t* AnnualisedROI;
    char16_t* GrandTotal;
    char16_t* ProdAccCode;
    char16_t* Cost;
    char16_t* DivOption;
};
static_assert(sizeof(HoldingRowRec) == 168);

// "UIHOLDETQRYP": one holding in detail, FundBooks -> holding details.
struct HoldingDetailRec {
    int32_t CurrentNav;  // 1/10000
    int32_t HoldingType;
    char16_t* UniqueSymbol;
    char16_t* OtherName;
    char16_t* SchemeName;
    char16_t* UnitsHeld;
    char16_t* HoldingValue;
    char16_t* ROI;
    char16_t* AnnualisedROI;
    char16_t* AppPan1;
    char16_t* AppPan2;
    char16_t* AppPan3;
    char16_t* FirstName;
    char16_t* JointName1;
    char16_t* JointName2;
    char16_t* UnitsSubscribed;
    char16_t* OtherValue1;
    char16_t* UnitsRedeemed;
    char16_t* OtherValue2;
    char16_t* DividendReceived;
};
static_assert(sizeof(HoldingDetailRec) == 152);

// "UIHOLRECP": one transaction of a holding, FundBooks -> holding details; the slots after
// Pair are sent empty.
struct HoldingTxnRec {
    int32_t Nav;  // 1/10000
    int32_t Date;
    char16_t* TxnType;
    char16_t* Units;
    char16_t* Amount;
    char16_t* Description;
    char16_t* BalanceUnits;
    char16_t* Pair;
    char16_t* Text32;
    char16_t* Text36;
    char16_t* Text40;
    char16_t* Text44;
    char16_t* Text48;
    char16_t* Text52;
    char16_t* Text56;
    char16_t* Text60;
    char16_t* Text64;
    char16_t* Text68;
    char16_t* Text72;
    char16_t* Text76;
};
static_assert(sizeof(HoldingTxnRec) == 152);

// "UIPODETQRYRP": the detail of one fund order, FundBooks -> fund order detail.
struct FundOrderDetailRec {
    int32_t ChequeIndicator;
    int32_t Int4;
    char16_t* Text8;
    char16_t* Text12;
    char16_t* Text16;
    char16_t* Text20;
    char16_t* Text24;
    char16_t* Text28;
    char16_t* Text32;
    char16_t* Text36;
    char16_t* Text40;
    char16_t* Text44;
    char16_t* Text48;
};
static_assert(sizeof(FundOrderDetailRec) == 96);

// "UIORDDETLEG": one leg of a fund order, FundBooks -> fund order detail.
struct FundOrderLegRec {
    int32_t LegStatus;
    int32_t LegNo;
    char16_t* TxnSubType;
    char16_t* Units;
    char16_t* Amount;
    char16_t* LegText;
    char16_t* RegProdCode;
};
static_assert(sizeof(FundOrderLegRec) == 48);

// "ONLINEBRSP", "IPONLINEBRSP": one online bank transfer, FundBooks -> order details.
struct OnlineBankRec {
    int32_t BankTxnStatus;
    char16_t* BankID;
    char16_t* Text8;
    char16_t* InvbkAccNo;
    char16_t* BankAmt;  // number text in 1/10000 (the fund record)
    char16_t* TranID;
    char16_t* Text24;
    char16_t* Text28;
};
static_assert(sizeof(OnlineBankRec) == 64);

// "UIPODETBQRYRP", "IPODETBQRYRP": one cheque or demand draft, FundBooks -> order details.
struct ChequeRec {
    int32_t ChequeDate;
    int32_t OutStation;  // 4 an out-station cheque
    char16_t* DrawnBank;
    char16_t* BranchName;
    char16_t* ChequeNo;
    char16_t* Text20;
};
static_assert(sizeof(ChequeRec) == 40);

// "IPODETLEGP": one bid of an IPO application, FundBooks -> IPO order detail and modification.
struct IpoBidLegRec {
    int32_t LegNo;
    int32_t BidPrice;  // 1/10000
    int32_t RejectCode;
    int32_t BidStatus;
    int32_t SubStatus;
    char16_t* BidQty;  // number text in 1/10000
    char16_t* BidRefNo;
};
static_assert(sizeof(IpoBidLegRec) == 40);

// "IPOBIDDET": one bid event of an IPO application, FundBooks -> bid history.
struct IpoBidHistoryRec {
    int32_t Price;
    int32_t Date;
    char16_t* StatusCode;
    char16_t* BidQty;
    char16_t* Remarks;
    char16_t* UserCode;
    char16_t* Time;
};
static_assert(sizeof(IpoBidHistoryRec) == 48);

// "UIMFORDHISP": one event of a fund order's history, FundBooks -> fund order history.
struct FundHistoryRowRec {
    int32_t OrderEvent;
    int32_t Date1;
    int32_t Date2;
    char16_t* HistCaption;
    char16_t* Text16;
    char16_t* PelkTimestamp;
    char16_t* ExchangeTimestamp;
    char16_t* HistAmt;
    char16_t* HistUnit;
    char16_t* Text36;
};
static_assert(sizeof(FundHistoryRowRec) == 72);

// "UIIPOQRYRQ", "MFSYSORDBK": a book, holding, detail, bid history, order history or
// systematic plan book question, fund and IPO windows -> FundBooks. Eleven integers and nine
// string references (null reads as two blanks); the comments give the offsets of the 32-bit form.
struct FundQueryRec {
    int32_t QueryKind;        // 0: index of the fund query-type table
    int32_t Unused;           // 4
    int32_t Segment;          // 8: 9 mutual funds, 7 IPO
    int32_t IpoStatus;        // 12: order (or plan) status filter
    int32_t PaymentMode;      // 16
    int32_t ClientType;       // 20
    int32_t StartDate;        // 24
    int32_t EndDate;          // 28
    int32_t ResumeDate;       // 32
    int32_t Exchange;         // 36: mutual funds only
    int32_t DeliveryMode;     // 40: mutual funds only
    char16_t* Symbol;         // 44: " " for all
    char16_t* IssueName;      // 48
    char16_t* SchemeName;     // 52: not sent
    char16_t* OrderNo;        // 56
    char16_t* ClientCode;     // 60: "ALL" for all clients
    char16_t* ResumeNo;       // 64: decimal
    char16_t* ResumeTime;     // 68: decimal 64-bit
    char16_t* ExchangeRefNo;  // 72
    char16_t* ZeroHoldFlag;   // 76: its first character
};

// "MFSYSORDCANQ": the cancellation of one systematic plan, systematic book -> FundBooks.
struct SystematicCancelRec {
    int32_t QueryKind;     // 0: 15
    char16_t* ClientCode;  // 4
    char16_t* PlanNo;      // 8
};

// "MFSYSORDDETQ": the detail of one systematic plan (no window sends it).
struct SystematicDetailQueryRec {
    int32_t PlanKind;      // 0: index of the systematic query-type table
    int32_t StartDate;     // 4
    int32_t EndDate;       // 8
    char16_t* ClientCode;  // 12
    char16_t* OrderNo;     // 16
};

}  // namespace pelk::records
