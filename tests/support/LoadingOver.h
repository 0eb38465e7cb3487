#pragma once
#include <memory>

namespace ui {
class View;
}  // namespace ui

namespace qltest {

// Whether an overlay over `view` (a request's loading, say) is shown and not yet on its way
// out. A request's loading starts to go in the same turn of the main loop that hands its
// reply to the caller, so a test waits for this to turn false to know the reply has landed.
bool loadingShownOver(const std::shared_ptr<ui::View>& view);

}  // namespace qltest
