#include "model/partner/cust_info_model.h"
#include "model/goods/stored_image.h"

#include "model/partner/cust_address_model.h"
#include "model/config/firm.h"
#include "model/partner/partner_record.h"
#include "model/config/tp_model.h"
#include "network/dio_utils.h"
#include "util/dialog_hooks.h"
#include "util/image_utils.h"
#include "util/language.h"
#include "util/num_util.h"
#include "util/pub_function.h"
#include "util/toast.h"

#include <cmath>

namespace {
constexpr double kMaxIniDebt = 9999999999.0;

std::optional<PriceLevelData> levelById(std::optional<qint64> id) {
    if (!id)
        return std::nullopt;
    for (const PriceLevelData &l : Firm::priceLevelList)
        if (l.id == id)
            return l;
    return std::nullopt;
}

// What the fields show of a stored record: the firm's decimals may show fewer digits than it has.
QString custInfoDiscountText(double discount) { return discount == 1.0 ? QString() : roundToDiscount(discount); }
// Without group marks: the field's filter kept only what came before the first one.
QString custInfoDebtText(const std::optional<double> &debt) {
    return debt ? TypedNumber::ungrouped(roundToTotal(*debt)) : QString();
}
} // namespace

CustInfoModel::CustInfoModel() : level(Firm::defaultPriceLevel) {}

QCoro::Task<std::optional<CustomerData>> CustInfoModel::loadCustomerInfo(qint64 id, bool *ok) {
    Json query = Json::object();
    query["id"] = id;
    query["page"] = 1;
    query["page_size"] = 1;
    QCoro::Task<std::optional<CustomerData>> load = PartnerRecord::loadById<CustomerEntity, CustomerData>(
        QStringLiteral("base/customer/list"), query, id, ok);
    co_return co_await std::move(load);
}

QCoro::Task<QStringList> CustInfoModel::copyCustomerInfo(std::optional<CustomerData> given) {
    co_return co_await PartnerRecord::takeRecord(*this, std::move(given));
}

void CustInfoModel::fillFrom(const CustomerData &r) {
    record = r;
    name = r.name;
    email = r.email;
    tel = r.tel;
    iniDebt = custInfoDebtText(r.iniDebt);
    discount = custInfoDiscountText(r.discount);
    settleDays = toIntStr(r.settleDays);
    comment = r.comment;
    birthday = r.birthday.value_or(QString());
    enabled = r.status == 1;
    image = storedImageOf(r.img.value_or(QString()));
    // A level deleted meanwhile leaves the default one for the user to change.
    if (auto l = levelById(r.levelId))
        level = l;
    ownerId = r.ownerId;
    ownerName = r.ownerName.value_or(QString());
    sys = r.sys;
}

QCoro::Task<QStringList> CustInfoModel::loadExtras(qint64 id) {
    // Totals and points are never sent, so their failure does not hold the save.
    totals = co_await TpModel::loadAccountTotal(id);
    QStringList failed;
    co_await PartnerRecord::loadLabelsOnce(id, labels, labelsLoaded);
    if (!labelsLoaded)
        failed << tt(QStringLiteral("客户标签"));
    if (!addressesLoaded) {
        bool ok = false;
        QList<CustomerAddressData> got = co_await CustAddressModel::loadAddressList(id, &ok);
        if (ok)
            addresses = got;
        addressesLoaded = ok;
    }
    if (!addressesLoaded)
        failed << tt(QStringLiteral("收货地址"));
    points = co_await TpModel::getPoints(id);
    co_return failed;
}

QCoro::Task<std::optional<QString>> CustInfoModel::checkDuplicate(std::optional<qint64> customerId, QString phone) {
    Json query = Json::object();
    query["id"] = customerId ? Json(*customerId) : Json();
    query["tel"] = phone.toStdString();
    std::optional<QString> other;
    SuccessCallback<Json> onSuccess = [&other](const Json &answer, std::optional<qint64>) {
        other = QString();
        const auto data = answer.is_object() ? answer.find("data") : answer.end();
        if (data != answer.end() && data->is_string())
            other = QString::fromStdString(data->get<std::string>());
    };
    co_await DioUtils::requestNetwork<Json>(Method::GET, QStringLiteral("base/tp/duplicate_check"), query,
                                            std::nullopt, onSuccess);
    co_return other;
}

std::optional<Json> CustInfoModel::saveBody(std::optional<qint64> customerId, const QString &imageKey) const {
    Json body = Json::object();
    body["id"] = customerId ? Json(*customerId) : Json();
    body["name"] = name.trimmed().toStdString();
    body["tel"] = tel.trimmed().toStdString();
    // A number left as it was shown goes back as stored (a discount of 0.95 shown with one
    // decimal is not saved as 1).
    const bool stored = record && record->id;
    const bool debtAsShown = stored && record->iniDebt && iniDebt == custInfoDebtText(record->iniDebt);
    // Typed in the firm's notation; the save refuses a text that is no number before this.
    body["ini_debt"] = debtAsShown ? *record->iniDebt : TypedNumber::read(iniDebt, true).value_or(0.0);
    const bool discountAsShown = stored && discount == custInfoDiscountText(record->discount);
    body["discount"] = discountAsShown      ? Json(record->discount)
                       : discount.isEmpty() ? Json(1)
                                            : Json(TypedNumber::read(discount, false).value_or(1.0));
    body["level_id"] = level && level->id ? Json(*level->id) : Json();
    body["comment"] = comment.trimmed().toStdString();
    body["birthday"] = birthday.toStdString();
    body["status"] = enabled ? 1 : 0;
    body["owner_id"] = ownerId ? Json(*ownerId) : Json();
    body["img"] = imageKey.toStdString();
    Json ids = Json::array();
    for (const CustomerLabelData &l : labels)
        ids.push_back(l.id ? Json(*l.id) : Json());
    body["label_list"] = ids;
    Json addrs = Json::array();
    for (const CustomerAddressData &a : addresses) {
        std::optional<Json> one = CustomerAddressDataToJson(a);
        if (!one)
            return std::nullopt;
        addrs.push_back(*one);
    }
    body["addr_list"] = addrs;
    body["settle_days"] = strToInt(settleDays);
    body["email"] = email.toStdString();
    return body;
}

QCoro::Task<std::optional<CustomerData>> CustInfoModel::saveCustomerInfo(std::optional<qint64> customerId) {
    if (!Firm::data.modifyTp.value_or(false)) {
        Toast::show(tt(QStringLiteral("你没有权限修改往来单位")));
        co_return std::nullopt;
    }
    const QString phone = tel.trimmed();
    if (!phone.isEmpty()) {
        const std::optional<QString> other = co_await checkDuplicate(customerId, phone);
        if (!other)
            co_return std::nullopt;
        if (!other->isEmpty()) {
            ConfirmRequest ask;
            ask.content = ttArgs(QStringLiteral("当前录入的客户电话与【%s】的电话重复，确认继续保存吗？"), {*other});
            if (!co_await DialogHooks::showConfirm(ask))
                co_return std::nullopt;
        }
    }
    const std::optional<double> debt = TypedNumber::read(iniDebt, true);
    if (!debt || !TypedNumber::readable(discount, false)) {
        Toast::show(tt(QStringLiteral("请输入正确的数值")));
        co_return std::nullopt;
    }
    if (std::fabs(*debt) > kMaxIniDebt) {
        Toast::show(tt(QStringLiteral("期初欠款金额过大，无法保存！")));
        co_return std::nullopt;
    }
    QStringList deleteList;
    UploadMap uploadMap;
    const QString key = ImageUtils::getCosData(deleteList, image, QStringLiteral("customer"), uploadMap);
    const std::optional<Json> body = saveBody(customerId, key);
    if (!body)
        co_return std::nullopt;

    std::optional<CustomerData> saved;
    bool tried = false;
    auto save = [&]() -> QCoro::Task<bool> {
        tried = true;
        bool ok = false;
        SuccessCallback<CustomerEntity> onSuccess = [&](const CustomerEntity &e, std::optional<qint64>) {
            ok = true;
            if (e.data && !e.data->isEmpty())
                saved = e.data->first();
        };
        std::optional<QString> refusal;
        ErrorCallback<CustomerEntity> onErr = [&refusal](std::optional<qint64>, std::optional<QString> message,
                                                         const std::optional<CustomerEntity> &) {
            refusal = message.value_or(QString());
        };
        co_await DioUtils::requestNetwork<CustomerEntity>(Method::POST, QStringLiteral("base/customer/list"),
                                                          std::nullopt, *body, onSuccess, onErr);
        if (refusal) {
            TipsRequest tips;
            tips.content = *refusal;
            co_await DialogHooks::showTips(tips);
        }
        co_return ok;
    };
    // The picture is stored before the record names it; the old one goes only after the save.
    const bool ok = co_await ImageUtils::storeAndSave(deleteList, uploadMap, save);
    if (!ok) {
        if (!tried)
            Toast::show(tt(QStringLiteral("图片上传失败！")));
        co_return std::nullopt;
    }
    // The record now holds the stored key; a second save must not delete or upload again.
    image.fileKey = key;
    image.path = key;
    image.source = ImgSource::net;
    image.bytes.reset();
    if (saved) {
        saved->levelName = level ? level->name : std::nullopt;
        saved->ownerName = ownerName;
        saved->labels = PartnerRecord::joinedNames(labels);
    }
    co_return saved;
}

bool CustInfoModel::showsIniDebtField() const {
    const qint64 bills = totals ? totals->billCount : 0;
    const qint64 receipts = totals ? totals->acntCount : 0;
    return bills < 1 && receipts < 1;
}

QString CustInfoModel::tradeText() const {
    const auto or0 = [](const QString &s) { return s.isEmpty() ? QStringLiteral("0") : s; };
    const AcntTotalData t = totals.value_or(AcntTotalData{});
    return ttArgs(QStringLiteral("交易%s单%s，收款%s笔%s"),
                  {or0(toIntStr(t.billCount)), or0(roundToTotal(t.billTotal)), or0(toIntStr(t.acntCount)),
                   or0(roundToTotal(t.acntTotal))});
}

QString CustInfoModel::levelName() const { return level ? level->name.value_or(QString()) : QString(); }

void CustInfoModel::resetForNext() {
    name.clear();
    tel.clear();
    iniDebt.clear();
    discount.clear();
    comment.clear();
    birthday.clear();
    addresses.clear();
    image = ImgData{};
}

QString CustInfoModel::pasteQuestion(const QString &clip, const QString &n, const QString &phone, const QString &address) {
    const QString colon = QStringLiteral("：");
    return tt(QStringLiteral("你从其他地方复制了")) + QStringLiteral("【") + clip + QStringLiteral("】\n") +
           tt(QStringLiteral("已生成了如下信息：")) + QStringLiteral("\n\n") + tt(QStringLiteral("客户名称")) + colon + n +
           QStringLiteral("\n") + tt(QStringLiteral("电话")) + colon + phone + QStringLiteral("\n") +
           tt(QStringLiteral("地址")) + colon + address + QStringLiteral("\n\n确认覆盖客户信息吗？");
}

bool CustInfoModel::addressFilled(const CustomerAddressData &address) {
    return address.address.has_value() || address.tel.has_value();
}
