#include "network/base_entity.h"

namespace baseentity {

bool readCode(const Json &answer, std::optional<qint64> &code, QString *error) {
    auto it = answer.find("retCode");
    if (it == answer.end())
        it = answer.find("code");
    if (it == answer.end() || it->is_null())
        return true;
    const bool fits = it->is_number_integer() &&
                      !(it->is_number_unsigned() && it->get<quint64>() > quint64(std::numeric_limits<qint64>::max()));
    if (!fits) {
        if (error)
            *error = QStringLiteral("type '%1' is not a subtype of type 'int?'").arg(QString::fromLatin1(jsonKindName(*it)));
        return false;
    }
    code = it->get<qint64>();
    return true;
}

bool readMessage(const Json &answer, std::optional<QString> &message, QString *error) {
    auto it = answer.find("msg");
    if (it == answer.end())
        it = answer.find("message");
    if (it == answer.end() || it->is_null())
        return true;
    if (!it->is_string()) {
        if (error)
            *error = QStringLiteral("type '%1' is not a subtype of type 'String?'").arg(QString::fromLatin1(jsonKindName(*it)));
        return false;
    }
    message = jsonQString(it->get_ref<const std::string &>());
    return true;
}

} // namespace baseentity
