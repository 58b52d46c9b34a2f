#pragma once
// The merchant payment application without its screen: the form, its checks in order, the
// pictures stored under "license" (each upload awaited and checked) and the submission.
// Neither the body nor the picture keys are ever logged.
#include "util/img_data.h"

#include <QCoroTask>
#include <QString>
#include <optional>

struct MallLicenseForm {
    static constexpr const char *kFolder = "license";

    qint64 type = 0; // 0 company, 1 other
    ImgData licenseImage;
    ImgData otherImage; // optional
    ImgData cardImage1; // portrait side
    ImgData cardImage2; // emblem side
    QString bankCode;
    QString bankName;
    QString simpleName;
    QString serviceNumber;
    QString linkName;
    QString linkTel;
    QString linkEmail;

    QString accountLabel() const;
    // The toast of the first check that fails, none when the form may be sent.
    std::optional<QString> firstProblem() const;
    // The thirteen keys in the service's order, with the stored keys of the pictures.
    nlohmann::ordered_json body(const QString &licenseKey, const QString &otherKey, const QString &card1Key,
                                const QString &card2Key) const;
    // Checks, asks, stores each picture (a failed one ends here with its toast), then posts.
    // True only after the service accepted the application.
    QCoro::Task<bool> submit() const;
};
