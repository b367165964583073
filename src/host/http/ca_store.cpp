// Builds the shared X509_STORE from the compiled-in roots and the optional extra CA file.
#include "host/http/internal/ca_store.h"

#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace vexlo::host::http {

namespace {

int addPemCertificates(X509_STORE* store, BIO* bio) {
  int added = 0;
  STACK_OF(X509_INFO)* infos = PEM_X509_INFO_read_bio(bio, nullptr, nullptr, nullptr);
  if (!infos) return 0;
  for (int i = 0; i < sk_X509_INFO_num(infos); ++i) {
    X509_INFO* info = sk_X509_INFO_value(infos, i);
    if (info->x509 && X509_STORE_add_cert(store, info->x509) == 1) ++added;
  }
  sk_X509_INFO_pop_free(infos, X509_INFO_free);
  return added;
}

X509_STORE* buildStore() {
  X509_STORE* store = X509_STORE_new();
  BIO* builtin =
      BIO_new_mem_buf(kBuiltinRootCertificatesPem, static_cast<int>(std::strlen(kBuiltinRootCertificatesPem)));
  addPemCertificates(store, builtin);
  BIO_free(builtin);
  if (const char* extra = std::getenv("VEXLO_EXTRA_CA_FILE"); extra && *extra) {
    if (BIO* file = BIO_new_file(extra, "r")) {
      if (addPemCertificates(store, file) == 0) std::fprintf(stderr, "[http] no certificate in %s\n", extra);
      BIO_free(file);
    } else {
      std::fprintf(stderr, "[http] cannot read VEXLO_EXTRA_CA_FILE %s\n", extra);
    }
  }
  // Same chain rules as libcurl applies to its own stores: an intermediate that is in the set
  // may anchor a chain.
  X509_STORE_set_flags(store, X509_V_FLAG_PARTIAL_CHAIN);
  ERR_clear_error();
  return store;
}

}  // namespace

X509_STORE* sharedRootStore() {
  static X509_STORE* const store = buildStore();
  return store;
}

}  // namespace vexlo::host::http
