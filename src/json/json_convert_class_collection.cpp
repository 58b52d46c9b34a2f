#include "json/json_convert_class_collection.h"

#include "json/json_field_table.h"

#include <QDebug>

JsonConvertClassCollection &JsonConvertClassCollection::mutableInstance() {
    static JsonConvertClassCollection registry;
    return registry;
}

const JsonConvertClassCollection &JsonConvertClassCollection::instance() { return mutableInstance(); }

bool JsonConvertClassCollection::add(const JsonRecordDesc &desc) {
    const char *typeName = desc.typeName;
    auto &entries = mutableInstance().m_entries;
    const QString name = QString::fromLatin1(typeName);
    if (entries.contains(name)) {
        qWarning("JsonConvertClassCollection: %s registered twice, the first one stays", typeName);
        return false;
    }
    if (!knownTypeNames().contains(name))
        qWarning("JsonConvertClassCollection: %s is no record type of the service", typeName);
    entries.insert(name, Entry{desc.readAny, &desc});
    return true;
}

QStringList JsonConvertClassCollection::names() const {
    QStringList out;
    for (const auto &n : knownTypeNames())
        if (m_entries.contains(n))
            out << n;
    QStringList others;
    for (auto it = m_entries.cbegin(); it != m_entries.cend(); ++it)
        if (!knownTypeNames().contains(it.key()))
            others << it.key();
    others.sort();
    return out + others;
}

// The record types of the service's answers, folder by folder (base, bill, home, mall, other,
// report), each folder's files alphabetically, envelope first within a file.
const QStringList &JsonConvertClassCollection::knownTypeNames() {
    static const QStringList names{
    QStringLiteral("AttrEntity"), QStringLiteral("AttrData"), QStringLiteral("AttrPackageEntity"),
    QStringLiteral("AttrPackageData"), QStringLiteral("AttrPackageDataAttrList"), QStringLiteral("AttrTypeEntity"),
    QStringLiteral("AttrTypeData"), QStringLiteral("BaseListEntity"), QStringLiteral("BaseListData"),
    QStringLiteral("BlockEntity"), QStringLiteral("BlockData"), QStringLiteral("CodeNameEntity"),
    QStringLiteral("CodeNameData"), QStringLiteral("CodeNameDataColorList"), QStringLiteral("CodeNameDataSizeList"),
    QStringLiteral("CodeNameDataSpecList"), QStringLiteral("CodeNameDataStockList"),
    QStringLiteral("ComboGoodsDetailEntity"), QStringLiteral("ComboGoodsDetailData"),
    QStringLiteral("CustomerAddressEntity"), QStringLiteral("CustomerAddressData"),
    QStringLiteral("CustomerApplyEntity"), QStringLiteral("CustomerApplyData"), QStringLiteral("CustomerEntity"),
    QStringLiteral("CustomerData"), QStringLiteral("CustomerDataAddr"), QStringLiteral("CustomerDataLabel"),
    QStringLiteral("CustomerLabelEntity"), QStringLiteral("CustomerLabelData"),
    QStringLiteral("CustomerLevelCountEntity"), QStringLiteral("CustomerLevelCountData"),
    QStringLiteral("DeliveryEntity"), QStringLiteral("DeliveryData"), QStringLiteral("GoodsAttrEntity"),
    QStringLiteral("GoodsAttrData"), QStringLiteral("GoodsClassEntity"), QStringLiteral("GoodsClassData"),
    QStringLiteral("GoodsComboEntity"), QStringLiteral("GoodsComboData"), QStringLiteral("GoodsInfoEntity"),
    QStringLiteral("GoodsInfoData"), QStringLiteral("GoodsInfoDataAttr"), QStringLiteral("GoodsInfoDataAttrAttrList"),
    QStringLiteral("GoodsInfoDataColor"), QStringLiteral("GoodsInfoDataPrice"), QStringLiteral("GoodsInfoDataSize"),
    QStringLiteral("GoodsInfoDataSpec"), QStringLiteral("GoodsInfoDataIniStock"), QStringLiteral("GoodsListEntity"),
    QStringLiteral("GoodsListData"), QStringLiteral("GoodsListDataAttrList"), QStringLiteral("GoodsListDataPrice"),
    QStringLiteral("GoodsListDataWhseList"), QStringLiteral("GoodsListPriceEntity"),
    QStringLiteral("GoodsListPriceData"), QStringLiteral("GoodsListPriceDataPriceList"),
    QStringLiteral("GoodsPriceEntity"), QStringLiteral("GoodsPriceData"), QStringLiteral("GoodsSkuEntity"),
    QStringLiteral("GoodsSkuData"), QStringLiteral("GoodsSkuDataColor"), QStringLiteral("GoodsSkuDataSize"),
    QStringLiteral("GoodsSkuDataSpec"), QStringLiteral("GoodsSkuDataAttr"),
    QStringLiteral("GoodsSkuDataAttrAttrList"), QStringLiteral("GoodsSkuImageEntity"),
    QStringLiteral("GoodsSkuImageData"), QStringLiteral("GoodsUseUnitEntity"), QStringLiteral("GoodsUseUnitData"),
    QStringLiteral("IdEntity"), QStringLiteral("IdData"), QStringLiteral("IdListEntity"),
    QStringLiteral("LabelGroupEntity"), QStringLiteral("LabelGroupData"), QStringLiteral("LabelGroupDataLabelList"),
    QStringLiteral("ModuleEntity"), QStringLiteral("ModuleData"), QStringLiteral("OwnerEntity"),
    QStringLiteral("OwnerData"), QStringLiteral("PointsListEntity"), QStringLiteral("PointsListData"),
    QStringLiteral("PriceLevelEntity"), QStringLiteral("PriceLevelData"), QStringLiteral("PriceListEntity"),
    QStringLiteral("PriceListData"), QStringLiteral("PriceListDataPrice"), QStringLiteral("PriceTrackEntity"),
    QStringLiteral("PriceTrackData"), QStringLiteral("RoleEntity"), QStringLiteral("RoleData"),
    QStringLiteral("ShopInitAcntEntity"), QStringLiteral("ShopInitAcntData"), QStringLiteral("ShopListEntity"),
    QStringLiteral("ShopListData"), QStringLiteral("SkuGroupEntity"), QStringLiteral("SkuGroupData"),
    QStringLiteral("SkuGroupDataSkuList"), QStringLiteral("SkuInfoEntity"), QStringLiteral("SkuInfoData"),
    QStringLiteral("SpecEntity"), QStringLiteral("SpecData"), QStringLiteral("StdGoodsClassEntity"),
    QStringLiteral("StdGoodsClassData"), QStringLiteral("StockClassTotalEntity"),
    QStringLiteral("StockClassTotalData"), QStringLiteral("SubjectAccountEntity"),
    QStringLiteral("SubjectAccountData"), QStringLiteral("SubjectEntity"), QStringLiteral("SubjectData"),
    QStringLiteral("SubjectDataLs"), QStringLiteral("SubjectInfoEntity"), QStringLiteral("SubjectInfoData"),
    QStringLiteral("SupplierEntity"), QStringLiteral("SupplierData"), QStringLiteral("TpEntity"),
    QStringLiteral("TpData"), QStringLiteral("UnitEntity"), QStringLiteral("UnitData"),
    QStringLiteral("UnitDataSpecList"), QStringLiteral("UserEntity"), QStringLiteral("UserData"),
    QStringLiteral("WhseEntity"), QStringLiteral("WhseData"), QStringLiteral("AccountDetailTotalEntity"),
    QStringLiteral("AccountDetailTotalData"), QStringLiteral("BillConfigEntity"), QStringLiteral("BillConfigData"),
    QStringLiteral("BillDetailTotalEntity"), QStringLiteral("BillDetailTotalData"),
    QStringLiteral("BillGoodsAttrListEntity"), QStringLiteral("BillGoodsAttrListData"),
    QStringLiteral("BillGoodsEntity"), QStringLiteral("BillGoodsData"), QStringLiteral("BillGoodsDataColor"),
    QStringLiteral("BillGoodsDataSize"), QStringLiteral("BillGoodsDataSpec"), QStringLiteral("BillGoodsDataStock"),
    QStringLiteral("BillGoodsDataAttr"), QStringLiteral("BillGoodsOrderEntity"), QStringLiteral("BillGoodsOrderData"),
    QStringLiteral("BillGoodsPriceEntity"), QStringLiteral("BillGoodsPriceData"),
    QStringLiteral("BillGoodsStockDetailEntity"), QStringLiteral("BillGoodsStockDetailData"),
    QStringLiteral("BillGoodsStockDetailDataDetail"), QStringLiteral("BillGoodsStockEntity"),
    QStringLiteral("BillGoodsStockData"), QStringLiteral("BillGoodsStockPriceEntity"),
    QStringLiteral("BillGoodsStockPriceData"), QStringLiteral("BillGoodsStockPriceDataBatchList"),
    QStringLiteral("BillImportEntity"), QStringLiteral("BillImportData"), QStringLiteral("BillImportDataRow"),
    QStringLiteral("BillImportDataRowDetail"), QStringLiteral("BillImportGoodsEntity"),
    QStringLiteral("BillImportGoodsData"), QStringLiteral("BillImportGoodsDataColorList"),
    QStringLiteral("BillImportGoodsDataSizeList"), QStringLiteral("BillImportGoodsDataSpecList"),
    QStringLiteral("BillInfoEntity"), QStringLiteral("BillInfoData"), QStringLiteral("BillInfoDataRows"),
    QStringLiteral("BillInfoDataRowsDetails"), QStringLiteral("BillInfoDataRowsDetailsBatchs"),
    QStringLiteral("BillInfoDataSubject"), QStringLiteral("BillInfoDataWriteOff"), QStringLiteral("BillListEntity"),
    QStringLiteral("BillListData"), QStringLiteral("BillNextEntity"), QStringLiteral("BillNextData"),
    QStringLiteral("BillRebuyEntity"), QStringLiteral("BillRebuyData"), QStringLiteral("BillRebuyDataDetails"),
    QStringLiteral("BillRebuyDataDetailsBatchs"), QStringLiteral("BillSearchEntity"),
    QStringLiteral("BillSearchData"), QStringLiteral("ExecBillEntity"), QStringLiteral("ExecBillData"),
    QStringLiteral("TpRecentGoodsEntity"), QStringLiteral("TpRecentGoodsData"), QStringLiteral("BlockSaleEntity"),
    QStringLiteral("BlockSaleData"), QStringLiteral("CustDebtEntity"), QStringLiteral("CustDebtData"),
    QStringLiteral("CustomerLostEntity"), QStringLiteral("CustomerLostData"), QStringLiteral("DesktopTotalEntity"),
    QStringLiteral("DesktopTotalData"), QStringLiteral("GoodsExpWarnEntity"), QStringLiteral("GoodsExpWarnData"),
    QStringLiteral("GoodsRankEntity"), QStringLiteral("GoodsRankData"), QStringLiteral("GoodsStockWarnEntity"),
    QStringLiteral("GoodsStockWarnData"), QStringLiteral("GoodsStockWarnDataLowerList"),
    QStringLiteral("GoodsStockWarnDataUpperList"), QStringLiteral("MessageEntity"), QStringLiteral("MessageData"),
    QStringLiteral("MoneyAccountEntity"), QStringLiteral("MoneyAccountData"), QStringLiteral("MyPerformanceEntity"),
    QStringLiteral("MyPerformanceData"), QStringLiteral("MyPerformanceDataSaleList"), QStringLiteral("NewsEntity"),
    QStringLiteral("NewsData"), QStringLiteral("OwnerSaleEntity"), QStringLiteral("OwnerSaleData"),
    QStringLiteral("SaleTrendEntity"), QStringLiteral("SaleTrendData"), QStringLiteral("StockRatioEntity"),
    QStringLiteral("StockRatioData"), QStringLiteral("CouponListEntity"), QStringLiteral("CouponListData"),
    QStringLiteral("LimitInfoEntity"), QStringLiteral("LimitInfoData"), QStringLiteral("LimitInfoDataDiscount"),
    QStringLiteral("LimitListEntity"), QStringLiteral("LimitListData"), QStringLiteral("MallAlbumEntity"),
    QStringLiteral("MallAlbumGoodsList"), QStringLiteral("MallButtonEntity"), QStringLiteral("MallButtonImageList"),
    QStringLiteral("MallCategoryEntity"), QStringLiteral("MallCategoryGoodsList"), QStringLiteral("MallCouponEntity"),
    QStringLiteral("MallCouponData"), QStringLiteral("MallDesktopEntity"), QStringLiteral("MallDesktopData"),
    QStringLiteral("MallGoodsEntity"), QStringLiteral("MallGoodsData"), QStringLiteral("MallHomeEntity"),
    QStringLiteral("MallHomeData"), QStringLiteral("MallLimitEntity"), QStringLiteral("MallLimitGoodsList"),
    QStringLiteral("MallReachEntity"), QStringLiteral("MallReachGoodsList"), QStringLiteral("MallReachReach"),
    QStringLiteral("MallSelectionEntity"), QStringLiteral("MallSelectionData"), QStringLiteral("MallSelectionDataL"),
    QStringLiteral("MallShopEntity"), QStringLiteral("MallShopData"), QStringLiteral("MallSpecialEntity"),
    QStringLiteral("MallSpecialGoodsList"), QStringLiteral("MallSwiperEntity"), QStringLiteral("MallSwiperImageList"),
    QStringLiteral("PointsInfoEntity"), QStringLiteral("PointsInfoData"), QStringLiteral("RawGoodsEntity"),
    QStringLiteral("RawGoodsData"), QStringLiteral("ReachInfoEntity"), QStringLiteral("ReachInfoData"),
    QStringLiteral("ReachInfoDataReach"), QStringLiteral("ReachListEntity"), QStringLiteral("ReachListData"),
    QStringLiteral("RechargeInfoEntity"), QStringLiteral("RechargeInfoData"),
    QStringLiteral("RechargeInfoDataRecharge"), QStringLiteral("RechargeInfoDataTpList"),
    QStringLiteral("ShareListEntity"), QStringLiteral("ShareListData"), QStringLiteral("ShelvesEntity"),
    QStringLiteral("ShelvesData"), QStringLiteral("ShelvesDataTpList"), QStringLiteral("ShelvesGoodsEntity"),
    QStringLiteral("ShelvesGoodsData"), QStringLiteral("SpecialGoodsEntity"), QStringLiteral("SpecialGoodsData"),
    QStringLiteral("SpecialGoodsDataPriceList"), QStringLiteral("SpecialInfoEntity"),
    QStringLiteral("SpecialInfoData"), QStringLiteral("SpecialListEntity"), QStringLiteral("SpecialListData"),
    QStringLiteral("TpViewInfoEntity"), QStringLiteral("TpViewInfoData"), QStringLiteral("TpViewListEntity"),
    QStringLiteral("TpViewListData"), QStringLiteral("AllHelpEntity"), QStringLiteral("AllHelpData"),
    QStringLiteral("AnalysisAddressEntity"), QStringLiteral("AnalysisAddressData"),
    QStringLiteral("BackupListEntity"), QStringLiteral("BaseFieldConfigEntity"),
    QStringLiteral("BaseFieldConfigData"), QStringLiteral("BatchPrintBillEntity"),
    QStringLiteral("BatchPrintBillData"), QStringLiteral("CloudDeviceEntity"), QStringLiteral("CloudDeviceData"),
    QStringLiteral("CloudDeviceDataRow"), QStringLiteral("DefaultGoodsEntity"), QStringLiteral("DefaultGoodsData"),
    QStringLiteral("DefaultGoodsDataGoodsClass"), QStringLiteral("DefaultGoodsDataUnit"),
    QStringLiteral("DefaultGoodsDataUnitSpecList"), QStringLiteral("FirmEntity"), QStringLiteral("FirmData"),
    QStringLiteral("FirmDataToken"), QStringLiteral("FirmDataConfig"), QStringLiteral("FirmDataMallConfig"),
    QStringLiteral("FirmInfoEntity"), QStringLiteral("FirmInfoData"), QStringLiteral("FirmLicenseEntity"),
    QStringLiteral("FirmLicenseData"), QStringLiteral("HelpEntity"), QStringLiteral("HelpData"),
    QStringLiteral("HelpDataItems"), QStringLiteral("LabelFieldEntity"), QStringLiteral("LabelFieldData"),
    QStringLiteral("LabelTemplateEntity"), QStringLiteral("LabelTemplateData"),
    QStringLiteral("LabelTemplateDataFields"), QStringLiteral("LogisticsEntity"), QStringLiteral("LogisticsData"),
    QStringLiteral("LogisticsDataList"), QStringLiteral("PrtFieldEntity"), QStringLiteral("PrtFieldData"),
    QStringLiteral("PrtFieldDataFieldList"), QStringLiteral("PrtTemplateEntity"), QStringLiteral("PrtTemplateData"),
    QStringLiteral("PrtTemplateDataRow"), QStringLiteral("PrtTemplateDataRowField"),
    QStringLiteral("TmpDataRowTotal"), QStringLiteral("ReceiptConfigEntity"),
    QStringLiteral("ReportStockDetailEntity"), QStringLiteral("ReportStockDetailData"),
    QStringLiteral("SearchCodeEntity"), QStringLiteral("SearchCodeData"), QStringLiteral("SysAdEntity"),
    QStringLiteral("SysAdData"), QStringLiteral("SysGlobalControlEntity"), QStringLiteral("SysGlobalControlData"),
    QStringLiteral("SysGoodsClassEntity"), QStringLiteral("SysGoodsClassData"), QStringLiteral("SysTradeEntity"),
    QStringLiteral("SysTradeData"), QStringLiteral("TemplateListEntity"), QStringLiteral("TemplateListData"),
    QStringLiteral("VersionEntity"), QStringLiteral("VersionData"), QStringLiteral("AcntTotalEntity"),
    QStringLiteral("AcntTotalData"), QStringLiteral("CashAccountEntity"), QStringLiteral("CashAccountData"),
    QStringLiteral("CashListEntity"), QStringLiteral("CashListData"), QStringLiteral("CashTotalEntity"),
    QStringLiteral("CashTotalData"), QStringLiteral("CustSaleHistoryEntity"), QStringLiteral("CustSaleHistoryData"),
    QStringLiteral("CustSaleInfoEntity"), QStringLiteral("CustSaleInfoData"),
    QStringLiteral("CustSaleInfoDataDetail"), QStringLiteral("CustSaleListEntity"),
    QStringLiteral("CustSaleListData"), QStringLiteral("CustSaleListDataLs"),
    QStringLiteral("CustomerBirthdayEntity"), QStringLiteral("CustomerBirthdayData"),
    QStringLiteral("CustomerTrendDetailEntity"), QStringLiteral("CustomerTrendDetailData"),
    QStringLiteral("CustomerTrendEntity"), QStringLiteral("CustomerTrendData"), QStringLiteral("DesktopWarnEntity"),
    QStringLiteral("DesktopWarnData"), QStringLiteral("ExpireGoodsEntity"), QStringLiteral("ExpireGoodsData"),
    QStringLiteral("FinanceBalanceEntity"), QStringLiteral("FinanceBalanceData"),
    QStringLiteral("FinanceDetailEntity"), QStringLiteral("FinanceDetailData"), QStringLiteral("FinanceTotalEntity"),
    QStringLiteral("FinanceTotalData"), QStringLiteral("GoodsJxcInfoEntity"), QStringLiteral("GoodsJxcInfoData"),
    QStringLiteral("GoodsJxcListEntity"), QStringLiteral("GoodsJxcListData"), QStringLiteral("GoodsPurHistoryEntity"),
    QStringLiteral("GoodsPurHistoryData"), QStringLiteral("GoodsPurInfoEntity"), QStringLiteral("GoodsPurInfoData"),
    QStringLiteral("GoodsPurInfoDataDetail"), QStringLiteral("GoodsPurListEntity"),
    QStringLiteral("GoodsPurListData"), QStringLiteral("GoodsPurListDataLs"),
    QStringLiteral("GoodsSaleHistoryEntity"), QStringLiteral("GoodsSaleHistoryData"),
    QStringLiteral("GoodsSaleInfoEntity"), QStringLiteral("GoodsSaleInfoData"),
    QStringLiteral("GoodsSaleInfoDataDetail"), QStringLiteral("GoodsSaleListEntity"),
    QStringLiteral("GoodsSaleListData"), QStringLiteral("GoodsSaleListDataL"),
    QStringLiteral("GoodsStockDetailEntity"), QStringLiteral("GoodsStockDetailData"),
    QStringLiteral("GoodsStockDistributeEntity"), QStringLiteral("GoodsStockDistributeData"),
    QStringLiteral("GoodsTotalClassEntity"), QStringLiteral("GoodsTotalClassData"),
    QStringLiteral("GoodsTpCountEntity"), QStringLiteral("GoodsTpCountData"), QStringLiteral("GoodsTpTotalEntity"),
    QStringLiteral("GoodsTpTotalData"), QStringLiteral("OrderTotalEntity"), QStringLiteral("OrderTotalData"),
    QStringLiteral("PerformanceEntity"), QStringLiteral("PerformanceData"), QStringLiteral("PerformanceInfoEntity"),
    QStringLiteral("PerformanceInfoData"), QStringLiteral("PerformanceInfoDataBillList"),
    QStringLiteral("PerformanceInfoDataGoodsList"), QStringLiteral("PerformanceInfoDataTpList"),
    QStringLiteral("PriceTrackBillEntity"), QStringLiteral("PriceTrackBillData"),
    QStringLiteral("PriceTrackBillDataSpecPrice"), QStringLiteral("PriceTrackDetailEntity"),
    QStringLiteral("PriceTrackDetailData"), QStringLiteral("PriceTrackDetailDataDetail"),
    QStringLiteral("PriceTrackListEntity"), QStringLiteral("PriceTrackListData"),
    QStringLiteral("ReportOverallTotalEntity"), QStringLiteral("ReportOverallTotalData"),
    QStringLiteral("SaleTrendDetailEntity"), QStringLiteral("SaleTrendDetailData"), QStringLiteral("SnTrackEntity"),
    QStringLiteral("SnTrackData"), QStringLiteral("StatementDetailEntity"), QStringLiteral("StatementDetailData"),
    QStringLiteral("StatementDetailDataBillList"), QStringLiteral("StatementDetailDataBillListDetail"),
    QStringLiteral("StatementExpireEntity"), QStringLiteral("StatementExpireData"),
    QStringLiteral("StatementListEntity"), QStringLiteral("StatementListData"), QStringLiteral("StockBatchExpEntity"),
    QStringLiteral("StockBatchExpData"), QStringLiteral("StockClassEntity"), QStringLiteral("StockClassData"),
    QStringLiteral("StockGoodsBatchEntity"), QStringLiteral("StockGoodsBatchData"),
    QStringLiteral("StockGoodsSnEntity"), QStringLiteral("StockHistoryEntity"), QStringLiteral("StockHistoryData"),
    QStringLiteral("StockInfoEntity"), QStringLiteral("StockInfoData"), QStringLiteral("StockInfoDataWhseList"),
    QStringLiteral("StockInfoDataWhseListDetail"), QStringLiteral("StockInfoDataWhseListDetailBatchList"),
    QStringLiteral("StockInfoDataWhseListDetailSnList"), QStringLiteral("StockSpecData"),
    QStringLiteral("StockListEntity"), QStringLiteral("StockListData"), QStringLiteral("StockListDataSpecList"),
    QStringLiteral("StockListDataWhseList"), QStringLiteral("StockTrendEntity"), QStringLiteral("StockTrendData"),
    QStringLiteral("StockTrendDataOrderList"), QStringLiteral("StockWarnListEntity"),
    QStringLiteral("StockWarnListData"), QStringLiteral("TpAcntBillEntity"), QStringLiteral("TpAcntBillData"),
    };
    return names;
}
