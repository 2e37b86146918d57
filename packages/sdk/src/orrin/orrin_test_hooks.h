// Seams for tests of the SDK facade.
#pragma once

#include <functional>
#include <memory>

#include "orrin/utils/pincode/code_parser.h"

namespace vexa::v1 {
class Vexa;
}

namespace kvs {
class Orrin;

namespace testing {

// Runs on a connect-by-code task right before its reachability check; empty
// to remove.
void SetBeforeCheckHook(std::function<void()> hook);
// The link-code parser's waits for facades built from now on; null puts the
// defaults back.
void SetLinkCodeTiming(const kvs::utils::CodeParser::Timing* timing);
// The facade's transport, as a feature object holds it.
std::weak_ptr<vexa::v1::Vexa> GetVexa(Orrin& orrin);

}  // namespace testing
}  // namespace kvs
