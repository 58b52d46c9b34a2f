#pragma once
// The service's current view of the signed-in firm and user ("sys/firm/info"); the session
// copies it into its firm record after every load.
#include "json/json_envelope.h"

struct FirmInfoData {
    std::optional<bool> admin; // required
    std::optional<QString> avatar;
    std::optional<QString> createTime;
    std::optional<qint64> firmId;
    QString firmName;
    std::optional<bool> login; // required
    QString logo;
    std::optional<bool> modifyBill;      // required
    std::optional<bool> modifySalePrice; // required
    std::optional<QString> nickName;
    std::optional<QString> openId;
    std::optional<qint64> ownerId;
    std::optional<QString> profile;
    std::optional<qint64> regType;
    std::optional<qint64> shopId;    // required
    std::optional<QString> shopName; // required
    std::optional<QString> tel;
    std::optional<qint64> tradeId;
    std::optional<QString> tradeName;
    QString userName;
    std::optional<bool> viewCostPrice; // required
    std::optional<bool> viewOtherBill; // required
    bool pushMsg = false;
    QString attrList;
    QString tpLabelList;
    QString splLabelList;
    QString whseList;
    QString shopList;
    std::optional<bool> deleteBill;     // required
    std::optional<bool> receiptBill;    // required
    std::optional<bool> placeBill;      // required
    std::optional<bool> modifyTemplate; // required
    std::optional<bool> modifyGoods;    // required
    std::optional<bool> modifyTp;       // required
    bool excelImport = true;
    bool excelExport = true;
    QString smtpHost;
    qint64 smtpPort = 465;
    QString smtpPassword;
    QString email;
    QString language = QStringLiteral("zh_CN");
};
JSON_RECORD_DECL(FirmInfoData);

using FirmInfoEntity = JsonEnvelope<FirmInfoData, JsonUnset::Data>;
JSON_RECORD_DECL(FirmInfoEntity);

// The firm's application for online payments ("sys/firm/license"); no "state" means none exists.
struct FirmLicenseData {
    std::optional<QString> bankCode;
    std::optional<QString> bankName;
    std::optional<QString> branchName;
    std::optional<QString> cardImage1;
    std::optional<QString> cardImage2;
    std::optional<qint64> firmId;
    std::optional<QString> licenseImage;
    std::optional<QString> otherImage;
    std::optional<QString> linkEmail;
    std::optional<QString> linkName;
    std::optional<QString> linkTel;
    std::optional<QString> serviceNumber;
    std::optional<QString> simpleName;
    std::optional<qint64> type;
    std::optional<qint64> state;
};
JSON_RECORD_DECL(FirmLicenseData);

using FirmLicenseEntity = JsonEnvelope<FirmLicenseData>;
JSON_RECORD_DECL(FirmLicenseEntity);
