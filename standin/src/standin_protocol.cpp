#include "standin_protocol.h"

#include <QCryptographicHash>
#include <QUrl>
#include <nlohmann/json.hpp>
#include <openssl/evp.h>

#include <algorithm>
#include <memory>

namespace standin {

QueryItems decodeQuery(const QByteArray &rawQuery) {
    QueryItems out;
    if (rawQuery.isEmpty())
        return out;
    for (QByteArray pair : rawQuery.split('&')) {
        if (pair.isEmpty())
            continue;
        pair.replace('+', ' ');
        const qsizetype eq = pair.indexOf('=');
        const QByteArray k = eq < 0 ? pair : pair.left(eq);
        const QByteArray v = eq < 0 ? QByteArray() : pair.mid(eq + 1);
        out.append({QUrl::fromPercentEncoding(k), QUrl::fromPercentEncoding(v)});
    }
    return out;
}

namespace {
struct Scanner {
    const QByteArray &s;
    qsizetype i = 0;

    void ws() {
        while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\n' || s[i] == '\r'))
            ++i;
    }
    bool at(char c) const { return i < s.size() && s[i] == c; }

    // A JSON string starting at i; decoded into out when given.
    bool string(QString *out) {
        if (!at('"'))
            return false;
        ++i;
        QByteArray raw;
        while (i < s.size() && s[i] != '"') {
            if (s[i] == '\\') {
                if (i + 1 >= s.size())
                    return false;
                const char e = s[i + 1];
                i += 2;
                switch (e) {
                case '"': raw += '"'; break;
                case '\\': raw += '\\'; break;
                case '/': raw += '/'; break;
                case 'b': raw += '\b'; break;
                case 'f': raw += '\f'; break;
                case 'n': raw += '\n'; break;
                case 'r': raw += '\r'; break;
                case 't': raw += '\t'; break;
                case 'u': {
                    if (i + 4 > s.size())
                        return false;
                    bool ok = false;
                    char16_t unit = char16_t(s.mid(i, 4).toUShort(&ok, 16));
                    if (!ok)
                        return false;
                    i += 4;
                    QString one{QChar(unit)};
                    if (QChar::isHighSurrogate(unit) && i + 6 <= s.size() && s[i] == '\\' && s[i + 1] == 'u') {
                        const char16_t low = char16_t(s.mid(i + 2, 4).toUShort(&ok, 16));
                        if (ok && QChar::isLowSurrogate(low)) {
                            one.append(QChar(low));
                            i += 6;
                        }
                    }
                    raw += one.toUtf8();
                    break;
                }
                default:
                    return false;
                }
            } else {
                raw += s[i];
                ++i;
            }
        }
        if (!at('"'))
            return false;
        ++i;
        if (out)
            *out = QString::fromUtf8(raw);
        return true;
    }

    // Skips one value; strings are skipped with their escapes, brackets are matched.
    bool value() {
        ws();
        if (i >= s.size())
            return false;
        if (s[i] == '"')
            return string(nullptr);
        if (s[i] == '{' || s[i] == '[') {
            int depth = 0;
            while (i < s.size()) {
                const char c = s[i];
                if (c == '"') {
                    if (!string(nullptr))
                        return false;
                    continue;
                }
                if (c == '{' || c == '[')
                    ++depth;
                else if (c == '}' || c == ']')
                    --depth;
                ++i;
                if (depth == 0)
                    return true;
            }
            return false;
        }
        const qsizetype start = i;
        while (i < s.size() && s[i] != ',' && s[i] != '}' && s[i] != ']' && s[i] != ' ' && s[i] != '\n' &&
               s[i] != '\r' && s[i] != '\t')
            ++i;
        return i > start;
    }
};
} // namespace

std::optional<QList<QPair<QString, QByteArray>>> objectMembers(const QByteArray &body) {
    if (!nlohmann::ordered_json::accept(body.constData(), body.constData() + body.size()))
        return std::nullopt;
    Scanner sc{body};
    sc.ws();
    if (!sc.at('{'))
        return std::nullopt;
    ++sc.i;
    QList<QPair<QString, QByteArray>> out;
    sc.ws();
    if (sc.at('}'))
        return out;
    while (true) {
        sc.ws();
        QString key;
        if (!sc.string(&key))
            return std::nullopt;
        sc.ws();
        if (!sc.at(':'))
            return std::nullopt;
        ++sc.i;
        sc.ws();
        const qsizetype start = sc.i;
        if (!sc.value())
            return std::nullopt;
        out.append({key, body.mid(start, sc.i - start)});
        sc.ws();
        if (sc.at(',')) {
            ++sc.i;
            continue;
        }
        if (sc.at('}'))
            return out;
        return std::nullopt;
    }
}

QStringList signedTexts(const QueryItems &query, const QByteArray &body) {
    QStringList texts;
    for (const auto &[k, v] : query)
        if (k != QLatin1String("sign"))
            texts << k + v;
    if (auto members = objectMembers(body)) {
        for (const auto &[k, raw] : *members)
            texts << k + (raw == "null" ? QStringLiteral("\"\"") : QString::fromUtf8(raw));
    }
    // QString's operator< compares UTF-16 code units.
    std::sort(texts.begin(), texts.end());
    return texts;
}

QString expectedSign(const QueryItems &query, const QByteArray &body, const QString &signKey) {
    const QString joined = signedTexts(query, body).join(QString()) + signKey;
    return QString::fromLatin1(QCryptographicHash::hash(joined.toUtf8(), QCryptographicHash::Md5).toHex().toUpper());
}

namespace {
using CtxPtr = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;
}

std::optional<QString> decryptCredential(const QString &base64, const QByteArray &key, const QByteArray &iv) {
    if (key.size() != 16 || iv.size() != 16)
        return std::nullopt;
    const auto decoded = QByteArray::fromBase64Encoding(base64.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.isEmpty() || decoded.decoded.size() % 16 != 0)
        return std::nullopt;
    const QByteArray &cipher = decoded.decoded;
    CtxPtr ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    QByteArray out(cipher.size() + 16, '\0');
    int n1 = 0;
    int n2 = 0;
    auto *o = reinterpret_cast<unsigned char *>(out.data());
    if (!ctx ||
        EVP_DecryptInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, reinterpret_cast<const unsigned char *>(key.constData()),
                           reinterpret_cast<const unsigned char *>(iv.constData())) != 1 ||
        EVP_DecryptUpdate(ctx.get(), o, &n1, reinterpret_cast<const unsigned char *>(cipher.constData()),
                          int(cipher.size())) != 1 ||
        EVP_DecryptFinal_ex(ctx.get(), o + n1, &n2) != 1)
        return std::nullopt;
    out.resize(n1 + n2);
    return QString::fromUtf8(out);
}

QString encryptCredential(const QString &plain, const QByteArray &key, const QByteArray &iv) {
    const QByteArray in = plain.toUtf8();
    CtxPtr ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    QByteArray out(in.size() + 16, '\0');
    int n1 = 0;
    int n2 = 0;
    auto *o = reinterpret_cast<unsigned char *>(out.data());
    if (key.size() != 16 || iv.size() != 16 || !ctx ||
        EVP_EncryptInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, reinterpret_cast<const unsigned char *>(key.constData()),
                           reinterpret_cast<const unsigned char *>(iv.constData())) != 1 ||
        EVP_EncryptUpdate(ctx.get(), o, &n1, reinterpret_cast<const unsigned char *>(in.constData()), int(in.size())) != 1 ||
        EVP_EncryptFinal_ex(ctx.get(), o + n1, &n2) != 1)
        return QString();
    out.resize(n1 + n2);
    return QString::fromLatin1(out.toBase64());
}

} // namespace standin
