#pragma once
// Share links to the region's web shop pages: the identifiers of what is shared, scrambled
// with a key the web pages share, carried in the query parameter "data".
#include <QString>
#include <optional>

struct ShareUrlArgs {
    std::optional<qint64> billId;
    std::optional<qint64> goodsId;
    std::optional<qint64> ownerId; // else the signed-in user's
    std::optional<qint64> sceneId;
    std::optional<qint64> statementId;
    std::optional<qint64> tpId;
};

class UrlEncryptUtil {
public:
    static QString generateShareUrl(const ShareUrlArgs &args = {});
    // Each UTF-16 code unit XOR the key's unit at i mod key length, as UTF-8, in Base64.
    static QString encrypt(const QString &text);
};
