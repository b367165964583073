// OpenSSL, opened with libcurl by the first exchange instead of with the program.
#pragma once

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>

#include "core/result.h"

namespace vexlo::host::http {

// The OpenSSL functions the engine calls itself: building the root certificate store and
// handing it to each TLS context. Only transfers need them, and libcurl brings the same two
// libraries when it is opened; linked, they cost every start about 4 ms and 1.5 MB of pages.
struct TlsLibrary {
  decltype(&::X509_STORE_new) x509StoreNew = nullptr;
  decltype(&::X509_STORE_add_cert) x509StoreAddCert = nullptr;
  decltype(&::X509_STORE_set_flags) x509StoreSetFlags = nullptr;
  decltype(&::PEM_X509_INFO_read_bio) pemX509InfoReadBio = nullptr;
  decltype(&::X509_INFO_free) x509InfoFree = nullptr;
  decltype(&::OPENSSL_sk_num) stackCount = nullptr;
  decltype(&::OPENSSL_sk_value) stackValue = nullptr;
  decltype(&::OPENSSL_sk_pop_free) stackPopFree = nullptr;
  decltype(&::BIO_new_mem_buf) bioNewMemBuf = nullptr;
  decltype(&::BIO_new_file) bioNewFile = nullptr;
  decltype(&::BIO_free) bioFree = nullptr;
  decltype(&::ERR_clear_error) errClearError = nullptr;
  decltype(&::SSL_CTX_set1_cert_store) sslCtxSet1CertStore = nullptr;
};

// The first call (from any thread) opens libcrypto and libssl and looks every function up; they
// stay open for the life of the process. An error naming what is missing otherwise, given again
// to every later call.
const core::Result<const TlsLibrary*>& openTlsLibrary();

// The opened library, for code that runs only after openTlsLibrary() succeeded.
const TlsLibrary& tls();

}  // namespace vexlo::host::http
