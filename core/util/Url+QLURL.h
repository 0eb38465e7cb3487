#pragma once

#include "fnd/Url.h"

// True when both URLs have a scheme and a host and their schemes, hosts and paths are equal
// as exact texts (case counts); the query and fragment play no part.
bool hasSameTrunkWithURL(const fnd::Url& url, const fnd::Url& other);
