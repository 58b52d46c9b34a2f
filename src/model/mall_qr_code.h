#pragma once
// The shop's codes: the mini-program page path credited to a salesperson, the web shop code
// as a PNG, and the name a shared code picture is offered under.
#include <QByteArray>
#include <QImage>
#include <QString>
#include <optional>

namespace MallQrCode {
inline constexpr int kWebPngSize = 512;
// "pages/home/index?firmId=…&server=…", then "&ownerId=…" only for a member with an id.
QString pagePath(qint64 firmId, const QString &serverKey, std::optional<qint64> ownerId);
// The web shop link drawn as a code of kWebPngSize pixels with the logo in its middle; empty
// when it cannot be encoded.
QByteArray webCodePng(const QString &link, const QImage &logo = QImage());
// "share_" and six random digits.
QString shareName();
} // namespace MallQrCode
