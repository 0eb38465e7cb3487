#pragma once

namespace fnd::testing {
class StepExecutor;
}
namespace net {
class FakeTransport;
}

namespace qltest {

// Fails the requests `transport` still holds and runs their failures through `steps` (the
// stepped global queue, where replies go first) and the main queue, so each one ends as in
// the app. A write still on its way counts as the same one when the next test of the process
// sends it again, and is then not sent.
void endRequestsOnTheirWay(net::FakeTransport& transport, fnd::testing::StepExecutor& steps);
// The same for a test whose global queue runs freely: it is stepped while the failures pass.
void endRequestsOnTheirWay(net::FakeTransport& transport);

}  // namespace qltest
