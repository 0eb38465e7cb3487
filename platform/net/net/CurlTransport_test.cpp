#include "net/CurlTransport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>

#include "fnd-testing/TemporaryFolder.h"
#include "fnd/RunLoop.h"
#include "net/HttpClient.h"
#include "net/LocalTestServer.h"
#include "net/NetError.h"

namespace net {
namespace {

using fnd::Json;
using namespace std::chrono_literals;

// A key and a self-signed certificate for 127.0.0.1, made afresh for each test so that no
// private key sits in the repository and nothing expires.
class CurlTransportTestIdentity {
 public:
  CurlTransportTestIdentity() : key_(EVP_EC_gen("P-256"), EVP_PKEY_free), certificate_(X509_new(), X509_free) {
    X509* cert = certificate_.get();
    X509_set_version(cert, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
    X509_set_pubkey(cert, key_.get());
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1,
                               -1, 0);
    X509_set_issuer_name(cert, name);
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, cert, cert, nullptr, nullptr, 0);
    const std::pair<int, const char*> extensions[] = {{NID_basic_constraints, "critical,CA:TRUE"},
                                                      {NID_subject_key_identifier, "hash"},
                                                      {NID_subject_alt_name, "IP:127.0.0.1"}};
    for (auto [nid, value] : extensions) {
      X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value);
      X509_add_ext(cert, extension, -1);
      X509_EXTENSION_free(extension);
    }
    X509_sign(cert, key_.get(), EVP_sha256());
  }

  X509* certificate() const { return certificate_.get(); }
  EVP_PKEY* key() const { return key_.get(); }

  // The certificate alone, as a CA file.
  void writeCertificate(const std::string& path) const {
    BIO* file = BIO_new_file(path.c_str(), "w");
    PEM_write_bio_X509(file, certificate_.get());
    BIO_free(file);
  }

 private:
  std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key_;
  std::unique_ptr<X509, decltype(&X509_free)> certificate_;
};

class CurlTransportRedirectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    identity_.writeCertificate(folder_ / "ca.pem");
    plain_.server().Get("/landing", [this](const httplib::Request&, httplib::Response& res) {
      ++plainHits_;
      res.set_content(R"({"landed":"plain"})", "application/json");
    });
    auto& s = secure_.server();
    s.Get("/landing", [](const httplib::Request&, httplib::Response& res) {
      res.set_content(R"({"landed":"secure"})", "application/json");
    });
    s.Get("/to-plain", [this](const httplib::Request& req, httplib::Response& res) {
      res.set_redirect(plain_.url("/landing?" + req.target.substr(req.target.find('?') + 1)));
    });
    s.Get("/to-secure", [this](const httplib::Request&, httplib::Response& res) {
      res.set_redirect(secure_.url("/landing"));
    });
    // One request per connection, so that stopping a server never waits for an idle one.
    plain_.server().set_keep_alive_max_count(1);
    s.set_keep_alive_max_count(1);
    plain_.start();
    secure_.start();
  }

  qltest::TemporaryFolder folder_;
  CurlTransportTestIdentity identity_;
  LocalTestServer plain_;
  LocalTestServer secure_{std::make_unique<httplib::SSLServer>(identity_.certificate(), identity_.key()), "https"};
  std::atomic<int> plainHits_{0};
  HttpClient client_{CurlTransport::trusting((folder_ / "ca.pem").string())};
};

TEST_F(CurlTransportRedirectTest, ARedirectNeverTakesTheQueryFromHttpsToHttp) {
  struct Case {
    const char* path;
    const char* landed;  // nullptr: refused
  };
  // The second case shows the client trusts the test's server, so the first fails for the
  // downgrade and not for the certificate.
  const Case cases[] = {{"/to-plain", nullptr}, {"/to-secure", "secure"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path);
    bool done = false;
    Json object;
    fnd::OptionalError error;
    client_.get(secure_.url(c.path), Json{{"token", "t0ken"}},
                [&](const Json& o) {
                  object = o;
                  done = true;
                },
                [&](const fnd::Error& e) {
                  error = e;
                  done = true;
                });
    ASSERT_TRUE(fnd::RunLoop::main().runUntil([&] { return done; }, 20s));
    if (c.landed) {
      EXPECT_FALSE(error);
      EXPECT_EQ(object, Json({{"landed", c.landed}}));
    } else {
      ASSERT_TRUE(error);
      EXPECT_EQ(error->code, kErrorUnsupportedURL);
    }
  }
  EXPECT_EQ(plainHits_, 0);
}

}  // namespace
}  // namespace net
