// Opening OpenSSL's two libraries and looking up the functions the engine calls, once per process.
#include "host/http/internal/tls_library.h"

#include <string>

#include "host/http/internal/loaded_library.h"

namespace vexlo::host::http {

namespace {

// The names of the libraries' ABI: the ones the engine was built against (OpenSSL 3).
constexpr const char* kCryptoName = "libcrypto.so.3";
constexpr const char* kSslName = "libssl.so.3";

// libcrypto is opened first, and libssl is attempted only once libcrypto has loaded.
core::Result<const TlsLibrary*> open() {
  void* crypto = dlopen(kCryptoName, RTLD_NOW | RTLD_LOCAL);
  void* ssl = crypto ? dlopen(kSslName, RTLD_NOW | RTLD_LOCAL) : nullptr;
  if (!ssl) {
    // dlerror describes the last dlopen that failed; without a reason, the message falls back to
    // the libssl name.
    const char* reason = dlerror();
    if (crypto) dlclose(crypto);
    return core::fail(std::string("OpenSSL could not be loaded: ") + (reason ? reason : kSslName));
  }
  static TlsLibrary library;
  std::string missing;
  // Each bind passes the shared missing text to bindFunction, and the failure below reports
  // whatever it collected.
  auto bind = [&missing](void* handle, auto& function, const char* name) {
    bindFunction(handle, function, name, missing);
  };
  bind(crypto, library.x509StoreNew, "X509_STORE_new");
  bind(crypto, library.x509StoreAddCert, "X509_STORE_add_cert");
  bind(crypto, library.x509StoreSetFlags, "X509_STORE_set_flags");
  bind(crypto, library.pemX509InfoReadBio, "PEM_X509_INFO_read_bio");
  bind(crypto, library.x509InfoFree, "X509_INFO_free");
  bind(crypto, library.stackCount, "OPENSSL_sk_num");
  bind(crypto, library.stackValue, "OPENSSL_sk_value");
  bind(crypto, library.stackPopFree, "OPENSSL_sk_pop_free");
  bind(crypto, library.bioNewMemBuf, "BIO_new_mem_buf");
  bind(crypto, library.bioNewFile, "BIO_new_file");
  bind(crypto, library.bioFree, "BIO_free");
  bind(crypto, library.errClearError, "ERR_clear_error");
  bind(ssl, library.sslCtxSet1CertStore, "SSL_CTX_set1_cert_store");
  // If any lookup failed, both handles are closed and an error is answered instead of the library.
  if (!missing.empty()) {
    dlclose(ssl);
    dlclose(crypto);
    return core::fail(std::string("OpenSSL could not be loaded: no ") + missing);
  }
  return &library;
}

}  // namespace

const core::Result<const TlsLibrary*>& openTlsLibrary() {
  // The local static is initialised once, thread-safely. A failure is kept as well, so the load is
  // never retried during the process.
  static const core::Result<const TlsLibrary*> opened = open();
  return opened;
}

const TlsLibrary& tls() { return openedLibrary(openTlsLibrary()); }

}  // namespace vexlo::host::http
