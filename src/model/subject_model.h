#pragma once
// Server calls for money accounts and income and expense subjects.
#include "entity/base/whse_entity.h"

#include <QCoroTask>
#include <QList>
#include <QString>

class SubjectModel {
public:
    // GET "base/subject/list" with "par_code": the subjects under that parent code. An answer
    // without data or list, or a failure (the request layer's toast), gives an empty list.
    static QCoro::Task<QList<SubjectDataLs>> getSubjectList(QString parCode);
};
