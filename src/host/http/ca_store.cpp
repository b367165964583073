// Builds the shared X509_STORE from the compiled-in roots and the optional extra CA file.
#include "host/http/internal/ca_store.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "host/http/internal/tls_library.h"

namespace vexlo::host::http {

namespace {

int addPemCertificates(X509_STORE* store, BIO* bio) {
  const TlsLibrary& openssl = tls();
  int added = 0;
  STACK_OF(X509_INFO)* infos = openssl.pemX509InfoReadBio(bio, nullptr, nullptr, nullptr);
  if (!infos) return 0;
  auto* stack = reinterpret_cast<OPENSSL_STACK*>(infos);
  for (int i = 0; i < openssl.stackCount(stack); ++i) {
    auto* info = static_cast<X509_INFO*>(openssl.stackValue(stack, i));
    if (info->x509 && openssl.x509StoreAddCert(store, info->x509) == 1) ++added;
  }
  openssl.stackPopFree(stack, [](void* info) { tls().x509InfoFree(static_cast<X509_INFO*>(info)); });
  return added;
}

X509_STORE* buildStore() {
  const TlsLibrary& openssl = tls();
  X509_STORE* store = openssl.x509StoreNew();
  BIO* builtin = openssl.bioNewMemBuf(kBuiltinRootCertificatesPem,
                                      static_cast<int>(std::strlen(kBuiltinRootCertificatesPem)));
  addPemCertificates(store, builtin);
  openssl.bioFree(builtin);
  if (const char* extra = std::getenv("VEXLO_EXTRA_CA_FILE"); extra && *extra) {
    if (BIO* file = openssl.bioNewFile(extra, "r")) {
      if (addPemCertificates(store, file) == 0) std::fprintf(stderr, "[http] no certificate in %s\n", extra);
      openssl.bioFree(file);
    } else {
      std::fprintf(stderr, "[http] cannot read VEXLO_EXTRA_CA_FILE %s\n", extra);
    }
  }
  // Same chain rules as libcurl applies to its own stores: an intermediate that is in the set
  // may anchor a chain.
  openssl.x509StoreSetFlags(store, X509_V_FLAG_PARTIAL_CHAIN);
  openssl.errClearError();
  return store;
}

}  // namespace

X509_STORE* sharedRootStore() {
  static X509_STORE* const store = buildStore();
  return store;
}

}  // namespace vexlo::host::http
