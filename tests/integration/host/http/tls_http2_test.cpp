// HTTPS with ALPN HTTP/2 against nghttpd, with a throwaway CA made by the openssl CLI.
#include <gtest/gtest.h>

#include <QDir>
#include <QProcess>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>
#include <memory>

#include <openssl/x509_vfy.h>

#include "host/http/internal/ca_store.h"
#include "integration/host/http/http_test_support.h"
#include "support/test_env.h"

namespace vexlo::test {
namespace {

// Counts as success only when the program finishes within 60 seconds, exits normally and returns
// code 0. A timeout, crash or nonzero code all give false, and the && chain in SetUpTestSuite then
// stops at that step.
bool run(const QString& program, const QStringList& arguments, const QString& directory) {
  QProcess process;
  process.setWorkingDirectory(directory);
  process.start(program, arguments);
  return process.waitForFinished(60000) && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// Asks the kernel for a free loopback port by binding to port 0 and reading back the port it
// chose. The socket is closed before returning, so nghttpd can bind the same number afterwards.
int freePort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  // Value-initialised, so sin_port is 0, which is what makes bind pick any free port.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  socklen_t length = sizeof address;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  ::close(fd);
  // getsockname fills sin_port in network byte order, so it is converted before use as a plain
  // number.
  return ntohs(address.sin_port);
}

// Builds one server for the whole suite: a temporary directory with the CA, server key,
// certificate and document root, an nghttpd child on a chosen port, and a ready flag that each
// test's SetUp checks.
class TlsHttp2 : public ::testing::Test {
 protected:
  static inline std::unique_ptr<QTemporaryDir> dir;
  static inline std::unique_ptr<QProcess> nghttpd;
  static inline int port = 0;
  static inline bool ready = false;

  // The three openssl steps run in order and stop at the first failure: make a self-signed CA,
  // make a server key and CSR, then sign the CSR with the CA, adding ext.cnf's extensions. The
  // certificates are valid for two days.
  static void SetUpTestSuite() {
    dir = std::make_unique<QTemporaryDir>();
    const QString d = dir->path();
    std::ofstream((d + "/ext.cnf").toStdString())
        << "subjectAltName=IP:127.0.0.1,DNS:localhost\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n";
    QDir().mkpath(d + "/www");
    // Served as /hello.json. VerifiedExchangeOverHttp2 compares the body byte for byte with this
    // text.
    std::ofstream((d + "/www/hello.json").toStdString()) << R"({"over":"h2"})";
    const QString openssl = QStringLiteral("openssl");
    ready = run(openssl,
                {"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-keyout",
                 "ca.key", "-out", "ca.pem", "-days", "2", "-subj", "/CN=Vexlo Test CA"},
                d) &&
            run(openssl,
                {"req", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:prime256v1", "-nodes", "-keyout", "server.key",
                 "-out", "server.csr", "-subj", "/CN=localhost"},
                d) &&
            run(openssl,
                {"x509", "-req", "-in", "server.csr", "-CA", "ca.pem", "-CAkey", "ca.key", "-CAcreateserial", "-out",
                 "server.pem", "-days", "2", "-extfile", "ext.cnf"},
                d);
    if (!ready) return;
    // Read once per process, before the first verified handshake.
    qputenv("VEXLO_EXTRA_CA_FILE", (d + "/ca.pem").toLocal8Bit());
    port = freePort();
    nghttpd = std::make_unique<QProcess>();
    // Arguments in order: document root, port, private key, certificate.
    nghttpd->start(QStringLiteral("nghttpd"),
                   {"-d", d + "/www", QString::number(port), d + "/server.key", d + "/server.pem"});
    // waitForStarted only proves the process launched. The probe loop also needs a TCP connect to
    // succeed, each try waiting up to 100 ms, within 10 seconds overall, so tests never run before
    // nghttpd listens.
    ready =
        nghttpd->waitForStarted() && waitUntil(
                                         [] {
                                           QTcpSocket probe;
                                           probe.connectToHost(QStringLiteral("127.0.0.1"), static_cast<quint16>(port));
                                           return probe.waitForConnected(100);
                                         },
                                         std::chrono::seconds(10));
  }

  // nghttpd is null when certificate generation failed. Otherwise it is killed and awaited before
  // the directory holding its key and files is deleted.
  static void TearDownTestSuite() {
    if (nghttpd) {
      nghttpd->kill();
      nghttpd->waitForFinished();
    }
    nghttpd.reset();
    dir.reset();
  }

  // Tests share the suite's server through static members, so a failed suite setup must fail each
  // test one by one, not skip it.
  void SetUp() override {
    // Both come with the test set-up (scripts/setup): their absence is a broken machine, not a pass.
    if (!ready) FAIL() << "openssl or nghttpd could not be started";
  }

  std::string url(const std::string& host = "127.0.0.1") const {
    return "https://" + host + ":" + std::to_string(port) + "/hello.json";
  }
  HostBridge host;
};

// No verifyTls override is sent, so the request succeeds only if the CA named by
// VEXLO_EXTRA_CA_FILE is trusted.
TEST_F(TlsHttp2, VerifiedExchangeOverHttp2) {
  host::CommandResult result = host.execute(httpRequest("GET", url()));
  ASSERT_TRUE(result) << result.error();
  EXPECT_EQ((*result)["status"], 200);
  EXPECT_EQ((*result)["statusText"], "OK");
  EXPECT_EQ((*result)["body"], R"({"over":"h2"})");
  // nghttpd speaks only HTTP/2, so an answer at all means ALPN chose h2.
  bool fromNghttpd = false;
  // Each header is a [name, value] pair. The name is matched in lower case, and a later server
  // header would overwrite an earlier result.
  for (const core::Json& header : (*result)["headers"]) {
    if (header[0] == "server") fromNghttpd = header[1].get<std::string>().find("nghttpd") != std::string::npos;
  }
  EXPECT_TRUE(fromNghttpd);
}

TEST_F(TlsHttp2, HostNameMismatchFailsOnlyWhenVerifying) {
  // The certificate names 127.0.0.1 and localhost, not 127.0.0.2.
  host::CommandResult verified = host.execute(httpRequest("GET", url("127.0.0.2")));
  ASSERT_FALSE(verified);
  // rfind(prefix, 0) returns 0 only when the error text starts with the prefix.
  EXPECT_EQ(verified.error().rfind("error sending request for url (" + url("127.0.0.2") + ")", 0), 0u)
      << verified.error();

  // With verifyTls false the same mismatched host is accepted and the page is served.
  host::CommandResult unverified = host.execute(httpRequest("GET", url("127.0.0.2"), {{"verifyTls", false}}));
  ASSERT_TRUE(unverified) << unverified.error();
  EXPECT_EQ((*unverified)["status"], 200);
}

// Uses separate CLI processes because this process already read VEXLO_EXTRA_CA_FILE. An empty
// value must leave the test CA untrusted, which gives exit code 1; the file path must give
// success.
TEST_F(TlsHttp2, TheTestCaIsNotTrustedWithoutTheExtraSetting) {
  const core::Json args = {{"req", httpRequest("GET", url())}, {"requestId", "cli"}};
  CliRun untrusted = runCliInvoke("execute_http", args, {QStringLiteral("VEXLO_EXTRA_CA_FILE=")});
  EXPECT_EQ(untrusted.exitCode, 1);
  EXPECT_EQ(untrusted.err.rfind("error sending request for url (" + url() + ")", 0), 0u) << untrusted.err;

  CliRun trusted = runCliInvoke("execute_http", args,
                                {QStringLiteral("VEXLO_EXTRA_CA_FILE=") + dir->path() + QStringLiteral("/ca.pem")});
  EXPECT_EQ(trusted.exitCode, 0) << trusted.err;
  EXPECT_EQ(core::Json::parse(trusted.out)["status"], 200);
}

// Each search resumes one character past the last match, so each marker is counted once. More than
// 100 markers are required.
TEST(BuiltInRoots, TheMozillaListIsCompiledIn) {
  const std::string pem = host::http::kBuiltinRootCertificatesPem;
  std::size_t certificates = 0;
  for (std::size_t at = pem.find("BEGIN CERTIFICATE"); at != std::string::npos;
       at = pem.find("BEGIN CERTIFICATE", at + 1)) {
    ++certificates;
  }
  EXPECT_GT(certificates, 100u);
  // Every compiled-in certificate parses into the shared store (which may hold extra ones).
  X509_STORE* store = host::http::sharedRootStore();
  ASSERT_NE(store, nullptr);
  // A second call must return the very same store pointer.
  EXPECT_EQ(store, host::http::sharedRootStore()) << "parsed once per process";
  // Greater-or-equal rather than equal, because the store may also hold certificates from the
  // extra CA file.
  EXPECT_GE(static_cast<std::size_t>(sk_X509_OBJECT_num(X509_STORE_get0_objects(store))), certificates);
}

}  // namespace
}  // namespace vexlo::test
