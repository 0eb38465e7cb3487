/*
 * Fails the fake transport's pending requests, then drains their failures through a stepped queue
 * and then the main loop.
 */
#include "tests/support/RequestsOnTheirWay.h"

#include "fnd-testing/StepExecutor.h"
#include "fnd/DispatchQueue.h"
#include "fnd/RunLoop.h"
#include "net-testing/FakeTransport.h"

namespace qltest {

void endRequestsOnTheirWay(net::FakeTransport& transport, fnd::testing::StepExecutor& steps) {
  // Both counts are taken before failing, so the wait knows how many new steps to expect: with 2
  // already pending and 3 unanswered it waits for 5.
  const std::size_t unanswered = transport.pending().size();
  const std::size_t before = steps.pending();
  transport.failPending();
  // Each failure reaches the stepped queue from the client's thread.
  fnd::RunLoop::main().runUntil([&] { return steps.pending() >= before + unanswered; }, fnd::Seconds(30));
  steps.runAll();
  fnd::RunLoop::main().runUntilIdle();
}

void endRequestsOnTheirWay(net::FakeTransport& transport) {
  // A stepper over the global queue for this call only.
  fnd::testing::StepExecutor steps(fnd::globalQueue());
  endRequestsOnTheirWay(transport, steps);
}

}  // namespace qltest
