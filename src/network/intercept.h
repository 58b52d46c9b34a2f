#pragma once
// The two interceptors of the main client: AuthInterceptor signs every request and adds the
// bearer token; TokenInterceptor answers HTTP 401 with one token refresh and one repeat.
#include "network/http_transport.h"

#include <QCoroTask>
#include <QObject>
#include <optional>

class AuthInterceptor {
public:
    // Sets "timestamp" and "sign" in the query and "Authorization" when a token is known.
    static void onRequest(RequestSpec &spec);
};

class TokenInterceptor {
public:
    // Passes every answer on, except 401: refresh, then repeat once through the refresh
    // client, not signed again. A refused refresh drops the request (Kind::dropped).
    static QCoro::Task<NetOutcome> onResponse(RequestSpec spec, NetOutcome answer);
    // POST "sys/token/refresh" with the stored tokens; the new access token, or absent.
    static QCoro::Task<std::optional<QString>> getNewToken();

    // The sign-in session requests belong to; it moves on each return to the sign-in form,
    // so requests of an ended session are dropped without a second dialog.
    static int sessionEpoch();
};

// Open while the "sign in again" dialog is shown; requests refused meanwhile wait for it.
class ReloginGate : public QObject {
    Q_OBJECT
Q_SIGNALS:
    void opened();
};
