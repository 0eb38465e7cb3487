#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "core/net/SimRequest.h"
#include "fnd-testing/StepExecutor.h"
#include "fnd-testing/TemporaryHome.h"
#include "fnd/DispatchQueue.h"
#include "fnd/Paths.h"
#include "fnd/RunLoop.h"
#include "fnd/Settings.h"
#include "net-testing/FakeTransport.h"

// Requests go to a recording transport, signed with test salts, from a fresh home folder.
class SimRequestTestFixture : public ::testing::Test {
 protected:
  static constexpr const char* kQuerySalt = "TeStSaLt";
  static constexpr const char* kBodySalt = "BoDySaLt9";
  static constexpr const char* kServer = "http://api.test";

  void SetUp() override {
    fnd::Settings settings = fnd::Settings::shared();
    settings.querySalt = kQuerySalt;
    settings.bodySalt = kBodySalt;
    fnd::Settings::override(settings);
    transport_ = std::make_shared<net::FakeTransport>();
    SimRequest::setTransport(transport_);
    serverAddressBefore_ = SimRequest::serverAddress();
    SimRequest::setServerAddress(kServer);
  }

  // What is still on its way fails and lands here, while the fixture's screens live: landing
  // in a later test, a failure would keep this test's screens alive into it, answering its
  // notifications and sending on its transport. The replies' log lines and cache files are
  // written by then too, not in the next test's capture or home.
  void TearDown() override {
    failAndLandPending();
    EXPECT_TRUE(SimRequest::waitForReplyWrites(std::chrono::seconds(30)));
    SimRequest::setTransport(nullptr);
    SimRequest::setServerAddress(serverAddressBefore_);
  }

  // Runs the main loop until `done` holds (HTTP replies come back through other threads).
  static bool waitFor(const std::function<bool()>& done) {
    return fnd::RunLoop::main().runUntil(done, fnd::Seconds(5));
  }

  // Answers `exchange` and lets the reply land before returning: what it puts on the global
  // queue (a large reply is read there) runs, then what that posts to the main loop.
  static void answerAndLand(net::FakeTransport::Exchange& exchange,
                            const std::function<void(net::FakeTransport::Exchange&)>& answer) {
    fnd::testing::StepExecutor background(fnd::globalQueue());
    answer(exchange);
    background.runAll();
    fnd::RunLoop::main().runUntilIdle();
  }

  // Fails the requests still on their way and lets the failures land. TearDown does too, but
  // after the test's own locals are gone: a test whose blocks reach them calls this first.
  void failAndLandPending() {
    fnd::testing::StepExecutor background(fnd::globalQueue());
    transport_->failPending();
    background.runAll();
    fnd::RunLoop::main().runUntilIdle();
  }

  net::FakeTransport::Exchange& last() { return transport_->last(); }
  std::size_t sent() const { return transport_->exchanges().size(); }

  qltest::TemporaryHome home_;
  std::shared_ptr<net::FakeTransport> transport_;
  std::string serverAddressBefore_;
};
