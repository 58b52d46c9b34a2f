#include "util/aes_cipher.h"

#include <QtGlobal>
#include <memory>
#include <openssl/evp.h>

extern "C" Q_DECL_EXPORT bool erpAes128CbcEncrypt(const QByteArray &key, const QByteArray &iv, const QByteArray &plain,
                                                  QByteArray *out) {
    if (key.size() != 16 || iv.size() != 16 || !out)
        return false;
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    QByteArray cipher(plain.size() + 16, '\0');
    int len1 = 0;
    int len2 = 0;
    const auto *k = reinterpret_cast<const unsigned char *>(key.constData());
    const auto *v = reinterpret_cast<const unsigned char *>(iv.constData());
    auto *o = reinterpret_cast<unsigned char *>(cipher.data());
    if (!ctx || EVP_EncryptInit_ex(ctx.get(), EVP_aes_128_cbc(), nullptr, k, v) != 1 ||
        EVP_EncryptUpdate(ctx.get(), o, &len1, reinterpret_cast<const unsigned char *>(plain.constData()),
                          int(plain.size())) != 1 ||
        EVP_EncryptFinal_ex(ctx.get(), o + len1, &len2) != 1)
        return false;
    cipher.resize(len1 + len2);
    *out = cipher;
    return true;
}
