#include "model/mall/mall_license_form.h"

#include "network/dio_utils.h"
#include "util/dialog_hooks.h"
#include "util/image_utils.h"
#include "util/language.h"
#include "util/toast.h"

#include <utility>

QString MallLicenseForm::accountLabel() const {
    return tt(type == 1 ? QStringLiteral("法人银行卡号") : QStringLiteral("公司对公账号"));
}

std::optional<QString> MallLicenseForm::firstProblem() const {
    const std::pair<bool, const char *> checks[] = {
        {licenseImage.isEmpty(), "请上传营业执照图片"},
        {cardImage1.isEmpty(), "请上传身份证头像面图片"},
        {cardImage2.isEmpty(), "请上传身份证国徽面图片"},
        {bankCode.trimmed().isEmpty(), "银行卡号必须填写"},
        {bankName.trimmed().isEmpty(), "基本开户行必须填写"},
        {serviceNumber.trimmed().isEmpty(), "客服电话必须填写"},
        {simpleName.trimmed().isEmpty(), "商户简称必须填写"},
        {linkName.trimmed().isEmpty(), "联系人姓名必须填写"},
        {linkTel.trimmed().isEmpty(), "联系人手机号必须填写"},
        {linkEmail.trimmed().isEmpty(), "联系人邮箱必须填写"},
    };
    for (const auto &[failed, text] : checks)
        if (failed)
            return tt(QString::fromUtf8(text));
    return std::nullopt;
}

nlohmann::ordered_json MallLicenseForm::body(const QString &licenseKey, const QString &otherKey, const QString &card1Key,
                                             const QString &card2Key) const {
    nlohmann::ordered_json b = nlohmann::ordered_json::object();
    b["type"] = type;
    b["license_image"] = licenseKey.toStdString();
    b["other_image"] = otherKey.toStdString();
    b["card_image1"] = card1Key.toStdString();
    b["card_image2"] = card2Key.toStdString();
    b["bank_code"] = bankCode.trimmed().toStdString();
    b["bank_name"] = bankName.trimmed().toStdString();
    b["branch_name"] = "";
    b["link_name"] = linkName.trimmed().toStdString();
    b["link_tel"] = linkTel.trimmed().toStdString();
    b["link_email"] = linkEmail.trimmed().toStdString();
    b["service_number"] = serviceNumber.trimmed().toStdString();
    b["simple_name"] = simpleName.trimmed().toStdString();
    return b;
}

QCoro::Task<bool> MallLicenseForm::submit() const {
    if (const auto problem = firstProblem()) {
        Toast::show(*problem);
        co_return false;
    }
    ConfirmRequest ask;
    ask.content = tt(QStringLiteral("请确认你的资料准确无误，进行提交吗？"));
    if (!co_await DialogHooks::showConfirm(ask))
        co_return false;
    // Each document must have reached storage before the application names it.
    const QString folder = QString::fromLatin1(kFolder);
    const auto store = [&folder](const ImgData &picture) { return ImageUtils::upLoadImage(picture, folder, true); };
    const std::optional<QString> license = co_await store(licenseImage);
    if (!license || license->isEmpty()) {
        Toast::show(tt(QStringLiteral("营业执照图片上传失败！")));
        co_return false;
    }
    QString other;
    if (otherImage.isNotEmpty()) {
        const std::optional<QString> key = co_await store(otherImage);
        if (!key || key->isEmpty()) {
            Toast::show(tt(QStringLiteral("其他图片上传失败！")));
            co_return false;
        }
        other = *key;
    }
    const std::optional<QString> card1 = co_await store(cardImage1);
    if (!card1 || card1->isEmpty()) {
        Toast::show(tt(QStringLiteral("身份证头像面图片上传失败！")));
        co_return false;
    }
    const std::optional<QString> card2 = co_await store(cardImage2);
    if (!card2 || card2->isEmpty()) {
        Toast::show(tt(QStringLiteral("身份证国徽面图片上传失败！")));
        co_return false;
    }
    bool done = false;
    SuccessCallback<nlohmann::ordered_json> onSuccess = [&done](const nlohmann::ordered_json &, std::optional<qint64>) {
        done = true;
    };
    co_await DioUtils::requestNetwork<nlohmann::ordered_json>(Method::POST, QStringLiteral("sys/firm/license"),
                                                              nlohmann::ordered_json::object(),
                                                              body(*license, other, *card1, *card2), onSuccess);
    if (done)
        Toast::show(tt(QStringLiteral("资料提交成功！")));
    co_return done;
}
