#include "model/home/feedback_model.h"

#include "model/service_call.h"
#include "network/dio_utils.h"
#include "util/image_utils.h"
#include "util/language.h"
#include "util/toast.h"

QCoro::Task<bool> FeedbackModel::submit(QString content, ImgData picture, QString contact) {
    if (content.isEmpty()) {
        Toast::show(tt(QStringLiteral("没有输入反馈内容")));
        co_return false;
    }
    const bool hasPicture = picture.isNotEmpty();
    const std::optional<QString> key = co_await ImageUtils::upLoadImage(picture, folder, true);
    if (hasPicture && (!key || key->isEmpty())) {
        Toast::show(tt(QStringLiteral("图片上传失败，请重新提交")));
        co_return false;
    }
    Json body = Json::object();
    body["content"] = content.toStdString();
    body["image"] = key.value_or(QString()).toStdString();
    body["link_info"] = contact.toStdString();
    co_return co_await servicecall::done(Method::POST, QStringLiteral("other/config/feedback"), std::nullopt, body);
}
