/*
 * Checks that a redirect from an https server to a plain http one is refused, so that a query sent
 * over TLS is never carried onto an unencrypted connection. The fixture starts two local servers:
 * a plain one and a TLS one using a test identity whose certificate is written into a temporary
 * folder. It builds a client that trusts only that certificate. Each case sends a GET with a token
 * in its query and waits for delivery through SentRequests. The plain server counts its hits, and
 * the test expects none.
 */
#include "net/CurlTransport.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <atomic>
#include <memory>
#include <string>

#include "fnd-testing/TemporaryFolder.h"
#include "net-testing/SentRequests.h"
#include "net/HttpClient.h"
#include "net/LocalTestIdentity.h"
#include "net/LocalTestServer.h"
#include "net/NetError.h"

namespace net {
namespace {

using fnd::Json;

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
      // Copies everything after the first '?' of the incoming target onto the plain server's URL,
      // so following this redirect would send the token in clear.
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
  LocalTestIdentity identity_;
  LocalTestServer plain_;
  LocalTestServer secure_{std::make_unique<httplib::SSLServer>(identity_.certificate(), identity_.key()), "https"};
  std::atomic<int> plainHits_{0};
  // The CA file does not exist yet when this member is built: SetUp writes it afterwards, and the
  // transport reads it at each transfer.
  HttpClient client_{CurlTransport::trusting((folder_ / "ca.pem").string())};
  SentRequests sent_;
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
    const auto o = sent_.get(client_, secure_.url(c.path), Json{{"token", "t0ken"}});
    ASSERT_TRUE(sent_.delivered(*o));
    if (c.landed) {
      EXPECT_FALSE(o->error);
      EXPECT_EQ(o->object, Json({{"landed", c.landed}}));
    } else {
      ASSERT_TRUE(o->error);
      // The refusal is reported as an unsupported URL, the same code a non-http scheme gets.
      EXPECT_EQ(o->error->code, kErrorUnsupportedURL);
    }
  }
  // Zero hits means the refused redirect was stopped before any request reached the plain server.
  EXPECT_EQ(plainHits_, 0);
}

}  // namespace
}  // namespace net
