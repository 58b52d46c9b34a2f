#include "util/pub_function.h"

#include "util/aes_cipher.h"
#include "util/currency.h"
#include "util/decimal.h"
#include "util/firm_format.h"
#include "util/loaded_module.h"
#include "util/num_util.h"
#include "util/service_config.h"

#include <QCryptographicHash>
#include <QRandomGenerator>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>

using Json = nlohmann::ordered_json;

NumValue::NumValue(const Json &j) {
    switch (j.type()) {
    case Json::value_t::number_integer:
        m_v = qint64(j.get<std::int64_t>());
        break;
    case Json::value_t::number_unsigned: {
        const auto u = j.get<std::uint64_t>();
        if (u <= std::uint64_t(std::numeric_limits<qint64>::max()))
            m_v = qint64(u);
        else
            m_v = double(u);
        break;
    }
    case Json::value_t::number_float:
        m_v = j.get<double>();
        break;
    case Json::value_t::string:
        m_v = QString::fromStdString(j.get<std::string>());
        break;
    case Json::value_t::null:
    case Json::value_t::discarded:
        break;
    default:
        m_v = Other{QString::fromStdString(j.dump())};
        break;
    }
}

QString NumValue::textForm() const {
    return std::visit(
        [](const auto &v) -> QString {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::monostate>)
                return QStringLiteral("null");
            else if constexpr (std::is_same_v<T, qint64>)
                return QString::number(v);
            else if constexpr (std::is_same_v<T, double>)
                return shortestDoubleText(v);
            else if constexpr (std::is_same_v<T, QString>)
                return v;
            else
                return v.text;
        },
        m_v);
}

namespace {
double parseOrZero(QStringView text) { return Currency::format().parse(text).value_or(0.0); }

// The real nearest to the finite v's shortest text rounded half away from zero at `places`
// decimals: what Decimal::fromDouble(v).rounded(places).toDouble() gives, without a big
// integer. The shortest text has at most 17 digits, so the digits and the cut fit in 64
// bits; the rounded digits q over 10^places is one correctly rounded division while q and
// 10^places are both exact reals. Nothing else is decided here: nullopt sends the value to
// the exact path.
std::optional<double> roundedShortest(double v, int places) {
    if (places < 0 || places > 22)
        return std::nullopt;
    char buf[40];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
    // buf: [-]d[.ddd]e[+-]xx
    const char *p = buf;
    const bool negative = *p == '-';
    if (negative)
        ++p;
    std::uint64_t digits = 0;
    int fraction = 0;
    bool point = false;
    for (; p < r.ptr && *p != 'e'; ++p) {
        if (*p == '.') {
            point = true;
            continue;
        }
        digits = digits * 10 + std::uint64_t(*p - '0');
        fraction += point;
    }
    if (p == r.ptr)
        return std::nullopt;
    ++p;
    int exp10 = 0;
    if (*p == '+')
        ++p;
    if (std::from_chars(p, r.ptr, exp10).ec != std::errc())
        return std::nullopt;
    const int e = exp10 - fraction; // v's text is digits × 10^e
    if (digits == 0)
        return 0.0; // -0 too: a decimal zero has no sign
    if (e >= -places)
        return v; // no finer than asked: the text reads back as v
    const int cut = -places - e;
    // digits < 10^17, so a cut of 18 or more leaves less than half of the last place.
    if (cut >= 18)
        return 0.0;
    static constexpr std::uint64_t kPow10[] = {1ull,
                                               10ull,
                                               100ull,
                                               1000ull,
                                               10000ull,
                                               100000ull,
                                               1000000ull,
                                               10000000ull,
                                               100000000ull,
                                               1000000000ull,
                                               10000000000ull,
                                               100000000000ull,
                                               1000000000000ull,
                                               10000000000000ull,
                                               100000000000000ull,
                                               1000000000000000ull,
                                               10000000000000000ull,
                                               100000000000000000ull};
    static constexpr double kPow10Real[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                            1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                            1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const std::uint64_t unit = kPow10[cut];
    std::uint64_t q = digits / unit;
    const std::uint64_t rest = digits % unit;
    if (rest >= unit - rest)
        ++q; // half away from zero: the sign is put back below
    if (q == 0)
        return 0.0;
    if (q > (std::uint64_t(1) << 53))
        return std::nullopt;
    const double out = double(q) / kPow10Real[places];
    return negative ? -out : out;
}

// The finite v rounded on its decimal value at `places` decimals (as the bill rounds).
double roundedOnDecimal(double v, int places) {
    if (const auto fast = roundedShortest(v, places))
        return *fast;
    return Decimal::fromDouble(v).rounded(places).toDouble();
}
} // namespace

qint64 strToInt(const std::optional<QString> &text) {
    const double v = parseOrZero(text ? QStringView(*text) : QStringView());
    if (!std::isfinite(v))
        return 0;
    // Saturates like the runtime's conversion of a real to a whole number.
    if (v >= 9223372036854775807.0)
        return std::numeric_limits<qint64>::max();
    if (v <= -9223372036854775808.0)
        return std::numeric_limits<qint64>::min();
    return qint64(std::trunc(v));
}

double strToDouble(const NumValue &value) {
    if (value.isNull())
        return 0;
    if (value.isNumber())
        return value.toReal();
    return parseOrZero(value.textForm());
}

double strToNum(const NumValue &value) {
    if (value.isNull())
        return 0;
    if (value.isNumber())
        return value.toReal();
    if (value.isText() && value.text() == QLatin1String("***"))
        return 0;
    return parseOrZero(value.textForm());
}

double dynamicToNum(const NumValue &value) {
    if (value.isText() && value.text().isEmpty())
        return 0;
    if (value.isNumber())
        return value.toReal();
    return parseOrZero(value.textForm());
}

double dynamicToDouble(const NumValue &value) {
    if (value.isNull() || (value.isText() && value.text().isEmpty()))
        return 0;
    if (value.isReal())
        return value.toReal();
    return parseOrZero(value.textForm());
}

QString numToStr(const NumValue &value, const NumToStrOptions &o) {
    if (value.isText())
        return value.text();
    if (o.mask)
        return QStringLiteral("***");
    if (!value.isNumber())
        return o.def;
    double v = value.toReal();
    if (!std::isfinite(v))
        return o.def;
    if (o.emptyZero && v == 0)
        return o.def;
    v += 0.0; // -0 shows as 0
    QString out;
    if (!o.len) {
        if (value.isInt()) {
            out = QString::number(value.toInt());
        } else {
            out = shortestDoubleText(v);
            if (out.endsWith(QLatin1String(".0")))
                out.chop(2);
        }
    } else {
        if (*o.len < 0)
            return o.def;
        // A copy: workers format too, each with its own decimals.
        NumberFormat f = Currency::format();
        f.maximumFractionDigits = *o.len;
        f.minimumFractionDigits = firmFormat().zeroPadding ? *o.len : 0;
        // Rounded on the decimal value, as the bill rounds: 2.675 shows 2.68, not the 2.67 of
        // the binary value below it. The rounded real then formats to the same digits.
        out = f.format(*o.len <= 15 ? roundedOnDecimal(v, *o.len) : v);
    }
    if (o.sign && v > 0)
        out.prepend(u'+');
    return out;
}

QString toIntStr(const NumValue &value, const NumToStrOptions &o) {
    return numToStr(value, {.def = o.def, .emptyZero = o.emptyZero, .len = 0});
}

QString roundToQty(const NumValue &value, const NumToStrOptions &o) {
    return numToStr(value, {.def = o.def, .emptyZero = o.emptyZero, .len = firmFormat().decimalQty, .sign = o.sign});
}

QString roundToPrice(const NumValue &value, const NumToStrOptions &o) {
    return numToStr(value, {.def = o.def, .emptyZero = o.emptyZero, .len = firmFormat().decimalPrice});
}

QString roundToTotal(const NumValue &value, const NumToStrOptions &o) {
    return numToStr(value, {.def = o.def,
                            .emptyZero = o.emptyZero,
                            .len = firmFormat().decimalTotal,
                            .mask = o.mask,
                            .sign = o.sign});
}

QString roundToDiscount(const NumValue &value, const NumToStrOptions &o) {
    return numToStr(value, {.emptyZero = o.emptyZero, .len = firmFormat().decimalDiscount});
}

QString roundToCurrency(const NumValue &value, const NumToStrOptions &o) {
    const QString t = roundToTotal(value, o);
    if (t.trimmed().isEmpty() && o.emptyZero)
        return t;
    const QString symbol = Currency::code();
    return firmFormat().currencyPosition == 0 ? symbol + t : t + symbol;
}

QString fixedTotalText(double value, bool symbol) {
    const int places = std::clamp(firmFormat().decimalTotal.value_or(2), 0, 15);
    if (!std::isfinite(value))
        return QString();
    NumberFormat f = Currency::format();
    f.maximumFractionDigits = places;
    f.minimumFractionDigits = places;
    const QString t = f.format(roundedOnDecimal(value, places));
    if (!symbol)
        return t;
    const QString sign = Currency::code();
    return firmFormat().currencyPosition == 0 ? sign + t : t + sign;
}

double roundTo(const NumValue &value, int n) {
    if (value.isNull())
        return 0;
    const double v = strToDouble(value);
    if (!std::isfinite(v))
        return v;
    // On the decimal value, as the bill rounds (2.675 gives 2.68).
    return roundedOnDecimal(v, std::clamp(n, 0, 20));
}

int digitLen(double value) {
    const QString s = shortestDoubleText(value);
    const qsizetype point = s.indexOf(u'.');
    if (point < 0)
        return 0;
    qsizetype end = s.indexOf(u'e', point);
    if (end < 0)
        end = s.size();
    const QStringView decimals = QStringView(s).mid(point + 1, end - point - 1);
    return decimals == u"0" ? 0 : int(decimals.size());
}

QString getMultiRateStr(const QList<Json> &units, double qty, const QString &superDivider) {
    if (units.isEmpty())
        return {};
    const QString sign = qty < 0 ? QStringLiteral("-") : QString();
    qty = std::fabs(qty);
    auto rateOf = [](const Json &u) {
        return u.is_object() && u.contains("unit_rate") ? dynamicToDouble(NumValue(u["unit_rate"])) : 0.0;
    };
    QList<Json> sorted = units;
    std::stable_sort(sorted.begin(), sorted.end(), [&](const Json &a, const Json &b) { return rateOf(a) > rateOf(b); });
    QString text;
    for (qsizetype i = 0; i < sorted.size(); ++i) {
        const double rate = rateOf(sorted[i]);
        double count = rate > 0 ? qty / rate : qty;
        if (i + 1 < sorted.size())
            count = std::floor(count);
        if (count > 0) {
            QString name;
            if (sorted[i].is_object() && sorted[i].contains("name") && sorted[i]["name"].is_string())
                name = QString::fromStdString(sorted[i]["name"].get<std::string>());
            text += numToStr(count, {.len = firmFormat().decimalQty}) + superDivider + name + superDivider;
            qty = NumUtil::subtractDec(qty, count * rate).toDouble();
        }
    }
    return sign + text;
}

QString randomNumStr() {
    QString out;
    for (int i = 0; i < 6; ++i)
        out.append(QChar(u'0' + QRandomGenerator::global()->bounded(10)));
    return out;
}

QString repeatChar(int count, const QString &text) { return count <= 0 ? QString() : text.repeated(count); }

QString clearEnterChar(const QString &text) {
    if (text.isEmpty())
        return text;
    QString out = text;
    out.remove(u'\r');
    return out;
}

TextChange textChange(const QString &oldText, const QString &newText) {
    const qsizetype n = std::min(oldText.size(), newText.size());
    qsizetype at = 0;
    while (at < n && oldText[at] == newText[at])
        ++at;
    qsizetype tail = 0;
    while (tail < n - at && oldText[oldText.size() - 1 - tail] == newText[newText.size() - 1 - tail])
        ++tail;
    return {at, oldText.size() - at - tail, newText.size() - at - tail};
}

Json &expandMap(Json &map, std::optional<bool> ids) {
    if (!map.is_object())
        return map;
    bool wholeNumbers = ids.value_or(false);
    if (!ids && !map.empty()) {
        wholeNumbers = std::all_of(map.begin(), map.end(), [](const Json &v) { return v.is_number_integer(); });
    }
    for (const char *key : {"0", "2", "1"}) {
        if (!map.contains(key))
            map[key] = wholeNumbers ? Json(0) : Json("");
    }
    return map;
}

bool compareMap(const Json &a, const Json &b) {
    if (!a.is_object() || !b.is_object() || a.size() != b.size())
        return false;
    for (auto it = a.begin(); it != a.end(); ++it) {
        const auto found = b.find(it.key());
        const Json &other = found == b.end() ? Json() : *found;
        if (other != it.value())
            return false;
    }
    return true;
}

QString generateMd5(const QString &text) {
    return QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
}

QString encryptStr(const QString &text) {
    const QByteArray key = ServiceConfig::aesKey().toUtf8();
    const QByteArray iv = ServiceConfig::aesIv().toUtf8();
    if (key.size() != 16 || iv.size() != 16) {
        // A wrong setting must not fall back to some other key: the service would refuse
        // the text anyway, and sending it readable is worse.
        qWarning("encryptStr: the credential key and IV settings must be 16 bytes each");
        return QString();
    }
    static const AesCipher::Encrypt encrypt =
        LoadedModule::function<AesCipher::Encrypt>(AesCipher::kModule, AesCipher::kEncrypt);
    if (!encrypt) {
        qWarning("encryptStr: the cipher module is missing (%s)", qPrintable(LoadedModule::path(AesCipher::kModule)));
        return QString();
    }
    QByteArray out;
    if (!encrypt(key, iv, text.toUtf8(), &out)) {
        qWarning("encryptStr: encryption failed");
        return QString();
    }
    return QString::fromLatin1(out.toBase64());
}
