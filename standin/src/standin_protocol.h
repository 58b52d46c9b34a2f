#pragma once
// The firm service's checks, written from the protocol: the request signature, the time
// stamp and the AES credentials. Deliberately independent of the client's code: the body's
// members are read back from the bytes that were sent, not re-serialised.
#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <optional>

namespace standin {

using QueryItems = QList<QPair<QString, QString>>;

// Decodes a raw query string ("a=1&b=x%20y"); "+" counts as a blank, as forms do.
QueryItems decodeQuery(const QByteArray &rawQuery);

// The top-level members of a JSON object text with each value's exact text as sent;
// absent when the text is not a well-formed object (a list or a multipart body).
std::optional<QList<QPair<QString, QByteArray>>> objectMembers(const QByteArray &body);

// The texts that are signed: key + value for each query item except "sign", and key + the
// value's JSON text for each member of an object body (null counts as two double quotes),
// sorted by UTF-16 code units.
QStringList signedTexts(const QueryItems &query, const QByteArray &body);

// Upper-case hex MD5 of the sorted texts joined and followed by the signing key.
QString expectedSign(const QueryItems &query, const QByteArray &body, const QString &signKey);

// Base64 of AES-128-CBC/PKCS7 → plain text; absent when it does not decrypt.
std::optional<QString> decryptCredential(const QString &base64, const QByteArray &key, const QByteArray &iv);
// The inverse, for tests and tools that play the client.
QString encryptCredential(const QString &plain, const QByteArray &key, const QByteArray &iv);

} // namespace standin
