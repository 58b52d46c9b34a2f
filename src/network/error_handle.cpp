#include "network/error_handle.h"

#include "util/language.h"

qint64 errorCode(DioErrorType type) {
    switch (type) {
    case DioErrorType::connectionTimeout:
        return ExceptionHandle::connectTimeoutError;
    case DioErrorType::sendTimeout:
        return ExceptionHandle::sendTimeoutError;
    case DioErrorType::receiveTimeout:
        return ExceptionHandle::receiveTimeoutError;
    case DioErrorType::cancel:
        return ExceptionHandle::cancelError;
    case DioErrorType::connectionError:
        return ExceptionHandle::httpError;
    case DioErrorType::badCertificate:
    case DioErrorType::badResponse:
    case DioErrorType::unknown:
        return 0;
    }
    return 0;
}

const QHash<qint64, NetError> &ExceptionHandle::errorMap() {
    static const QHash<qint64, NetError> map = [] {
        QHash<qint64, NetError> m;
        auto add = [&m](qint64 code, const char *text) { m.insert(code, NetError{code, tt(QString::fromUtf8(text))}); };
        add(netError, "网络异常，请检查你的网络！");
        add(parseError, "数据解析错误！");
        add(socketError, "网络异常或服务器访问失败！");
        add(httpError, "服务器维护或网络不通，请稍后重试！");
        add(connectTimeoutError, "连接超时！请返回重试");
        add(sendTimeoutError, "请求超时！请返回重试");
        add(receiveTimeoutError, "响应超时！");
        add(cancelError, "取消请求");
        add(unknownError, "未知异常");
        return m;
    }();
    return map;
}

NetError ExceptionHandle::handleCause(ErrorCause cause) {
    qint64 code = unknownError;
    switch (cause) {
    case ErrorCause::foreignRedirect:
        return NetError{httpError, tt(QStringLiteral("服务器把请求转向了其他地址，已拒绝"))};
    case ErrorCause::tooLarge:
        return NetError{parseError, tt(QStringLiteral("服务器返回的数据过大，已停止接收"))};
    case ErrorCause::tooMuchData:
        return NetError{parseError, tt(QStringLiteral("服务器返回的数据过多，已停止读取"))};
    case ErrorCause::format:
        code = parseError;
        break;
    case ErrorCause::httpProtocol:
        code = httpError;
        break;
    case ErrorCause::socket:
        code = socketError;
        break;
    case ErrorCause::none:
    case ErrorCause::other:
        break;
    }
    return errorMap().value(code);
}

NetError ExceptionHandle::handleException(const NetFailure &failure) {
    if (failure.type) {
        const qint64 code = errorCode(*failure.type);
        if (code != 0)
            return errorMap().value(code);
    }
    return handleCause(failure.cause);
}

NetFailure ExceptionHandle::failureOf(QNetworkReply::NetworkError error, const QString &detail) {
    using E = QNetworkReply;
    auto make = [&](DioErrorType type, ErrorCause cause) { return NetFailure{type, cause, detail}; };
    switch (error) {
    case E::ConnectionRefusedError:
    case E::RemoteHostClosedError:
    case E::HostNotFoundError:
    case E::TemporaryNetworkFailureError:
    case E::NetworkSessionFailedError:
    case E::ProxyConnectionRefusedError:
    case E::ProxyConnectionClosedError:
    case E::ProxyNotFoundError:
    // Closed before the answer, or redirected with the body, which may not go twice (http_transport).
    case E::ContentReSendError:
        return make(DioErrorType::connectionError, ErrorCause::socket);
    case E::TimeoutError:
    case E::ProxyTimeoutError:
        return make(DioErrorType::connectionTimeout, ErrorCause::none);
    case E::OperationCanceledError:
        return make(DioErrorType::cancel, ErrorCause::none);
    case E::SslHandshakeFailedError:
        return make(DioErrorType::badCertificate, ErrorCause::other);
    case E::TooManyRedirectsError:
    case E::InsecureRedirectError:
    case E::ProxyAuthenticationRequiredError:
    case E::ProtocolUnknownError:
    case E::ProtocolInvalidOperationError:
    case E::ProtocolFailure:
        return make(DioErrorType::unknown, ErrorCause::httpProtocol);
    case E::UnknownNetworkError:
    case E::UnknownProxyError:
        return make(DioErrorType::unknown, ErrorCause::socket);
    case E::BackgroundRequestNotAllowedError:
        return make(DioErrorType::unknown, ErrorCause::other);
    case E::NoError:
        return make(DioErrorType::unknown, ErrorCause::none);
    default:
        // Content (201-299) and server (401-499) errors: a status that was refused.
        return make(DioErrorType::badResponse, ErrorCause::none);
    }
}

bool ExceptionHandle::outcomeUnknown(std::optional<qint64> code) {
    if (!code)
        return true;
    return (*code <= netError && *code >= cancelError) || *code == unknownError;
}
