#include "entity/home/search_code_entity.h"

#include "json/json_record.h"

JSON_RECORD(SearchCodeData,
    F("firm_id", firmId),
    F("id", id),
    F("set_password", setPassword).unset(),
    F("sys", sys).unset());

JSON_ENVELOPE(SearchCodeEntity);

SignInMode signInModeFor(const std::optional<SearchCodeData> &answer, bool publishing) {
    if (publishing)
        return {3, QStringLiteral("登录")};
    if (!answer)
        return {0, QStringLiteral("注册 / 登录")};
    if (!answer->id)
        return {1, QStringLiteral("注册新用户")};
    if (answer->setPassword.value_or(false))
        return {3, QStringLiteral("登录")};
    return {2, QStringLiteral("获取验证码登录")};
}
