#pragma once
// The seam of the services on Qt Multimedia: the camera's barcode scanner, sounds and a
// video's frame live in the module "media" (ui/platform/media_services.cpp). The program
// registers stand-ins for them that load the module when one is first used (see
// util/loaded_module.h).
class PlatformService;
class QString;

namespace MediaModule {
inline constexpr const char *kModule = "media";
inline constexpr const char *kCreate = "erpCreateMediaService";
// The module's service of that registration key, for the caller to own; null for another key.
using Create = PlatformService *(*)(const QString &key);
} // namespace MediaModule
