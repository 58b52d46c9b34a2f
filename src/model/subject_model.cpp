#include "model/subject_model.h"

#include "network/dio_utils.h"

#include <memory>

QCoro::Task<QList<SubjectDataLs>> SubjectModel::getSubjectList(QString parCode)
{
    auto list = std::make_shared<QList<SubjectDataLs>>();
    SuccessCallback<SubjectEntity> onSuccess = [list](const SubjectEntity &answer, std::optional<qint64>) {
        if (answer.data && answer.data->ls)
            *list = *answer.data->ls;
    };
    DioUtils::Json query{{"par_code", parCode.toStdString()}};
    co_await DioUtils::requestNetwork<SubjectEntity>(Method::GET, QStringLiteral("base/subject/list"), query,
                                                     std::nullopt, onSuccess);
    QList<SubjectDataLs> out = *list;
    co_return out;
}
