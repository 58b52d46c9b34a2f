#include "model/login/login_model.h"
#include "json/json_value.h"

#include "model/config/firm.h"
#include "network/dio_utils.h"
#include "network/intercept.h"
#include "util/device_utils.h"
#include "util/dialog_hooks.h"
#include "util/env.h"
#include "util/language.h"
#include "util/pub_function.h"
#include "util/server_area.h"
#include "util/sp_util.h"
#include "util/sys_email.h"
#include "util/toast.h"

#include <QDateTime>
#include <QRegularExpression>
#include <QTimeZone>
#include <QTimer>

using Json = nlohmann::ordered_json;

namespace {

const QString kAccountList = QStringLiteral("accountList");
const QString kRemember = QStringLiteral("rememberState");
constexpr int kMaxAccounts = 3;

std::string s(const QString &text) { return text.toStdString(); }

QString deviceKind() { return ENV::isDesktop ? QStringLiteral("DESKTOP") : QStringLiteral("APP"); }
std::string language() { return s(Language::currLan().code); }
QString deviceValue(const char *key) { return DeviceUtils::deviceMap().value(QString::fromLatin1(key)).toString(); }

QString appVersion() { return ENV::packageInfo ? ENV::packageInfo->version : QString(); }

// A session needs the access token as a text: absent, null, empty or any other kind of value
// (a list would read as the text "[...]") is no session.
bool hasUsableToken(const Json &answer) {
    const auto data = answer.find("data");
    if (data == answer.end() || !data->is_object())
        return false;
    const auto token = data->find("token");
    if (token == data->end() || !token->is_object())
        return false;
    const auto access = token->find("token");
    return access != token->end() && access->is_string() && !access->get_ref<const std::string &>().empty();
}

// The answer of a sign-in request put into the answer record.
QCoro::Task<void> signInRequest(QString path, Json body, LoginAnswer &answer) {
    SuccessCallback<Json> ok = [&answer](const Json &raw, std::optional<qint64> code) {
        const std::optional<FirmEntity> entity = hasUsableToken(raw) ? recordFromJson<FirmEntity>(raw) : std::nullopt;
        if (!entity || !entity->data) {
            qInfo("sign-in answer %lld without a usable firm and token: refused", static_cast<long long>(code.value_or(0)));
            answer.retCode = ExceptionHandle::parseError;
            answer.msg = tt(QStringLiteral("登录失败：服务器没有返回有效的登录凭证，请稍后重试"));
            return;
        }
        answer.data = *entity->data;
        answer.retCode = code;
    };
    ErrorCallback<Json> err = [&answer](std::optional<qint64> code, std::optional<QString> msg, const std::optional<Json> &) {
        answer.retCode = code;
        answer.msg = msg.value_or(QString());
    };
    co_await DioUtils::requestNetwork<Json>(Method::POST, path, std::nullopt, std::move(body), ok, err);
    Toast::dismissAll();
}

Json deviceJson() {
    Json out = Json::object();
    const QVariantMap &m = DeviceUtils::deviceMap();
    for (auto it = m.cbegin(); it != m.cend(); ++it) {
        if (it.value().typeId() == QMetaType::Bool)
            out[s(it.key())] = it.value().toBool();
        else
            out[s(it.key())] = s(it.value().toString());
    }
    return out;
}

void showTips(const QString &text) {
    TipsRequest tips;
    tips.content = text;
    tips.dismissible = false;
    if (DialogHooks::showTips)
        DialogHooks::showTips(tips); // shown; the sign-in goes on without waiting for it
}

QList<Json> storedAccounts() { return SpUtil::getObjectList(kAccountList).value_or(QList<Json>()); }

QString codeOf(const Json &entry) { return jsonString(entry, "code"); }

// Puts the account first, keeps at most three and drops the passwords of the codes that fell off.
void rememberAccount(const QString &code) {
    QList<Json> list = storedAccounts();
    list.removeIf([&code](const Json &e) { return codeOf(e) == code; });
    list.prepend(Json{{"code", s(code)}});
    while (list.size() > kMaxAccounts) {
        LoginModel::forgetPassword(codeOf(list.last()));
        list.removeLast();
    }
    SpUtil::putObjectList(kAccountList, list);
}

} // namespace

// ---- accounts and secrets ----

bool LoginModel::matchedTel(const QString &text) {
    static const QRegularExpression re(
        QStringLiteral("^((13[0-9])|(14[0-9])|(15[0-9])|(16[0-9])|(17[0-9])|(18[0-9])|(19[0-9]))\\d{8}$"));
    return re.match(text).hasMatch();
}

bool LoginModel::matchedEmail(const QString &text) {
    static const QRegularExpression re(
        QStringLiteral("^[A-Za-z0-9_.\\-]+@[A-Za-z0-9\\-]+(\\.[A-Za-z0-9\\-]+)*\\.[A-Za-z0-9]{2,6}$"));
    return re.match(text).hasMatch();
}

bool LoginModel::matchedPassword(const QString &password) {
    // Searched, not anchored: a digit, a letter and at least six characters anywhere.
    static const QRegularExpression re(QStringLiteral("(?=.*[0-9])(?=.*[a-zA-Z]).{6,20}"));
    return re.match(password).hasMatch();
}

QStringList LoginModel::accountCodes() {
    QStringList out;
    for (const Json &e : storedAccounts())
        if (const QString c = codeOf(e); !c.isEmpty())
            out << c;
    return out;
}

QString LoginModel::rememberedPasswordKey(const QString &code) { return QStringLiteral("password/") + code; }

std::optional<QString> LoginModel::rememberedPassword(const QString &code) {
    if (code.isEmpty())
        return std::nullopt;
    auto pw = SpUtil::getString(rememberedPasswordKey(code));
    if (pw && pw->isEmpty())
        return std::nullopt;
    return pw;
}

void LoginModel::setRememberedPassword(const QString &code, const QString &password) {
    if (code.isEmpty())
        return;
    if (password.isEmpty())
        forgetPassword(code);
    else
        SpUtil::putString(rememberedPasswordKey(code), password);
}

void LoginModel::forgetPassword(const QString &code) {
    if (!code.isEmpty() && SpUtil::haveKey(rememberedPasswordKey(code)).value_or(false))
        SpUtil::remove(rememberedPasswordKey(code));
}

void LoginModel::moveLegacySecrets() {
    auto list = SpUtil::getObjectList(kAccountList);
    if (!list)
        return;
    bool changed = false;
    for (Json &entry : *list) {
        const QString code = codeOf(entry);
        auto it = entry.find("password");
        if (it == entry.end())
            continue;
        if (it->is_string() && !code.isEmpty() && !rememberedPassword(code))
            setRememberedPassword(code, QString::fromStdString(it->get<std::string>()));
        entry.erase("password");
        changed = true;
    }
    // The form's one remembered password belonged to the account shown first.
    const QString single = QStringLiteral("password");
    if (auto pw = SpUtil::getString(single)) {
        const QString first = list->isEmpty() ? QString() : codeOf(list->first());
        if (!first.isEmpty() && !rememberedPassword(first))
            setRememberedPassword(first, *pw);
        SpUtil::remove(single);
    }
    if (changed)
        SpUtil::putObjectList(kAccountList, *list);
}

// ---- requests ----

QCoro::Task<std::optional<SearchCodeData>> LoginModel::searchCode(QString code) {
    std::optional<SearchCodeData> result;
    SuccessCallback<SearchCodeEntity> ok = [&result](const SearchCodeEntity &e, std::optional<qint64>) {
        result = e.data ? *e.data : SearchCodeData{};
    };
    const Json query = {{"code", s(code)}};
    co_await DioUtils::requestNetwork<SearchCodeEntity>(Method::GET, QStringLiteral("sys/login/search_code"), query,
                                                        std::nullopt, ok);
    co_return result;
}

QCoro::Task<LoginAnswer> LoginModel::loginApp(QString code, QString password, std::optional<QString> smsCode) {
    LoginAnswer answer;
    answer.code = code;
    answer.password = password;
    Toast::show(tt(QStringLiteral("正在登录，请稍后...")), 5000);
    Json body = Json::object();
    body["device"] = s(deviceKind());
    body["code"] = s(encryptStr(code));
    body["device_id"] = s(deviceValue("deviceId"));
    body["language"] = language();
    if (!password.isEmpty())
        body["password"] = s(encryptStr(password));
    else if (smsCode)
        body["sms_code"] = s(*smsCode);
    co_await signInRequest(QStringLiteral("sys/login/app"), std::move(body), answer);
    co_return answer;
}

QCoro::Task<LoginAnswer> LoginModel::registerApp(QString code, QString password, QString name, qint64 tradeId) {
    LoginAnswer answer;
    answer.code = code;
    answer.name = name;
    answer.password = password;
    Toast::show(tt(QStringLiteral("正在创建帐套，请稍后...")), 10000);
    const int offsetMinutes = QDateTime::currentDateTime().offsetFromUtc() / 60;
    Json body = Json::object();
    body["code"] = s(encryptStr(code));
    body["password"] = s(encryptStr(password));
    body["name"] = s(name);
    body["trade_id"] = tradeId;
    body["device"] = s(deviceKind());
    body["device_id"] = s(deviceValue("deviceId"));
    body["os_ver"] = s(deviceValue("osVer"));
    body["manufacturer"] = s(deviceValue("manufacturer"));
    body["version"] = s(appVersion());
    body["set_pass"] = true;
    body["language"] = language();
    body["utc"] = double(offsetMinutes) / 60.0;
    co_await signInRequest(QStringLiteral("sys/register/firm"), std::move(body), answer);
    co_return answer;
}

QCoro::Task<LoginAnswer> LoginModel::loginDemo(qint64 tradeId) {
    Toast::show(tt(QStringLiteral("正在登录，请稍后...")));
    LoginAnswer answer;
    Json body = Json::object();
    body["trade_id"] = tradeId;
    body["device"] = s(deviceKind());
    body["language"] = language();
    co_await signInRequest(QStringLiteral("sys/login/demo"), std::move(body), answer);
    co_return answer;
}

QCoro::Task<bool> LoginModel::LoginProcess(LoginAnswer answer) {
    if (!answer.retCode) {
        showTips(tt(QStringLiteral("网络异常或服务器访问失败！")));
        co_return false;
    }
    if (*answer.retCode < 0) {
        showTips(Language::trans(answer.msg));
        co_return false;
    }
    Toast::show(tt(QStringLiteral("正在进入系统...")), 20000);
    const FirmData record = answer.data ? *answer.data : FirmData{};
    Firm::signIn(record);
    if (answer.code) {
        const QString code = record.code.value_or(*answer.code);
        rememberAccount(code);
        // A password is kept only when the user asked for it, and only for its own account.
        const bool remember = !ENV::isDesktop || SpUtil::getBool(kRemember);
        if (!ENV::isDesktop)
            SpUtil::putBool(kRemember, true);
        if (remember && answer.password && !answer.password->isEmpty())
            setRememberedPassword(code, *answer.password);
        else if (!remember)
            forgetPassword(code);
        SpUtil::putObject(QStringLiteral("device"), deviceJson());
    }
    const FirmDataToken token = record.token.value_or(FirmDataToken{});
    SpUtil::putString(QStringLiteral("accessToken"), token.token.value_or(QString()));
    SpUtil::putString(QStringLiteral("refreshToken"), token.refreshToken.value_or(QString()));
    const quint64 session = Firm::generation();
    co_await Firm::initConfigData();
    // A session that ended while it loaded (a refused token refresh) opens no main form.
    co_return *answer.retCode == 1 && session == Firm::generation();
}

std::chrono::milliseconds LoginModel::lockDuration(const QString &code) {
    return matchedTel(code) ? std::chrono::seconds(60) : std::chrono::seconds(120);
}

QCoro::Task<bool> LoginModel::sendVerifyCode(QString code, QString type) {
    bool sent = false;
    QString path;
    Json query = Json::object();
    if (matchedTel(code)) {
        path = QStringLiteral("sys/login/sms_code");
        query["tel"] = s(code);
    } else if (matchedEmail(code)) {
        if (!co_await SysEmail::verifyEmail(code))
            co_return false;
        path = QStringLiteral("sys/login/email_code");
        query["email"] = s(code);
    } else {
        co_return false;
    }
    query["type"] = s(type);
    query["language"] = language();
    SuccessCallback<Json> ok = [&sent](const Json &, std::optional<qint64>) {
        sent = true;
        codeLocked = true;
    };
    co_await DioUtils::requestNetwork<Json>(Method::GET, path, query, std::nullopt, ok);
    const auto release = [] { codeLocked = false; };
    if (lockTimer)
        lockTimer(lockDuration(code), release);
    else
        QTimer::singleShot(lockDuration(code), release);
    co_return sent;
}

QCoro::Task<std::optional<qint64>> LoginModel::verifySmsCode(QString code, QString smsCode, QString type) {
    if (!matchedTel(code) && !matchedEmail(code)) {
        showTips(tt(QStringLiteral("注册账号格式不正确，请输入有效的手机号或邮箱地址")));
        co_return std::nullopt;
    }
    if (smsCode.size() != 4) {
        showTips(tt(QStringLiteral("验证码输入不正确")));
        co_return std::nullopt;
    }
    std::optional<qint64> result;
    SuccessCallback<Json> ok = [&result](const Json &, std::optional<qint64> c) { result = c; };
    ErrorCallback<Json> err = [&result](std::optional<qint64> c, std::optional<QString>, const std::optional<Json> &) {
        result = c;
    };
    Json query = Json::object();
    query["user_code"] = s(code);
    query["sms_code"] = s(smsCode);
    query["sms_type"] = s(type);
    query["language"] = language();
    co_await DioUtils::requestNetwork<Json>(Method::GET, QStringLiteral("sys/login/verify_sms_code"), query, std::nullopt,
                                            ok, err);
    co_return result;
}

QCoro::Task<bool> LoginModel::resetPassword(QString code, QString password) {
    Json info = Json::object();
    info["code"] = s(code);
    info["password"] = s(password);
    Json body = Json::object();
    body["info"] = s(encryptStr(QString::fromStdString(info.dump())));
    body["language"] = language();
    bool changed = false;
    SuccessCallback<Json> ok = [&changed](const Json &, std::optional<qint64>) { changed = true; };
    ErrorCallback<Json> err = [](std::optional<qint64>, std::optional<QString> msg, const std::optional<Json> &) {
        Toast::show(msg, 5000);
    };
    co_await DioUtils::requestNetwork<Json>(Method::POST, QStringLiteral("sys/login/reset_password"), std::nullopt,
                                            std::move(body), ok, err);
    co_return changed;
}

QCoro::Task<void> LoginModel::setAvailableZone(QString code) {
    const QString root = ServerArea::currArea().apiUrl;
    if (code.isEmpty()) {
        DioUtils::setBaseUrl(root + QLatin1String(ServerArea::zoneFolder) + QLatin1String(ServerArea::versionFolder));
        co_return;
    }
    std::optional<QString> zone;
    SuccessCallback<Json> ok = [&zone](const Json &answer, std::optional<qint64>) {
        const auto it = answer.find("data");
        zone = it != answer.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
    };
    Json query = Json::object();
    query["language"] = language();
    query["code"] = s(code);
    co_await DioUtils::requestNetwork<Json>(Method::GET, QStringLiteral("sys/register/available_zone"), query,
                                            std::nullopt, ok);
    if (zone)
        DioUtils::setBaseUrl(root + *zone + QLatin1String(ServerArea::versionFolder));
}

QCoro::Task<std::optional<QString>> LoginModel::getMainCode() {
    std::optional<QString> result;
    SuccessCallback<Json> ok = [&result](const Json &answer, std::optional<qint64>) {
        const auto it = answer.find("data");
        if (it == answer.end() || it->is_null())
            result = QString();
        else if (it->is_string())
            result = QString::fromStdString(it->get<std::string>());
        else
            result = QString::fromStdString(it->dump());
    };
    co_await DioUtils::requestNetwork<Json>(Method::GET, QStringLiteral("sys/login/main_code"), Json::object(),
                                            std::nullopt, ok);
    co_return result;
}

QCoro::Task<std::optional<VersionData>> LoginModel::versionInfo() {
    std::optional<VersionData> result;
    SuccessCallback<VersionEntity> ok = [&result](const VersionEntity &e, std::optional<qint64>) {
        if (e.data)
            result = *e.data;
    };
    ErrorCallback<VersionEntity> quiet = [](std::optional<qint64>, std::optional<QString>,
                                            const std::optional<VersionEntity> &) {};
    Json query = Json::object();
    query["name"] = "Quenlo进销存";
    query["os"] = "macos";
    query["ver"] = s(appVersion());
    co_await DioUtils::requestNetwork<VersionEntity>(Method::GET, QStringLiteral("sys/login/version"), query,
                                                     std::nullopt, ok, quiet);
    co_return result;
}

QCoro::Task<bool> LoginModel::cancelRegister(QString reason) {
    Json body = Json::object();
    body["reason"] = 0;
    body["reason_tips"] = s(reason);
    bool accepted = false;
    SuccessCallback<Json> ok = [&accepted](const Json &, std::optional<qint64>) { accepted = true; };
    co_await DioUtils::requestNetwork<Json>(Method::POST, QStringLiteral("sys/register/cancel_register"), std::nullopt,
                                            std::move(body), ok);
    co_return accepted;
}

namespace {
void endSession() {
    TokenInterceptor::sessionLeft();
    SpUtil::remove(QStringLiteral("accessToken"));
    SpUtil::remove(QStringLiteral("refreshToken"));
    // The HTTP client reads the session's token first: the reset drops it.
    Firm::reset();
    DioUtils::setBaseUrl(ServerArea::currArea().baseUrl());
}
} // namespace

void LoginModel::signOut() {
    forgetPassword(Firm::data.code.value_or(QString()));
    SpUtil::putBool(kRemember, false);
    endSession();
}

void LoginModel::switchAccount() {
    endSession();
    SpUtil::putBool(kRemember, false);
}
