#include "network/intercept.h"

#include "network/dio_utils.h"
#include "network/json_writer.h"
#include "network/session_hooks.h"
#include "util/dialog_hooks.h"
#include "util/language.h"
#include "util/sp_util.h"

#include <QCoroSignal>
#include <QPointer>

namespace {
int g_epoch = 0;
QPointer<ReloginGate> g_gate;

QString currentToken() {
    if (auto t = sessionHooks().accessToken(); t && !t->isEmpty())
        return *t;
    return SpUtil::getString(QStringLiteral("accessToken")).value_or(QString());
}

// Shows "sign in again" once and returns to the sign-in form once, however many requests
// are refused together; each of them is then dropped without a callback.
QCoro::Task<void> refusedRefresh(int epoch) {
    if (epoch != g_epoch)
        co_return; // that session has already ended
    if (g_gate) {
        co_await qCoro(g_gate.data(), &ReloginGate::opened);
        co_return;
    }
    auto *gate = new ReloginGate;
    g_gate = gate;
    TipsRequest tips;
    tips.content = tt(QStringLiteral("为保证你的数据安全，请重新登录系统"));
    co_await DialogHooks::showTips(tips);
    ++g_epoch;
    sessionHooks().backToLogin();
    g_gate = nullptr;
    Q_EMIT gate->opened();
    gate->deleteLater();
}
} // namespace

void AuthInterceptor::onRequest(RequestSpec &spec) {
    const QString sign = DioUtils::getSign(spec.query, spec.form ? std::nullopt : spec.body);
    spec.query["sign"] = sign.toStdString();
    const QString token = currentToken();
    if (!token.isEmpty())
        spec.setHeader("Authorization", "Bearer " + token.toUtf8());
}

int TokenInterceptor::sessionEpoch() { return g_epoch; }

QCoro::Task<std::optional<QString>> TokenInterceptor::getNewToken() {
    RequestSpec spec;
    spec.method = QStringLiteral("POST");
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    body["token"] = SpUtil::getString(QStringLiteral("accessToken")).value_or(QString()).toStdString();
    body["refresh_token"] = SpUtil::getString(QStringLiteral("refreshToken")).value_or(QString()).toStdString();
    const QString sign = DioUtils::getSign(spec.query, body);
    spec.query["sign"] = sign.toStdString();
    spec.body = std::move(body);
    // The base options in force now (base URL and time-outs), no Authorization.
    const BaseOptions opts = HttpTransport::baseOptions();
    spec.url = opts.baseUrl + QStringLiteral("sys/token/refresh");
    const NetOutcome out =
        co_await HttpTransport::send(HttpTransport::refreshClient(), std::move(spec), opts.connectTimeoutMs, opts.receiveTimeoutMs);
    if (out.kind != NetOutcome::Kind::answer || out.status != 200)
        co_return std::nullopt;
    const auto answer = nlohmann::ordered_json::parse(out.body.constData(), out.body.constData() + out.body.size(), nullptr, false);
    if (!answer.is_object())
        co_return std::nullopt;
    auto it = answer.find("token");
    if (it == answer.end() || !it->is_string())
        co_return std::nullopt;
    co_return QString::fromStdString(it->get<std::string>());
}

QCoro::Task<NetOutcome> TokenInterceptor::onResponse(RequestSpec spec, NetOutcome answer) {
    if (answer.kind != NetOutcome::Kind::answer || answer.status != 401)
        co_return answer;
    const std::optional<QString> token = co_await getNewToken();
    if (!token) {
        co_await refusedRefresh(spec.epoch);
        NetOutcome dropped;
        dropped.kind = NetOutcome::Kind::dropped;
        co_return dropped;
    }
    sessionHooks().setAccessToken(*token);
    SpUtil::putString(QStringLiteral("accessToken"), *token);
    spec.setHeader("Authorization", "Bearer " + token->toUtf8());
    // The same request again, with the first attempt's time stamp and signature.
    const BaseOptions opts = HttpTransport::baseOptions();
    co_return co_await HttpTransport::send(HttpTransport::refreshClient(), std::move(spec), opts.connectTimeoutMs,
                                           opts.receiveTimeoutMs);
}
