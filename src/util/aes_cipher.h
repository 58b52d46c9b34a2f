#pragma once
// The seam of the credentials' cipher: libcrypto lives in the module "cipher"
// (util/aes_cipher.cpp), loaded with the first text encrypted (see util/loaded_module.h).
#include <QByteArray>

namespace AesCipher {
inline constexpr const char *kModule = "cipher";
inline constexpr const char *kEncrypt = "erpAes128CbcEncrypt";
// AES-128-CBC with PKCS#7 padding of `plain` under a 16-byte key and IV; false if it failed.
using Encrypt = bool (*)(const QByteArray &key, const QByteArray &iv, const QByteArray &plain, QByteArray *out);
} // namespace AesCipher
