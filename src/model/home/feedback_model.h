#pragma once
// Feedback to the service: the written opinion, an optional picture and a contact.
#include "util/img_data.h"

#include <QCoroTask>
#include <QString>

class FeedbackModel {
public:
    static constexpr int maxContent = 300;
    static constexpr int maxContact = 100;
    static inline const QString folder = QStringLiteral("sys/feedback");

    // Refuses an empty content with a toast (nothing stored or sent); stores the picture
    // under "sys/feedback/<firm>/<uuid>.<ext>" and waits for it; then POST
    // "other/config/feedback". True when the service took it. A picture that could not be
    // stored stops the submission, so no feedback goes out without the picture it was given.
    static QCoro::Task<bool> submit(QString content, ImgData picture, QString contact);
};
