#pragma once
// The two interceptors of the main client: AuthInterceptor signs every request and adds the
// bearer token; TokenInterceptor answers HTTP 401 with one token refresh and one repeat.
#include "network/http_transport.h"

#include <QCoroTask>
#include <coroutine>
#include <optional>
#include <vector>

class AuthInterceptor {
public:
    // Sets "timestamp" and "sign" in the query and "Authorization" when a token is known and
    // the request goes to the API origin (that of the base URL).
    static void onRequest(RequestSpec &spec);
};

class TokenInterceptor {
public:
    // Passes every answer on, except a 401 to a request for the firm service (spec.toApi):
    // refresh, then repeat once through the refresh client, not signed again. A refused
    // refresh drops the request (Kind::dropped).
    static QCoro::Task<NetOutcome> onResponse(RequestSpec spec, NetOutcome answer);
    // POST "sys/token/refresh" with the stored tokens; the new access token, or absent (also
    // for an empty one).
    static QCoro::Task<std::optional<QString>> getNewToken();

    // The sign-in session requests belong to; it moves on each return to the sign-in form,
    // so requests of an ended session are dropped without a second dialog.
    static int sessionEpoch();
    // The user left the session (sign-out, another account): what its requests still under
    // way are refused later asks no refresh and ends no session that began since.
    static void sessionLeft();
    // True while requests dropped after a refused refresh hand control back to their
    // callers: what those callers send in that stride belongs to the ended session and is
    // not sent.
    static bool dropsNewRequests();
    // The outcome of a dropped request (no callback runs).
    static NetOutcome droppedOutcome();
};

// Open while the "sign in again" dialog is shown: the requests refused meanwhile wait here
// and are released together, at once (not through queued events), so that whatever their
// callers send while being released is known to belong to the ended session.
class ReloginGate {
public:
    struct Waiter {
        ReloginGate *gate;
        bool await_ready() const noexcept { return false; }
        void await_suspend(std::coroutine_handle<> waiting) { gate->m_waiting.push_back(waiting); }
        void await_resume() const noexcept {}
    };
    // co_await gate.wait(): until release() (awaiters are copied, so they hold the gate by address).
    Waiter wait() { return Waiter{this}; }
    // Resumes every waiting request; TokenInterceptor::dropsNewRequests() holds meanwhile.
    void release();

private:
    std::vector<std::coroutine_handle<>> m_waiting;
};
