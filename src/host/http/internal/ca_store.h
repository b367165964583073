// The built-in root certificate set, parsed once per process and shared by every TLS handshake.
#pragma once

typedef struct x509_store_st X509_STORE;

namespace vexlo::host::http {

// The Mozilla root list compiled into the binary, plus the certificates of the PEM file named
// by the environment variable VEXLO_EXTRA_CA_FILE (read once; for private CAs and tests).
// Never null after the first call; shared read-only, never freed.
X509_STORE* sharedRootStore();

// The PEM text compiled in at build time (generated source).
extern const char* const kBuiltinRootCertificatesPem;

}  // namespace vexlo::host::http
