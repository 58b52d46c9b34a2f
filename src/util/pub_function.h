#pragma once
// Reading and writing numbers the firm's way, and a few small text and map helpers.
// Parsers never fail (what cannot be read is 0); formatters never fail (they give `def`).
#include <QList>
#include <QString>
#include <concepts>
#include <nlohmann/json.hpp>
#include <optional>
#include <variant>


// Any value a number helper is handed: absent, whole number, real, text, or something else
// (a flag, a list, a map), which is kept as its text form.
class NumValue {
public:
    struct Other {
        QString text;
    };
    NumValue() = default;
    NumValue(std::nullptr_t) {}
    NumValue(std::nullopt_t) {}
    template <std::integral T>
        requires(!std::same_as<T, bool>)
    NumValue(T v) : m_v(qint64(v)) {}
    NumValue(bool v) : m_v(Other{v ? QStringLiteral("true") : QStringLiteral("false")}) {}
    NumValue(double v) : m_v(v) {}
    NumValue(float v) : m_v(double(v)) {}
    NumValue(const QString &v) : m_v(v) {}
    NumValue(const char *v) : m_v(QString::fromUtf8(v)) {}
    template <class T> NumValue(const std::optional<T> &v) {
        if (v)
            *this = NumValue(*v);
    }
    NumValue(const nlohmann::ordered_json &j);

    bool isNull() const { return std::holds_alternative<std::monostate>(m_v); }
    bool isInt() const { return std::holds_alternative<qint64>(m_v); }
    bool isReal() const { return std::holds_alternative<double>(m_v); }
    bool isNumber() const { return isInt() || isReal(); }
    bool isText() const { return std::holds_alternative<QString>(m_v); }
    qint64 toInt() const { return std::get<qint64>(m_v); }
    double toReal() const { return isInt() ? double(std::get<qint64>(m_v)) : std::get<double>(m_v); }
    const QString &text() const { return std::get<QString>(m_v); }
    // The text form: numbers as the service's runtime writes them ("12", "2.5", "3.0").
    QString textForm() const;

private:
    std::variant<std::monostate, qint64, double, QString, Other> m_v;
};

// --- reading -----------------------------------------------------------------------------
// All texts are read with Currency::format(): "1.234,5" is 1234.5 in style 3.
qint64 strToInt(const std::optional<QString> &text);
double strToDouble(const NumValue &value);
double strToNum(const NumValue &value);
double dynamicToNum(const NumValue &value);
double dynamicToDouble(const NumValue &value);

// --- writing -----------------------------------------------------------------------------
struct NumToStrOptions {
    QString def{};          // for absent, NaN, infinite, and 0 with emptyZero
    bool emptyZero = false;
    std::optional<int> len{}; // decimals; absent: the shortest text of the value
    bool mask = false;      // an amount the user may not see: "***"
    bool sign = false;      // "+" before values above 0
};

QString numToStr(const NumValue &value, const NumToStrOptions &options = {});
// Each passes on only the options it names; the decimals come from the firm.
QString toIntStr(const NumValue &value, const NumToStrOptions &options = {});         // def, emptyZero
QString roundToQty(const NumValue &value, const NumToStrOptions &options = {});       // def, emptyZero, sign
QString roundToPrice(const NumValue &value, const NumToStrOptions &options = {});     // def, emptyZero
QString roundToTotal(const NumValue &value, const NumToStrOptions &options = {});     // def, emptyZero, mask, sign
QString roundToDiscount(const NumValue &value, const NumToStrOptions &options = {});  // emptyZero
QString roundToCurrency(const NumValue &value, const NumToStrOptions &options = {});  // as roundToTotal + symbol
// An amount with exactly the firm's total decimals (zeros kept), rounded on its decimal value,
// in the firm's style; with `symbol` the currency sign where the firm puts it. "" for NaN.
QString fixedTotalText(double value, bool symbol = false);

// The real rounded half away from zero at n decimals on its decimal value (its shortest text:
// 2.675 gives 2.68); absent is 0. numToStr with `len` rounds the same way.
double roundTo(const NumValue &value, int n);
// Decimals of the real's shortest text ("2.50" is 2.5: 1; "3.0": 0; exponent forms count the
// mantissa's decimals, "1e-7": 0).
int digitLen(double value);
// A quantity in base units split over units [{"unit_rate":12,"name":"箱"},...], largest first:
// 27 → "2箱3个".
QString getMultiRateStr(const QList<nlohmann::ordered_json> &units, double qty, const QString &superDivider = {});

// --- small helpers ------------------------------------------------------------------------
// Six random digits for unique file names (not for security).
QString randomNumStr();
QString repeatChar(int count, const QString &text);
QString clearEnterChar(const QString &text);
// Where an edit changed a text: what the two texts share at the start and at the end stays.
struct TextChange {
    qsizetype at = 0;       // where the texts part
    qsizetype removed = 0;  // characters of the old text gone there
    qsizetype inserted = 0; // characters of the new text put there
};
TextChange textChange(const QString &oldText, const QString &newText);
// Makes sure the SKU attribute slots "0", "2" and "1" exist, added in that order with 0 for
// a map of ids or "" for a map of texts. Without `ids`, a map whose values are all whole
// numbers counts as ids (an empty map as texts).
nlohmann::ordered_json &expandMap(nlohmann::ordered_json &map, std::optional<bool> ids = std::nullopt);
bool compareMap(const nlohmann::ordered_json &a, const nlohmann::ordered_json &b);

// --- digests and credentials --------------------------------------------------------------
// 32 lower-case hexadecimal digits of the MD5 digest of the text's UTF-8 bytes.
QString generateMd5(const QString &text);
// AES-128-CBC with PKCS7 padding of the text's UTF-8 bytes under the credential key and
// initialisation vector (settings "aesKey", "aesIv"), in standard Base64. The same text
// always gives the same result.
QString encryptStr(const QString &text);
