// Base64 and RSA decryption with Windows' own cryptography: CryptoAPI
// decodes Base64, PEM and the DER key structures; CNG (bcrypt) holds the key
// and decrypts.
#include <windows.h>
// windows.h first: the headers below rely on its types.
#include <bcrypt.h>
#include <wincrypt.h>

#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>
#include <string_view>

#include "system_crypto.h"

namespace system_crypto {
namespace {

constexpr DWORD kEncoding = X509_ASN_ENCODING | PKCS_7_ASN_ENCODING;

// Standard Base64 only: whitespace is skipped, any other character outside
// the alphabet, padding anywhere but at the end, or a cut-off last group is
// refused. (CryptStringToBinaryA alone is more forgiving.)
bool canonical_base64(const char *text, size_t len, std::vector<char> &out) {
    out.clear();
    size_t padding = 0;
    for (size_t i = 0; i < len; ++i) {
        const char c = text[i];
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n')
            continue;
        const bool alphabet =
            (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
        if (c == '=')
            ++padding;
        else if (!alphabet || padding > 0)
            return false;
        out.push_back(c);
    }
    return out.size() % 4 == 0 && padding <= 2;
}

bool decode_string(const char *text, DWORD len, DWORD flags, std::vector<unsigned char> &out) {
    DWORD size = 0;
    if (!CryptStringToBinaryA(text, len, flags, nullptr, &size, nullptr, nullptr))
        return false;
    out.assign(size, 0);
    if (!CryptStringToBinaryA(text, len, flags, out.data(), &size, nullptr, nullptr))
        return false;
    out.resize(size);
    return true;
}

// Decoded structures may hold key material: wiped before they are freed.
struct LocalFreer {
    void operator()(void *p) const {
        SecureZeroMemory(p, LocalSize(p));
        LocalFree(p);
    }
};
using LocalBytes = std::unique_ptr<BYTE, LocalFreer>;

// CryptDecodeObjectEx into a LocalAlloc'd structure.
LocalBytes decode_object(LPCSTR type, const std::vector<unsigned char> &der, DWORD &size) {
    BYTE *decoded = nullptr;
    if (!CryptDecodeObjectEx(kEncoding, type, der.data(), static_cast<DWORD>(der.size()), CRYPT_DECODE_ALLOC_FLAG,
                             nullptr, &decoded, &size))
        return nullptr;
    return LocalBytes(decoded);
}

// The elements of a DER SEQUENCE, each as its whole encoding.
LocalBytes sequence_elements(const std::vector<unsigned char> &der, const CRYPT_SEQUENCE_OF_ANY *&elements) {
    DWORD size = 0;
    LocalBytes decoded = decode_object(X509_SEQUENCE_OF_ANY, der, size);
    elements = reinterpret_cast<const CRYPT_SEQUENCE_OF_ANY *>(decoded.get());
    return decoded;
}

std::vector<unsigned char> bytes_of(const CRYPT_DER_BLOB &blob) { return {blob.pbData, blob.pbData + blob.cbData}; }

// PKCS#8 PrivateKeyInfo: version, algorithm, private key (an OCTET STRING
// holding the PKCS#1 structure), optional attributes. Read element by
// element: not every CryptoAPI has a decoder for the whole structure.
bool unwrap_pkcs8(std::vector<unsigned char> &der) {
    // The object identifier rsaEncryption (1.2.840.113549.1.1.1), encoded.
    static const unsigned char rsa_oid[] = {0x06, 0x09, 0x2a, 0x86, 0x48, 0x86, 0xf7, 0x0d, 0x01, 0x01, 0x01};
    const CRYPT_SEQUENCE_OF_ANY *info = nullptr, *algorithm = nullptr;
    LocalBytes info_owner = sequence_elements(der, info);
    if (info == nullptr || info->cValue < 3)
        return false;
    LocalBytes algorithm_owner = sequence_elements(bytes_of(info->rgValue[1]), algorithm);
    if (algorithm == nullptr || algorithm->cValue < 1 || algorithm->rgValue[0].cbData != sizeof rsa_oid ||
        std::memcmp(algorithm->rgValue[0].pbData, rsa_oid, sizeof rsa_oid) != 0)
        return false;
    DWORD size = 0;
    LocalBytes key = decode_object(X509_OCTET_STRING, bytes_of(info->rgValue[2]), size);
    if (key == nullptr)
        return false;
    const auto *octets = reinterpret_cast<const CRYPT_DATA_BLOB *>(key.get());
    wipe(der.data(), der.size());
    der = bytes_of(*octets);
    return true;
}

// The PKCS#1 RSAPrivateKey structure (DER) of a PEM key: a PKCS#1 key as it
// stands, a PKCS#8 key unwrapped. Encrypted keys and other algorithms fail.
bool pkcs1_der_of(const char *pem, std::vector<unsigned char> &der) {
    const std::string_view text(pem);
    const bool pkcs1 = text.find("-----BEGIN RSA PRIVATE KEY-----") != std::string_view::npos;
    const bool pkcs8 = text.find("-----BEGIN PRIVATE KEY-----") != std::string_view::npos;
    if (!pkcs1 && !pkcs8)
        return false;
    if (!decode_string(pem, static_cast<DWORD>(text.size()), CRYPT_STRING_BASE64HEADER, der))
        return false;
    return pkcs1 || unwrap_pkcs8(der);
}

// CryptoAPI's private key blob (little-endian numbers after BLOBHEADER and
// RSAPUBKEY) rewritten as CNG's full private key blob (big-endian numbers
// after BCRYPT_RSAKEY_BLOB).
std::vector<unsigned char> cng_blob_of(const BYTE *legacy, DWORD size) {
    if (size < sizeof(BLOBHEADER) + sizeof(RSAPUBKEY))
        return {};
    RSAPUBKEY pub;
    std::memcpy(&pub, legacy + sizeof(BLOBHEADER), sizeof pub);
    const size_t n = pub.bitlen / 8, half = pub.bitlen / 16;
    if (size < sizeof(BLOBHEADER) + sizeof(RSAPUBKEY) + n * 2 + half * 5)
        return {};
    unsigned char exponent[4];
    for (int i = 0; i < 4; ++i)
        exponent[i] = static_cast<unsigned char>(pub.pubexp >> (8 * (3 - i)));
    size_t skip = 0;
    while (skip < 3 && exponent[skip] == 0)
        ++skip;

    BCRYPT_RSAKEY_BLOB header{BCRYPT_RSAFULLPRIVATE_MAGIC,  pub.bitlen,
                              static_cast<ULONG>(4 - skip), static_cast<ULONG>(n),
                              static_cast<ULONG>(half),     static_cast<ULONG>(half)};
    std::vector<unsigned char> blob(reinterpret_cast<unsigned char *>(&header),
                                    reinterpret_cast<unsigned char *>(&header) + sizeof header);
    blob.insert(blob.end(), exponent + skip, exponent + 4);
    // The legacy order: modulus, prime1, prime2, exponent1, exponent2,
    // coefficient, private exponent; CNG's full blob keeps that order.
    const BYTE *field = legacy + sizeof(BLOBHEADER) + sizeof(RSAPUBKEY);
    for (size_t length : {n, half, half, half, half, half, n}) {
        blob.insert(blob.end(), std::make_reverse_iterator(field + length), std::make_reverse_iterator(field));
        field += length;
    }
    return blob;
}

struct Algorithm {
    BCRYPT_ALG_HANDLE handle = nullptr;
    Algorithm() {
        if (BCryptOpenAlgorithmProvider(&handle, BCRYPT_RSA_ALGORITHM, nullptr, 0) < 0)
            handle = nullptr;
    }
    ~Algorithm() {
        if (handle != nullptr)
            BCryptCloseAlgorithmProvider(handle, 0);
    }
};

struct Key {
    BCRYPT_KEY_HANDLE handle = nullptr;
    ~Key() {
        if (handle != nullptr)
            BCryptDestroyKey(handle);
    }
};

bool import_key(const char *pem, const Algorithm &rsa, Key &key) {
    std::vector<unsigned char> der;
    const bool read = rsa.handle != nullptr && pkcs1_der_of(pem, der);
    DWORD size = 0;
    LocalBytes legacy = read ? decode_object(PKCS_RSA_PRIVATE_KEY, der, size) : nullptr;
    wipe(der.data(), der.size());
    if (legacy == nullptr)
        return false;
    std::vector<unsigned char> blob = cng_blob_of(legacy.get(), size);
    const bool ok = !blob.empty() && BCryptImportKeyPair(rsa.handle, nullptr, BCRYPT_RSAFULLPRIVATE_BLOB, &key.handle,
                                                         blob.data(), static_cast<ULONG>(blob.size()), 0) >= 0;
    wipe(blob.data(), blob.size());
    return ok;
}

}  // namespace

void base64_encode(const unsigned char *in, size_t len, char *out) {
    DWORD size = static_cast<DWORD>(4 * ((len + 2) / 3) + 1);
    if (len == 0 ||
        !CryptBinaryToStringA(in, static_cast<DWORD>(len), CRYPT_STRING_BASE64 | CRYPT_STRING_NOCRLF, out, &size))
        out[0] = '\0';
}

bool base64_decode(const char *text, size_t len, std::vector<unsigned char> &out) {
    std::vector<char> canonical;
    if (!canonical_base64(text, len, canonical))
        return false;
    if (canonical.empty()) {
        out.clear();
        return true;
    }
    return decode_string(canonical.data(), static_cast<DWORD>(canonical.size()), CRYPT_STRING_BASE64, out);
}

bool rsa_decrypt(const char *pem, const std::vector<unsigned char> &cipher, std::vector<unsigned char> &clear) {
    Algorithm rsa;
    Key key;
    if (!import_key(pem, rsa, key))
        return false;
    BCRYPT_OAEP_PADDING_INFO sha1{BCRYPT_SHA1_ALGORITHM, nullptr, 0};
    BCRYPT_OAEP_PADDING_INFO sha256{BCRYPT_SHA256_ALGORITHM, nullptr, 0};
    const struct {
        void *info;
        ULONG flags;
    } paddings[] = {{&sha1, BCRYPT_PAD_OAEP}, {&sha256, BCRYPT_PAD_OAEP}, {nullptr, BCRYPT_PAD_PKCS1}};
    auto *input = const_cast<PUCHAR>(cipher.data());
    for (const auto &padding : paddings) {
        clear.assign(cipher.size(), 0);
        ULONG written = 0;
        if (BCryptDecrypt(key.handle, input, static_cast<ULONG>(cipher.size()), padding.info, nullptr, 0, clear.data(),
                          static_cast<ULONG>(clear.size()), &written, padding.flags) >= 0) {
            clear.resize(written);
            return true;
        }
    }
    return false;
}

void wipe(void *buf, size_t len) { SecureZeroMemory(buf, len); }

}  // namespace system_crypto
