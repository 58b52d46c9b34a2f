#pragma once
// The shop's codes: the mini-program page path credited to a salesperson, the web shop code
// as a PNG, and the name a shared code picture is offered under.
#include "entity/base/owner_entity.h"

#include <QByteArray>
#include <QCoroTask>
#include <QImage>
#include <QList>
#include <QString>
#include <optional>

namespace MallQrCode {
inline constexpr int kWebPngSize = 512;
// The web code's logo covers a quarter of the symbol.
inline constexpr double kWebLogoRatio = 0.25;
// The mini-program picture area and the pixel ratio it is captured at.
inline constexpr int kMiniAreaSide = 360;
inline constexpr double kMiniCaptureRatio = 6;
inline constexpr int kStaffPageSize = 30;

// The staff choice that credits nobody in particular: no id, named "默认".
OwnerData defaultOwner();
// Whether two choices are the same member (the default choice matches a record without id).
bool sameOwner(const OwnerData &a, const OwnerData &b);
// "pages/home/index?firmId=…&server=…", then "&ownerId=…" only for a member with an id.
QString pagePath(qint64 firmId, const QString &serverKey, std::optional<qint64> ownerId);
// The signed-in firm's page path in the current region for the chosen member.
QString currentPagePath(const OwnerData &owner);
// The web shop link for the chosen member (the signed-in user's staff id for the default).
QString webLink(const OwnerData &owner);
// The server's code key for the path ("owner_id" only for a member with an id); none when the
// request failed.
QCoro::Task<std::optional<QString>> requestCodeKey(const OwnerData &owner);
// The code picture's address on the current region's image host.
QString codeImageAddress(const QString &key);
// The web shop link drawn as a code of kWebPngSize pixels with the logo over a quarter of its
// middle; empty when it cannot be encoded.
QByteArray webCodePng(const QString &link, const QImage &logo = QImage());
// "share_" and six random digits.
QString shareName();
} // namespace MallQrCode
