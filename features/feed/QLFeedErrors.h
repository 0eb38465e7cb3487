#pragma once
#include <string>

#include "fnd/Error.h"

// A request the feed services refuse before sending: the business domain, code 1.
fnd::Error ql_feedArgumentError(const std::string& description);
