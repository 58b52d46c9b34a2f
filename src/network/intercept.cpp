#include "network/intercept.h"

#include "network/dio_utils.h"
#include "network/json_writer.h"
#include "network/session_hooks.h"
#include "util/dialog_hooks.h"
#include "util/language.h"
#include "util/sp_util.h"

#include <QTimer>
#include <QUrl>
#include <algorithm>
#include <memory>

namespace {
int g_epoch = 0;
ReloginGate *g_gate = nullptr;
// A refresh was refused: the session is over until a sign-in stores new tokens.
bool g_sessionEnded = false;
// Dropped requests are handing control back to their callers.
bool g_releasing = false;

const QString kAccessToken = QStringLiteral("accessToken");
const QString kRefreshToken = QStringLiteral("refreshToken");

QString currentToken() {
    if (auto t = sessionHooks().accessToken(); t && !t->isEmpty())
        return *t;
    return SpUtil::getString(kAccessToken).value_or(QString());
}

bool sessionOver() { return g_sessionEnded && SpUtil::getString(kRefreshToken).value_or(QString()).isEmpty(); }

NetOutcome dropped() {
    NetOutcome out;
    out.kind = NetOutcome::Kind::dropped;
    return out;
}

// Shows "sign in again" once and returns to the sign-in form once, however many requests
// are refused together; they wait at the gate meanwhile and are then dropped without a
// callback. The dead tokens go first, so nothing sent while the dialog is open carries them.
QCoro::Task<void> endSession(std::unique_ptr<ReloginGate> gate) {
    g_sessionEnded = true;
    SpUtil::remove(kAccessToken);
    SpUtil::remove(kRefreshToken);
    sessionHooks().endSession();
    TipsRequest tips;
    tips.content = tt(QStringLiteral("为保证你的数据安全，请重新登录系统"));
    co_await DialogHooks::showTips(tips);
    ++g_epoch;
    sessionHooks().backToLogin();
    g_gate = nullptr;
    gate->release();
}

// Where a request refused for good waits before it is dropped (awaited in onResponse itself,
// so that its caller resumes within the gate's release):
// - the session's end under way: at its gate;
// - the first such request of the session: at a new gate, ending the session; the gate is
//   opened when the dialog has been closed (at once, should the dialog not wait);
// - a request of a session that has already ended: at a gate of its own, opened on the next
//   turn of the event loop.
struct SessionEnd {
    int epoch;
    bool mayEnd;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> waiting) const {
        if (epoch == g_epoch && g_gate) {
            g_gate->wait().await_suspend(waiting);
        } else if (epoch == g_epoch && mayEnd) {
            auto gate = std::make_unique<ReloginGate>();
            gate->wait().await_suspend(waiting);
            g_gate = gate.get();
            endSession(std::move(gate)); // runs on by itself
        } else {
            auto *gate = new ReloginGate;
            gate->wait().await_suspend(waiting);
            QTimer::singleShot(0, [gate] {
                gate->release();
                delete gate;
            });
        }
    }
    void await_resume() const noexcept {}
};
} // namespace

void ReloginGate::release() {
    const std::vector<std::coroutine_handle<>> waiting = std::move(m_waiting);
    m_waiting.clear();
    const bool outer = g_releasing;
    g_releasing = true;
    for (std::coroutine_handle<> h : waiting)
        h.resume();
    g_releasing = outer;
}

void AuthInterceptor::onRequest(RequestSpec &spec) {
    const QString sign = DioUtils::getSign(spec.query, spec.form ? std::nullopt : spec.body);
    spec.query["sign"] = sign.toStdString();
    // The token is for the firm service only: an address elsewhere goes without it.
    spec.toApi = HttpTransport::sameOrigin(QUrl(spec.url), QUrl(HttpTransport::baseOptions().baseUrl));
    if (!spec.toApi)
        return;
    const QString token = currentToken();
    if (!token.isEmpty())
        spec.setHeader("Authorization", "Bearer " + token.toUtf8());
}

int TokenInterceptor::sessionEpoch() { return g_epoch; }

void TokenInterceptor::sessionLeft() { ++g_epoch; }

bool TokenInterceptor::dropsNewRequests() { return g_releasing; }

NetOutcome TokenInterceptor::droppedOutcome() { return dropped(); }

QCoro::Task<std::optional<QString>> TokenInterceptor::getNewToken() {
    RequestSpec spec;
    spec.method = QStringLiteral("POST");
    nlohmann::ordered_json body = nlohmann::ordered_json::object();
    body["token"] = SpUtil::getString(kAccessToken).value_or(QString()).toStdString();
    body["refresh_token"] = SpUtil::getString(kRefreshToken).value_or(QString()).toStdString();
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
    // An empty token is no token: taken, it would send every later request without one.
    auto it = answer.find("token");
    if (it == answer.end() || !it->is_string() || it->get_ref<const std::string &>().empty())
        co_return std::nullopt;
    co_return QString::fromStdString(it->get<std::string>());
}

QCoro::Task<NetOutcome> TokenInterceptor::onResponse(RequestSpec spec, NetOutcome answer) {
    // A 401 from another host says nothing of this session: it goes to the caller as it came.
    if (answer.kind != NetOutcome::Kind::answer || answer.status != 401 || !spec.toApi)
        co_return answer;
    // Refused after its session was left, or sent while signed out: the tokens stored now
    // are another session's, if any.
    const bool carriedToken = std::any_of(spec.headers.cbegin(), spec.headers.cend(),
                                          [](const auto &h) { return h.first == "Authorization"; });
    if (spec.epoch != g_epoch || !carriedToken || sessionOver()) {
        // Refused after the session ended: no refresh without tokens, no second dialog.
        co_await SessionEnd{spec.epoch, false};
        co_return dropped();
    }
    const std::optional<QString> token = co_await getNewToken();
    if (!token) {
        co_await SessionEnd{spec.epoch, true};
        co_return dropped();
    }
    sessionHooks().setAccessToken(*token);
    SpUtil::putString(kAccessToken, *token);
    spec.setHeader("Authorization", "Bearer " + token->toUtf8());
    // The same request again, with the first attempt's time stamp and signature.
    const BaseOptions opts = HttpTransport::baseOptions();
    co_return co_await HttpTransport::send(HttpTransport::refreshClient(), std::move(spec), opts.connectTimeoutMs,
                                           opts.receiveTimeoutMs);
}
