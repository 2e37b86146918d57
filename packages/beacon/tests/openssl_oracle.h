// The openssl command as an oracle (shared test support).
#pragma once

#include "testsupport/openssl_oracle.h"

namespace beacon_test {

using testsupport::Bytes;
using testsupport::FromHex;
using testsupport::Hex;
using testsupport::RunOpenssl;

}  // namespace beacon_test
